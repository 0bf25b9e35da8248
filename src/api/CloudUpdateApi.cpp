// The check for an application update, through the cloud-device client.
#include "TarnCloud.h"
#include "api/CallGate.h"

#include "CloudAccount.h"
#include "Global/AppConfig.h"
#include "TarnErrors.h"
#include "storage/TextFields.h"

#include <cstring>
#include <memory>

namespace {

// The version this application reports to the update service.
constexpr const char* kAppVersion = "1";
constexpr const char* kAppVersionDate = "2015-06-23-15";

template <std::size_t N, std::size_t M> void copyField(char (&to)[N], const char (&from)[M])
{
    static_assert(N == M);
    std::memcpy(to, from, N);
}

} // namespace

TARN_API int Tarn_Client_CheckAppUpdate(char* buffer)
{
    const QByteArray server = tarn::appSetting(tarn::AppSetting::CloudUpdateServer).toLocal8Bit();
    if (!buffer || server.isEmpty())
        return TARN_CLIENT_ERROR_PARAM;
    Tarn_AppUpdateInfo caller;
    std::memcpy(&caller, buffer, sizeof caller);

    CloudUpdateInfo info{};
    copyField(info.ident, caller.Ident);
    // 70 KiB: too large for a host thread's stack.
    const auto version = std::make_unique<CloudAppVersion>();
    tarn::storage::setField(version->version, QByteArray(kAppVersion));
    tarn::storage::setField(version->date, QByteArray(kAppVersionDate));
    if (tarn::api::CloudAccount::instance().testUpdate(server, info, *version) < 0)
        return TARN_CLIENT_ERROR_PARAM;

    copyField(caller.Ident, info.ident);
    copyField(caller.Version, info.version);
    copyField(caller.Notes, info.notes);
    std::memcpy(buffer, &caller, sizeof caller);
    return info.result;
}
