#pragma once

// The frames of the device protocol: a 16-byte header, an operation name, a
// JSON object and an optional binary body (docs/device-protocol.md). Every
// length is checked against its bound where it enters, before anything is
// allocated for it.

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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

// Collects the bytes of a stream and cuts them into messages. Bytes may be
// read straight into its buffer (prepare, commit), and a message's body may
// be taken where it lies (nextInPlace), so a large body is not copied on its
// way from the socket to where it goes.
class FrameReader {
public:
    enum class Result { Message, NeedMore, Error };

    FrameReader() = default;
    FrameReader(FrameReader&& other) noexcept;
    FrameReader& operator=(FrameReader&& other) noexcept;
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    void feed(const char* data, std::size_t length);
    // Room for `length` more bytes at the end of what was fed; commit() then
    // counts the bytes written there. Invalidates bodies taken in place.
    char* prepare(std::size_t length);
    void commit(std::size_t length) { m_end += length; }
    // Bytes that complete the message begun in the buffer, or 0 when no
    // header is there yet: reading no more than that leaves the buffer
    // empty once the message is taken, and nothing has to be moved.
    std::size_t missing() const;

    // Takes the next whole message out of what was fed. Error is final: the
    // stream is not this protocol (bad magic, a length beyond its bound, a
    // name or JSON that does not parse) and must be closed; `out` is then
    // left part filled. NeedMore leaves it as it was.
    Result next(Message& out);
    // As next(), but the body is left in the buffer: `body` views it until
    // the reader is next used. `out.body` is not touched.
    Result nextInPlace(Message& out, std::string_view& body);

    bool hasBuffered() const { return m_end > m_begin; }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
    std::size_t m_begin = 0; // the first byte not yet taken
    std::size_t m_end = 0;   // one past the last byte fed
};

// A JSON member read safely: the default when it is absent or of another type.
std::int64_t intMember(const Json::Value& object, const char* key, std::int64_t fallback = 0);
std::string textMember(const Json::Value& object, const char* key, std::size_t maxBytes = 1024);

// Compact JSON text of a value.
std::string writeJson(const Json::Value& value);
// Parses an object; false for anything else.
bool parseJsonObject(const char* begin, const char* end, Json::Value& out);

} // namespace quendo::wire
