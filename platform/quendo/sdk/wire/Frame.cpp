#include "Frame.h"

#include "JsonRead.h"

#include <json/writer.h>

#include <cstring>
#include <memory>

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

FrameReader::Result FrameReader::next(Message& out)
{
    const std::size_t available = m_buffer.size() - m_offset;
    if (available < kHeaderBytes) {
        if (m_offset > 0) {
            m_buffer.erase(0, m_offset);
            m_offset = 0;
        }
        return Result::NeedMore;
    }
    FrameHeader header;
    std::memcpy(&header, m_buffer.data() + m_offset, sizeof header);
    if (header.magic != kMagic || header.nameLength == 0 || header.nameLength > kMaxNameBytes
        || header.jsonLength > kMaxJsonBytes || header.bodyLength > kMaxBodyBytes)
        return Result::Error;
    const std::size_t total = kHeaderBytes + header.nameLength + header.jsonLength + header.bodyLength;
    if (available < total)
        return Result::NeedMore;

    const char* name = m_buffer.data() + m_offset + kHeaderBytes;
    const char* json = name + header.nameLength;
    if (!validName(name, header.nameLength))
        return Result::Error;
    // Filled in place: a reader that hands the same record back keeps its
    // body's memory, and a stream of large bodies allocates nothing.
    out.name.assign(name, header.nameLength);
    out.json = Json::Value(Json::objectValue);
    if (header.jsonLength > 0 && !parseJsonObject(json, json + header.jsonLength, out.json))
        return Result::Error;
    out.body.assign(json + header.jsonLength, header.bodyLength);
    m_offset += total;
    if (m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    }
    return Result::Message;
}

std::int64_t intMember(const Json::Value& object, const char* key, std::int64_t fallback)
{
    return tarn::json::int64Member(object, key).value_or(fallback);
}

std::string textMember(const Json::Value& object, const char* key, std::size_t maxBytes)
{
    std::string text = tarn::json::textMember(object, key).value_or(std::string());
    if (text.size() > maxBytes)
        text.resize(maxBytes);
    return text;
}

} // namespace quendo::wire
