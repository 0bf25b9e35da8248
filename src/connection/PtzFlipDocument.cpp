/*
 * Each flag is read on its own by flagOf, which keeps a missing value apart from a malformed one,
 * and readPtzFlags answers only when both reads succeed.
 */
#include "connection/PtzFlipDocument.h"

#include "JsonRead.h"

namespace tarn::config {
namespace {

std::optional<std::uint8_t> flagOf(const Json::Value& document, const char* key)
{
    const Json::Value* value = json::member(document, key);
    if (value == nullptr || value->isNull())
        return 0;
    // An empty result fails the whole document, so a malformed value never passes for off.
    const auto set = json::toFlag(*value);
    if (!set)
        return std::nullopt;
    return *set ? 1 : 0;
}

} // namespace

std::optional<PtzFlags> readPtzFlags(const Json::Value& document)
{
    if (!document.isObject())
        return std::nullopt;
    const auto flip = flagOf(document, "FlipOperation");
    const auto mirror = flagOf(document, "MirrorOperation");
    if (!flip || !mirror)
        return std::nullopt;
    return PtzFlags{*flip, *mirror};
}

} // namespace tarn::config
