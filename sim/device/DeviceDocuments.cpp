/*
 * Answers and stores a fixed set of named JSON documents, each by the rule its row in kDocuments
 * gives. answerDocument() and storeDocument() look the name up and return false for an unknown
 * one, so that the caller can treat it otherwise; true means the request was dealt with, even if
 * reply.ret refuses it. Documents with a store id live as text in the device's ConfigStore and
 * fall back to fresh() until one is set, while the others are built from device state at each
 * request. The lost-connection log ties the parts together: its switch is such a kept document,
 * and noteLostCamera() reads it before adding entries.
 */
#include "DeviceDocuments.h"

#include "Simulator.h"
#include "kostra.h"

#include <optional>
#include <string_view>

namespace tarn::devsim {
namespace {

using quendo::wire::intMember;
using quendo::wire::Message;
using quendo::wire::textMember;

// Where the kept documents lie in the configuration store: ids of the
// device's own, below those of the client's JSON configurations.
enum DocumentStoreId : std::int64_t {
    // These numbers are keys in saved state, so changing one would orphan the document kept under
    // it.
    kVolumeOut = 65542,
    kVolumeIn = 65543,
    kLostLogSwitch = 65544,
    kPtzFlip = 65545,
};

// Picks the checks, the default value and the channel handling. A new rule needs a case in
// storeDocument(), or writes to it are refused, and a shape in fresh() if it is kept.
enum class Rule { Volume, LostLogSwitch, LostLog, LostLogReset, PtzFlip, CameraFunction, CameraVersion };

struct Document {
    std::string_view name;
    Rule rule;
    std::int64_t storeId; // 0 for a document made afresh each time
};

// Both volumes share one rule and differ only in their store id, so each keeps its own value.
constexpr Document kDocuments[] = {
    {"fVideo.Volume", Rule::Volume, kVolumeOut},
    {"fVideo.VolumeIn", Rule::Volume, kVolumeIn},
    {"LostConetLogEnable", Rule::LostLogSwitch, kLostLogSwitch},
    {"GetIpcLog", Rule::LostLog, 0},
    {"ResetIpcLostLog", Rule::LostLogReset, 0},
    {"Uart.PTZControlCmd", Rule::PtzFlip, kPtzFlip},
    {"bypass@SystemFunction", Rule::CameraFunction, 0},
    {"CameraVersionInfo", Rule::CameraVersion, 0},
};

constexpr int kDefaultVolume = 50;
// The firmware its cameras run, as a recorder tells it.
constexpr const char* kCameraVersion = "V5.00.R02.000529B2";

// Names must match exactly, including case.
const Document* find(std::string_view name)
{
    for (const auto& document : kDocuments)
        if (document.name == name)
            return &document;
    return nullptr;
}

// Any JSON value in its text, kept objects and arrays alike.
bool parseValue(const std::string& text, Json::Value& out)
{
    // The parser called here takes objects only, so the text is wrapped as a member: [1,2] becomes
    // {"v":[1,2]} and is taken out again.
    const std::string wrapped = "{\"v\":" + text + "}";
    Json::Value object;
    if (!quendo::wire::parseJsonObject(wrapped.data(), wrapped.data() + wrapped.size(), object))
        return false;
    out = object["v"];
    return true;
}

// Only rules with a store id get a meaningful value here. The log switch starts at 0, so a fresh
// recorder logs no lost cameras until a client turns it on.
Json::Value fresh(Rule rule)
{
    Json::Value value(Json::objectValue);
    if (rule == Rule::Volume) {
        value["AudioMode"] = "Single";
        value["LeftVolume"] = kDefaultVolume;
        value["RightVolume"] = kDefaultVolume;
    } else if (rule == Rule::LostLogSwitch) {
        value["IpcLogEnable"] = 0;
    } else if (rule == Rule::PtzFlip) {
        value["ModifyCfg"] = true;
        value["FlipOperation"] = false;
        value["MirrorOperation"] = false;
    }
    // The switch is a bare object, while the volume and flip documents are lists of one.
    // validVolume() and mergeFlip() rely on the list form.
    if (rule == Rule::LostLogSwitch)
        return value;
    Json::Value list(Json::arrayValue);
    list.append(value);
    return list;
}

// The document kept under its id, or a fresh device's.
Json::Value keptDocument(Device& device, const Document& document, int channel)
{
    // Text that no longer parses counts as absent, and the fresh value is given instead.
    Json::Value value;
    const auto text = device.config().get(document.storeId, channel);
    if (text && parseValue(*text, value))
        return value;
    return fresh(document.rule);
}

bool isRecorder(const Device& device) { return device.identity().kind == DeviceKind::Recorder; }

// The channel a per-channel document is kept under; nothing for one the
// device lacks. A camera keeps it once, for channel -1 or 0 alike.
std::optional<int> channelOf(const Device& device, const Message& request)
{
    // A missing channel reads as -1. On a camera that becomes 0, as does an explicit 0, and 1 is
    // refused. A recorder with 4 channels takes 0 to 3 and refuses -1.
    const int channel = static_cast<int>(intMember(request.json, "channel", -1));
    if (!isRecorder(device))
        return channel <= 0 ? std::optional<int>(0) : std::nullopt;
    if (channel < 0 || channel >= device.identity().channels)
        return std::nullopt;
    return channel;
}

// The channel a document of `rule` is kept under: -1 for the device-wide ones.
std::optional<int> keptChannel(const Device& device, Rule rule, const Message& request)
{
    return rule == Rule::PtzFlip ? channelOf(device, request) : std::optional<int>(-1);
}

Json::Value envelope(const std::string& name)
{
    Json::Value document(Json::objectValue);
    document["Name"] = name;
    document["Ret"] = 100;
    return document;
}

// Puts the payload in the envelope under the document's own name, the form in which
// storeDocument() also accepts it back.
void answer(const std::string& name, Json::Value payload, Reply& reply)
{
    Json::Value document = envelope(name);
    document[name] = std::move(payload);
    reply.body = quendo::wire::writeJson(document);
}

bool validVolume(const Json::Value& list)
{
    if (!list.isArray() || list.empty())
        return false;
    // Looking up a missing member of a const value yields null, which fails the type tests, so an
    // incomplete entry is refused without a separate check. One bad entry refuses the whole list.
    for (const auto& entry : list)
        if (!entry.isObject() || !entry["AudioMode"].isString() || !entry["LeftVolume"].isInt()
            || !entry["RightVolume"].isInt())
            return false;
    return true;
}

// The flip and mirror switches change; the rest of the camera's document stays.
bool mergeFlip(Json::Value& keptList, const Json::Value& change)
{
    if (!change.isObject() || !keptList.isArray() || keptList.empty())
        return false;
    // Either switch may be left out and then keeps its value. If the second has the wrong type,
    // the first has already been written to `keptList`, so the caller must throw the list away on
    // false.
    for (const char* key : {"FlipOperation", "MirrorOperation"}) {
        if (!change.isMember(key))
            continue;
        if (!change[key].isBool())
            return false;
        keptList[0][key] = change[key];
    }
    return true;
}

void emitStored(Device& device, const std::string& name, int channel)
{
    Json::Value event(Json::objectValue);
    event["event"] = "document";
    event["device"] = device.index();
    event["name"] = name;
    event["channel"] = channel;
    device.simulator().emit(event);
}

} // namespace

bool answerDocument(Device& device, const Message& request, Reply& reply)
{
    const std::string name = textMember(request.json, "name", 128);
    const Document* document = find(name);
    if (document == nullptr)
        return false;
    const auto kept = keptChannel(device, document->rule, request);
    const bool recorderOnly = document->rule == Rule::LostLog || document->rule == Rule::CameraFunction
        || document->rule == Rule::CameraVersion;
    // The refusals come before the switch because it dereferences `kept`. The log reset can be
    // written but not read.
    if (!kept || (recorderOnly && !isRecorder(device)) || document->rule == Rule::LostLogReset) {
        reply.ret = KOSTRA_ERR_NOT_SUPPORTED;
        return true;
    }
    switch (document->rule) {
    case Rule::LostLog: {
        Json::Value log = envelope(name);
        // The entries go under a member with a name of its own, which is why answer() does not fit
        // here.
        log["LostConetLogInfo"] = device.lostLinks().entries();
        reply.body = quendo::wire::writeJson(log);
        break;
    }
    case Rule::CameraFunction: {
        Json::Value function(Json::objectValue);
        function["OtherFunction"]["SupportTraditionalPtzNormalDirect"] = true;
        function["OtherFunction"]["SupportScaleTwoLens"] = false;
        answer(name, function, reply);
        break;
    }
    case Rule::CameraVersion: {
        Json::Value version(Json::objectValue);
        version["IpcVersionValue"] = kCameraVersion;
        answer(name, version, reply);
        break;
    }
    // Only the kept documents get here: both volumes, the log switch and the flip settings.
    default:
        answer(name, keptDocument(device, *document, *kept), reply);
    }
    return true;
}

bool storeDocument(Device& device, const Message& request, Reply& reply)
{
    const std::string name = textMember(request.json, "name", 128);
    const Document* document = find(name);
    if (document == nullptr)
        return false;
    Json::Value sent;
    if (!parseValue(request.body, sent)) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return true;
    }
    // The body may hold the payload under the document's name or bare:
    // {"LostConetLogEnable":{"IpcLogEnable":1}} and {"IpcLogEnable":1} store the same thing.
    const Json::Value& payload = sent.isObject() && sent.isMember(name) ? sent[name] : sent;
    const auto kept = keptChannel(device, document->rule, request);
    bool valid = kept.has_value();
    // The -1 also stands in for a refused channel. `valid` is false by then, so nothing is stored
    // under it.
    const int channel = kept.value_or(-1);
    Json::Value stored;
    switch (document->rule) {
    case Rule::Volume:
        valid = valid && validVolume(payload);
        stored = payload;
        break;
    case Rule::LostLogSwitch:
        valid = valid && payload.isObject() && payload["IpcLogEnable"].isInt();
        stored = payload;
        break;
    // reset() changes the log, so it stands last in the chain and runs only when all the checks
    // before it have passed. If it returns false, the client gets a bad-argument error.
    case Rule::LostLogReset:
        valid = valid && isRecorder(device) && payload.isObject() && payload["MacAddr"].isString()
            && device.lostLinks().reset(payload["MacAddr"].asString());
        break;
    case Rule::PtzFlip:
        // Merges into a copy of the kept document, which reaches the store only if the whole
        // change was valid.
        stored = keptDocument(device, *document, channel);
        valid = valid && mergeFlip(stored, payload);
        break;
    default:
        reply.ret = KOSTRA_ERR_NOT_SUPPORTED; // what the device tells, it alone changes
        return true;
    }
    if (!valid) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return true;
    }
    // A store id of 0, as for the log reset, leaves nothing to save. When saving fails, the reply
    // carries an error, yet the event below is still emitted, since the store keeps the new value
    // in memory.
    if (document->storeId != 0
        && !device.config().set(document->storeId, channel, quendo::wire::writeJson(stored)))
        reply.ret = KOSTRA_ERR_NOT_SUPPORTED;
    emitStored(device, name, channel);
    return true;
}

void versionGet(Device& device, Peer&, const Message& request, Reply& reply)
{
    // The reply body is the bare version text, not JSON, and is the same for every channel the
    // recorder has.
    const auto channel = channelOf(device, request);
    if (!isRecorder(device) || !channel || intMember(request.json, "kind") != KOSTRA_VERSION_CAMERA)
        reply.ret = KOSTRA_ERR_NOT_SUPPORTED;
    else
        reply.body = kCameraVersion;
}

bool noteLostCamera(Device& device, int channel, int count)
{
    if (!isRecorder(device) || channel < 0 || channel >= device.identity().channels)
        return false;
    // The name is in the table, so the lookup cannot fail; renaming that row means changing it
    // here too.
    const Document& logSwitch = *find("LostConetLogEnable");
    // With the log off the call still succeeds: true says that the channel exists, not that
    // anything was recorded.
    if (intMember(keptDocument(device, logSwitch, -1), "IpcLogEnable") == 0)
        return true;
    // Adds one entry per loss, stamped by the device clock; a count of 0 or less adds none.
    for (int i = 0; i < count; ++i)
        device.lostLinks().add(channel, device.now());
    return true;
}

} // namespace tarn::devsim
