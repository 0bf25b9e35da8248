// The log of the times a recorder lost its cameras, kept by the device: an
// enable switch ("LostConetLogEnable"), the log itself ("GetIpcLog") and a
// reset by camera ("ResetIpcLostLog").

#include "api/TarnErrors.h"
#include "connection/ConfigSessionDevice.h"
#include "connection/DeviceConfigSession.h"
#include "connection/JsonReply.h"
#include "connection/LostLogDocument.h"
#include "kostra.h"

#include <memory>

using tarn::config::sessionDevice;

namespace {

constexpr int kLogCommand = 4020;
constexpr int kResetCommand = 4022;
constexpr int kReadWaitMs = 8000;
constexpr int kStoreWaitMs = 4000;
constexpr int kReplyBytes = 655360;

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

} // namespace

int CDeviceConfigSession::GetLostConetLogInfo(tagTarn_LostConetLogInfoAll* record)
{
    const auto device = sessionDevice(devId);
    if (!device || record == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    const auto enabled = fetch(device->login, "LostConetLogEnable", tarn::config::kDocumentFetch);
    if (!enabled)
        return TARN_CLIENT_ERROR_PARAM;
    const auto on = tarn::config::readLostLogSwitch(*enabled);
    if (!on)
        return TARN_CLIENT_ERROR_PARAM;
    record->enabled = *on ? 1 : 0;
    if (record->enabled == 0)
        return 1;
    const auto log = fetch(device->login, "GetIpcLog", kLogCommand);
    if (!log)
        return TARN_CLIENT_ERROR_PARAM;
    return tarn::config::readLostLog(*log, *record) ? 1 : TARN_CLIENT_ERROR_PARAM;
}

int CDeviceConfigSession::SetLostConetLogInfo(tagTarn_LostConetLogInfoAll* record)
{
    const auto device = sessionDevice(devId);
    if (!device || record == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    Json::Value document(Json::objectValue);
    document["IpcLogEnable"] = record->enabled;
    return tarn::config::storeDocument(
        device->login, "LostConetLogEnable", tarn::config::kDocumentStore, -1, document, kStoreWaitMs);
}

int CDeviceConfigSession::ResetLostConetLogInfo(tagTarn_LostConetDevInfo* record)
{
    const auto device = sessionDevice(devId);
    if (!device || record == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    Json::Value document(Json::objectValue);
    document["MacAddr"] = std::string(tarn::config::fieldText(record->macAddr, sizeof record->macAddr));
    return tarn::config::storeDocument(
        device->login, "ResetIpcLostLog", kResetCommand, -1, document, kStoreWaitMs);
}
