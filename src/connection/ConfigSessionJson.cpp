// JSON operations of the configuration session that carry a caller's own
// text: camera commands through a recorder, the link-check ping address,
// JSON pass-through and the data upload.

#include "Global/Log.h"
#include "api/TarnDevice.h"
#include "connection/ConfigSessionDevice.h"
#include "connection/DeviceConfigSession.h"
#include "connection/ErrorParser.h"
#include "connection/JsonReply.h"
#include "kostra.h"

#include <QString>

#include <cstddef>
#include <cstring>

using tarn::config::sessionDevice;

namespace {

constexpr int kCameraControlWaitMs = 5000;
constexpr int kPingStoreWaitMs = 5000;
constexpr int kPingReadWaitMs = 1000;
constexpr int kPassThroughWaitMs = 20000;
constexpr int kUploadKind = 8;

// The device's network settings (configuration 20): the gateway is all
// this session reads of them.
constexpr unsigned long kNetworkConfig = 20;
struct NetworkConfigRecord {
    unsigned char before[72];
    unsigned char gateway[4]; // the address's bytes, first octet first
    unsigned char after[68];
};
static_assert(sizeof(NetworkConfigRecord) == 144);
static_assert(offsetof(NetworkConfigRecord, gateway) == 72);
constexpr std::size_t kPingAddressBytes = sizeof(tagTarn_PingAddress);

constexpr const char* kSensorQuery = "OPSensorGet";
constexpr int kNoSecondLens = -3;

int passThroughResult(int result)
{
    return result > 0 ? result : static_cast<int>(CErrorParser::ParseError(result, 0));
}

// Whether the camera of `channel` reports a second lens.
bool hasSecondLens(std::int64_t login, int channel)
{
    const auto function = tarn::config::fetchPayload(
        login, "bypass@SystemFunction", tarn::config::kCameraAbilityFetch, channel, kPassThroughWaitMs);
    if (!function || !function->isObject())
        return false;
    const Json::Value* other = tarn::json::objectMember(*function, "OtherFunction");
    return other != nullptr && tarn::json::boolMember(*other, "SupportScaleTwoLens").value_or(false);
}

// The gateway the device uses, as a dotted text; nothing when it cannot be read.
std::optional<std::string> gatewayOf(std::int64_t login)
{
    NetworkConfigRecord network{};
    unsigned long length = 0;
    if (KOSTRA_GetDevConfig(login, kNetworkConfig, -1, reinterpret_cast<char*>(&network), sizeof network,
            &length, kPingReadWaitMs)
        < 1)
        return std::nullopt;
    const unsigned char* gateway = network.gateway;
    return QString("%1.%2.%3.%4")
        .arg(gateway[0])
        .arg(gateway[1])
        .arg(gateway[2])
        .arg(gateway[3])
        .toStdString();
}

} // namespace

int CDeviceConfigSession::NvrIPCControl(int channel, tagTarn_DeviceImportAndExportConfig* record)
{
    const auto device = sessionDevice(devId);
    if (!device || record == nullptr)
        return -1;
    Json::Value document(Json::objectValue);
    document["Command"] = std::string(tarn::config::fieldText(record->command, sizeof record->command));
    return tarn::config::storeDocument(
        device->login, "OPIPCControl", tarn::config::kCameraControl, channel, document, kCameraControlWaitMs);
}

int CDeviceConfigSession::setDevPingAddress(int, char* address)
{
    const auto device = sessionDevice(devId);
    if (!device || address == nullptr)
        return -1;
    std::string text(tarn::config::fieldText(address, kPingAddressBytes));
    if (text.empty()) {
        const auto gateway = gatewayOf(device->login);
        if (!gateway)
            return -1;
        text = *gateway;
        tarn::config::copyText(address, kPingAddressBytes, text);
    }
    Json::Value document(Json::objectValue);
    document["pingIpAddr"] = text;
    return tarn::config::storeDocument(
        device->login, "AppointPingIp", tarn::config::kDocumentStore, -1, document, kPingStoreWaitMs);
}

int CDeviceConfigSession::GetJsonConfigByJsonV2(int channel, tagTarn_JsonV2Info* record)
{
    const auto device = sessionDevice(devId);
    if (!device || record == nullptr || record->reply == nullptr || record->replySize <= 0
        || record->requestLength < 0 || (record->request == nullptr && record->requestLength > 0))
        return -1;
    const std::string name(tarn::config::fieldText(record->name, sizeof record->name));
    if (name == kSensorQuery && device->deviceType != Tarn_DeviceCamera
        && !hasSecondLens(device->login, channel))
        return kNoSecondLens;
    int length = 0;
    return passThroughResult(
        KOSTRA_GetDevConfig_JsonV2_EX(device->login, name.c_str(), record->command, channel, record->request,
            record->requestLength, record->reply, record->replySize, &length, kPassThroughWaitMs));
}

int CDeviceConfigSession::SetJsonConfigByJsonV2(int channel, tagTarn_JsonV2Info* record)
{
    const auto device = sessionDevice(devId);
    if (!device || record == nullptr || record->request == nullptr || record->requestLength <= 0
        || (record->reply == nullptr && record->replySize != 0) || record->replySize < 0)
        return -1;
    const std::string name(tarn::config::fieldText(record->name, sizeof record->name));
    return passThroughResult(
        KOSTRA_SetDevConfig_JsonV2_EX(device->login, name.c_str(), record->command, channel, record->request,
            record->requestLength, record->reply, record->replySize, kPassThroughWaitMs));
}

int CDeviceConfigSession::startUploadDataConfig(int, tagTarn_UploadDataConfig* record)
{
    const auto device = sessionDevice(devId);
    if (!device || record == nullptr)
        return -1;
    const std::string parameters(tarn::config::fieldText(record->parameters, sizeof record->parameters));
    const int result = KOSTRA_StartUploadData(device->login, kUploadKind,
        reinterpret_cast<KOSTRA_UploadDataCallback>(static_cast<std::intptr_t>(record->value1)),
        reinterpret_cast<void*>(static_cast<std::intptr_t>(record->value2)), parameters.c_str());
    // The parameters may carry credentials: only the result is written out.
    qCDebug(lcDevice).nospace() << "startUploadDataConfig _________ret " << result;
    return result & 0xff;
}

int CDeviceConfigSession::stopUploadDataConfig(int, tagTarn_UploadDataConfig* record)
{
    const auto device = sessionDevice(devId);
    if (!device || record == nullptr)
        return -1;
    const std::string parameters(tarn::config::fieldText(record->parameters, sizeof record->parameters));
    return KOSTRA_StopUploadData(device->login, kUploadKind, parameters.c_str()) & 0xff;
}
