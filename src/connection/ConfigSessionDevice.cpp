#include "connection/ConfigSessionDevice.h"

#include "Global/DataCenter.h"
#include "connection/JsonReply.h"
#include "kostra.h"

#include <memory>

namespace tarn::config {
namespace {

constexpr std::size_t kFetchReplyBytes = 65536;

} // namespace

std::optional<SessionDevice> sessionDevice(long devId)
{
    const std::optional<Tarn_DeviceInfo> record = CDataCenter::Instance()->DevcInfoCopy(devId);
    if (!record)
        return std::nullopt;
    return SessionDevice{record->LoginID, record->AnalogChan, record->DigitalChan, record->DeviceType};
}

int storeDocument(
    std::int64_t login, const char* name, int command, int channel, const Json::Value& document, int waitMs)
{
    const std::string text = renderJson(document);
    return KOSTRA_SetDevConfig_JsonV2(
        login, name, command, channel, text.c_str(), static_cast<int>(text.size()), waitMs);
}

std::optional<Json::Value> fetchPayload(
    std::int64_t login, const char* name, int command, int channel, int waitMs)
{
    auto reply = std::make_unique<char[]>(kFetchReplyBytes);
    int length = 0;
    if (KOSTRA_GetDevConfig_JsonV2(
            login, name, command, channel, reply.get(), static_cast<int>(kFetchReplyBytes), &length, waitMs)
        < 1)
        return std::nullopt;
    const auto text = replyText(reply.get(), kFetchReplyBytes);
    const auto parsed = text ? parseJson(*text) : std::nullopt;
    if (!parsed || replyResult(*parsed) != 1)
        return std::nullopt;
    const Json::Value* payload = tarn::json::member(*parsed, name);
    if (payload == nullptr)
        return std::nullopt;
    return *payload;
}

} // namespace tarn::config
