#include "cloud/CloudIdentity.h"

#include "Global/AppConfig.h"

namespace {
constexpr const char* kApplicationId = "lumaro";
constexpr int kScrambleModulus = 8;
} // namespace

CloudIdentity cloudIdentityFromSettings()
{
    return CloudIdentity{kApplicationId, tarn::appSetting(tarn::AppSetting::CloudAppKey).toStdString(),
        tarn::appSetting(tarn::AppSetting::CloudAppSecret).toStdString(), kScrambleModulus};
}
