// The six calls of the cloud-device client.
#include "CloudExchange.h"
#include "VeskCloudClientAPI.h"

#include <QJsonArray>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_mutex; // one exchange at a time; guards g_endpoint
CloudEndpoint g_endpoint;
bool g_initialised = false;

template <std::size_t N> QString fieldText(const char (&field)[N])
{
    return QString::fromUtf8(field, static_cast<int>(qstrnlen(field, N)));
}

// Cuts to the field, keeping the terminator.
template <std::size_t N> void setField(char (&field)[N], const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, bytes.constData(), length);
}

QJsonObject accountRequest(const char* op, const char* account, const char* password)
{
    return {{"op", op}, {"account", QString::fromUtf8(account)}, {"password", QString::fromUtf8(password)}};
}

int exchange(const QJsonObject& request, QJsonObject& answer)
{
    std::lock_guard lock(g_mutex);
    if (!g_initialised)
        return VESK_CLOUD_ERROR_NOT_INIT;
    return exchangeWithCloud(g_endpoint, request, answer);
}

int exchange(const QJsonObject& request)
{
    QJsonObject answer;
    return exchange(request, answer);
}

} // namespace

int VeskCloudClient_Init(const char* server, int port, int timeoutMs)
{
    if (server == nullptr || port <= 0 || port > 0xffff || timeoutMs <= 0)
        return VESK_CLOUD_ERROR_ARGUMENT;
    const CloudEndpoint endpoint{QString::fromUtf8(server), port, timeoutMs};
    QJsonObject answer;
    std::lock_guard lock(g_mutex);
    g_endpoint = endpoint;
    g_initialised = true;
    const int result = exchangeWithCloud(endpoint, {{"op", "hello"}}, answer);
    return result > 0 ? VESK_CLOUD_OK : result;
}

int VeskCloudClient_AddDevice(const char* account, const char* password, CloudAddDeviceInfo device)
{
    if (account == nullptr || password == nullptr)
        return VESK_CLOUD_ERROR_ARGUMENT;
    QJsonObject request = accountRequest("addDevice", account, password);
    request.insert("device",
        QJsonObject{{"serial", fieldText(device.serial)}, {"name", fieldText(device.name)},
            {"address", fieldText(device.address)}, {"port", fieldText(device.port)},
            {"user", fieldText(device.userName)}, {"password", fieldText(device.password)}});
    return exchange(request);
}

int VeskCloudClient_ChangeDevInfo(CloudDeviceEntry* device, const char* account, const char* password)
{
    if (device == nullptr || account == nullptr || password == nullptr)
        return VESK_CLOUD_ERROR_ARGUMENT;
    QJsonObject request = accountRequest("changeDevice", account, password);
    request.insert("device",
        QJsonObject{{"serial", fieldText(device->serial)}, {"name", fieldText(device->name)},
            {"user", fieldText(device->userName)}, {"password", fieldText(device->password)}});
    return exchange(request);
}

int VeskCloudClient_DeleteDevice(const char* serial, const char* account, const char* password)
{
    if (serial == nullptr || account == nullptr || password == nullptr)
        return VESK_CLOUD_ERROR_ARGUMENT;
    QJsonObject request = accountRequest("deleteDevice", account, password);
    request.insert("serial", QString::fromUtf8(serial));
    return exchange(request);
}

int VeskCloudClient_GetDeviceByUserName(CloudDeviceEntry* buffer, const char* account, const char* password)
{
    if (buffer == nullptr || account == nullptr || password == nullptr)
        return VESK_CLOUD_ERROR_ARGUMENT;
    QJsonObject answer;
    const int result = exchange(accountRequest("getDevices", account, password), answer);
    if (result < 0)
        return result;
    const QJsonArray devices = answer.value("devices").toArray();
    const int written = std::min<int>(static_cast<int>(devices.size()), VESK_CLOUD_MAX_DEVICES);
    for (int i = 0; i < written; ++i) {
        const QJsonObject device = devices[i].toObject();
        CloudDeviceEntry& entry = buffer[i];
        std::memset(&entry, 0, sizeof entry);
        setField(entry.serial, device.value("serial").toString());
        setField(entry.name, device.value("name").toString());
        setField(entry.userName, device.value("user").toString());
        setField(entry.password, device.value("password").toString());
    }
    return static_cast<int>(devices.size());
}

int VeskCloudClient_TestUpdate(CloudUpdateInfo* info, CloudAppVersion* version, int)
{
    if (info == nullptr || version == nullptr)
        return VESK_CLOUD_ERROR_ARGUMENT;
    QJsonObject answer;
    const int result
        = exchange(QJsonObject{{"op", "testUpdate"}, {"ident", fieldText(info->ident)},
                       {"version", fieldText(version->version)}, {"date", fieldText(version->date)}},
            answer);
    if (result < 0)
        return result;
    info->result = result;
    setField(info->ident, answer.value("ident").toString(fieldText(info->ident)));
    setField(info->version, answer.value("version").toString());
    setField(info->notes, answer.value("notes").toString());
    return result;
}
