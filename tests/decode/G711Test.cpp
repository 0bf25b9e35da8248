/*
 * Pins down G.711 A-law and mu-law coding, first against fixed codes and then against ffmpeg over
 * the whole range of samples and codes. The helpers turn samples into little-endian bytes, run a
 * buffer encoder with its return value checked, and let ffmpeg code the same input through files
 * in a temporary directory. The last two tests therefore need ffmpeg, while the first two work
 * from literals alone.
 */
#include "decode/G711.h"

#include "ClipMaker.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

using tarn::test::readFile;
using tarn::test::runTool;
using tarn::test::writeFile;

// The output gets one byte more than the whole samples need, so even a one-byte input passes a
// real buffer. The encoder must set `*length`, since the result is cut to it.
std::vector<char> encoded(int (*encode)(char*, char*, int, int*), std::vector<char> pcm, int* length)
{
    std::vector<char> out(pcm.size() / 2 + 1, '\x11');
    EXPECT_EQ(encode(pcm.data(), out.data(), static_cast<int>(pcm.size()), length), 1);
    out.resize(static_cast<std::size_t>(*length));
    return out;
}

std::vector<char> le16(std::initializer_list<int> samples)
{
    std::vector<char> out;
    for (int s : samples) {
        out.push_back(static_cast<char>(s & 0xFF));
        out.push_back(static_cast<char>((s >> 8) & 0xFF));
    }
    return out;
}

// ffmpeg's coding of every 16-bit sample, -32768 first.
QByteArray ffmpegCodes(const QString& dir, const char* codec, const char* format)
{
    std::vector<char> all;
    // The counter is an int because a 16-bit one could not pass 32767 to end the loop. Sample s
    // lands at index s + 32768, which the comparison below relies on.
    for (int s = -32768; s <= 32767; ++s) {
        all.push_back(static_cast<char>(s & 0xFF));
        all.push_back(static_cast<char>((s >> 8) & 0xFF));
    }
    const QString in = dir + "/all.raw";
    const QString out = dir + "/all." + format;
    EXPECT_TRUE(writeFile(in, all.data(), all.size()));
    EXPECT_EQ(runTool("ffmpeg",
                  {"-v", "error", "-y", "-f", "s16le", "-ar", "8000", "-ac", "1", "-i", in, "-c:a", codec,
                      "-f", format, out}),
        0);
    return readFile(out);
}

// The law's codes of one sign in the order of their magnitude.
int stepOf(int code, bool alaw) { return alaw ? (code ^ 0x55) & 0x7F : 0x7F - (code & 0x7F); }

} // namespace

TEST(G711Test, SamplesCodeByTheMagnitudeOfTheSample)
{
    struct Case {
        int sample;
        int alaw;
        int ulaw;
    };
    // The pairs sit on both sides of a step: A-law codes 15 as 0xD5 and 16 as 0xD4, and mu-law
    // moves from 0xFF to 0xFE between 3 and 4. Negating a sample flips only the top bit, and
    // -32768, whose magnitude does not fit 16 bits, shares the code of -32767.
    for (const Case& c : {Case{0, 0xD5, 0xFF}, {-1, 0x55, 0x7F}, {32767, 0xAA, 0x80}, {-32767, 0x2A, 0x00},
             {-32768, 0x2A, 0x00}, {15, 0xD5, 0xFD}, {16, 0xD4, 0xFD}, {-16, 0x54, 0x7D}, {3, 0xD5, 0xFF},
             {4, 0xD5, 0xFE}, {-4, 0x55, 0x7E}, {-3, 0x55, 0x7F}, {12, 0xD5, 0xFD}, {-12, 0x55, 0x7D},
             {512, 0xF5, 0xDB}, {-512, 0x75, 0x5B}}) {
        SCOPED_TRACE(c.sample);
        EXPECT_EQ(linear2alaw(static_cast<short>(c.sample)), c.alaw);
        EXPECT_EQ(linear2ulaw(static_cast<short>(c.sample)), c.ulaw);
    }
}

TEST(G711Test, BuffersEncodeOneCodePerWholeSample)
{
    int length = -1;
    // Five bytes hold the samples 0 and -1 and half of a third, which yields no code.
    EXPECT_EQ(encoded(g711a_Encode, {0, 0, '\xFF', '\xFF', 1}, &length), (std::vector<char>{'\xD5', 0x55}));
    EXPECT_EQ(length, 2);
    EXPECT_EQ(
        encoded(g711u_Encode, le16({0, -1, 32767}), &length), (std::vector<char>{'\xFF', 0x7F, '\x80'}));
    EXPECT_EQ(length, 3);
    // A lone byte is no whole sample: the call still returns 1, with length 0.
    EXPECT_TRUE(encoded(g711a_Encode, {7}, &length).empty());
    EXPECT_EQ(length, 0);
}

TEST(G711Test, DecodersGiveTheLinearValueOfEveryCodeAsFfmpegDoes)
{
    QTemporaryDir dir;
    std::vector<unsigned char> all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    ASSERT_TRUE(writeFile(dir.filePath("codes"), reinterpret_cast<const char*>(all.data()), all.size()));
    struct Law {
        const char* format;
        int (*decode)(unsigned char*, char*, int, int*);
    };
    for (const Law& law : {Law{"alaw", g711a_Decode}, Law{"mulaw", g711u_Decode}}) {
        SCOPED_TRACE(law.format);
        // Both laws write the same file, so a failed run has to stop the test here, or the second
        // law could be compared with the first one's samples.
        ASSERT_EQ(runTool("ffmpeg",
                      {"-v", "error", "-y", "-f", law.format, "-ar", "8000", "-ac", "1", "-i",
                          dir.filePath("codes"), "-f", "s16le", dir.filePath("linear")}),
            0);
        QByteArray ours(512, '\0');
        int length = 0;
        EXPECT_EQ(law.decode(all.data(), ours.data(), 256, &length), 1);
        EXPECT_EQ(length, 512);
        EXPECT_EQ(ours, readFile(dir.filePath("linear")));
    }
    // The tables are indexed by the code itself. 0xD5 is the A-law step from 0 to 15 and decodes
    // to its middle, 8; 0xAA is the top step, from 31744 to 32767, with 32256 in the middle.
    EXPECT_EQ(tarn::g711::A2l[0xD5], 8);
    EXPECT_EQ(tarn::g711::A2l[0xAA], 32256);
    EXPECT_EQ(tarn::g711::u2l[0x80], 32124);
}

// ffmpeg rounds to the nearest decoded value and treats negative samples its
// own way; the two codings differ by one step where the table shows.
TEST(G711Test, EncodersDifferFromFfmpegByOneStepAtTheListedSamples)
{
    QTemporaryDir dir;
    struct Difference {
        int sample;
        int ours;
        int ffmpeg;
    };
    struct Law {
        const char* codec;
        const char* format;
        int (*code)(short);
        bool alaw;
        int positive;
        int negative;
        std::vector<Difference> examples;
    };
    // At 512 the A-law steps widen from 16 to 32, and the neighbouring codes decode to 504 and
    // 528. Samples 512 to 515 are nearer to 504, so ffmpeg picks the lower code. The same happens
    // at each doubling up to 16384, which gives 4 + 8 + 16 + 32 + 64 + 128 = 252 positive samples.
    const std::vector<Law> laws = {
        {"pcm_alaw", "alaw", linear2alaw, true, 252, 597,
            {{512, 0xF5, 0xCA}, {16384, 0xA5, 0xBA}, {-15, 0x55, 0x54}, {-512, 0x75, 0x4A},
                {-1024, 0x65, 0x7A}, {-31743, 0x2B, 0x2A}}},
        {"pcm_mulaw", "mulaw", linear2ulaw, false, 256, 595,
            {{124, 0xEF, 0xF0}, {16252, 0x8F, 0x90}, {-1, 0x7F, 0x7E}, {-124, 0x6F, 0x70}, {-380, 0x5F, 0x60},
                {-31611, 0x01, 0x00}}},
    };
    for (const Law& law : laws) {
        SCOPED_TRACE(law.codec);
        const QByteArray theirs = ffmpegCodes(dir.path(), law.codec, law.format);
        // The loop indexes all 65536 codes, so a short result must end the test here.
        ASSERT_EQ(theirs.size(), 65536);
        int positive = 0;
        int negative = 0;
        for (int s = -32768; s <= 32767; ++s) {
            const int ours = law.code(static_cast<short>(s));
            const int ff = static_cast<std::uint8_t>(theirs[s + 32768]);
            if (ours == ff)
                continue;
            (s < 0 ? negative : positive) += 1;
            EXPECT_EQ(ours & 0x80, ff & 0x80) << s;
            // Raw codes do not show the distance: for 512, 0xF5 and 0xCA are far apart as numbers,
            // but stepOf makes them 32 and 31. It drops the sign bit, which is why that is
            // compared separately.
            EXPECT_EQ(std::abs(stepOf(ours, law.alaw) - stepOf(ff, law.alaw)), 1) << s;
        }
        EXPECT_EQ(positive, law.positive);
        EXPECT_EQ(negative, law.negative);
        // The totals alone would also fit differences at other samples; these examples fix where
        // some of them lie.
        for (const Difference& d : law.examples) {
            EXPECT_EQ(law.code(static_cast<short>(d.sample)), d.ours) << d.sample;
            EXPECT_EQ(static_cast<std::uint8_t>(theirs[d.sample + 32768]), d.ffmpeg) << d.sample;
        }
    }
}
