#include "cloud/CloudKey.h"

#include <string_view>

std::optional<CloudKey> parseCloudKey(const char* key)
{
    if (key == nullptr)
        return std::nullopt;
    const std::string_view text(key);
    const std::size_t underscore = text.find('_');
    if (underscore == std::string_view::npos)
        return std::nullopt;
    CloudKey parts{std::string(text.substr(0, underscore)), std::string(text.substr(underscore + 1))};
    for (const std::string& part : {parts.serial, parts.mac}) {
        if (part.empty() || part.size() > kCloudKeyPartMaxChars)
            return std::nullopt;
    }
    return parts;
}
