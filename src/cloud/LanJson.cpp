#include "cloud/LanJson.h"

#include "LanProto.h"

#include <json/writer.h>

std::optional<int> lanInt(const Json::Value& object, const char* name)
{
    return tarn::json::intMember(object, name);
}

int lanIntOrZero(const Json::Value& object, const char* name) { return lanInt(object, name).value_or(0); }

std::string lanText(const Json::Value& object, const char* name)
{
    return tarn::json::textMember(object, name).value_or(std::string());
}

bool lanBool(const Json::Value& object, const char* name)
{
    return tarn::json::flagMember(object, name).value_or(false);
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
