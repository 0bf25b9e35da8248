#pragma once

// The frames of the device protocol: a 16-byte header, an operation name, a
// JSON object and an optional binary body (docs/device-protocol.md). Every
// length is checked against its bound where it enters, before anything is
// allocated for it.

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace quendo::wire {

inline constexpr std::uint32_t kMagic = 0x31504454; // "TDP1" in memory order
inline constexpr std::size_t kHeaderBytes = 16;
inline constexpr std::size_t kMaxNameBytes = 32;
inline constexpr std::size_t kMaxJsonBytes = 1u << 20;
inline constexpr std::size_t kMaxBodyBytes = 16u << 20;

struct FrameHeader {
    std::uint32_t magic;
    std::uint8_t nameLength;
    std::uint8_t reserved[3];
    std::uint32_t jsonLength;
    std::uint32_t bodyLength;
};
static_assert(sizeof(FrameHeader) == kHeaderBytes);
static_assert(offsetof(FrameHeader, jsonLength) == 8 && offsetof(FrameHeader, bodyLength) == 12);

struct Message {
    std::string name;
    Json::Value json{Json::objectValue};
    std::string body;
};

// The message as bytes on the wire.
std::string encode(const Message& message);
// What goes before the body on the wire: header, name and JSON.
std::string encodeHead(const Message& message);

// Collects the bytes of a stream and cuts them into messages.
class FrameReader {
public:
    enum class Result { Message, NeedMore, Error };

    void feed(const char* data, std::size_t length) { m_buffer.append(data, length); }

    // Takes the next whole message out of what was fed. Error is final: the
    // stream is not this protocol (bad magic, a length beyond its bound, a
    // name or JSON that does not parse) and must be closed; `out` is then
    // left part filled. NeedMore leaves it as it was.
    Result next(Message& out);

    bool hasBuffered() const { return m_buffer.size() > m_offset; }

private:
    std::string m_buffer;
    std::size_t m_offset = 0;
};

// A JSON member read safely: the default when it is absent or of another type.
std::int64_t intMember(const Json::Value& object, const char* key, std::int64_t fallback = 0);
std::string textMember(const Json::Value& object, const char* key, std::size_t maxBytes = 1024);

// Compact JSON text of a value.
std::string writeJson(const Json::Value& value);
// Parses an object; false for anything else.
bool parseJsonObject(const char* begin, const char* end, Json::Value& out);

} // namespace quendo::wire
