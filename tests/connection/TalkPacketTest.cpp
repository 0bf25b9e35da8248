// The talk packets a device gets for each captured block.

#include "connection/TalkPacket.h"
#include "decode/G711.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace tarn::connection;

namespace {

std::vector<std::uint8_t> samples(std::size_t count, std::int16_t value)
{
    std::vector<std::uint8_t> pcm(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        pcm[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
        pcm[2 * i + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    }
    return pcm;
}

TEST(TalkPacket, EachCodingHasItsHeaderAndPayload)
{
    struct Case {
        int encoding;
        std::uint8_t kind;
        std::uint8_t codec;
        std::size_t payload; // of a 960-byte block
    };
    const Case cases[] = {
        {TalkAlaw, 250, 14, 480},
        {TalkUlaw, 240, 10, 480},
        {TalkPcm, 240, 7, 960},
        {TalkPcmAlt, 240, 7, 960},
    };
    const std::vector<std::uint8_t> block = samples(480, -1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const auto packets = talkPackets(c.encoding, block.data(), block.size());
        ASSERT_EQ(packets.size(), 1u);
        const auto& p = packets.front();
        ASSERT_EQ(p.size(), kTalkHeaderBytes + c.payload);
        EXPECT_EQ(std::vector<std::uint8_t>(p.begin(), p.begin() + 8),
            (std::vector<std::uint8_t>{0, 0, 1, c.kind, c.codec, 2,
                static_cast<std::uint8_t>(c.payload & 0xFF), static_cast<std::uint8_t>(c.payload >> 8)}));
    }
    const auto alaw = talkPackets(TalkAlaw, block.data(), block.size()).front();
    EXPECT_EQ(alaw[8], linear2alaw(-1000));
    const auto ulaw = talkPackets(TalkUlaw, block.data(), block.size()).front();
    EXPECT_EQ(ulaw[8], linear2ulaw(-1000));
    const auto raw = talkPackets(TalkPcm, block.data(), block.size()).front();
    EXPECT_EQ(raw[8], block[0] ^ 0x80);
    EXPECT_EQ(raw[9], block[1] ^ 0x80);
}

TEST(TalkPacket, ABlockOfAnyLengthIsSplitIntoPacketsThatFit)
{
    for (int encoding : {TalkAlaw, TalkPcm}) {
        SCOPED_TRACE(encoding);
        const std::vector<std::uint8_t> block = samples(12'001, 300);
        const auto packets = talkPackets(encoding, block.data(), block.size());
        ASSERT_GT(packets.size(), 1u);
        std::size_t payload = 0;
        for (const auto& p : packets) {
            EXPECT_LE(p.size(), kTalkPacketBytes);
            payload += p.size() - kTalkHeaderBytes;
        }
        EXPECT_EQ(payload, encoding == TalkAlaw ? 12'001u : 24'002u);
    }
}

TEST(TalkPacket, OtherEncodingsSendOneEmptyPacketAndOddBytesAreIgnored)
{
    const std::vector<std::uint8_t> block = samples(160, 5);
    for (int encoding : {3, 7, -1}) {
        const auto packets = talkPackets(encoding, block.data(), block.size());
        ASSERT_EQ(packets.size(), 1u) << encoding;
        EXPECT_TRUE(packets.front().empty()) << encoding;
    }
    EXPECT_EQ(talkPackets(TalkAlaw, block.data(), 5).front().size(), kTalkHeaderBytes + 2);
    EXPECT_TRUE(talkPackets(TalkAlaw, block.data(), 1).empty());
}

TEST(TalkPacket, TalkPortsLieAboveThePlayWindowsAndTheTalkChannel)
{
    for (int encoding : {0, 1, 2, 3, 4, 9}) {
        EXPECT_GT(talkPort(encoding), 490) << encoding;
        EXPECT_LT(talkPort(encoding), 512) << encoding;
    }
    EXPECT_NE(talkPort(0), talkPort(2));
    EXPECT_EQ(talkBlockBytes(TalkAlaw), 960u);
    EXPECT_EQ(talkBlockBytes(TalkUlaw), 320u);
    EXPECT_EQ(talkBlockBytes(TalkPcm), 1024u);
}

} // namespace
