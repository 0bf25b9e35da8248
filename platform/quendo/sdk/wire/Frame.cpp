/*
 * Packs messages into frames of header, name, JSON and body, and cuts a received byte stream back
 * into messages. Received bytes enter the FrameReader's buffer through feed, which pairs prepare
 * with commit, and next or nextInPlace takes one message from the front once all of it is there.
 * The unread bytes lie between m_begin and m_end; taking a message only moves m_begin, and prepare
 * reclaims the space later.
 */
#include "Frame.h"

#include "JsonRead.h"

#include <json/writer.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace quendo::wire {
namespace {

// Deeper than any message of the protocol; bounds the parser's recursion.
constexpr int kMaxNesting = 32;

bool validName(const char* begin, std::size_t length)
{
    if (length == 0 || length > kMaxNameBytes)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = begin[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

// Empty indentation keeps the text on one line, and emitUTF8 writes non-ASCII characters as they
// are instead of as escapes.
std::string writeJson(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

bool parseJsonObject(const char* begin, const char* end, Json::Value& out)
{
    auto parsed = tarn::json::parseObject(std::string_view(begin, static_cast<std::size_t>(end - begin)),
        {.nestingLimit = kMaxNesting, .strict = true});
    if (!parsed)
        return false;
    out = std::move(*parsed);
    return true;
}

// The header counts the body, but the body's bytes are left out, so the sender must let
// message.body follow directly; this spares copying a large body.
std::string encodeHead(const Message& message)
{
    const std::string json = writeJson(message.json);
    FrameHeader header{};
    header.magic = kMagic;
    header.nameLength = static_cast<std::uint8_t>(message.name.size());
    header.jsonLength = static_cast<std::uint32_t>(json.size());
    header.bodyLength = static_cast<std::uint32_t>(message.body.size());
    std::string bytes;
    bytes.reserve(kHeaderBytes + message.name.size() + json.size());
    bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += message.name;
    bytes += json;
    return bytes;
}

std::string encode(const Message& message)
{
    std::string bytes = encodeHead(message);
    bytes += message.body;
    return bytes;
}

// Zeroes the source's positions along with taking its buffer, so the emptied reader holds no bytes
// and can be fed again.
FrameReader::FrameReader(FrameReader&& other) noexcept
    : m_data(std::move(other.m_data))
    , m_capacity(std::exchange(other.m_capacity, 0))
    , m_begin(std::exchange(other.m_begin, 0))
    , m_end(std::exchange(other.m_end, 0))
{
}

FrameReader& FrameReader::operator=(FrameReader&& other) noexcept
{
    m_data = std::move(other.m_data);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_begin = std::exchange(other.m_begin, 0);
    m_end = std::exchange(other.m_end, 0);
    return *this;
}

// Returns room for length bytes behind the unread ones; it may move them, which ends a body view
// from nextInPlace. With capacity 100, m_begin 60 and m_end 90, a request for 20 does not fit the
// 10 bytes at the tail, so the 30 unread bytes slide to the front; a request for 80 needs 110 and
// allocates 200.
char* FrameReader::prepare(std::size_t length)
{
    if (m_begin == m_end)
        m_begin = m_end = 0;
    if (m_capacity - m_end >= length)
        return m_data.get() + m_end;
    const std::size_t kept = m_end - m_begin;
    if (kept + length <= m_capacity) {
        std::memmove(m_data.get(), m_data.get() + m_begin, kept);
    } else {
        // Not zeroed: every byte is written before it is read.
        const std::size_t capacity = std::max(kept + length, m_capacity * 2);
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (kept > 0)
            std::memcpy(data.get(), m_data.get() + m_begin, kept);
        m_data = std::move(data);
        m_capacity = capacity;
    }
    m_begin = 0;
    m_end = kept;
    return m_data.get() + m_end;
}

void FrameReader::feed(const char* data, std::size_t length)
{
    if (length == 0)
        return;
    std::memcpy(prepare(length), data, length);
    commit(length);
}

// Tells how many bytes still complete the message at the front. Zero also stands for an incomplete
// or refused header, so it does not prove that a message is ready. With a name of 5, JSON of 20
// and a body of 1000, a buffer holding the header and 25 more bytes gives 1000.
std::size_t FrameReader::missing() const
{
    const std::size_t available = m_end - m_begin;
    if (available < kHeaderBytes)
        return 0;
    FrameHeader header;
    std::memcpy(&header, m_data.get() + m_begin, sizeof header);
    // A header beyond the bounds is refused by next(); no read waits for it.
    if (header.nameLength > kMaxNameBytes || header.jsonLength > kMaxJsonBytes
        || header.bodyLength > kMaxBodyBytes)
        return 0;
    const std::size_t total = kHeaderBytes + header.nameLength + header.jsonLength + header.bodyLength;
    return total > available ? total - available : 0;
}

FrameReader::Result FrameReader::nextInPlace(Message& out, std::string_view& body)
{
    const std::size_t available = m_end - m_begin;
    if (available < kHeaderBytes)
        return Result::NeedMore;
    const char* start = m_data.get() + m_begin;
    FrameHeader header;
    // Copied out because a frame can start at an offset that is not aligned for the header.
    std::memcpy(&header, start, sizeof header);
    if (header.magic != kMagic || header.nameLength == 0 || header.nameLength > kMaxNameBytes
        || header.jsonLength > kMaxJsonBytes || header.bodyLength > kMaxBodyBytes)
        return Result::Error;
    const std::size_t total = kHeaderBytes + header.nameLength + header.jsonLength + header.bodyLength;
    if (available < total)
        return Result::NeedMore;

    const char* name = start + kHeaderBytes;
    const char* json = name + header.nameLength;
    if (!validName(name, header.nameLength))
        return Result::Error;
    out.name.assign(name, header.nameLength);
    out.json = Json::Value(Json::objectValue);
    if (header.jsonLength > 0 && !parseJsonObject(json, json + header.jsonLength, out.json))
        return Result::Error;
    body = std::string_view(json + header.jsonLength, header.bodyLength);
    // The bytes stay where they are until the buffer is next prepared.
    m_begin += total;
    return Result::Message;
}

FrameReader::Result FrameReader::next(Message& out)
{
    std::string_view body;
    const Result result = nextInPlace(out, body);
    // Filled in place: a reader that hands the same record back keeps its
    // body's memory, and a stream of large bodies allocates nothing.
    if (result == Result::Message)
        out.body.assign(body.data(), body.size());
    return result;
}

std::int64_t intMember(const Json::Value& object, const char* key, std::int64_t fallback)
{
    return tarn::json::int64Member(object, key).value_or(fallback);
}

// The cut counts bytes, not characters: with maxBytes 4, "status" becomes "stat".
std::string textMember(const Json::Value& object, const char* key, std::size_t maxBytes)
{
    std::string text = tarn::json::textMember(object, key).value_or(std::string());
    if (text.size() > maxBytes)
        text.resize(maxBytes);
    return text;
}

} // namespace quendo::wire
