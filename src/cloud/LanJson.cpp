#include "cloud/LanJson.h"

#include "LanProto.h"

#include <json/writer.h>

namespace {

const Json::Value* member(const Json::Value& object, const char* name)
{
    return object.isObject() ? object.find(name, name + std::char_traits<char>::length(name)) : nullptr;
}

} // namespace

std::optional<int> lanInt(const Json::Value& object, const char* name)
{
    const Json::Value* value = member(object, name);
    if (value == nullptr || !value->isInt())
        return std::nullopt;
    return value->asInt();
}

int lanIntOrZero(const Json::Value& object, const char* name) { return lanInt(object, name).value_or(0); }

std::string lanText(const Json::Value& object, const char* name)
{
    const Json::Value* value = member(object, name);
    return value != nullptr && value->isString() ? value->asString() : std::string();
}

bool lanBool(const Json::Value& object, const char* name)
{
    const Json::Value* value = member(object, name);
    if (value == nullptr)
        return false;
    if (value->isBool())
        return value->asBool();
    return value->isInt() && value->asInt() != 0;
}

std::string writeLanObject(const Json::Value& object)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, object) + "\n";
}

std::string_view lanMessageText(const char* data, std::size_t size)
{
    if (size <= LAN_HEADER_SIZE)
        return {};
    const std::string_view text(data + LAN_HEADER_SIZE, size - LAN_HEADER_SIZE);
    return text.substr(0, text.find('\0'));
}
