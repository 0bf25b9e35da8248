#pragma once

#include <QString>

namespace tarn {

// Deployment values that live in the application folder's config.ini rather
// than in the code. Each has a default so that files written by earlier
// installations stay readable; docs/settings.md lists them.
enum class AppSetting {
    DevicePasswordKey,    // Blowfish key of stored device passwords (16 hex digits)
    SecondPasswordKey,    // Blowfish key of the key flag "false" and of security codes
    UserPasswordKey,      // Blowfish key of local user passwords
    SdkIdentity1,         // AccountInfo, first identity value
    SdkIdentity2,         // AccountInfo, second identity value
    SdkIdentity3,         // AccountInfo, third identity value
    CloudAppKey,          // AccountVipInfo, application key
    CloudAppSecret,       // AccountVipInfo, application secret
    SqlCredential,        // user name and password set on SQLite connections for the host
    InitialAdminPassword, // password of the administrator that a new user database gets
    CloudLoginServer,     // host[:port] of the cloud's token endpoint; empty: no token request
    CloudUpdateServer,    // address of the cloud-device client's update check; empty: no check
    CloudAddAddress,      // device address text sent when a device is added to a cloud account
    RefusedDeviceUsers,   // device user names that are never sent to a device, separated by blanks
};

// The setting's value: the key in <application folder>/config.ini when it is
// present and not empty, else its default. Read afresh at each call.
QString appSetting(AppSetting setting);

// The INI key ("Section/Name") of a setting.
const char* appSettingKey(AppSetting setting);

} // namespace tarn
