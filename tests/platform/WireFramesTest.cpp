// The frame reader of the device protocol, fed the way a link feeds it:
// straight into its buffer in reads of any size, bodies taken where they lie.

#include "wire/Frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace tarn::test {
namespace {

using quendo::wire::FrameReader;
using quendo::wire::Message;

std::vector<Message> sampleMessages()
{
    std::vector<Message> messages;
    const auto add = [&](const char* name, std::size_t bodyBytes, int id) {
        Message message{name, Json::Value(Json::objectValue), {}};
        message.json["id"] = id;
        message.body.resize(bodyBytes);
        for (std::size_t i = 0; i < bodyBytes; ++i)
            message.body[i] = static_cast<char>((i * 131 + static_cast<std::size_t>(id)) % 251);
        messages.push_back(std::move(message));
    };
    add("reply", 0, 1);
    add("playback.data", (3u << 20) + 5, 2);
    add("playback.data", 17, 3);
    add("playback.data", 1u << 20, 4);
    add("playback.end", 0, 5);
    return messages;
}

// Feeds `stream` in reads of `chunk` bytes, or of what completes the message
// under way when that is more (as a link reads); every message is taken as
// soon as it is whole.
std::vector<Message> readBack(const std::string& stream, std::size_t chunk, bool inPlace, bool& leftOver)
{
    FrameReader reader;
    std::vector<Message> got;
    leftOver = false;
    std::size_t fed = 0;
    while (fed < stream.size()) {
        const std::size_t wanted = std::min(std::max(chunk, reader.missing()), stream.size() - fed);
        std::memcpy(reader.prepare(wanted), stream.data() + fed, wanted);
        reader.commit(wanted);
        fed += wanted;
        for (;;) {
            Message message;
            std::string_view body;
            const auto result = inPlace ? reader.nextInPlace(message, body) : reader.next(message);
            if (result != FrameReader::Result::Message)
                break;
            if (inPlace)
                message.body.assign(body);
            got.push_back(std::move(message));
            // Reads that stop where a large message ends leave nothing to move.
            leftOver = leftOver || (got.back().body.size() >= chunk && reader.hasBuffered());
        }
    }
    return got;
}

TEST(WireFrames, MessagesComeBackWholeWhateverTheReadsAreCutInto)
{
    const auto messages = sampleMessages();
    std::string stream;
    for (const auto& message : messages)
        stream += quendo::wire::encode(message);

    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{65536},
             std::size_t{(1u << 20) + 13}, stream.size()}) {
        for (const bool inPlace : {false, true}) {
            bool leftOver = true;
            const auto got = readBack(stream, chunk, inPlace, leftOver);
            ASSERT_EQ(got.size(), messages.size()) << "reads of " << chunk;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].name, messages[i].name);
                EXPECT_EQ(got[i].json, messages[i].json);
                EXPECT_TRUE(got[i].body == messages[i].body) << "message " << i << ", reads of " << chunk;
            }
            if (chunk <= 65536) {
                EXPECT_FALSE(leftOver) << "reads of " << chunk;
            }
        }
    }
}

// A header past the bounds asks for no read of its length: the stream is
// refused, not buffered.
TEST(WireFrames, AHeaderBeyondItsBoundsAsksForNothingAndIsRefused)
{
    for (const auto& [jsonLength, bodyLength] : {std::pair{0u, 0xffffffffu}, std::pair{0xffffffffu, 0u},
             std::pair{0u, static_cast<std::uint32_t>(quendo::wire::kMaxBodyBytes + 1)}}) {
        quendo::wire::FrameHeader header{quendo::wire::kMagic, 5, {}, jsonLength, bodyLength};
        FrameReader reader;
        reader.feed(reinterpret_cast<const char*>(&header), sizeof header);
        reader.feed("reply", 5);
        EXPECT_EQ(reader.missing(), 0u);
        Message message;
        EXPECT_EQ(reader.next(message), FrameReader::Result::Error);
    }
}

} // namespace
} // namespace tarn::test
