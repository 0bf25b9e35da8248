#pragma once

// Reading the JSON text of a LAN message, for the library and the simulated
// devices alike (C++ only). Anyone on the LAN can send anything, so the
// reading never throws and bounds its nesting.

#include <json/reader.h>
#include <json/value.h>

#include <exception>
#include <memory>
#include <optional>
#include <string_view>

// Deeper than any message of a device; bounds the reader's recursion.
inline constexpr int kLanJsonMaxNesting = 16;

// The JSON object of `text`; nothing when it is no object or cannot be read.
inline std::optional<Json::Value> lanParseObject(std::string_view text)
{
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = kLanJsonMaxNesting;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr) || !root.isObject())
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return root;
}
