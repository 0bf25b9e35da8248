#include "OrbelParser.h"
#include "StreamBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace tarn::test;

namespace {

struct ParserDeleter {
    void operator()(void* p) const { ORBEL_Destroy(p); }
};
using ParserPtr = std::unique_ptr<void, ParserDeleter>;

ParserPtr makeParser() { return ParserPtr(ORBEL_Create(0)); }

struct Seen {
    Bytes bytes;
    H264_FRAME_INFO record;
};

std::vector<Seen> drain(void* parser)
{
    std::vector<Seen> out;
    while (H264_FRAME_INFO* f = ORBEL_GetNextFrame(parser))
        out.push_back({Bytes(f->pHeader, f->pHeader + f->nLength), *f});
    return out;
}

// Feeds `stream` in pieces of random size (1 to maxPiece bytes), taking the
// frames after every piece, as the decode channel does.
std::vector<Seen> feedInPieces(void* parser, const Bytes& stream, std::size_t maxPiece, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<Seen> out;
    for (std::size_t pos = 0; pos < stream.size();) {
        const std::size_t n = std::min(stream.size() - pos, std::size_t{1} + rng() % maxPiece);
        EXPECT_EQ(ORBEL_InputData(parser, stream.data() + pos, n), 1);
        pos += n;
        for (auto& s : drain(parser))
            out.push_back(std::move(s));
    }
    return out;
}

const VideoShape kShape{TSF_ENCODE_H264, 704, 576, 25};
constexpr std::uint32_t kTime = 1700000000;

std::vector<Bytes> sampleFrames()
{
    return {keyFrame(kShape, kTime, fakeNal(3000, 1)), videoFrame(TSF_ENCODE_H264, fakeNal(500, 2)),
        sideData(3, Bytes(20, 9)), audioFrame(Bytes(320, 0x55)), videoFrame(TSF_ENCODE_H264, fakeNal(700, 3)),
        picture(kTime + 1, Bytes(100, 0xD8)),
        keyFrame({TSF_ENCODE_H265, 1280, 720, 30}, kTime + 2, fakeNal(5000, 4)),
        videoFrame(TSF_ENCODE_H265, fakeNal(10, 5))};
}

Bytes concat(const std::vector<Bytes>& frames)
{
    Bytes out;
    for (const auto& f : frames)
        appendBytes(out, f.data(), f.size());
    return out;
}

std::vector<Bytes> bytesOf(const std::vector<Seen>& seen)
{
    std::vector<Bytes> out;
    for (const auto& s : seen)
        out.push_back(s.bytes);
    return out;
}

} // namespace

TEST(OrbelParser, PiecesOfAnySizeGiveBackEveryFrameWhole)
{
    const auto frames = sampleFrames();
    const Bytes stream = concat(frames);
    for (std::size_t maxPiece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, stream.size()}) {
        auto parser = makeParser();
        EXPECT_EQ(bytesOf(feedInPieces(parser.get(), stream, maxPiece, 42)), frames)
            << "pieces up to " << maxPiece;
    }
}

TEST(OrbelParser, RecordsDescribeEachKind)
{
    auto parser = makeParser();
    const auto seen = feedInPieces(parser.get(), concat(sampleFrames()), 100000, 1);
    ASSERT_EQ(seen.size(), 8u);

    const H264_FRAME_INFO& key = seen[0].record;
    EXPECT_EQ(key.nType, ORBEL_FRAME_VIDEO);
    EXPECT_EQ(key.nSubType, ORBEL_VIDEO_KEY_FRAME);
    EXPECT_EQ(key.nEncodeType, TSF_ENCODE_H264);
    EXPECT_EQ(key.nWidth, 704);
    EXPECT_EQ(key.nHeight, 576);
    EXPECT_EQ(key.nFrameRate, 25);
    EXPECT_EQ(key.nTimeStamp, kTime);
    EXPECT_EQ(key.nFrameLength, 3004u);
    EXPECT_EQ(key.pContent, key.pHeader + TSF_LONG_HEADER);

    const H264_FRAME_INFO& p = seen[1].record;
    EXPECT_EQ(p.nType, ORBEL_FRAME_VIDEO);
    EXPECT_EQ(p.nSubType, ORBEL_VIDEO_OTHER_FRAME);
    EXPECT_EQ(p.nWidth, 704) << "a frame inherits the size of its key frame";
    EXPECT_EQ(p.nTimeStamp, kTime);

    EXPECT_EQ(seen[2].record.nType, ORBEL_FRAME_OTHER);
    EXPECT_EQ(seen[2].record.nSubType, 3);

    const H264_FRAME_INFO& audio = seen[3].record;
    EXPECT_EQ(audio.nType, ORBEL_FRAME_AUDIO);
    EXPECT_EQ(audio.nEncodeType, TSF_AUDIO_G711A);
    EXPECT_EQ(audio.nSamplesPerSecond, 8000);
    EXPECT_EQ(audio.nBitsPerSample, 16);
    EXPECT_EQ(audio.nFrameLength, 320u);

    EXPECT_EQ(seen[5].record.nType, ORBEL_FRAME_PICTURE);
    EXPECT_EQ(seen[5].record.nTimeStamp, kTime + 1);

    EXPECT_EQ(seen[6].record.nEncodeType, TSF_ENCODE_H265);
    EXPECT_EQ(seen[6].record.nFrameRate, 30);
    EXPECT_EQ(seen[7].record.nHeight, 720);
}

TEST(OrbelParser, EmptyFrameHasZeroPayloadLength)
{
    auto parser = makeParser();
    const Bytes stream = concat({videoFrame(TSF_ENCODE_H264, {}), audioFrame({})});
    const auto seen = feedInPieces(parser.get(), stream, 3, 5);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].record.nFrameLength, 0u);
    EXPECT_EQ(seen[1].record.nLength, std::uint64_t{TSF_SHORT_HEADER});
}

TEST(OrbelParser, FindsTheNextFrameAfterGarbageOrAStartInMidFrame)
{
    const auto frames = sampleFrames();
    const Bytes whole = concat(frames);
    std::mt19937 rng(7);
    Bytes garbage(5000);
    for (auto& b : garbage)
        b = static_cast<std::uint8_t>(rng());

    struct Case {
        const char* name;
        Bytes stream;
        std::vector<Bytes> expected;
    };
    const std::size_t midFirst = 1000; // inside the first key frame
    std::vector<Case> cases;
    cases.push_back({"mid-frame start", Bytes(whole.begin() + midFirst, whole.end()),
        std::vector<Bytes>(frames.begin() + 1, frames.end())});
    Bytes withGarbage = garbage;
    appendBytes(withGarbage, whole.data(), whole.size());
    cases.push_back({"garbage first", withGarbage, frames});
    Bytes between = concat({frames[0], frames[1]});
    appendBytes(between, garbage.data(), garbage.size());
    appendBytes(between, whole.data() + frames[0].size() + frames[1].size(),
        whole.size() - frames[0].size() - frames[1].size());
    cases.push_back({"garbage between", between, frames});

    for (const auto& c : cases) {
        auto parser = makeParser();
        EXPECT_EQ(bytesOf(feedInPieces(parser.get(), c.stream, 600, 3)), c.expected) << c.name;
    }
}

TEST(OrbelParser, ImplausibleHeadersAreSkippedWithoutWaiting)
{
    const Bytes good = keyFrame(kShape, kTime, fakeNal(100, 1));
    struct Case {
        const char* name;
        Bytes bad;
    };
    Bytes unknownType = videoFrame(TSF_ENCODE_H264, fakeNal(10, 2));
    tsf_put_le32(unknownType.data() + 4, 0); // encode type 0 is no encode type
    Bytes overCap = keyFrame(kShape, kTime, fakeNal(10, 2));
    tsf_put_le32(overCap.data() + 12, TSF_MAX_VIDEO_PAYLOAD + 1);
    Bytes notAnnexB = videoFrame(TSF_ENCODE_H264, Bytes(50, 0x42));
    const std::vector<Case> cases = {{"unknown encode type", unknownType}, {"payload over the cap", overCap},
        {"video that is not Annex B", notAnnexB}};
    for (const auto& c : cases) {
        auto parser = makeParser();
        Bytes stream = c.bad;
        appendBytes(stream, good.data(), good.size());
        ASSERT_EQ(ORBEL_InputData(parser.get(), stream.data(), stream.size()), 1);
        EXPECT_EQ(bytesOf(drain(parser.get())), std::vector<Bytes>{good}) << c.name;
    }
}

TEST(OrbelParser, HandlesShareNoState)
{
    const auto frames = sampleFrames();
    const Bytes stream = concat(frames);
    auto a = makeParser();
    auto b = makeParser();
    std::vector<Seen> seenA, seenB;
    // Interleave: half of each frame to a, the other stream's pieces to b.
    const std::size_t half = stream.size() / 2;
    ORBEL_InputData(a.get(), stream.data(), half);
    ORBEL_InputData(b.get(), stream.data() + 7, half);
    for (auto& s : drain(a.get()))
        seenA.push_back(std::move(s));
    ORBEL_InputData(a.get(), stream.data() + half, stream.size() - half);
    for (auto& s : drain(a.get()))
        seenA.push_back(std::move(s));
    EXPECT_EQ(bytesOf(seenA), frames);
    // b started 7 bytes in: its first frame is lost and its own context shows
    // no key frame yet.
    seenB = drain(b.get());
    ASSERT_FALSE(seenB.empty());
    EXPECT_EQ(seenB[0].bytes, frames[1]);
    EXPECT_EQ(seenB[0].record.nWidth, 0);
}

TEST(OrbelParser, RandomInputNeverCrashesAndStaysBounded)
{
    std::mt19937 rng(11);
    auto parser = makeParser();
    Bytes chunk(65536);
    for (int round = 0; round < 300; ++round) {
        for (auto& b : chunk)
            b = static_cast<std::uint8_t>(rng() % 4 == 0 ? 0 : rng()); // many zeros: many near-starts
        if (round % 3 == 0)
            chunk[100] = 0, chunk[101] = 0, chunk[102] = 1, chunk[103] = TSF_KIND_KEY_FRAME;
        ASSERT_EQ(ORBEL_InputData(parser.get(), chunk.data(), chunk.size()), 1) << "round " << round;
        drain(parser.get());
    }
}

TEST(OrbelParser, NullArgumentsFailHarmlessly)
{
    std::uint8_t byte = 0;
    EXPECT_EQ(ORBEL_InputData(nullptr, &byte, 1), 0);
    auto parser = makeParser();
    EXPECT_EQ(ORBEL_InputData(parser.get(), nullptr, 1), 0);
    EXPECT_EQ(ORBEL_GetNextFrame(nullptr), nullptr);
    EXPECT_EQ(ORBEL_Destroy(nullptr), 1);
}
