#include "Global/AppConfig.h"

#include "Global/AppPaths.h"

#include <QSettings>

#include <array>
#include <cstddef>

namespace tarn {
namespace {

struct SettingRow {
    AppSetting setting;
    const char* key;
    const char* defaultValue;
};

constexpr std::array kSettings{
    SettingRow{AppSetting::DevicePasswordKey, "Security/DevicePasswordKey", "9e4a17c3b25d08f6"},
    SettingRow{AppSetting::SecondPasswordKey, "Security/SecondPasswordKey", "3fd1806c7a9e245b"},
    SettingRow{AppSetting::UserPasswordKey, "Security/UserPasswordKey", "c70b5e92d4186a3f"},
    SettingRow{AppSetting::SdkIdentity1, "Identity/SdkValue1", "0d8a5e37c1f94b62a7e03d95c6b81f24"},
    SettingRow{AppSetting::SdkIdentity2, "Identity/SdkValue2", "e61c49f0b7a3d285c9f16e04a3b7d958"},
    SettingRow{AppSetting::SdkIdentity3, "Identity/SdkValue3", "58b7a2d4e09f3c61b8d5a07e2f94c13b"},
    SettingRow{AppSetting::CloudAppKey, "Identity/CloudAppKey", "7c2e9b41d05a36f8e1b4c97a20d653ef"},
    SettingRow{AppSetting::CloudAppSecret, "Identity/CloudAppSecret", "b93f06a1e4c82d57f0a6193be8c4d25a"},
    SettingRow{AppSetting::SqlCredential, "Database/Credential", "pradu"},
    SettingRow{AppSetting::InitialAdminPassword, "Security/InitialAdminPassword", "qorvu"},
    SettingRow{AppSetting::CloudLoginServer, "Cloud/LoginServer", ""},
    SettingRow{AppSetting::CloudUpdateServer, "Cloud/UpdateServer", ""},
    SettingRow{AppSetting::CloudAddAddress, "Cloud/AddDeviceAddress", "192.168.1.10"},
    SettingRow{AppSetting::RefusedDeviceUsers, "Security/RefusedDeviceUsers", "spare reserve 000000"},
};

const SettingRow& row(AppSetting setting)
{
    for (const SettingRow& candidate : kSettings) {
        if (candidate.setting == setting)
            return candidate;
    }
    return kSettings.front();
}

} // namespace

const char* appSettingKey(AppSetting setting) { return row(setting).key; }

QString appSetting(AppSetting setting)
{
    const SettingRow& entry = row(setting);
    QSettings file(applicationConfigPath(), QSettings::IniFormat);
    const QString value = file.value(QLatin1String(entry.key)).toString();
    return value.isEmpty() ? QString::fromLatin1(entry.defaultValue) : value;
}

} // namespace tarn
