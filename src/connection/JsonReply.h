#pragma once

#include "JsonRead.h"

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarn::config {

// The JSON text of a reply buffer: up to the first NUL within `capacity`
// bytes. Nothing when the buffer holds no NUL (the text did not fit).
std::optional<std::string_view> replyText(const char* buffer, std::size_t capacity);

// Parses a device's text; nothing for text that is not one JSON value.
std::optional<Json::Value> parseJson(std::string_view text);

// Renders a document as indented text, as devices take it.
std::string renderJson(const Json::Value& document);

// Every reply carries its configuration's name, a result ("Ret", 100 for
// success) and a session id.
inline constexpr int kReplyOk = 100;
inline constexpr std::size_t kReplyNameSize = 120;
inline constexpr std::size_t kReplySessionSize = 20;

struct ReplyHeader {
    char name[kReplyNameSize];
    std::int32_t ret;
    char sessionId[kReplySessionSize];
};
static_assert(sizeof(ReplyHeader) == 144);
static_assert(offsetof(ReplyHeader, ret) == 120);
static_assert(offsetof(ReplyHeader, sessionId) == 124);

// The header of a reply object; members of the wrong type stay empty.
ReplyHeader readHeader(const Json::Value& reply);

// The result a reply's "Ret" gives: 1 for 100, its negation for a device
// code, -1 for a missing, mistyped or non-positive "Ret" (which must not
// read as success).
int replyResult(const Json::Value& reply);

// The text of a fixed field: up to its first NUL, or the whole field.
std::string_view fieldText(const char* field, std::size_t size);

// Fields and members are read through the one reader of outside JSON.
using tarn::json::copyText;
using tarn::json::intMember;
using tarn::json::MemberReader;
using tarn::json::textMember;

} // namespace tarn::config
