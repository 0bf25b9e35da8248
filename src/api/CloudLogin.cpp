// The login of a cloud account, whose device list comes from the cloud.
#include "CloudLogin.h"

#include "ApiSupport.h"
#include "CloudAccount.h"
#include "Global/DataCenter.h"
#include "TarnInit.h"
#include "storage/UserFolders.h"

#include <cstring>
#include <vector>

namespace tarn::api {
namespace {

// The fixed id of the cloud user record; it never names a stored user.
constexpr std::int64_t kCloudUserId = 2;

Tarn_UserInfo cloudUser(const char* name, const char* password)
{
    Tarn_UserInfo user{};
    user.ID = kCloudUserId;
    copyText(user.Name, name);
    copyText(user.Password, password);
    user.AccountType = Account_Cloud;
    user.Type = kTarnUserTypeOrdinary;
    user.Right = kTarnAllRights;
    return user;
}

Tarn_DeviceInfo deviceOf(const CloudDeviceEntry& entry)
{
    using tarn::storage::fieldBytes;
    using tarn::storage::setField;
    Tarn_DeviceInfo device = Tarn_NewDeviceInfo();
    setField(device.Name, fieldBytes(entry.name));
    setField(device.CloudID, fieldBytes(entry.serial));
    setField(device.UserName, fieldBytes(entry.userName));
    setField(device.Password, fieldBytes(entry.password));
    device.LoginType = Tarn_LoginByCloudSerial;
    device.GroupID = kTarnDefaultGroupId;
    device.DeviceType = kTarnDefaultDeviceType;
    device.FromCloudList = 1;
    return device;
}

} // namespace

int loginCloudUser(const char* name, const char* password, const char* server)
{
    // The name becomes a folder name, and a cut name or password would be
    // another account's.
    if (!server || !fitsUserText(name) || !fitsUserText(password)
        || !tarn::storage::isUserFolderName(QString::fromLocal8Bit(name)))
        return TARN_CLIENT_ERROR_PARAM;
    std::vector<CloudDeviceEntry> entries;
    const int result = CloudAccount::instance().login(server, name, password, entries);
    if (result <= 0)
        return ParseCloudError(result);
    std::vector<Tarn_DeviceInfo> devices;
    devices.reserve(entries.size());
    for (const CloudDeviceEntry& entry : entries)
        devices.push_back(deviceOf(entry));
    CDataCenter::Instance()->changeUser(cloudUser(name, password), devices);
    return TARN_CLIENT_OK;
}

} // namespace tarn::api
