#pragma once

#include "VeskCloudClientAPI.h"

#include <QByteArray>

#include <mutex>
#include <vector>

namespace tarn::api {

// The cloud-device client of the process is pointed at one server at a time,
// and each later call goes wherever it points. This keeps it at the server
// of the last cloud login that the cloud accepted, and sends that login's own
// account and password with every device change, so a password only reaches
// the server that accepted it. Each operation holds one lock for its whole
// exchange, so a login or an update check never interleaves with another
// call. Results are the cloud-device client's own, untranslated.
class CloudAccount {
public:
    static constexpr int kServicePort = 15010;
    static constexpr int kTimeoutMs = 5000;

    static CloudAccount& instance();

    // Points the client at `server` and reads the account's devices (at most
    // VESK_CLOUD_MAX_DEVICES) into `devices`. 1: the server and the
    // credentials are the accepted ones from now on. 0 or less (the failed
    // call's result): the client is back at the accepted server and nothing
    // else has changed.
    int login(const char* server, const QByteArray& account, const QByteArray& password,
        std::vector<CloudDeviceEntry>& devices);

    // The accepted account's device changes; VESK_CLOUD_ERROR_NOT_INIT when no
    // cloud login was accepted.
    int addDevice(const CloudAddDeviceInfo& device);
    int changeDevice(CloudDeviceEntry device);
    int deleteDevice(const QByteArray& serial);

    // Points the client at the update server for one update check and then
    // back at the accepted server.
    int testUpdate(const QByteArray& updateServer, CloudUpdateInfo& info, CloudAppVersion& version);

private:
    CloudAccount() = default;
    // Points the client back at the accepted server, when there is one.
    void restoreServer();
    bool accepted() const { return !m_server.isEmpty(); }

    std::mutex m_mutex;
    QByteArray m_server;
    QByteArray m_account;
    QByteArray m_password;
};

} // namespace tarn::api

namespace tarn::api {

// Whether the logged-in user is a cloud account, whose device changes are
// made on the cloud first.
bool cloudAccountLoggedIn();

// A refused device change or removal as a client error code: as
// ParseCloudError, except that nothing becomes 0, which would read as the
// success of Tarn_Client_EditDevice and Tarn_Client_RemoveDevice.
int cloudChangeRefusal(int cloudResult);

} // namespace tarn::api
