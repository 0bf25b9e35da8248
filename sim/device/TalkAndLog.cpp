// Talk: the device plays back what it hears, so a caller hears itself. The
// log: what the device did, read a page at a time.

#include "TalkAndLog.h"

#include "Simulator.h"
#include "StreamFormat.h"
#include "kostra.h"

#include <algorithm>

namespace tarn::devsim {
namespace {

using quendo::wire::intMember;
using quendo::wire::Message;

// Handles a peer's talk and log requests, answering with replies, echoed audio and emitted events.
// talkOpen fills the peer's TalkState, talkData checks and counts each frame before sending it
// back on the same link, and endTalk reports the totals and clears the state. An id of 0 in that
// state means no talk is open, and data or a close must carry the id the talk was opened with.
// logFind stands apart and only turns a query into one page of log items.
constexpr int kWholeDevice = -1;
constexpr std::size_t kMaxLogPage = KOSTRA_LOG_PAGE_ITEMS;
constexpr std::size_t kAudioHeaderBytes = TSF_SHORT_HEADER;

Json::Value talkEvent(const Device& device, const char* name, const TalkState& talk)
{
    Json::Value event(Json::objectValue);
    event["event"] = name;
    event["device"] = device.index();
    event["channel"] = talk.channel;
    return event;
}

// The codec of one whole audio frame of the framed stream; 0 for anything else.
int audioCodecOf(const std::string& frame)
{
    TsfHeader header{};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.data());
    // The body must be exactly one frame: one cut short, or with bytes after the payload, counts
    // as no audio.
    if (tsf_read_header(bytes, frame.size(), &header) != 1 || !tsf_is_audio_kind(header.kind)
        || header.headerLength + header.payloadLength != frame.size())
        return 0;
    return header.audioCodec;
}

std::tm tmOf(const Json::Value& time)
{
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2;
    // timeJson turns both back.
    t.tm_year = static_cast<int>(intMember(time, "year")) - 1900;
    t.tm_mon = static_cast<int>(intMember(time, "month")) - 1;
    t.tm_mday = static_cast<int>(intMember(time, "day"));
    t.tm_hour = static_cast<int>(intMember(time, "hour"));
    t.tm_min = static_cast<int>(intMember(time, "minute"));
    t.tm_sec = static_cast<int>(intMember(time, "second"));
    return t;
}

Json::Value timeJson(const std::tm& t)
{
    Json::Value time(Json::objectValue);
    time["year"] = t.tm_year + 1900;
    time["month"] = t.tm_mon + 1;
    time["day"] = t.tm_mday;
    time["wday"] = t.tm_wday;
    time["hour"] = t.tm_hour;
    time["minute"] = t.tm_min;
    time["second"] = t.tm_sec;
    return time;
}

} // namespace

bool Device::talksElsewhere(const Peer& peer) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_peers.begin(), m_peers.end(),
        [&](const auto& entry) { return entry.second.get() != &peer && entry.second->talk.id != 0; });
}

void Device::endTalk(Peer& peer)
{
    // A second call for the same talk finds id 0 and emits nothing.
    if (peer.talk.id == 0)
        return;
    Json::Value event = talkEvent(*this, "talk-end", peer.talk);
    event["packets"] = static_cast<Json::UInt64>(peer.talk.packets);
    event["bytes"] = static_cast<Json::UInt64>(peer.talk.bytes);
    event["refused"] = static_cast<Json::UInt64>(peer.talk.refused);
    event["codec"] = peer.talk.codec;
    event["distinct"] = static_cast<Json::UInt64>(peer.talk.values.count());
    m_simulator.emit(event);
    // Cleared only after the event has read its totals; the id of 0 lets another peer open a talk.
    peer.talk = TalkState{};
}

void talkOpen(Device& device, Peer& peer, const Message& request, Reply& reply)
{
    const std::int64_t id = intMember(request.json, "id");
    // The fallback is -2, not -1, so that it is refused as a bad argument instead of opening the
    // whole device.
    const int channel = static_cast<int>(intMember(request.json, "channel", kWholeDevice - 1));
    const bool recorder = device.identity().kind == DeviceKind::Recorder;
    // -1 is accepted by every kind of device, numbered channels only by a recorder: with 4
    // channels, 0 to 3 pass and 4 fails.
    const bool knownChannel
        = channel == kWholeDevice || (recorder && channel >= 0 && channel < device.identity().channels);
    if (id <= 0 || !knownChannel)
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
    else if (peer.talk.id != 0 || device.talksElsewhere(peer))
        reply.ret = KOSTRA_ERR_TOO_MANY;
    if (reply.ret != 0)
        return;
    peer.talk = TalkState{id, channel};
    device.simulator().emit(talkEvent(device, "talk", peer.talk));
}

void talkData(Device& device, Peer& peer, const Message& request, Reply&)
{
    TalkState& talk = peer.talk;
    // Frames with another id are dropped uncounted; `refused` counts just those of the open talk
    // that fail the audio check.
    if (talk.id == 0 || intMember(request.json, "id") != talk.id)
        return;
    const int codec = audioCodecOf(request.body);
    if (codec == 0) {
        ++talk.refused;
        return;
    }
    // Only the first accepted frame of a talk raises this event.
    if (talk.packets++ == 0) {
        Json::Value event = talkEvent(device, "talk-audio", talk);
        event["codec"] = codec;
        event["bytes"] = static_cast<Json::UInt64>(request.body.size());
        device.simulator().emit(event);
    }
    talk.codec = codec;
    talk.bytes += request.body.size();
    // Marks which byte values occur after the header, for the `distinct` count. The cast keeps
    // bytes from 0x80 up from becoming negative indexes where char is signed.
    for (std::size_t i = kAudioHeaderBytes; i < request.body.size(); ++i)
        talk.values.set(static_cast<std::uint8_t>(request.body[i]));
    Json::Value echo(Json::objectValue);
    echo["id"] = static_cast<Json::Int64>(talk.id);
    peer.link->send({"talk", std::move(echo), request.body});
}

void talkClose(Device& device, Peer& peer, const Message& request, Reply&)
{
    // A late close for an earlier talk must not end the current one.
    if (peer.talk.id != 0 && intMember(request.json, "id") == peer.talk.id)
        device.endTalk(peer);
}

void logFind(Device& device, Peer&, const Message& request, Reply& reply)
{
    LogQuery query;
    query.type = static_cast<int>(intMember(request.json, "type"));
    // When stuck, each request is served from position 0, so a client paging onward gets the first
    // page again.
    query.position = device.simulator().logStuck() ? 0 : intMember(request.json, "position");
    query.start = tmOf(request.json["start"]);
    query.end = tmOf(request.json["end"]);
    // Clamped while still signed: -5 becomes 0 here, but would turn into a huge count as a size_t.
    query.max = static_cast<std::size_t>(std::clamp<std::int64_t>(
        intMember(request.json, "max", kMaxLogPage), 0, static_cast<std::int64_t>(kMaxLogPage)));
    Json::Value items(Json::arrayValue);
    for (const LogItem& item : device.log().find(query)) {
        Json::Value entry(Json::objectValue);
        entry["type"] = item.type;
        entry["user"] = item.user;
        entry["data"] = item.data;
        entry["time"] = timeJson(item.time);
        entry["position"] = static_cast<Json::Int64>(item.position);
        items.append(entry);
    }
    reply.json["items"] = items;
}

} // namespace tarn::devsim
