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

std::optional<Json::Value> parseJson(std::string_view text)
{
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = static_cast<int>(kJsonNestingLimit);
    builder["failIfExtra"] = true;
    builder["rejectDupKeys"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
            return std::nullopt;
    } catch (const Json::Exception&) {
        return std::nullopt; // nesting beyond the limit
    }
    return value;
}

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

void copyText(char* field, std::size_t size, std::string_view text, bool fill)
{
    if (size == 0)
        return;
    const std::size_t room = fill ? size : size - 1;
    const std::size_t length = std::min(text.size(), room);
    std::memcpy(field, text.data(), length);
    if (length < size)
        field[length] = '\0';
}

std::string_view fieldText(const char* field, std::size_t size) { return {field, strnlen(field, size)}; }

std::optional<std::int32_t> intMember(const Json::Value& object, const char* key)
{
    if (!object.isObject() || !object.isMember(key))
        return std::nullopt;
    const Json::Value& value = object[key];
    if (!value.isInt())
        return std::nullopt;
    return value.asInt();
}

std::optional<std::string> textMember(const Json::Value& object, const char* key)
{
    if (!object.isObject() || !object.isMember(key) || !object[key].isString())
        return std::nullopt;
    return object[key].asString();
}

MemberReader::MemberReader(const Json::Value& object)
    : m_object(object)
    , m_ownFailure(!object.isObject())
    , m_failed(&m_ownFailure)
{
}

MemberReader::MemberReader(const Json::Value& object, bool* failed)
    : m_object(object)
    , m_failed(failed)
{
}

const Json::Value* MemberReader::member(const char* key) const
{
    if (!m_object.isObject())
        return nullptr;
    return m_object.find(key, key + std::strlen(key));
}

void MemberReader::integer(const char* key, std::int32_t& field)
{
    if (const Json::Value* value = member(key)) {
        if (value->isInt())
            field = value->asInt();
        else
            fail();
    }
}

void MemberReader::flag(const char* key, std::uint8_t& field)
{
    if (const Json::Value* value = member(key)) {
        if (value->isBool() || value->isInt())
            field = value->asBool() ? 1 : 0;
        else
            fail();
    }
}

void MemberReader::byte(const char* key, std::uint8_t& field)
{
    // A value the byte cannot hold would be cut to another one: it is a
    // wrong member, and the field keeps what it had.
    std::int32_t value = field;
    integer(key, value);
    if (value < 0 || value > std::numeric_limits<std::uint8_t>::max()) {
        fail();
        return;
    }
    field = static_cast<std::uint8_t>(value);
}

void MemberReader::text(const char* key, char* field, std::size_t size, bool fill)
{
    if (auto value = text(key))
        copyText(field, size, *value, fill);
}

std::optional<std::string> MemberReader::text(const char* key)
{
    const Json::Value* value = member(key);
    if (value == nullptr)
        return std::nullopt;
    if (!value->isString()) {
        fail();
        return std::nullopt;
    }
    return value->asString();
}

MemberReader MemberReader::object(const char* key)
{
    static const Json::Value kAbsent(Json::objectValue);
    const Json::Value* value = member(key);
    if (value != nullptr && !value->isObject()) {
        fail();
        value = nullptr;
    }
    return MemberReader(value != nullptr ? *value : kAbsent, m_failed);
}

} // namespace tarn::config
