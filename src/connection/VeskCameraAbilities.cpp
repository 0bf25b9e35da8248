// Two JSON ability reads of the cameras behind a device: a function flag of
// the camera on a recorder's channel, and the split of a multi-lens picture.

#include "Global/Log.h"
#include "connection/ConfigSessionDevice.h"
#include "connection/JsonReply.h"
#include "connection/SensorSplit.h"
#include "connection/VeskConnect.h"

#include "kostra.h"

#include <QString>

#include <memory>

namespace {

constexpr int kCameraAbilityWaitMs = 5000;
constexpr const char* kCameraFunctions = "bypass@SystemFunction";

constexpr int kSensorCommand = 3034;
constexpr int kSensorWaitMs = 5000;
constexpr int kSensorReplyBytes = 65536;
constexpr const char* kSensorZoomName = "OPSensorGet";
constexpr const char* kSensorFocalName = "OPSensorFLGet";

std::optional<Json::Value> parsedReply(int result, const char* reply)
{
    if (result <= 0)
        return std::nullopt;
    const auto text = tarn::config::replyText(reply, kSensorReplyBytes);
    return text ? tarn::config::parseJson(*text) : std::nullopt;
}

} // namespace

int CVeskConnect::GetBypassSystemFunctionEn(long login, int channel, const char* section, const char* key)
{
    if (section == nullptr || key == nullptr)
        return 0;
    const auto functions = tarn::config::fetchPayload(
        login, kCameraFunctions, tarn::config::kCameraAbilityFetch, channel, kCameraAbilityWaitMs);
    if (!functions || !functions->isObject())
        return 0;
    const Json::Value* group = tarn::json::objectMember(*functions, section);
    return group != nullptr && tarn::json::boolMember(*group, key).value_or(false) ? 1 : 0;
}

long CVeskConnect::GetMultilensSplitParam(
    long login, int channel, int stream, float& min, float& max, float& div)
{
    tarn::connection::SensorSplit split;
    auto reply = std::make_unique<char[]>(kSensorReplyBytes);
    int length = 0;
    const std::string request = QStringLiteral("[{\"StreamType\": %1}]").arg(stream).toStdString();
    int result
        = KOSTRA_GetDevConfig_JsonV2_EX(login, kSensorZoomName, kSensorCommand, channel, request.c_str(),
            static_cast<int>(request.size()), reply.get(), kSensorReplyBytes, &length, kSensorWaitMs);
    if (const auto parsed = parsedReply(result, reply.get()))
        tarn::connection::readSensorZoom(*parsed, split);

    reply[0] = '\0';
    result = KOSTRA_GetDevConfig_JsonV2(login, kSensorFocalName, kSensorCommand, channel, reply.get(),
        kSensorReplyBytes, &length, kSensorWaitMs);
    if (const auto parsed = parsedReply(result, reply.get()))
        tarn::connection::readSensorFocalLengths(*parsed, split);

    min = split.min;
    max = split.max;
    div = split.div;
    qCDebug(lcDevice) << "GetMultilensSplitParam fMin:" << min << " fMax:" << max << " fDiv:" << div;
    return result;
}
