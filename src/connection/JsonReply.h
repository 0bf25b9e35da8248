#pragma once

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarn::config {

// Limits on a device's JSON text: a reply longer than its buffer, or nested
// deeper than any configuration is, is refused before it is parsed.
inline constexpr std::size_t kJsonNestingLimit = 64;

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

// Copies `text` into a field of `size` bytes: at most size - 1 bytes and a
// terminator, or, with `fill`, up to `size` bytes and a terminator only when
// there is room.
void copyText(char* field, std::size_t size, std::string_view text, bool fill = false);

// The text of a fixed field: up to its first NUL, or the whole field.
std::string_view fieldText(const char* field, std::size_t size);

// A member's value where it is present and of the wanted kind.
std::optional<std::int32_t> intMember(const Json::Value& object, const char* key);
std::optional<std::string> textMember(const Json::Value& object, const char* key);

// Reads members of one JSON object into fields. An absent member leaves its
// field as it was; a member of the wrong type (or an object that is not one)
// fails the read, and the fields read before it keep their new values.
class MemberReader {
public:
    // A reader of `object`; a value that is not an object fails it.
    explicit MemberReader(const Json::Value& object);
    MemberReader(const MemberReader&) = delete;
    MemberReader& operator=(const MemberReader&) = delete;

    // False once any read of this reader, or of a nested one, failed.
    bool ok() const { return !*m_failed; }
    void fail() { *m_failed = true; }

    // The member when it is present (and the reader has an object).
    const Json::Value* member(const char* key) const;

    void integer(const char* key, std::int32_t& field);
    void flag(const char* key, std::uint8_t& field); // a boolean, or an integer read as one
    void byte(const char* key, std::uint8_t& field); // a small integer
    void text(const char* key, char* field, std::size_t size, bool fill = false);
    std::optional<std::string> text(const char* key);
    // A nested object's reader, sharing this reader's failure: a member
    // that is present but no object fails the read; an absent one reads as
    // an empty object. The nested reader must not outlive this one.
    MemberReader object(const char* key);

private:
    MemberReader(const Json::Value& object, bool* failed);

    const Json::Value& m_object;
    bool m_ownFailure = false;
    bool* m_failed;
};

} // namespace tarn::config
