// The log of the times a recorder lost its cameras, kept by the device: an
// enable switch ("LostConetLogEnable"), the log itself ("GetIpcLog") and a
// reset by camera ("ResetIpcLostLog").

#include "connection/ConfigSessionDevice.h"
#include "connection/DeviceConfigSession.h"
#include "connection/JsonReply.h"
#include "kostra.h"

#include <memory>

using tarn::config::sessionDevice;

namespace {

constexpr int kLogCommand = 4020;
constexpr int kResetCommand = 4022;
constexpr int kReadWaitMs = 8000;
constexpr int kStoreWaitMs = 4000;
constexpr int kReplyBytes = 655360;
constexpr int kFailed = -1;

// A reply document that parsed and says success; nothing otherwise.
std::optional<Json::Value> answered(const char* reply, int result)
{
    if (result < 1)
        return std::nullopt;
    const auto text = tarn::config::replyText(reply, kReplyBytes);
    auto answer = text ? tarn::config::parseJson(*text) : std::nullopt;
    if (!answer || !answer->isObject() || tarn::config::replyResult(*answer) != 1)
        return std::nullopt;
    return answer;
}

std::optional<Json::Value> fetch(std::int64_t login, const char* name, int command)
{
    auto reply = std::make_unique<char[]>(kReplyBytes);
    int length = 0;
    const int result = KOSTRA_GetDevConfig_JsonV2(
        login, name, command, -1, reply.get(), kReplyBytes, &length, kReadWaitMs);
    return answered(reply.get(), result);
}

// One camera's entry of the log into the record; its times into the next
// free slots. False for an entry of the wrong shape (a JSON error).
bool takeEntry(const Json::Value& entry, tagTarn_LostConetLogInfoAll& record, std::size_t& nextSlot)
{
    tarn::config::MemberReader reader(entry);
    std::int32_t channel = -1;
    reader.integer("chnal", channel);
    const Json::Value* times = reader.member("time");
    if (!reader.ok() || (times != nullptr && !times->isNull() && !times->isArray()))
        return false;
    if (channel < 0 || static_cast<std::size_t>(channel) >= kTarnLostLogChannels)
        return true;
    auto camera = record.channel[channel];
    std::int32_t lost = 0;
    reader.integer("LostTime", lost);
    camera.lostTimes = lost;
    reader.text("ipAddr", camera.ipAddr, sizeof camera.ipAddr);
    reader.text("GetwayAddr", camera.gatewayAddr, sizeof camera.gatewayAddr);
    reader.text("MacAddr", camera.macAddr, sizeof camera.macAddr);
    if (!reader.ok())
        return false;
    record.channel[channel] = camera;
    for (Json::ArrayIndex i = 0; times != nullptr && i < times->size() && nextSlot < kTarnLostLogTimes; ++i) {
        if (const auto time = tarn::json::toText((*times)[i]))
            tarn::config::copyText(record.slot[nextSlot].time, sizeof record.slot[nextSlot].time, *time);
        ++nextSlot;
    }
    record.total += lost;
    return true;
}

} // namespace

int CDeviceConfigSession::GetLostConetLogInfo(tagTarn_LostConetLogInfoAll* record)
{
    const auto device = sessionDevice(devId);
    if (!device || record == nullptr)
        return kFailed;
    const auto enabled = fetch(device->login, "LostConetLogEnable", tarn::config::kDocumentFetch);
    if (!enabled)
        return kFailed;
    tarn::config::MemberReader document(*enabled);
    std::int32_t flag = 0;
    document.object("LostConetLogEnable").integer("IpcLogEnable", flag);
    if (!document.ok())
        return kFailed;
    record->enabled = flag != 0 ? 1 : 0;
    if (record->enabled == 0)
        return 1;
    const auto log = fetch(device->login, "GetIpcLog", kLogCommand);
    if (!log)
        return kFailed;
    std::size_t nextSlot = 0;
    const Json::Value* entries = tarn::json::member(*log, "LostConetLogInfo");
    if (entries == nullptr || entries->isNull())
        return 1;
    if (!entries->isArray())
        return kFailed;
    for (const Json::Value& entry : *entries)
        if (!takeEntry(entry, *record, nextSlot))
            return kFailed;
    return 1;
}

int CDeviceConfigSession::SetLostConetLogInfo(tagTarn_LostConetLogInfoAll* record)
{
    const auto device = sessionDevice(devId);
    if (!device || record == nullptr)
        return kFailed;
    Json::Value document(Json::objectValue);
    document["IpcLogEnable"] = record->enabled;
    return tarn::config::storeDocument(
        device->login, "LostConetLogEnable", tarn::config::kDocumentStore, -1, document, kStoreWaitMs);
}

int CDeviceConfigSession::ResetLostConetLogInfo(tagTarn_LostConetDevInfo* record)
{
    const auto device = sessionDevice(devId);
    if (!device || record == nullptr)
        return kFailed;
    Json::Value document(Json::objectValue);
    document["MacAddr"] = std::string(tarn::config::fieldText(record->macAddr, sizeof record->macAddr));
    return tarn::config::storeDocument(
        device->login, "ResetIpcLostLog", kResetCommand, -1, document, kStoreWaitMs);
}
