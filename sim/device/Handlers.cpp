// The device's table of operations: one row per request name, whether it
// needs a login, and the function that answers it.

#include "ConfigActions.h"
#include "Device.h"
#include "DeviceDocuments.h"
#include "MediaSource.h"
#include "Operations.h"
#include "PtzHandler.h"
#include "RecordHandlers.h"
#include "Simulator.h"
#include "TalkAndLog.h"
#include "kostra.h"
#include "wire/Auth.h"
#include "wire/Search.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

namespace tarn::devsim {
namespace {

using quendo::wire::intMember;
using quendo::wire::Message;
using quendo::wire::textMember;

using Handler = void (*)(Device&, Peer&, const Message&, Reply&);

// Size of a clock record: eight 32-bit numbers, 8 * 4 = 32 bytes.
constexpr std::size_t kClockBytes = 32;
constexpr Json::ArrayIndex kMaxResolve = 1024;
constexpr std::size_t kMaxStreamsPerLink = 64;

// Builds the description that a successful login returns. A camera counts as one analog channel
// and a recorder's channels as digital ones: with 8 channels a recorder reports analog 0, digital
// 8 and alarmIn 4.
Json::Value describe(const Device& device)
{
    const Identity& id = device.identity();
    const bool camera = id.kind == DeviceKind::Camera;
    Json::Value info(Json::objectValue);
    info["type"] = camera ? KOSTRA_DEVICE_CAMERA : KOSTRA_DEVICE_RECORDER;
    info["analog"] = camera ? 1 : 0;
    info["digital"] = camera ? 0 : id.channels;
    info["alarmIn"] = camera ? 1 : 4;
    info["alarmOut"] = 1;
    info["talk"] = 1;
    info["audioIn"] = 1;
    info["serial"] = id.serial;
    info["mac"] = id.mac;
    info["version"] = "V1.0.0.sim";
    info["hardware"] = camera ? "SIM-IPC" : "SIM-NVR";
    info["model"] = camera ? "SimCam" : "SimRecorder";
    info["built"] = "2026-01-01";
    return info;
}

// The common start of the events told to the simulator; callers add their own members before they
// emit it.
Json::Value eventOf(const Device& device, const char* name)
{
    Json::Value event(Json::objectValue);
    event["event"] = name;
    event["device"] = device.index();
    return event;
}

// First step of a login: the nonce is kept on the peer for login to check the proof against.
// Another hello replaces it, which makes a proof over the earlier nonce useless.
void hello(Device&, Peer& peer, const Message&, Reply& reply)
{
    peer.nonce = quendo::wire::randomBytes(quendo::wire::kNonceBytes);
    reply.json["nonce"] = quendo::wire::toHex(peer.nonce);
    reply.json["version"] = 1;
}

// Second step after hello. The client proves that it knows the password key by a proof over key,
// user and both nonces, so the password itself is not sent.
void login(Device& device, Peer& peer, const Message& request, Reply& reply)
{
    const std::string user = textMember(request.json, "user", 64);
    std::string clientNonce;
    std::string proof;
    // An empty peer nonce means that no hello came first or that its nonce is already used up;
    // both count as a protocol error.
    const bool wellFormed = !peer.nonce.empty()
        && quendo::wire::fromHex(
            textMember(request.json, "clientNonce"), quendo::wire::kNonceBytes, clientNonce)
        && quendo::wire::fromHex(textMember(request.json, "proof"), quendo::wire::kProofBytes, proof);
    const auto key = device.users().keyOf(user);
    // The order decides the code: a malformed request is reported before an unknown user, and that
    // before a wrong proof. The proof can only be computed once a key is there.
    if (!wellFormed)
        reply.ret = KOSTRA_ERR_PROTOCOL;
    else if (!key)
        reply.ret = KOSTRA_ERR_NO_USER;
    else if (!quendo::wire::equalInConstantTime(
                 proof, quendo::wire::loginProof(*key, user, peer.nonce, clientNonce)))
        reply.ret = KOSTRA_ERR_PASSWORD;
    // A nonce answers one login only.
    peer.nonce.clear();
    Json::Value event = eventOf(device, "login");
    event["user"] = user;
    event["ok"] = reply.ret == 0;
    if (reply.ret != 0) {
        event["ret"] = reply.ret;
        device.simulator().emit(event);
        return;
    }
    peer.loggedIn = true;
    // Kept for the later log items, which name the peer's user.
    peer.user = user;
    device.log().add("LogIn", user, user, device.now());
    reply.json["device"] = describe(device);
    device.simulator().emit(event);
}

// The event and the log item are made while the peer's user and link are still at hand. The link
// is closed here, so handle finds it closed and sends no reply.
void logout(Device& device, Peer& peer, const Message&, Reply&)
{
    Json::Value event = eventOf(device, "logout");
    event["user"] = peer.user;
    peer.loggedIn = false;
    peer.alarms = false;
    device.log().add("LogOut", peer.user, peer.user, device.now());
    device.simulator().emit(event);
    peer.link->close();
    device.closed(*peer.link);
}

// Does nothing itself; the reply that handle sends is the answer.
void ping(Device&, Peer&, const Message&, Reply&) { }

// Answers with one entry per serial in the order asked, so the client matches them by index. A
// serial that is unknown or not a string gets an entry with online false instead of being left
// out.
void resolve(Device& device, Peer&, const Message& request, Reply& reply)
{
    const Json::Value& serials = request.json["serials"];
    if (!serials.isArray() || serials.size() > kMaxResolve) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    reply.json["devices"] = Json::Value(Json::arrayValue);
    for (const auto& serial : serials) {
        Json::Value entry(Json::objectValue);
        std::string address;
        int port = 0;
        // The type is tested first because asString throws for arrays and objects.
        entry["online"] = serial.isString() && device.simulator().locate(serial.asString(), address, port);
        if (entry["online"].asBool()) {
            entry["address"] = address;
            entry["port"] = port;
        }
        reply.json["devices"].append(entry);
    }
}

void subscribeAlarms(Device&, Peer& peer, const Message&, Reply&) { peer.alarms = true; }
void unsubscribeAlarms(Device&, Peer& peer, const Message&, Reply&) { peer.alarms = false; }

// Overwrites the first 32 bytes of a record with the device's local time and leaves the rest. A
// record shorter than that stays as it is.
void fillClock(std::time_t clock, std::string& record)
{
    std::tm local{};
    ::localtime_r(&clock, &local);
    // tm counts years from 1900 and months from 0, so tm_year 125 and tm_mon 2 are written as 2025
    // and 3. A negative tm_isdst, meaning unknown, is written as 0.
    const std::int32_t fields[] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
        local.tm_hour, local.tm_min, local.tm_sec, local.tm_isdst > 0 ? 1 : 0};
    static_assert(sizeof fields == kClockBytes);
    if (record.size() >= kClockBytes)
        std::memcpy(record.data(), fields, sizeof fields);
}

void configGet(Device& device, Peer&, const Message& request, Reply& reply)
{
    const std::int64_t command = intMember(request.json, "command", -1);
    const int channel = static_cast<int>(intMember(request.json, "channel", -1));
    // Values that the device answers itself come first; the store is asked only when there is
    // none.
    auto value = answeredConfig(device, command);
    if (!value)
        value = device.config().get(command, channel);
    if (!value) {
        reply.ret = KOSTRA_ERR_NOT_SUPPORTED;
        return;
    }
    // The clock in this record is filled in at each read, since stored bytes would stand still.
    if (command == kConfigLocation)
        fillClock(device.now(), *value);
    reply.body = std::move(*value);
}

void configSet(Device& device, Peer& peer, const Message& request, Reply& reply)
{
    const std::int64_t command = intMember(request.json, "command", -1);
    const int channel = static_cast<int>(intMember(request.json, "channel", -1));
    // When an action takes the command, nothing below runs: no store, no SaveConfig item and no
    // config event from here.
    if (runConfigAction(device, peer, command, request.body, reply))
        return;
    Json::Value event = eventOf(device, "config");
    event["command"] = static_cast<Json::Int64>(command);
    event["channel"] = channel;
    event["bytes"] = static_cast<Json::UInt64>(request.body.size());
    if (command == kConfigUtcClock) {
        std::int32_t fields[kClockBytes / 4] = {};
        // Checked before the copy, which reads exactly this many bytes from the body.
        if (request.body.size() != kClockBytes) {
            reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
            return;
        }
        std::memcpy(fields, request.body.data(), kClockBytes);
        std::tm utc{};
        // Reverses the offsets of fillClock: 2025 and 3 become 125 and 2. The weekday in fields[3]
        // and the daylight flag in fields[7] are not used.
        utc.tm_year = fields[0] - 1900;
        utc.tm_mon = fields[1] - 1;
        utc.tm_mday = fields[2];
        utc.tm_hour = fields[4];
        utc.tm_min = fields[5];
        utc.tm_sec = fields[6];
        // timegm reads the fields as UTC, where timeSet takes local time.
        device.setClock(::timegm(&utc));
        // Logged after the change, so the item carries the new time. The common end below adds a
        // SaveConfig item as well, so setting the clock leaves two items.
        device.log().add("ModifyTime", peer.user, "UTC", device.now());
        event["event"] = "time";
        event["utc"] = true;
    } else if (command == kConfigDiskControl) {
        // A disk operation acts on the disks; nothing a read returns changes.
        event["event"] = "disk-control";
    } else if (command < 0 || !device.config().set(command, channel, request.body)) {
        // A request without a command reads as -1 and ends here without reaching the store.
        reply.ret = KOSTRA_ERR_NOT_SUPPORTED;
        return;
    }
    // Comes after the store has taken the value. A body of fewer than four bytes is kept all the
    // same, but is told as a plain config event.
    if (command == kConfigLanguage && request.body.size() >= 4) {
        std::int32_t language = 0;
        std::memcpy(&language, request.body.data(), sizeof language);
        event["event"] = "language";
        event["language"] = language;
    }
    device.log().add("SaveConfig", peer.user, "Config:" + std::to_string(command), device.now());
    device.simulator().emit(event);
}

// The abilities are fixed except for three that follow the kind of device: a recorder can report
// camera versions, a camera can set its two volumes.
Json::Value systemFunction(const Device& device)
{
    Json::Value other(Json::objectValue);
    other["SupportNetDetect"] = true;
    other["SupportSysRemoteCtrl"] = true;
    other["SupportCoaxialParamCtrl"] = false;
    other["SupportAcrossIPCTalk"] = false;
    other["SupportScaleTwoLens"] = false;
    other["SupportMultiLensJoin"] = false;
    other["SupportGunBallTwoSensorCamera"] = false;
    other["SupportMultiLensLinkageSplitScreen"] = false;
    other["SupportMultiLensSplicingWfsRecordStream"] = false;
    other["SupportAPPGetCameraVersion"] = device.identity().kind == DeviceKind::Recorder;
    other["SupportSetVolume"] = device.identity().kind == DeviceKind::Camera;
    other["SupportSetInVolume"] = device.identity().kind == DeviceKind::Camera;
    Json::Value function(Json::objectValue);
    function["OtherFunction"] = other;
    function["AlarmFunction"]["AlarmConfig"] = true;
    return function;
}

// The configurations the device keeps as JSON documents, filed in the
// configuration store under these ids like any other configuration.
struct DocumentId {
    std::string_view name;
    std::int64_t id;
};
constexpr DocumentId kDocumentIds[] = {
    {"Detect.CarShapeDetection", 65540},
    {"General.General", 66541},
    {"General.Location", 66542},
    {"fVideo.MaxPreviewNum", 66543},
    {"Ability.DeviceDesc", 66544},
    {"Ability.FunctionEnable", 66545},
    {"NetWork.SPVSIP", 66546},
    {"OPTimeQuery", 66547},
    {"Camera.WhiteLight", 65541},
};

// Exact, case-sensitive match. A name that is not in the table gives nothing, which jsonGet and
// jsonSet turn into different error codes.
std::optional<std::int64_t> documentId(std::string_view name)
{
    for (const auto& entry : kDocumentIds)
        if (entry.name == name)
            return entry.id;
    return std::nullopt;
}

// Wraps a payload in the reply shape and puts it in the body as text. For "OPTimeQuery" the object
// holds Name "OPTimeQuery", Ret 100 and the payload under the key "OPTimeQuery".
void answerDocument(const std::string& name, Json::Value payload, Reply& reply)
{
    Json::Value document(Json::objectValue);
    document["Name"] = name;
    document["Ret"] = 100;
    document[name] = std::move(payload);
    reply.body = quendo::wire::writeJson(document);
}

// Looks in three places in turn: the documents answered elsewhere, the computed SystemFunction,
// and the configuration store.
void jsonGet(Device& device, Peer&, const Message& request, Reply& reply)
{
    if (answerDocument(device, request, reply))
        return;
    const std::string name = textMember(request.json, "name", 128);
    if (name == "SystemFunction")
        return answerDocument(name, systemFunction(device), reply);
    const auto id = documentId(name);
    const int channel = static_cast<int>(intMember(request.json, "channel", -1));
    const auto stored = id ? device.config().get(*id, channel) : std::nullopt;
    Json::Value payload;
    // A name without an id, a document not yet stored and stored bytes that are no JSON object all
    // end in the same refusal.
    if (!stored || !quendo::wire::parseJsonObject(stored->data(), stored->data() + stored->size(), payload)) {
        reply.ret = KOSTRA_ERR_NOT_SUPPORTED;
        return;
    }
    answerDocument(name, std::move(payload), reply);
}

// Keeps a document per name and channel: either the payload itself or a
// reply-shaped object that holds it under its name.
void jsonSet(Device& device, Peer& peer, const Message& request, Reply& reply)
{
    const std::string name = textMember(request.json, "name", 128);
    // Tested before storeDocument, because a file operation starts a transfer and is not a
    // document to keep.
    if (name == kFileOperation)
        return announceFile(device, peer, request, reply);
    if (storeDocument(device, request, reply))
        return;
    const int channel = static_cast<int>(intMember(request.json, "channel", -1));
    const auto id = documentId(name);
    Json::Value document;
    if (!id
        || !quendo::wire::parseJsonObject(
            request.body.data(), request.body.data() + request.body.size(), document)) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    // Lets a client send back what jsonGet gave it: for "General.General" only the object under
    // that key is stored, while Name and Ret are dropped. Both branches are lvalues, so this
    // refers into `document` without a copy.
    const Json::Value& payload = document.isMember(name) ? document[name] : document;
    if (!payload.isObject() || !device.config().set(*id, channel, quendo::wire::writeJson(payload)))
        reply.ret = KOSTRA_ERR_NOT_SUPPORTED;
}

// A recorder talks with the camera on every one of its channels; no other
// channel ability is known.
void abilityGet(Device& device, Peer&, const Message& request, Reply& reply)
{
    const Json::Value& name = request.json["name"];
    // A missing name reads as null from the const request and fails the isString test.
    if (device.identity().kind != DeviceKind::Recorder || !name.isString()
        || name.asString() != "ChannelSystemFunction@SupportIPCTalk") {
        reply.ret = KOSTRA_ERR_NOT_SUPPORTED;
        return;
    }
    Json::Value channels(Json::arrayValue);
    for (int channel = 0; channel < device.identity().channels; ++channel)
        channels.append(1);
    // Asked for with an "@" but answered with a "." in the name. A recorder with 4 channels
    // returns the list 1, 1, 1, 1.
    answerDocument("ChannelSystemFunction.SupportIPCTalk", std::move(channels), reply);
}

void timeSet(Device& device, Peer& peer, const Message& request, Reply&)
{
    std::tm local{};
    local.tm_year = static_cast<int>(intMember(request.json, "year")) - 1900;
    local.tm_mon = static_cast<int>(intMember(request.json, "month")) - 1;
    local.tm_mday = static_cast<int>(intMember(request.json, "day"));
    local.tm_hour = static_cast<int>(intMember(request.json, "hour"));
    local.tm_min = static_cast<int>(intMember(request.json, "minute"));
    local.tm_sec = static_cast<int>(intMember(request.json, "second"));
    // Lets mktime work out whether daylight time applies on that date; a 0 would shift summer
    // times by an hour.
    local.tm_isdst = -1;
    device.setClock(std::mktime(&local));
    // Comes after setClock, so the item is dated with the new time.
    device.log().add("ModifyTime", peer.user, "Local", device.now());
    Json::Value event = eventOf(device, "time");
    event["utc"] = false;
    device.simulator().emit(event);
}

void control(Device& device, Peer& peer, const Message& request, Reply& reply)
{
    const std::int64_t action = intMember(request.json, "action", -1);
    if (action == KOSTRA_CONTROL_REBOOT) {
        // Item and event are made before the reboot, so a watcher hears of it ahead of its
        // effects.
        device.log().add("Reboot", peer.user, "Reboot", device.now());
        device.simulator().emit(eventOf(device, "reboot"));
        device.reboot();
    } else if (action == KOSTRA_CONTROL_CLEAR_LOG) {
        // No separate add is needed, since clear writes its own ClearLog item.
        device.log().clear(peer.user, device.now());
        device.simulator().emit(eventOf(device, "clear-log"));
    } else {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
    }
}

// Notes the client's choice under an id that the client picks; ids are unique per link. The source
// is looked up by streamStart, so a channel without a picture is not noticed here.
void streamOpen(Device& device, Peer& peer, const Message& request, Reply& reply)
{
    const std::int64_t id = intMember(request.json, "id");
    const int channel = static_cast<int>(intMember(request.json, "channel", -1));
    const int stream = static_cast<int>(intMember(request.json, "stream", -1));
    // Missing numbers for channel and stream read as -1 and are refused here. An id already in use
    // gets this code even when the link is at its stream limit.
    if (id <= 0 || channel < 0 || channel >= device.identity().channels || (stream != 0 && stream != 1)
        || peer.streams.count(id) != 0)
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
    else if (peer.streams.size() >= kMaxStreamsPerLink)
        reply.ret = KOSTRA_ERR_TOO_MANY;
    else
        peer.streams[id] = {channel, stream, false};
}

// Nothing flows before the client asks, so that it never loses the first frames.
void streamStart(Device& device, Peer& peer, const Message& request, Reply& reply)
{
    const std::int64_t id = intMember(request.json, "id");
    const auto it = peer.streams.find(id);
    if (it == peer.streams.end()) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    // A repeated start succeeds without a second subscription or event.
    if (it->second.started)
        return;
    std::string error;
    const auto source = device.source(it->second.channel, it->second.stream, error);
    if (!source) {
        reply.ret = KOSTRA_ERR_NOT_SUPPORTED;
        Json::Value event = eventOf(device, "source-error");
        event["error"] = error;
        device.simulator().emit(event);
        return;
    }
    // Set only once there is a source, so a failed start can be tried again and streamClose does
    // not announce the end of a stream that never ran.
    it->second.started = true;
    // Told before the first frame goes out: a watcher that has seen a
    // picture has seen the stream's start too.
    Json::Value event = eventOf(device, "stream");
    event["channel"] = it->second.channel;
    event["stream"] = it->second.stream;
    device.simulator().emit(event);
    source->subscribe(peer.link, id);
}

// An id that is not open is answered as success, so closing twice does no harm.
void streamClose(Device& device, Peer& peer, const Message& request, Reply&)
{
    const std::int64_t id = intMember(request.json, "id");
    const auto it = peer.streams.find(id);
    if (it == peer.streams.end())
        return;
    std::string error;
    // A stream that was opened but not started has no subscription to end and gets no event.
    if (it->second.started) {
        if (const auto source = device.source(it->second.channel, it->second.stream, error))
            source->unsubscribe(peer.link.get(), id);
        // Told even if the source can no longer be had, so each stream event from a start is
        // matched by a stream-end when the client closes it.
        Json::Value event = eventOf(device, "stream-end");
        event["channel"] = it->second.channel;
        event["stream"] = it->second.stream;
        device.simulator().emit(event);
    }
    peer.streams.erase(it);
}

// Chosen by channel and stream, not by id, and only started streams count. When none matches,
// nothing happens and the reply is still a success.
void keyFrame(Device& device, Peer& peer, const Message& request, Reply&)
{
    const int channel = static_cast<int>(intMember(request.json, "channel", -1));
    const int stream = static_cast<int>(intMember(request.json, "stream", -1));
    std::string error;
    for (const auto& [id, choice] : peer.streams)
        if (choice.started && choice.channel == channel && choice.stream == stream)
            if (const auto source = device.source(channel, stream, error))
                source->skipToKeyFrame(peer.link.get());
}

// A recorder finds a camera of its own family for each of its channels, on
// the machine's own address; it finds none of the common camera protocol.
constexpr int kSearchCommonProtocol = 2;
constexpr int kCameraServicePort = 34567;

void cameraSearch(Device& device, Peer&, const Message& request, Reply& reply)
{
    namespace field = quendo::wire::search;
    if (device.identity().kind != DeviceKind::Recorder) {
        reply.ret = KOSTRA_ERR_NOT_SUPPORTED;
        return;
    }
    const std::int64_t kind = intMember(request.json, quendo::wire::kCameraKind);
    Json::Value cameras(Json::arrayValue);
    // The kind is tested in the loop condition, so a search for the common protocol still
    // succeeds, with an empty list and its event.
    for (int channel = 0; kind != kSearchCommonProtocol && channel < device.identity().channels; ++channel) {
        // Exactly 17 characters and the terminator. The masks keep each part to two digits: device
        // 2, channel 3 gives 02:54:43:00:02:03, and device 258 also ends up as 02.
        char mac[18];
        std::snprintf(mac, sizeof mac, "02:54:43:00:%02x:%02x", device.index() & 0xff, channel & 0xff);
        Json::Value camera(Json::objectValue);
        camera[field::kName] = "Sim camera " + std::to_string(channel + 1);
        camera[field::kMac] = mac;
        camera[field::kSerial] = device.identity().serial + "C" + std::to_string(channel + 1);
        camera[field::kPort] = kCameraServicePort;
        camera[field::kChannels] = 1;
        camera[field::kType] = KOSTRA_DEVICE_CAMERA;
        camera[field::kModel] = "tarn-devsim camera";
        camera[field::kAddress] = "127.0.0.1";
        cameras.append(std::move(camera));
    }
    Json::Value event = eventOf(device, "camera-search");
    event["kind"] = static_cast<Json::Int64>(kind);
    // Read before the list is moved into the reply below.
    event["cameras"] = cameras.size();
    device.simulator().emit(event);
    reply.json[quendo::wire::kCameras] = std::move(cameras);
}

struct Operation {
    const char* name;
    bool needsLogin;
    Handler handler;
};

// A new operation needs a row here and a handler of the common signature. Names must be unique,
// because handle keeps the last match of its scan. Rows marked false are answered before a login.
// The names also select failures, canned replies and reply faults in the simulator.
const Operation kOperations[] = {
    {"hello", false, hello},
    {"login", false, login},
    {"resolve", false, resolve},
    {"ping", true, ping},
    {"logout", true, logout},
    {"alarm.subscribe", true, subscribeAlarms},
    {"alarm.unsubscribe", true, unsubscribeAlarms},
    {"config.get", true, configGet},
    {quendo::wire::kCameraSearch, true, cameraSearch},
    {"config.set", true, configSet},
    {"json.set", true, jsonSet},
    {"json.get", true, jsonGet},
    {"ability.get", true, abilityGet},
    {"time.set", true, timeSet},
    {"control", true, control},
    {"stream.open", true, streamOpen},
    {"stream.start", true, streamStart},
    {"stream.close", true, streamClose},
    {"stream.keyframe", true, keyFrame},
    {"recovery.get", false, recoveryGet},
    {"recovery.set", false, recoverySet},
    {"file.data", true, fileData},
    {"file.end", true, fileEnd},
    {"file.read", true, fileRead},
    {"upgrade.start", true, upgradeStart},
    {"upload.start", true, uploadStart},
    {"upload.stop", true, uploadStop},
    {"talk.open", true, talkOpen},
    {"talk.data", true, talkData},
    {"talk.close", true, talkClose},
    {"log.find", true, logFind},
    {"record.find", true, recordFind},
    {"playback.open", true, playbackOpen},
    {"playback.control", true, playbackControl},
    {"playback.close", true, playbackClose},
    {"picture.find", true, pictureFind},
    {"ptz", true, ptzCommand},
    {"version.get", true, versionGet},
};

// The canned reply for a request: by its operation, or by the document or
// recovery step it names.
std::optional<CannedReply> cannedReply(Simulator& simulator, const Message& request, const char* operation)
{
    // Documents are named by "name" and recovery steps by "operation"; the second is read only
    // when the first is empty.
    std::string name = textMember(request.json, "name", 128);
    if (name.empty())
        name = textMember(request.json, "operation", 128);
    return simulator.cannedReplies().take(operation, name);
}

} // namespace

// Takes one request through a fixed chain: unknown name, missing login, injected failure, canned
// reply, and last the real handler. The first that applies decides the reply. Failures and canned
// replies are asked for only after the login check, so a refused request does not use them up.
void Device::handle(Peer& peer, const Message& request)
{
    const Operation* operation = nullptr;
    for (const auto& candidate : kOperations)
        if (request.name == candidate.name)
            operation = &candidate;
    Reply reply;
    bool keepRet = false;
    if (operation == nullptr)
        reply.ret = KOSTRA_ERR_NOT_SUPPORTED;
    else if (operation->needsLogin && !peer.loggedIn)
        reply.ret = KOSTRA_ERR_NOT_LOGGED_IN;
    else if (const int failure = m_simulator.takeFailure(operation->name); failure != 0) {
        // Returns without sending, so the client is left waiting; the event tells a watcher that
        // the request did arrive.
        if (failure == Simulator::kNoAnswer) {
            Json::Value event = eventOf(*this, "stalled");
            event["operation"] = operation->name;
            m_simulator.emit(event);
            return; // taken, and never answered
        }
        reply.ret = failure;
    } else if (auto canned = cannedReply(m_simulator, request, operation->name)) {
        Json::Value event = eventOf(*this, "canned");
        event["operation"] = operation->name;
        m_simulator.emit(event);
        // A canned head may bring its own ret, which must survive the line that sets it below. A
        // canned body, or a head without one, goes out with ret 0.
        keepRet = canned->part == CannedReply::Part::Head && canned->head.isMember("ret");
        if (canned->part == CannedReply::Part::Head)
            reply.json = std::move(canned->head);
        else
            reply.body = std::move(canned->text);
    } else {
        operation->handler(*this, peer, request, reply);
        // Alters only the reply: the handler has already run, so its effects on the device stay.
        if (m_simulator.replyFaults().apply(operation->name, reply)) {
            Json::Value event = eventOf(*this, "lied");
            event["operation"] = operation->name;
            m_simulator.emit(event);
        }
    }
    // Requests without a sequence number want no answer.
    if (!request.json.isMember("seq") || peer.link->isClosed())
        return;
    // Echoed so that the client can match the reply to its request; it also replaces any seq in a
    // canned head.
    reply.json["seq"] = request.json["seq"];
    if (!keepRet)
        reply.json["ret"] = reply.ret;
    peer.link->send({"reply", std::move(reply.json), std::move(reply.body)});
}

} // namespace tarn::devsim
