#include "CloudAccount.h"

#include "Global/DataCenter.h"
#include "TarnErrors.h"
#include "TarnInit.h"

#include <algorithm>

namespace tarn::api {

CloudAccount& CloudAccount::instance()
{
    static CloudAccount account;
    return account;
}

void CloudAccount::restoreServer()
{
    if (accepted())
        VeskCloudClient_Init(m_server.constData(), kServicePort, kTimeoutMs);
}

int CloudAccount::login(const char* server, const QByteArray& account, const QByteArray& password,
    std::vector<CloudDeviceEntry>& devices)
{
    std::lock_guard lock(m_mutex);
    const int connected = VeskCloudClient_Init(server, kServicePort, kTimeoutMs);
    if (connected <= 0) {
        restoreServer();
        return connected;
    }
    devices.assign(VESK_CLOUD_MAX_DEVICES, CloudDeviceEntry{});
    const int count
        = VeskCloudClient_GetDeviceByUserName(devices.data(), account.constData(), password.constData());
    if (count < 0) {
        devices.clear();
        restoreServer();
        return count;
    }
    // The client reports the account's count, which may exceed what it wrote.
    devices.resize(static_cast<std::size_t>(std::min(count, VESK_CLOUD_MAX_DEVICES)));
    m_server = server;
    m_account = account;
    m_password = password;
    return VESK_CLOUD_OK;
}

int CloudAccount::addDevice(const CloudAddDeviceInfo& device)
{
    std::lock_guard lock(m_mutex);
    if (!accepted())
        return VESK_CLOUD_ERROR_NOT_INIT;
    return VeskCloudClient_AddDevice(m_account.constData(), m_password.constData(), device);
}

int CloudAccount::changeDevice(CloudDeviceEntry device)
{
    std::lock_guard lock(m_mutex);
    if (!accepted())
        return VESK_CLOUD_ERROR_NOT_INIT;
    return VeskCloudClient_ChangeDevInfo(&device, m_account.constData(), m_password.constData());
}

int CloudAccount::deleteDevice(const QByteArray& serial)
{
    std::lock_guard lock(m_mutex);
    if (!accepted())
        return VESK_CLOUD_ERROR_NOT_INIT;
    return VeskCloudClient_DeleteDevice(serial.constData(), m_account.constData(), m_password.constData());
}

int CloudAccount::testUpdate(const QByteArray& updateServer, CloudUpdateInfo& info, CloudAppVersion& version)
{
    std::lock_guard lock(m_mutex);
    VeskCloudClient_Init(updateServer.constData(), kServicePort, kTimeoutMs);
    const int result = VeskCloudClient_TestUpdate(&info, &version, 1);
    restoreServer();
    return result;
}

} // namespace tarn::api

namespace tarn::api {

bool cloudAccountLoggedIn() { return CDataCenter::Instance()->currentUser().AccountType == Account_Cloud; }

int cloudChangeRefusal(int cloudResult)
{
    const int code = ParseCloudError(cloudResult);
    return code == 0 ? TARN_CLIENT_ERROR_PARAM : code;
}

} // namespace tarn::api
