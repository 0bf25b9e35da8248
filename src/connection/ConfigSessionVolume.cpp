// The audio volume of a one-channel camera, kept by the device as the JSON
// documents "fVideo.VolumeIn" (input) and "fVideo.Volume" (output); the
// device's capability flags say which of them it has.

#include "api/TarnErrors.h"
#include "connection/ConfigSessionDevice.h"
#include "connection/DeviceConfigSession.h"
#include "connection/JsonReply.h"
#include "kostra.h"

#include <memory>

using tarn::config::sessionDevice;

namespace {

// Capability flags of the device's function record.
constexpr std::size_t kSupportSetVolume = 205;
constexpr std::size_t kSupportSetInVolume = 226;

constexpr int kFetchWaitMs = 8000;
constexpr int kStoreWaitMs = 5000;
constexpr int kReplyBytes = 1024;
constexpr int kVolumeBase = 100;

struct Direction {
    std::size_t flag;
    const char* document;
    std::uint8_t tagTarn_ALL_Volume::*valid;
};

constexpr Direction kDirections[] = {
    {kSupportSetInVolume, "fVideo.VolumeIn", &tagTarn_ALL_Volume::inputValid},
    {kSupportSetVolume, "fVideo.Volume", &tagTarn_ALL_Volume::outputValid},
};

tagTarn_VolumeEntry& entryOf(tagTarn_ALL_Volume& record, const Direction& direction)
{
    return direction.flag == kSupportSetInVolume ? record.input[0] : record.output[0];
}

bool oneChannelCamera(const tarn::config::SessionDevice& device)
{
    return device.analogChannels == 1 && device.digitalChannels == 0;
}

// Reads one direction's first entry: 1, or the failure.
int fetchEntry(std::int64_t login, const char* document, tagTarn_VolumeEntry& entry)
{
    char reply[kReplyBytes] = {};
    int length = 0;
    if (KOSTRA_GetDevConfig_JsonV2(
            login, document, tarn::config::kDocumentFetch, -1, reply, sizeof reply, &length, kFetchWaitMs)
        < 1)
        return TARN_CLIENT_ERROR_PARAM;
    const auto text = tarn::config::replyText(reply, sizeof reply);
    const auto answer = text ? tarn::config::parseJson(*text) : std::nullopt;
    if (!answer || !answer->isObject())
        return TARN_CLIENT_ERROR_PARAM;
    const int result = tarn::config::replyResult(*answer);
    if (result != 1)
        return result;
    const Json::Value* payload = tarn::json::member(*answer, document);
    const Json::Value* firstItem = payload != nullptr ? tarn::json::element(*payload, 0) : nullptr;
    const Json::Value& first = firstItem != nullptr ? *firstItem
        : payload != nullptr                        ? *payload
                                                    : Json::Value::nullSingleton();
    tarn::config::MemberReader reader(first);
    reader.text("AudioMode", entry.AudioMode, sizeof entry.AudioMode);
    reader.integer("LeftVolume", entry.LeftVolume);
    reader.integer("RightVolume", entry.RightVolume);
    return reader.ok() ? 1 : TARN_CLIENT_ERROR_PARAM;
}

int storeEntry(std::int64_t login, const char* document, const tagTarn_VolumeEntry& entry)
{
    Json::Value item(Json::objectValue);
    item["AudioMode"] = std::string(tarn::config::fieldText(entry.AudioMode, sizeof entry.AudioMode));
    item["LeftVolume"] = entry.LeftVolume;
    item["RightVolume"] = entry.RightVolume;
    Json::Value list(Json::arrayValue);
    list.append(item);
    return tarn::config::storeDocument(login, document, tarn::config::kDocumentStore, -1, list, kStoreWaitMs);
}

} // namespace

int CDeviceConfigSession::GetDevVolume(int channel, tagTarn_ALL_Volume* record)
{
    const auto device = sessionDevice(devId);
    if (!device || record == nullptr || !oneChannelCamera(*device))
        return TARN_CLIENT_ERROR_PARAM;
    tagTarn_SystemFunction function{};
    if (const int result = Praxen_GetSystemFunction(&function, deviceKey(), channel); result < 0)
        return result;
    bool any = false;
    for (const Direction& direction : kDirections) {
        if (function.flag[direction.flag] == 0)
            continue;
        any = true;
        if (const int result = fetchEntry(device->login, direction.document, entryOf(*record, direction));
            result != 1)
            return result;
        record->*direction.valid = 1;
    }
    return any ? kVolumeBase + record->output[0].LeftVolume : TARN_CLIENT_ERROR_PARAM;
}

int CDeviceConfigSession::SetDeviceVolume(tagTarn_ALL_Volume* record)
{
    const auto device = sessionDevice(devId);
    if (!device || record == nullptr || !oneChannelCamera(*device))
        return TARN_CLIENT_ERROR_PARAM;
    tagTarn_SystemFunction function{};
    if (const int result = Praxen_GetSystemFunction(&function, deviceKey(), -1); result < 0)
        return result;
    int result = TARN_CLIENT_ERROR_PARAM;
    for (const Direction& direction : kDirections) {
        if (function.flag[direction.flag] == 0)
            continue;
        result = storeEntry(device->login, direction.document, entryOf(*record, direction));
        if (result <= 0)
            return result;
    }
    return result;
}
