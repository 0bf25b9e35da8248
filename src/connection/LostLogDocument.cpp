#include "connection/LostLogDocument.h"

#include "connection/JsonReply.h"

namespace tarn::config {
namespace {

// One camera's entry of the log into the record; its times into the next
// free slots. False for an entry of the wrong shape (a JSON error).
bool takeEntry(const Json::Value& entry, tagTarn_LostConetLogInfoAll& record, std::size_t& nextSlot)
{
    MemberReader reader(entry);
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
        if (const auto time = json::toText((*times)[i]))
            copyText(record.slot[nextSlot].time, sizeof record.slot[nextSlot].time, *time);
        ++nextSlot;
    }
    record.total += lost;
    return true;
}

} // namespace

std::optional<bool> readLostLogSwitch(const Json::Value& answer)
{
    MemberReader document(answer);
    std::int32_t flag = 0;
    document.object("LostConetLogEnable").integer("IpcLogEnable", flag);
    if (!document.ok())
        return std::nullopt;
    return flag != 0;
}

bool readLostLog(const Json::Value& answer, tagTarn_LostConetLogInfoAll& record)
{
    const Json::Value* entries = json::member(answer, "LostConetLogInfo");
    if (entries == nullptr || entries->isNull())
        return true;
    if (!entries->isArray())
        return false;
    std::size_t nextSlot = 0;
    for (const Json::Value& entry : *entries)
        if (!takeEntry(entry, record, nextSlot))
            return false;
    return true;
}

} // namespace tarn::config
