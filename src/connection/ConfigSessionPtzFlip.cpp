// How a camera's picture is flipped and mirrored by PTZ commands: newer
// cameras say so in their "Uart.PTZControlCmd" document, older ones are
// classed by their capability flags as consumer or traditional cameras.

#include "Global/DataCenter.h"
#include "Global/Log.h"
#include "connection/ConfigSessionDevice.h"
#include "connection/DeviceConfigSession.h"
#include "connection/JsonReply.h"
#include "connection/PtzFlipDocument.h"
#include "kostra.h"

#include <QString>

#include <optional>
#include <string>

namespace {

constexpr int kWaitMs = 5000;
constexpr const char* kPtzDocument = "Uart.PTZControlCmd";
constexpr std::size_t kNewFirmwareDigit = 3;
constexpr std::size_t kVersionBytes = 832;
constexpr int kVersionWaitMs = 3000;

bool hasFlags(const Tarn_DeviceInfo& device, int channel)
{
    return channel >= 0 && static_cast<std::size_t>(channel) < sizeof device.PtzFlip;
}

// The stored record changes under the store's lock while the device calls
// block, so what they found is written field by field under that lock.
void storeFlags(long id, int channel, std::optional<bool> flip, bool mirror)
{
    CDataCenter::Instance()->ChangeDevcInfo(id, [&](Tarn_DeviceInfo& device) {
        if (!hasFlags(device, channel))
            return;
        if (flip)
            device.PtzFlip[channel] = *flip ? 1 : 0;
        device.PtzMirror[channel] = mirror ? 1 : 0;
    });
}

void markNewPtzControl(long id)
{
    CDataCenter::Instance()->ChangeDevcInfo(id, [](Tarn_DeviceInfo& device) { device.NewPtzControl = 1; });
}

bool oneChannelCamera(const Tarn_DeviceInfo& device)
{
    return device.AnalogChan == 1 && device.DigitalChan == 0;
}

const Json::Value& member(const Json::Value& object, const char* key) { return tarn::json::at(object, key); }

bool isTrue(const Json::Value& value) { return tarn::json::toBool(value).value_or(false); }

// Stores the document's flip and mirror members into the channel's flags;
// false, with nothing stored, when either has the wrong type.
bool storeDocumentFlags(long id, int channel, const Json::Value& document)
{
    const auto read = tarn::config::readPtzFlags(document);
    if (!read)
        return false;
    storeFlags(id, channel, read->flip != 0, read->mirror != 0);
    return true;
}

// The firmware version of a recorder's camera: from the recorder's upgrade
// information, else from the camera's own document when the recorder says
// it can read it; nothing when neither tells.
std::optional<std::string> cameraVersion(std::int64_t login, int channel)
{
    char text[kVersionBytes] = {};
    int length = 0;
    if (KOSTRA_GetUpgradeVersionV2(
            login, channel, KOSTRA_VERSION_CAMERA, text, sizeof text, &length, kVersionWaitMs)
        >= 1)
        return std::string(tarn::config::fieldText(text, sizeof text));
    const auto function
        = tarn::config::fetchPayload(login, "SystemFunction", tarn::config::kAbilityFetch, -1, kWaitMs);
    if (!function || !isTrue(member(member(*function, "OtherFunction"), "SupportAPPGetCameraVersion")))
        return std::nullopt;
    const auto version = tarn::config::fetchPayload(
        login, "CameraVersionInfo", tarn::config::kDocumentFetch, channel, kWaitMs);
    return version ? tarn::json::textMember(*version, "IpcVersionValue") : std::nullopt;
}

// Whether the camera runs the newer firmware: its version's first part has
// a "1" as fourth character, or it tells no version.
bool newFirmware(std::int64_t login, int channel)
{
    const auto version = cameraVersion(login, channel);
    if (!version)
        return true;
    const QString first = QString::fromStdString(*version).section('.', 0, 0);
    return first.size() > static_cast<int>(kNewFirmwareDigit)
        && first.at(kNewFirmwareDigit) == QLatin1Char('1');
}

void classify(const char* kind) { qCDebug(lcDevice) << kind; }

} // namespace

int CDeviceConfigSession::GetPtzFlipConfig(int channel)
{
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(devId);
    if (!device)
        return -1;
    const std::int64_t login = device->LoginID;
    const bool oneChannel = oneChannelCamera(*device);
    const char* abilities = oneChannel ? "SystemFunction" : "bypass@SystemFunction";
    const int abilityCommand = oneChannel ? tarn::config::kAbilityFetch : tarn::config::kCameraAbilityFetch;
    const int abilityChannel = oneChannel ? 0 : channel;
    const bool isNew = oneChannel || newFirmware(login, channel);

    const auto ptz
        = tarn::config::fetchPayload(login, kPtzDocument, tarn::config::kDocumentFetch, channel, kWaitMs);
    if (ptz) {
        qCDebug(lcDevice) << "new NVR/DVR/IPC";
        markNewPtzControl(devId);
        const Json::Value& first = ptz->isArray() && !ptz->empty() ? (*ptz)[0] : *ptz;
        if (isTrue(member(first, "ModifyCfg"))) {
            qCDebug(lcDevice) << "Consumer IPC,ModifyCfg = true,FlipOperation and FlipOperation";
            return storeDocumentFlags(devId, channel, first) ? 0 : -1;
        }
    } else {
        qCDebug(lcDevice) << "old NVR/DVR/IPC";
    }
    if (channel < device->AnalogChan && !oneChannel) {
        classify("Traditional IPC");
        return 0;
    }
    const auto function
        = tarn::config::fetchPayload(login, abilities, abilityCommand, abilityChannel, kWaitMs);
    const Json::Value& other = function ? member(*function, "OtherFunction") : Json::Value::nullSingleton();
    const Json::Value& consumer = member(other, "SupportConsumerPtzMirrorDirect");
    if (isTrue(consumer)) {
        classify("Consumer IPC");
        storeFlags(devId, channel, std::nullopt, true);
    } else if (!consumer.isNull() || !member(other, "SupportTraditionalPtzNormalDirect").isNull()) {
        classify("Traditional IPC");
    } else {
        qCDebug(lcDevice) << "not found OtherFunction.SupportTraditionalPtzNormalDirect";
        const Json::Value& wifi = member(
            function ? member(*function, "NetServerFunction") : Json::Value::nullSingleton(), "NetWifi");
        if (wifi.isNull())
            qCDebug(lcDevice) << "not found NetServerFunction.NetWifi";
        classify(isTrue(wifi) && !isNew ? "Consumer IPC" : "Traditional IPC");
    }
    return 0;
}

int CDeviceConfigSession::SetPtzFlipConfig(int channel, QString document)
{
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopy(devId);
    if (!device)
        return -1;
    const auto parsed = tarn::config::parseJson(document.toStdString());
    if (!parsed || !parsed->isObject())
        return -1;
    const int target = oneChannelCamera(*device) ? -1 : channel;
    const int result = tarn::config::storeDocument(
        device->LoginID, kPtzDocument, tarn::config::kDocumentStore, target, *parsed, kWaitMs);
    // A store the device refused changes nothing and is reported as refused.
    if (result < 1)
        return result < 0 ? result : -1;
    return storeDocumentFlags(devId, channel, *parsed) ? 0 : -1;
}
