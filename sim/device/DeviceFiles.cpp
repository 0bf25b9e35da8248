// Files a client sends to the device or reads from it: the alarm voice,
// configuration files and firmware. A file is announced first (the "OPFile"
// document, or "upgrade.start"), then sent in pieces and ended; the device
// acts on it only when it arrived whole.

#include "Operations.h"
#include "Simulator.h"
#include "kostra.h"
#include "wire/Auth.h"

#include <optional>
#include <string_view>

namespace tarn::devsim {
namespace {

using quendo::wire::intMember;
using quendo::wire::textMember;

// 67,108,864 bytes. The limit is checked when a file is announced, so fileData() has only to hold
// the client to the announced size.
constexpr std::int64_t kMaxIncomingBytes = 64LL << 20;
// Bounds a piece in both directions, sent or read.
constexpr std::int64_t kMaxPieceBytes = 1LL << 20;
// Firmware the simulated device takes begins with these bytes.
constexpr std::string_view kFirmwareMagic = "TARNFW01";

// File purposes of the "OPFile" document that a device reads out.
enum ExportPurpose : int { kExportAll = 2, kExportChannel = 5, kExportChannelAlt = 6 };

// Takes the event by value and adds the two members that all file events share, so callers fill in
// only their own.
void emitFileEvent(Device& device, const char* name, Json::Value event)
{
    event["event"] = name;
    event["device"] = device.index();
    device.simulator().emit(std::move(event));
}

// "Channel" as a number or as a list of one.
int channelOf(const Json::Value& document)
{
    // Both 3 and [3] give 3. A missing channel, a longer list or a value of another type gives -1,
    // which the per-channel purposes refuse.
    const Json::Value& channel = document["Channel"];
    if (channel.isArray() && channel.size() == 1 && channel[0].isInt())
        return channel[0].asInt();
    return channel.isInt() ? channel.asInt() : -1;
}

// The size is given only for a file the client will read, so that it knows how much to fetch; an
// announced upload is answered without one.
void answerFileDocument(Reply& reply, std::optional<std::int64_t> size)
{
    Json::Value answer(Json::objectValue);
    answer["Name"] = kFileOperation;
    answer["Ret"] = 100;
    if (size)
        answer[kFileOperation]["FileSize"] = static_cast<Json::Int64>(*size);
    reply.body = quendo::wire::writeJson(answer);
}

// The text is made now and kept on the peer, so settings changed while the client reads do not mix
// into it. On refusal, a file prepared earlier stays readable.
bool prepareExport(Device& device, Peer& peer, int purpose, int channel)
{
    if (purpose == kExportAll)
        peer.prepared = device.config().exportText(std::nullopt);
    else if ((purpose == kExportChannel || purpose == kExportChannelAlt) && channel >= 0
        && channel < device.identity().channels)
        peer.prepared = device.config().exportText(channel);
    else
        return false;
    return true;
}

bool announceIncoming(Device& device, Peer& peer, int purpose, int channel, std::int64_t size)
{
    // Any number may be cast to this enum, so the purposes allowed here are listed one by one.
    // Upgrade purposes are refused, as only upgradeStart() sets them.
    const auto kind = static_cast<FilePurpose>(purpose);
    if ((kind != FilePurpose::AlarmVoice && kind != FilePurpose::ImportAll
            && kind != FilePurpose::ImportChannel)
        || size <= 0 || size > kMaxIncomingBytes)
        return false;
    if (kind == FilePurpose::ImportChannel && (channel < 0 || channel >= device.identity().channels))
        return false;
    // Replaces whatever was announced before, along with any bytes already received for it.
    peer.incoming = {kind, channel, size, {}};
    return true;
}

// What the device does with a file that arrived whole: 0, or its reason
// for refusing it.
int take(Device& device, Peer& peer, const IncomingFile& file)
{
    Json::Value event(Json::objectValue);
    event["purpose"] = static_cast<int>(file.purpose);
    event["bytes"] = static_cast<Json::Int64>(file.bytes.size());
    int refused = 0;
    switch (file.purpose) {
    case FilePurpose::AlarmVoice:
        event["channel"] = file.channel;
        // A voice file is reported and logged but not inspected, so any content is accepted.
        emitFileEvent(device, "alarm-voice", event);
        device.log().add(
            "SaveConfig", peer.user, "AlarmVoice:" + std::to_string(file.bytes.size()), device.now());
        return 0;
    case FilePurpose::ImportAll:
    case FilePurpose::ImportChannel: {
        // No channel means the whole configuration. For a single channel importText() also refuses
        // a document that holds another channel's settings.
        const auto channel
            = file.purpose == FilePurpose::ImportAll ? std::nullopt : std::optional(file.channel);
        refused = device.config().importText(file.bytes, channel) ? 0 : KOSTRA_FILE_REJECTED;
        event["taken"] = refused == 0;
        // A refused import is still reported, with "taken" false, but only a successful one enters
        // the device log.
        emitFileEvent(device, "import", event);
        if (refused == 0)
            device.log().add("SaveConfig", peer.user, "Import:" + std::to_string(file.channel), device.now());
        return refused;
    }
    case FilePurpose::Upgrade:
    case FilePurpose::CloudUpgrade:
        // Only firmware sent over the link is checked for its first bytes, and a file shorter than
        // the marker fails too. A cloud upgrade carries no bytes to check.
        if (file.purpose == FilePurpose::Upgrade
            && file.bytes.compare(0, kFirmwareMagic.size(), kFirmwareMagic) != 0)
            refused = KOSTRA_FILE_REJECTED;
        event["cloud"] = file.purpose == FilePurpose::CloudUpgrade;
        event["taken"] = refused == 0;
        // The password key function is a plain SHA-256, so it serves here as the digest of the
        // file.
        event["sha256"] = quendo::wire::toHex(quendo::wire::passwordKey(file.bytes));
        emitFileEvent(device, "upgrade", event);
        device.log().add("Upgrade", peer.user, refused == 0 ? "Succeeded" : "Refused", device.now());
        return refused;
    case FilePurpose::None:
        break;
    }
    return KOSTRA_FILE_REJECTED;
}

void uploadEvent(Device& device, const OperationMessage& request, bool started)
{
    // The parameters may carry a client's credentials: they are not written out.
    Json::Value event(Json::objectValue);
    event["kind"] = static_cast<Json::Int64>(intMember(request.json, "kind"));
    event["started"] = started;
    emitFileEvent(device, "upload", event);
}

} // namespace

void announceFile(Device& device, Peer& peer, const OperationMessage& request, Reply& reply)
{
    // The body is parsed before anything on the peer changes, so a malformed announcement leaves a
    // running transfer as it was.
    Json::Value document;
    if (!quendo::wire::parseJsonObject(
            request.body.data(), request.body.data() + request.body.size(), document)) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    const std::string action = textMember(document, "Action", 16);
    const int purpose = static_cast<int>(intMember(document, "FilePurpose", -1));
    const int channel = channelOf(document);
    // "Recv" is seen from the client: it receives, so the device prepares a file for fileRead().
    if (action == "Recv") {
        if (!prepareExport(device, peer, purpose, channel)) {
            reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
            return;
        }
        answerFileDocument(reply, static_cast<std::int64_t>(peer.prepared.size()));
        return;
    }
    // An empty action counts as "Send". A missing "FileSize" reads as -1 and is refused with the
    // other sizes out of range.
    if ((!action.empty() && action != "Send")
        || !announceIncoming(device, peer, purpose, channel, intMember(document, "FileSize", -1))) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    answerFileDocument(reply, std::nullopt);
}

void upgradeStart(Device&, Peer& peer, const OperationMessage& request, Reply& reply)
{
    const bool cloud = request.json["cloud"].isBool() && request.json["cloud"].asBool();
    const std::int64_t size = intMember(request.json, "size", -1);
    // A local upgrade needs a size from 1 up to the limit. A cloud one must state 0: with no data
    // to wait for, fileEnd() finds 0 of 0 bytes, which is whole.
    if ((!cloud && (size <= 0 || size > kMaxIncomingBytes)) || (cloud && size != 0)) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    peer.incoming = {cloud ? FilePurpose::CloudUpgrade : FilePurpose::Upgrade, -1, size, {}};
}

void fileData(Device&, Peer& peer, const OperationMessage& request, Reply& reply)
{
    IncomingFile& file = peer.incoming;
    const auto piece = static_cast<std::int64_t>(request.body.size());
    // Pieces must arrive in order without gaps or repeats, as the offset has to equal the bytes
    // held so far. A file of 2,500,000 bytes may come as 1,048,576 at 0, 1,048,576 at 1,048,576
    // and 402,848 at 2,097,152. A refused piece changes nothing, so the client can go on from the
    // right offset.
    if (file.purpose == FilePurpose::None || piece > kMaxPieceBytes
        || intMember(request.json, "offset", -1) != static_cast<std::int64_t>(file.bytes.size())
        || static_cast<std::int64_t>(file.bytes.size()) + piece > file.size) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    file.bytes += request.body;
}

void fileEnd(Device& device, Peer& peer, const OperationMessage&, Reply& reply)
{
    // Takes the file off the peer before acting on it, so each announcement can be ended once; a
    // second end is a bad argument. An incomplete file is dropped here as well and must be
    // announced again.
    const IncomingFile file = std::exchange(peer.incoming, IncomingFile{});
    if (file.purpose == FilePurpose::None) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    const bool whole = static_cast<std::int64_t>(file.bytes.size()) == file.size;
    // The verdict on the file travels in "code", while reply.ret stays 0 because the request
    // itself was valid.
    reply.json["code"] = whole ? take(device, peer, file) : KOSTRA_FILE_REJECTED;
}

void fileRead(Device&, Peer& peer, const OperationMessage& request, Reply& reply)
{
    const std::int64_t offset = intMember(request.json, "offset", -1);
    const std::int64_t length = intMember(request.json, "length", -1);
    if (offset < 0 || length <= 0 || length > kMaxPieceBytes) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    // At or past the end the body stays empty without an error; the check also keeps substr() from
    // throwing. The last piece is cut short: with 100 bytes prepared, offset 90 and length 50 give
    // 10 bytes. The prepared file stays, so any part can be read again.
    if (offset < static_cast<std::int64_t>(peer.prepared.size()))
        reply.body = peer.prepared.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

// Nothing is transferred: the request is only reported as an event, and the reply keeps its
// default of success.
void uploadStart(Device& device, Peer&, const OperationMessage& request, Reply&)
{
    uploadEvent(device, request, true);
}

void uploadStop(Device& device, Peer&, const OperationMessage& request, Reply&)
{
    uploadEvent(device, request, false);
}

} // namespace tarn::devsim
