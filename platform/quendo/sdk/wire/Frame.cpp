#include "Frame.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cstring>
#include <memory>

namespace quendo::wire {
namespace {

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
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["stackLimit"] = 32;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        return reader->parse(begin, end, &out, &errors) && out.isObject();
    } catch (const Json::Exception&) {
        return false; // nested beyond the stack limit
    }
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
    if (!object.isObject())
        return fallback;
    const Json::Value& value = object[key];
    return value.isInt64() ? value.asInt64() : fallback;
}

std::string textMember(const Json::Value& object, const char* key, std::size_t maxBytes)
{
    if (!object.isObject())
        return {};
    const Json::Value& value = object[key];
    if (!value.isString())
        return {};
    std::string text = value.asString();
    if (text.size() > maxBytes)
        text.resize(maxBytes);
    return text;
}

} // namespace quendo::wire
