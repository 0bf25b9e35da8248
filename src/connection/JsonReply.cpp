#include "JsonReply.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>

namespace tarn::config {

std::optional<std::string_view> replyText(const char* buffer, std::size_t capacity)
{
    if (buffer == nullptr)
        return std::nullopt;
    const void* end = std::memchr(buffer, '\0', capacity);
    if (end == nullptr)
        return std::nullopt;
    return std::string_view(buffer, static_cast<std::size_t>(static_cast<const char*>(end) - buffer));
}

std::optional<Json::Value> parseJson(std::string_view text) { return tarn::json::parse(text); }

std::string renderJson(const Json::Value& document)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "\t";
    return Json::writeString(builder, document);
}

ReplyHeader readHeader(const Json::Value& reply)
{
    ReplyHeader header{};
    if (auto name = textMember(reply, "Name"))
        copyText(header.name, sizeof header.name, *name);
    if (auto ret = intMember(reply, "Ret"))
        header.ret = *ret;
    if (auto session = textMember(reply, "SessionID"))
        copyText(header.sessionId, sizeof header.sessionId, *session);
    return header;
}

int replyResult(const Json::Value& reply)
{
    const auto ret = intMember(reply, "Ret");
    if (!ret || *ret <= 0)
        return -1;
    return *ret == kReplyOk ? 1 : -*ret;
}

std::string_view fieldText(const char* field, std::size_t size) { return {field, strnlen(field, size)}; }

} // namespace tarn::config
