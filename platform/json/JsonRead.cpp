#include "JsonRead.h"

#include <json/reader.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>

namespace tarn::json {

std::optional<Json::Value> parse(std::string_view text, const ParseOptions& options)
{
    Json::CharReaderBuilder builder;
    if (options.strict)
        Json::CharReaderBuilder::strictMode(&builder.settings_);
    else
        builder["rejectDupKeys"] = false;
    builder["stackLimit"] = options.nestingLimit;
    builder["failIfExtra"] = options.rejectTrailing;
    builder["collectComments"] = false;
    Json::Value value;
    try {
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt; // nesting beyond the bound
    }
    return value;
}

std::optional<Json::Value> parseObject(std::string_view text, const ParseOptions& options)
{
    auto value = parse(text, options);
    if (!value || !value->isObject())
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> toInt64(const Json::Value& value)
{
    if (value.isInt64())
        return value.asInt64();
    return std::nullopt;
}

std::optional<std::int32_t> toInt(const Json::Value& value)
{
    if (value.isInt())
        return value.asInt();
    return std::nullopt;
}

std::optional<double> toNumber(const Json::Value& value)
{
    if (value.isNumeric() && !value.isBool())
        return value.asDouble();
    return std::nullopt;
}

std::optional<bool> toBool(const Json::Value& value)
{
    if (value.isBool())
        return value.asBool();
    return std::nullopt;
}

std::optional<bool> toFlag(const Json::Value& value)
{
    if (value.isBool())
        return value.asBool();
    if (const auto number = toInt64(value))
        return *number != 0;
    return std::nullopt;
}

std::optional<std::string> toText(const Json::Value& value)
{
    if (value.isString())
        return value.asString();
    return std::nullopt;
}

const Json::Value* member(const Json::Value& object, std::string_view key)
{
    if (!object.isObject())
        return nullptr;
    return object.find(key.data(), key.data() + key.size());
}

const Json::Value& at(const Json::Value& object, std::string_view key)
{
    const Json::Value* value = member(object, key);
    return value != nullptr ? *value : Json::Value::nullSingleton();
}

const Json::Value* element(const Json::Value& array, Json::ArrayIndex index)
{
    if (!array.isArray() || index >= array.size())
        return nullptr;
    return &array[index];
}

const Json::Value* objectMember(const Json::Value& object, std::string_view key)
{
    const Json::Value* value = member(object, key);
    return value != nullptr && value->isObject() ? value : nullptr;
}

const Json::Value* arrayMember(const Json::Value& object, std::string_view key)
{
    const Json::Value* value = member(object, key);
    return value != nullptr && value->isArray() ? value : nullptr;
}

namespace {

template <typename T, std::optional<T> (*Read)(const Json::Value&)>
std::optional<T> typedMember(const Json::Value& object, std::string_view key)
{
    const Json::Value* value = member(object, key);
    return value != nullptr ? Read(*value) : std::nullopt;
}

} // namespace

std::optional<std::int32_t> intMember(const Json::Value& object, std::string_view key)
{
    return typedMember<std::int32_t, toInt>(object, key);
}

std::optional<std::int64_t> int64Member(const Json::Value& object, std::string_view key)
{
    return typedMember<std::int64_t, toInt64>(object, key);
}

std::optional<bool> boolMember(const Json::Value& object, std::string_view key)
{
    return typedMember<bool, toBool>(object, key);
}

std::optional<bool> flagMember(const Json::Value& object, std::string_view key)
{
    return typedMember<bool, toFlag>(object, key);
}

std::optional<std::string> textMember(const Json::Value& object, std::string_view key)
{
    return typedMember<std::string, toText>(object, key);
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

MemberReader::MemberReader(const Json::Value& object)
    : m_object(&object)
    , m_ownFailure(!object.isObject())
    , m_failed(&m_ownFailure)
{
}

MemberReader::MemberReader(const Json::Value& object, bool* failed)
    : m_object(&object)
    , m_failed(failed)
{
}

const Json::Value* MemberReader::member(const char* key) const { return json::member(*m_object, key); }

void MemberReader::integer(const char* key, std::int32_t& field)
{
    if (const Json::Value* value = member(key)) {
        if (const auto number = toInt(*value))
            field = *number;
        else
            fail();
    }
}

void MemberReader::flag(const char* key, std::uint8_t& field)
{
    if (const Json::Value* value = member(key)) {
        if (const auto set = toFlag(*value))
            field = *set ? 1 : 0;
        else
            fail();
    }
}

void MemberReader::byte(const char* key, std::uint8_t& field)
{
    if (const Json::Value* value = member(key)) {
        const auto number = toInt(*value);
        if (number && *number >= 0 && *number <= std::numeric_limits<std::uint8_t>::max())
            field = static_cast<std::uint8_t>(*number);
        else
            fail();
    }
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
    auto text = toText(*value);
    if (!text)
        fail();
    return text;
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

} // namespace tarn::json
