/*
 * Answers a client's requests about recordings: searches read the device's recordings straight
 * into replies or messages, while playback and download live on as RecordTransfer objects. Those
 * sit in peer.transfers under the id the client chose; playbackOpen adds one, playbackControl
 * steers it and playbackClose removes it. Each transfer sends from its own thread, so the handlers
 * do not wait for the data to go out. Recording searches, opens and controls that succeed are also
 * announced as simulator events.
 */
#include "RecordHandlers.h"

#include "RecordTransfer.h"
#include "Recordings.h"
#include "Simulator.h"
#include "kostra.h"

#include <algorithm>

namespace tarn::devsim {
namespace {

using quendo::wire::intMember;
using quendo::wire::Message;
using quendo::wire::textMember;

// Both the default and the ceiling of a search: "max" of 500 becomes 64, and -5 becomes 0.
constexpr std::size_t kMaxFilesPerSearch = 64;
constexpr std::size_t kMaxTransfersPerLink = 16;
constexpr std::size_t kMaxNameBytes = 107;

// These numbers arrive in requests, so they must not be renumbered. The handlers read a missing
// one as -1, which matches no entry.
enum class OpenMode { PlayByName = 0, PlayByTime = 1, DownloadByName = 2, DownloadByTime = 3 };
enum class ControlAction { Pause = 0, Resume = 1, Seek = 2, Fast = 3, Slow = 4 };

std::time_t timeMember(const Json::Value& json, const char* key)
{
    return static_cast<std::time_t>(intMember(json, key));
}

// Takes the event by value, so adding the common members leaves the caller's object alone.
void announce(Device& device, const char* name, Json::Value event)
{
    event["event"] = name;
    event["device"] = device.index();
    device.simulator().emit(std::move(event));
}

} // namespace

void recordFind(Device& device, Peer&, const Message& request, Reply& reply)
{
    const int channel = static_cast<int>(intMember(request.json, "channel", -1));
    const int kind = static_cast<int>(intMember(request.json, "type"));
    const auto limit = static_cast<std::size_t>(
        std::clamp<std::int64_t>(intMember(request.json, "max", kMaxFilesPerSearch), 0, kMaxFilesPerSearch));
    if (channel < 0 || channel >= device.identity().channels) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    // Set before the search, so that finding nothing gives an empty array and not a missing
    // member.
    reply.json["files"] = Json::Value(Json::arrayValue);
    const auto files = device.recordings().find(
        channel, kind, timeMember(request.json, "start"), timeMember(request.json, "end"), limit);
    for (const auto& file : files) {
        Json::Value entry(Json::objectValue);
        entry["channel"] = file.channel;
        entry["size"] = static_cast<Json::UInt64>(file.size);
        entry["name"] = file.name;
        entry["start"] = static_cast<Json::Int64>(file.start);
        entry["end"] = static_cast<Json::Int64>(file.end);
        entry["number"] = static_cast<Json::Int64>(file.number);
        reply.json["files"].append(entry);
    }
    Json::Value event(Json::objectValue);
    event["channel"] = channel;
    event["found"] = static_cast<Json::UInt64>(files.size());
    announce(device, "record-find", event);
}

// Every check comes before the transfer is stored, so a refused open leaves nothing behind under
// its id. The id must be positive and not in use on this link.
void playbackOpen(Device& device, Peer& peer, const Message& request, Reply& reply)
{
    const std::int64_t id = intMember(request.json, "id");
    const auto mode = static_cast<OpenMode>(intMember(request.json, "mode", -1));
    if (id <= 0 || peer.transfers.count(id) != 0) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    if (peer.transfers.size() >= kMaxTransfersPerLink) {
        reply.ret = KOSTRA_ERR_TOO_MANY;
        return;
    }
    std::string error;
    std::unique_ptr<RecordingReader> reader;
    std::uint64_t size = 0;
    const bool byName = mode == OpenMode::PlayByName || mode == OpenMode::DownloadByName;
    if (byName) {
        // An unknown name leaves the reader null, and the common check below refuses it.
        const auto file = device.recordings().byName(textMember(request.json, "name", kMaxNameBytes));
        if (file) {
            reader = device.recordings().read(*file);
            size = file->size;
        }
    } else if (mode == OpenMode::PlayByTime || mode == OpenMode::DownloadByTime) {
        const auto channel = static_cast<int>(intMember(request.json, "channel", -1));
        const std::time_t start = timeMember(request.json, "start");
        const std::time_t end = timeMember(request.json, "end");
        // A reader runs forward once and counting uses it up, so the bytes are counted on a second
        // reader of the same span and this one stays at its start.
        reader = device.recordings().readSpan(channel, start, end, error);
        // The size is told before the first byte: a first pass counts it.
        if (reader)
            size = device.recordings().readSpan(channel, start, end, error)->countBytes();
    }
    // Also catches an unknown mode, for which neither branch above made a reader.
    if (!reader || size == 0) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    reply.json["size"] = static_cast<Json::UInt64>(size);
    const bool download = mode == OpenMode::DownloadByName || mode == OpenMode::DownloadByTime;
    // A download hands over the reader and makes its frames while sending. A playback loads them
    // all first, because a seek may go back to an earlier frame.
    if (download) {
        peer.transfers[id] = std::make_shared<RecordTransfer>(peer.link, id, std::move(reader), size);
    } else {
        std::vector<RecordedFrame> frames;
        for (RecordedFrame frame; reader->next(frame);)
            frames.push_back(std::move(frame));
        peer.transfers[id] = std::make_shared<RecordTransfer>(peer.link, id, std::move(frames));
    }
    Json::Value event(Json::objectValue);
    event["mode"] = static_cast<int>(mode);
    event["bytes"] = static_cast<Json::UInt64>(size);
    announce(device, "playback", event);
}

// An unknown id or action is refused and not announced. On a download only pause and resume have
// an effect, as its loop uses neither the frame position nor the speed.
void playbackControl(Device& device, Peer& peer, const Message& request, Reply& reply)
{
    const auto it = peer.transfers.find(intMember(request.json, "id"));
    if (it == peer.transfers.end()) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    RecordTransfer& transfer = *it->second;
    const std::int64_t value = intMember(request.json, "value");
    switch (static_cast<ControlAction>(intMember(request.json, "action", -1))) {
    case ControlAction::Pause:
        transfer.pause(true);
        break;
    case ControlAction::Resume:
        transfer.pause(false);
        break;
    case ControlAction::Seek:
        transfer.seek(value);
        break;
    // The value is an exponent: 3 plays 8 times as fast. RecordTransfer clamps it to 4 either way.
    case ControlAction::Fast:
        transfer.setSpeed(static_cast<int>(value));
        break;
    // Slow is a negative level: 2 becomes -2, a quarter of the speed.
    case ControlAction::Slow:
        transfer.setSpeed(-static_cast<int>(value));
        break;
    default:
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    Json::Value event(Json::objectValue);
    event["action"] = static_cast<Json::Int>(intMember(request.json, "action", -1));
    event["value"] = static_cast<Json::Int64>(value);
    announce(device, "playback-control", event);
}

// If the map held the last reference, the destructor stops and joins the sending thread, so this
// can wait for a send in progress. An id that is not open is passed over without an error.
void playbackClose(Device&, Peer& peer, const Message& request, Reply&)
{
    peer.transfers.erase(intMember(request.json, "id"));
}

// Pictures follow the reply as "picture" messages, one framed picture each.
void pictureFind(Device& device, Peer& peer, const Message& request, Reply& reply)
{
    const std::int64_t id = intMember(request.json, "id");
    const auto pictures
        = device.recordings().pictures(static_cast<int>(intMember(request.json, "channel", -1)),
            timeMember(request.json, "start"), timeMember(request.json, "end"));
    // The count and each "total" give what was found even when a cut sends less: with 5 pictures
    // and a cut of 2, the client is told 5 and gets indexes 0 and 1. A negative cut sends them
    // all.
    reply.json["count"] = static_cast<Json::UInt64>(pictures.size());
    const int cut = device.simulator().takePictureCut();
    const std::size_t sent
        = cut < 0 ? pictures.size() : std::min(pictures.size(), static_cast<std::size_t>(cut));
    for (std::size_t i = 0; i < sent; ++i) {
        Json::Value json(Json::objectValue);
        json["id"] = static_cast<Json::Int64>(id);
        json["index"] = static_cast<Json::UInt64>(i);
        json["total"] = static_cast<Json::UInt64>(pictures.size());
        peer.link->send({"picture", std::move(json), pictures[i].frame});
    }
}

} // namespace tarn::devsim
