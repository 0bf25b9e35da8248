#pragma once

// The one way to read JSON that comes from outside: devices, the cloud, the
// LAN, files and the host's own documents. JsonCpp throws when a const
// operator[] meets a value that is neither an object nor null, and when an
// asInt()/asString()-like call meets another type; a throw on one of our
// threads ends the host's process. Everything here yields the value or
// nothing, and never throws. Outside values are read through these functions
// only.

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarn::json {

// Deeper than any document a device, the cloud or the host writes; bounds
// the parser's recursion.
inline constexpr int kNestingLimit = 64;

struct ParseOptions {
    int nestingLimit = kNestingLimit;
    bool rejectTrailing = true; // text after the value fails the parse
    bool strict = false;        // strict JSON: no comments, the root an array or object
};

// The value of `text`; nothing for text that is not one JSON value within
// the nesting bound.
std::optional<Json::Value> parse(std::string_view text, const ParseOptions& options = {});
// As parse, but only an object is accepted.
std::optional<Json::Value> parseObject(std::string_view text, const ParseOptions& options = {});

// Values by type: nothing when the value is of another type or out of range.
// An integer is a JSON integer (or a double with no fraction that fits);
// a boolean is true or false only.
std::optional<std::int32_t> toInt(const Json::Value& value);
std::optional<std::int64_t> toInt64(const Json::Value& value);
std::optional<double> toNumber(const Json::Value& value);
std::optional<bool> toBool(const Json::Value& value);
// true/false, or an integer read as a flag (non-zero is true)
std::optional<bool> toFlag(const Json::Value& value);
std::optional<std::string> toText(const Json::Value& value);

// The member `key` of `object`; null when `object` is no object or has no
// such member.
const Json::Value* member(const Json::Value& object, std::string_view key);
// The member, or the null value when `object` is no object or has no such
// member: the never-throwing form of a const operator[].
const Json::Value& at(const Json::Value& object, std::string_view key);
// The element `index` of `array`; null when it is no array or too short.
const Json::Value* element(const Json::Value& array, Json::ArrayIndex index);
// The member when it is an object (or an array); null otherwise.
const Json::Value* objectMember(const Json::Value& object, std::string_view key);
const Json::Value* arrayMember(const Json::Value& object, std::string_view key);

// Members by type: nothing when absent, of another type or out of range.
std::optional<std::int32_t> intMember(const Json::Value& object, std::string_view key);
std::optional<std::int64_t> int64Member(const Json::Value& object, std::string_view key);
std::optional<bool> boolMember(const Json::Value& object, std::string_view key);
std::optional<bool> flagMember(const Json::Value& object, std::string_view key);
std::optional<std::string> textMember(const Json::Value& object, std::string_view key);

// Copies `text` into a field of `size` bytes: at most size - 1 bytes and a
// terminator, or, with `fill`, up to `size` bytes and a terminator only when
// there is room.
void copyText(char* field, std::size_t size, std::string_view text, bool fill = false);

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
    void byte(const char* key, std::uint8_t& field); // an integer 0..255
    void text(const char* key, char* field, std::size_t size, bool fill = false);
    std::optional<std::string> text(const char* key);
    // A nested object's reader, sharing this reader's failure: a member
    // that is present but no object fails the read; an absent one reads as
    // an empty object. The nested reader must not outlive this one.
    MemberReader object(const char* key);

private:
    MemberReader(const Json::Value& object, bool* failed);

    const Json::Value* m_object;
    bool m_ownFailure = false;
    bool* m_failed;
};

} // namespace tarn::json
