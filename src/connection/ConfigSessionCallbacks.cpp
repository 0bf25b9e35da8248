#include "connection/ConfigSessionCallbacks.h"

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "Praxen.h"
#include "api/TarnConfigRecords.h"
#include "api/TarnErrors.h"
#include "connection/CarShapeDocument.h"
#include "connection/DeviceAbility.h"
#include "connection/DeviceConfigSession.h"
#include "connection/JsonConfigTranslation.h"
#include "connection/JsonReply.h"
#include "connection/SocketInterFace.h"
#include "connection/SystemFunctionTable.h"
#include "connection/WholeConfigRead.h"
#include "kostra.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace tarn::config {
namespace {

// SDK commands of the JSON configuration documents.
enum JsonCommand : int {
    kJsonStore = 1040,
    kJsonFetch = 1042,
    kTimeQuery = 1452,
};

constexpr unsigned long kIntellInfo = 318;
constexpr unsigned long kCarShapeStore = PRAXEN_CFG_CAR_SHAPE_STORE;
constexpr unsigned long kDiskControl = PRAXEN_CFG_DISK_CONTROL;
constexpr unsigned long kFirstPrivateId = JsonGeneral;
constexpr std::size_t kIntellQueryBytes = 8;
constexpr std::size_t kJsonReplyBytes = 65536;
constexpr std::size_t kJsonNameBytes = 128;

constexpr int kJsonFetchWaitMs = 20000;
constexpr int kJsonStoreWaitMs = 5000;
constexpr int kIntellWaitMs = 5000;
constexpr int kDiskControlWaitMs = 300000;
constexpr int kCurrentDocumentWaitMs = 10000;

constexpr int kExtendedStorageWaitMs = 2000;
constexpr std::size_t kAbilityNameBytes = 120;

// What the callbacks need of the device record, copied so that no pointer
// into the data store's cache outlives the lookup.
struct OnlineDevice {
    long id = 0;
    std::int64_t login = 0;
    int vendor = 0;
};

// The common prologue: the device's login when it can be reached, else the
// callback's result.
std::variant<OnlineDevice, int> reachDevice(void* user, bool mustBeOnline = true)
{
    if (user == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    const long id = static_cast<const CDeviceConfigSession*>(user)->devId;
    CDataCenter& data = *CDataCenter::Instance();
    const std::optional<Tarn_DeviceInfo> record = data.DevcInfoCopy(id);
    if (!record)
        return TARN_CLIENT_ERROR_DEVICE_NOTEXIST;
    const OnlineDevice device{id, record->LoginID, record->Vendor};
    if (device.login <= 0 || (mustBeOnline && data.GetDevStatus(id) != DEV_STATUS_ONLINE))
        return TARN_CLIENT_ERROR_NOT_LOGIN;
    return device;
}

ISocketInterFace* connectionOf(const OnlineDevice& device)
{
    return ISocketInterFace::CreateObject(
        Tarn_DeviceRecorder, static_cast<tagTarn_DeviceVendor>(device.vendor));
}

int fetchDocument(const OnlineDevice& device, unsigned long config, int channel, char* buffer)
{
    const std::string name(privateJsonName(config));
    const int command = config == JsonTimeQuery ? kTimeQuery : kJsonFetch;
    auto reply = std::make_unique<char[]>(kJsonReplyBytes);
    int length = 0;
    int result = KOSTRA_GetDevConfig_JsonV2(device.login, name.c_str(), command, channel, reply.get(),
        static_cast<int>(kJsonReplyBytes), &length, kJsonFetchWaitMs);
    if (result > 0)
        result = GetCfgFromJson(
            std::string_view(reply.get(), ::strnlen(reply.get(), kJsonReplyBytes)), config, buffer);
    qCDebug(lcDevice).nospace() << "KOSTRA_GetDevConfig_JsonV2 ConfigType = " << config
                                << " Result = " << result;
    return result;
}

// The device's current document of a name, for stores that change only
// their own keys of it.
std::optional<std::string> currentDocument(std::int64_t login, std::string_view name)
{
    const std::string text(name);
    auto reply = std::make_unique<char[]>(kJsonReplyBytes);
    int length = 0;
    if (KOSTRA_GetDevConfig_JsonV2(login, text.c_str(), kJsonFetch, -1, reply.get(),
            static_cast<int>(kJsonReplyBytes), &length, kCurrentDocumentWaitMs)
        <= 0)
        return std::nullopt;
    return std::string(reply.get(), ::strnlen(reply.get(), kJsonReplyBytes));
}

int storeText(std::int64_t login, const char* name, int channel, const std::string& text)
{
    return KOSTRA_SetDevConfig_JsonV2(
        login, name, kJsonStore, channel, text.c_str(), static_cast<int>(text.size()), kJsonStoreWaitMs);
}

int storeCarShape(const OnlineDevice& device, int channel, const char* buffer)
{
    tagTarn_CarShapeDetect block{};
    std::memcpy(&block, buffer, sizeof block);
    return storeText(device.login, kCarShapeDocumentName, channel, renderJson(carShapeDocument(block)));
}

int storeDocument(const OnlineDevice& device, unsigned long config, const char* buffer)
{
    std::string text;
    char name[kJsonNameBytes] = {};
    const auto current = [&](std::string_view wanted) { return currentDocument(device.login, wanted); };
    if (!GetJsonFromCfg(text, config, buffer, name, sizeof name, current))
        return 0;
    // Device-wide documents: whatever channel the library named.
    return storeText(device.login, name, -1, text);
}

int storeAbility(const OnlineDevice& device, unsigned long type, int channel, const char* record)
{
    std::string text;
    char name[kJsonNameBytes] = {};
    if (!GetJsonFromCfg(text, type, record, name, sizeof name, {}))
        return 1;
    return storeText(device.login, name, channel, text);
}

// Flag 237 of the capability list: whether the device records to an
// extended store, from its binary storage configuration; a failed read
// keeps the flag as it was.
void readExtendedRecordFlag(const OnlineDevice& device, char* record, unsigned long size)
{
    constexpr std::size_t kFlags = PRAXEN_ABILITY_HEADER_SIZE;
    if (size <= kFlags + std::size_t{Tarn_SysFunc_SupportExtRecord})
        return;
    std::int32_t storage = 0;
    unsigned long returned = 0;
    const int read = KOSTRA_GetDevConfig(device.login, kExtRecordConfig, -1,
        reinterpret_cast<char*>(&storage), sizeof storage, &returned, kExtendedStorageWaitMs);
    applyExtRecord(read, storage, reinterpret_cast<std::uint8_t*>(record + kFlags));
}

int fetchAbility(
    const OnlineDevice& device, const AbilityRequest& request, int channel, char* record, unsigned long size)
{
    const std::string name(request.name);
    const int target = request.wholeDevice ? -1 : channel;
    auto reply = std::make_unique<char[]>(kAbilityReplyBytes);
    int length = 0;
    const int called = request.fetch == AbilityFetch::ChannelAbility
        ? KOSTRA_GetChannelAbility_Json(device.login, name.c_str(), target, reply.get(),
            static_cast<int>(kAbilityReplyBytes), &length, request.waitMs)
        : KOSTRA_GetDevConfig_JsonV2(device.login, name.c_str(), request.command, target, reply.get(),
            static_cast<int>(kAbilityReplyBytes), &length, request.waitMs);
    if (called != 1)
        return request.failedCallIsError ? -1 : called;
    // The whole reply is read, however long; only a reply that filled the
    // buffer without its terminator is refused.
    const std::string_view text(reply.get(), ::strnlen(reply.get(), kAbilityReplyBytes));
    const int result = fillAbility(request.type, channel, text, record, size);
    if (request.type == kSystemFunctionAbility && result > 0)
        readExtendedRecordFlag(device, record, size);
    return result;
}

} // namespace

int GetParmCallFunc(
    unsigned long config, int channel, char* buffer, unsigned long size, void* user, unsigned long* returned)
{
    const auto reached = reachDevice(user);
    if (const int* failure = std::get_if<int>(&reached))
        return *failure;
    const OnlineDevice& device = std::get<OnlineDevice>(reached);
    if (config >= kFirstPrivateId)
        return fetchDocument(device, config, channel, buffer);
    if (config == kIntellInfo) {
        if (size < kIntellQueryBytes)
            return -1;
        char query[kIntellQueryBytes];
        std::memcpy(query, buffer, sizeof query);
        unsigned long length = 0;
        return KOSTRA_GetIntellInfo(device.login, query, buffer + kIntellQueryBytes, size - kIntellQueryBytes,
            &length, kIntellWaitMs);
    }
    ISocketInterFace* connection = connectionOf(device);
    if (connection == nullptr)
        return TARN_CLIENT_ERROR_NOT_LOGIN;
    const long result = readWholeConfig(*connection, static_cast<long>(device.login), device.id,
        static_cast<long>(config), channel, buffer, size, 1);
    if (returned != nullptr)
        *returned = result > 0 ? size : 0;
    return static_cast<int>(result);
}

int SaveParmCallFunc(unsigned long config, int channel, char* buffer, void* size, void* user, unsigned long*)
{
    const auto reached = reachDevice(user);
    if (const int* failure = std::get_if<int>(&reached))
        return *failure;
    const OnlineDevice& device = std::get<OnlineDevice>(reached);
    ISocketInterFace* connection = connectionOf(device);
    if (connection == nullptr)
        return TARN_CLIENT_ERROR_NOT_LOGIN;
    const auto bytes = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(size));
    if (config == kCarShapeStore)
        return bytes < sizeof(tagTarn_CarShapeDetect) ? -1 : storeCarShape(device, channel, buffer);
    if (config == kDiskControl)
        return KOSTRA_SetDevConfig(device.login, config, channel, buffer, bytes, kDiskControlWaitMs);
    if (config < kFirstPrivateId)
        return connection->SetDevConfig(
            static_cast<long>(device.login), device.id, static_cast<long>(config), channel, buffer, bytes, 1);
    return storeDocument(device, config, buffer);
}

int GetAbilityCallBackFunc(
    unsigned long type, int channel, char* record, unsigned long size, void* user, unsigned long*)
{
    // Abilities are probed during a login too, before the device counts as online.
    const auto reached = reachDevice(user, false);
    if (const int* failure = std::get_if<int>(&reached))
        return *failure;
    const OnlineDevice& device = std::get<OnlineDevice>(reached);
    const AbilityRequest* request = findAbility(type);
    if (request == nullptr || request->fetch == AbilityFetch::None)
        return 1;
    const int target = request->wholeDevice ? -1 : channel;
    const int result = request->fetch == AbilityFetch::Store
        ? storeAbility(device, type, target, record)
        : fetchAbility(device, *request, channel, record, size);
    if (record != nullptr && size > 0)
        qCDebug(lcDevice).noquote() << QString::fromLocal8Bit(
            record, static_cast<int>(::strnlen(record, std::min<std::size_t>(size, kAbilityNameBytes))));
    return result;
}

} // namespace tarn::config
