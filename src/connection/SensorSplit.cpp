#include "connection/SensorSplit.h"

#include "connection/JsonReply.h"

#include <cstdint>

namespace tarn::connection {
namespace {

constexpr float kDefaultMaxZoom = 8.0F;
// The step keeps one decimal place: ten times the ratio in whole numbers.
constexpr std::int64_t kStepScale = 10;

// The first sensor's object of a successful reply {"Name": N, "Ret": 100, N: [{...}]}.
const Json::Value* firstSensor(const Json::Value& reply)
{
    if (!reply.isObject() || tarn::config::replyResult(reply) != 1)
        return nullptr;
    const auto name = tarn::config::textMember(reply, "Name");
    if (!name)
        return nullptr;
    const Json::Value& sensors = reply[*name];
    if (!sensors.isArray() || sensors.empty() || !sensors[0].isObject())
        return nullptr;
    return &sensors[0];
}

} // namespace

void readSensorZoom(const Json::Value& reply, SensorSplit& split)
{
    const Json::Value* sensor = firstSensor(reply);
    if (sensor == nullptr)
        return;
    const Json::Value* maxTimes = tarn::json::member(*sensor, "MaxTimes");
    const auto zoom = maxTimes != nullptr ? tarn::json::toNumber(*maxTimes) : std::nullopt;
    split.max = zoom ? static_cast<float>(*zoom) : kDefaultMaxZoom;
}

void readSensorFocalLengths(const Json::Value& reply, SensorSplit& split)
{
    const Json::Value* sensor = firstSensor(reply);
    if (sensor == nullptr)
        return;
    const Json::Value* lengths = tarn::json::arrayMember(*sensor, "SensorFL");
    const auto firstLength = lengths ? tarn::json::toInt(lengths->get(0u, Json::Value())) : std::nullopt;
    const auto secondLength = lengths ? tarn::json::toInt(lengths->get(1u, Json::Value())) : std::nullopt;
    if (!firstLength || !secondLength)
        return;
    // 32-bit lengths, so ten times one still fits.
    const std::int64_t first = *firstLength;
    const std::int64_t second = *secondLength;
    if (first == 0)
        return;
    // Truncated to tenths: the whole tenths first, in integers.
    const std::int64_t tenths = second * kStepScale / first;
    split.div = static_cast<float>(tenths) / static_cast<float>(kStepScale);
}

} // namespace tarn::connection
