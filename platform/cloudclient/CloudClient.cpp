// The six calls of the cloud-device client.
#include "CloudExchange.h"
#include "JsonRead.h"
#include "VeskCloudClientAPI.h"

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

// A text member of an answer into its field: absent or null leaves the field
// (or, with `clear`, empties it); false for a member of another type.
template <std::size_t N>
bool readText(const Json::Value& answer, const char* key, char (&field)[N], bool clear = false)
{
    const Json::Value* value = tarn::json::member(answer, key);
    if (value == nullptr || value->isNull()) {
        if (clear)
            std::memset(field, 0, N);
        return true;
    }
    const auto text = tarn::json::toText(*value);
    if (!text)
        return false;
    setField(field, QString::fromStdString(*text));
    return true;
}

// One device of the account's list; false for an entry of the wrong shape.
bool readDevice(const Json::Value& device, CloudDeviceEntry& entry)
{
    entry = CloudDeviceEntry{};
    return device.isObject() && readText(device, "serial", entry.serial)
        && readText(device, "name", entry.name) && readText(device, "user", entry.userName)
        && readText(device, "password", entry.password);
}

QJsonObject accountRequest(const char* op, const char* account, const char* password)
{
    return {{"op", op}, {"account", QString::fromUtf8(account)}, {"password", QString::fromUtf8(password)}};
}

int exchange(const QJsonObject& request, Json::Value& answer)
{
    std::lock_guard lock(g_mutex);
    if (!g_initialised)
        return VESK_CLOUD_ERROR_NOT_INIT;
    return exchangeWithCloud(g_endpoint, request, answer);
}

int exchange(const QJsonObject& request)
{
    Json::Value answer;
    return exchange(request, answer);
}

} // namespace

int VeskCloudClient_Init(const char* server, int port, int timeoutMs)
{
    if (server == nullptr || port <= 0 || port > 0xffff || timeoutMs <= 0)
        return VESK_CLOUD_ERROR_ARGUMENT;
    const CloudEndpoint endpoint{QString::fromUtf8(server), port, timeoutMs};
    Json::Value answer;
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
    Json::Value answer;
    const int result = exchange(accountRequest("getDevices", account, password), answer);
    if (result < 0)
        return result;
    const Json::Value* listed = tarn::json::member(answer, "devices");
    if (listed == nullptr || listed->isNull())
        return 0;
    if (!listed->isArray())
        return VESK_CLOUD_ERROR_PROTOCOL;
    const Json::Value& devices = *listed;
    const int written = std::min<int>(static_cast<int>(devices.size()), VESK_CLOUD_MAX_DEVICES);
    for (int i = 0; i < written; ++i)
        if (!readDevice(devices[static_cast<Json::ArrayIndex>(i)], buffer[i]))
            return VESK_CLOUD_ERROR_PROTOCOL;
    return static_cast<int>(devices.size());
}

int VeskCloudClient_TestUpdate(CloudUpdateInfo* info, CloudAppVersion* version, int)
{
    if (info == nullptr || version == nullptr)
        return VESK_CLOUD_ERROR_ARGUMENT;
    Json::Value answer;
    const int result
        = exchange(QJsonObject{{"op", "testUpdate"}, {"ident", fieldText(info->ident)},
                       {"version", fieldText(version->version)}, {"date", fieldText(version->date)}},
            answer);
    if (result < 0)
        return result;
    CloudUpdateInfo read = *info;
    read.result = result;
    if (!readText(answer, "ident", read.ident) || !readText(answer, "version", read.version, true)
        || !readText(answer, "notes", read.notes, true))
        return VESK_CLOUD_ERROR_PROTOCOL;
    *info = read;
    return result;
}
