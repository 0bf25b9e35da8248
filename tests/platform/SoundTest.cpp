/*
 * Checks that a port's decoded audio arrives at the sound output with the right samples, rate and
 * volume, and that it stops when told to. The fixture installs a recording output before a test
 * starts; the ports write into it and the test reads it back port by port, with ffmpeg's decoding
 * of the same audio as the yardstick. Streams run at raised speed and finish with an end mark, so
 * the play-end callback tells a test when it may look at the results. The last test runs without
 * the recording output.
 */
#include "Sound.h"
#include "PlayerFixture.h"

#include <QFile>

#include <cstring>
#include <map>

using namespace tarn::test;

namespace {

// Collects what the ports would play.
class FakeSound final : public talvo::SoundOutput {
public:
    // Samples pile up over all calls for a port, while rate and volume keep only the values of the
    // latest call.
    void write(long port, const std::int16_t* samples, std::size_t count, int sampleRate,
        unsigned short volume) override
    {
        std::lock_guard lock(m_mutex);
        auto& heard = m_ports[port];
        heard.samples.insert(heard.samples.end(), samples, samples + count);
        heard.sampleRate = sampleRate;
        heard.volume = volume;
    }
    void stop(long port) override
    {
        std::lock_guard lock(m_mutex);
        ++m_ports[port].stops;
    }

    struct Heard {
        std::vector<std::int16_t> samples;
        int sampleRate = 0;
        unsigned short volume = 0;
        int stops = 0;
    };
    // Returns a copy taken under the lock, so a test can examine it while a port may still be
    // writing. Asking for a port that was never written to or stopped yields an entry with no
    // samples and zero stops.
    Heard heard(long port)
    {
        std::lock_guard lock(m_mutex);
        return m_ports[port];
    }

private:
    std::mutex m_mutex;
    std::map<long, Heard> m_ports;
};

std::vector<std::int16_t> ffmpegAlaw(const QString& alawPath, const QString& out)
{
    EXPECT_EQ(runTool("ffmpeg",
                  {"-v", "error", "-y", "-f", "alaw", "-ar", "8000", "-ac", "1", "-i", alawPath, "-f",
                      "s16le", out}),
        0);
    // Two bytes make one sample: 3200 bytes become 1600 samples, and an odd last byte would be
    // left out. The bytes are copied unchanged, which matches s16le on a little-endian machine.
    const QByteArray bytes = readFile(out);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

Bytes audioOnly(const Clip& clip)
{
    Bytes out;
    // Each header tells how far away the next one lies. The walk ends at the first place where no
    // header can be read and keeps what it has gathered by then.
    for (std::size_t at = 0; at < clip.stream.size();) {
        TsfHeader h{};
        if (tsf_read_header(clip.stream.data() + at, clip.stream.size() - at, &h) != 1)
            break;
        const std::size_t length = h.headerLength + h.payloadLength;
        if (tsf_is_audio_kind(h.kind))
            appendBytes(out, clip.stream.data() + at, length);
        at += length;
    }
    return out;
}

class SoundTest : public PlayerTest {
protected:
    void SetUp() override { talvo::setSoundOutput(&m_sound); }
    void TearDown() override
    {
        // The ports are closed before the output is taken away, so none of them still holds
        // m_sound or the member logs when the fixture is destroyed. A port the test never opened
        // just returns 0, which is ignored here.
        for (long port : {kPort, kSecondPort, kTalkPort})
            TALVO_CloseStream(port);
        talvo::setSoundOutput(nullptr);
    }

    // The port keeps the address of the log for its callback, so the log has to live until the
    // port is closed. No display callback is set, since these tests only listen.
    static void openPlayed(long port, PortLog& log)
    {
        ASSERT_EQ(TALVO_SetStreamOpenMode(port, TALVO_STREAM_PLAYBACK), 1);
        ASSERT_EQ(TALVO_OpenStream(port, nullptr, 0, 2048000), 1);
        ASSERT_EQ(TALVO_PlayEndCallBack(port, &PortLog::onPlayEnd, &log), 1);
        ASSERT_EQ(TALVO_Play(port, nullptr), 1);
        // Each call doubles the speed, from 1 to 2, 4 and then 8.
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(TALVO_Fast(port), 1);
    }

    static void feedAll(long port, const Bytes& bytes)
    {
        ASSERT_EQ(TALVO_InputData(port, bytes.data(), bytes.size()), 1);
        // A null pointer marks the end of the input; without it the play-end callback that the
        // tests wait for would not be due.
        ASSERT_EQ(TALVO_InputData(port, nullptr, 0), 1);
    }

    void openBoth()
    {
        openPlayed(kPort, m_first);
        openPlayed(kSecondPort, m_second);
    }

    // Feeds the clip to both ports and waits for both ends.
    void playBothToTheEnd()
    {
        feedAll(kPort, h264Clip().stream);
        feedAll(kSecondPort, h264Clip().stream);
        ASSERT_TRUE(m_first.waitFor([](const PortLog& l) { return l.playEnds() == 1; }));
        ASSERT_TRUE(m_second.waitFor([](const PortLog& l) { return l.playEnds() == 1; }));
    }

    static constexpr long kSecondPort = 8;
    static constexpr long kTalkPort = 490;
    FakeSound m_sound;
    PortLog m_first;
    PortLog m_second;
};

} // namespace

TEST_F(SoundTest, SeveralPortsSoundAtOnceWithTheirOwnVolume)
{
    const Clip& clip = h264Clip();
    openBoth();
    ASSERT_EQ(TALVO_PlaySoundShare(kPort), 1);
    ASSERT_EQ(TALVO_PlaySoundShare(kSecondPort), 1);
    ASSERT_EQ(TALVO_SetVolume(kSecondPort, 1000), 1);
    EXPECT_EQ(TALVO_GetVolume(kSecondPort), 1000);
    playBothToTheEnd();

    const auto expected = ffmpegAlaw(clip.audioPath, tempPath("sound.s16"));
    for (long port : {kPort, kSecondPort}) {
        const auto heard = m_sound.heard(port);
        EXPECT_EQ(heard.sampleRate, 8000);
        ASSERT_FALSE(heard.samples.empty());
        // Only as many of ffmpeg's samples are compared as the port played, so a shorter tail
        // passes but a wrong, missing or repeated sample in between does not.
        EXPECT_EQ(heard.samples,
            std::vector<std::int16_t>(
                expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(heard.samples.size())));
    }
    EXPECT_EQ(m_sound.heard(kSecondPort).volume, 1000);
    // The first port was never given a volume, so it must still have the default of half the
    // maximum, untouched by the 1000 set on its neighbour.
    EXPECT_EQ(m_sound.heard(kPort).volume, TALVO_VOLUME_MAX / 2);
}

TEST_F(SoundTest, SoundStopsPerPortAndEverywhere)
{
    openBoth();
    ASSERT_EQ(TALVO_PlaySoundShare(kPort), 1);
    ASSERT_EQ(TALVO_StopSoundShare(kPort), 1);
    EXPECT_EQ(m_sound.heard(kPort).stops, 1);
    ASSERT_EQ(TALVO_PlaySoundShare(kSecondPort), 1);
    ASSERT_EQ(TALVO_StopSound(), 1);
    EXPECT_EQ(m_sound.heard(kSecondPort).stops, 1);
    // The streams are played only after both stops, so any sample found below was written by a
    // port whose sound was already off.
    playBothToTheEnd();
    EXPECT_TRUE(m_sound.heard(kPort).samples.empty());
    EXPECT_TRUE(m_sound.heard(kSecondPort).samples.empty());
}

TEST_F(SoundTest, TalkPortPlaysAStreamOfSoundAlone)
{
    PortLog talk;
    ASSERT_EQ(TALVO_SetStreamOpenMode(kTalkPort, TALVO_STREAM_LIVE), 1);
    ASSERT_EQ(TALVO_OpenStream(kTalkPort, nullptr, 0, 1024000), 1);
    ASSERT_EQ(TALVO_SetDisplayCallBack(kTalkPort, &PortLog::onPicture, &talk), 1);
    ASSERT_EQ(TALVO_PlayEndCallBack(kTalkPort, &PortLog::onPlayEnd, &talk), 1);
    ASSERT_EQ(TALVO_Play(kTalkPort, nullptr), 1);
    ASSERT_EQ(TALVO_PlaySoundShare(kTalkPort), 1);
    const Bytes sound = audioOnly(h264Clip());
    feedAll(kTalkPort, sound);
    ASSERT_TRUE(talk.waitFor([](const PortLog& l) { return l.playEnds() == 1; }));
    EXPECT_EQ(talk.pictureCount(), 0u);
    // The frames carry 320 bytes of A-law each, and one byte decodes to one sample. Dividing by
    // the size of a whole frame gives the number of frames, so ten frames must give 3200 samples.
    EXPECT_EQ(m_sound.heard(kTalkPort).samples.size(), sound.size() / (TSF_SHORT_HEADER + 320) * 320);
}

TEST_F(PlayerTest, SoundWithoutAnOutputDeviceIsDropped)
{
    // The machine's own output: here there is none, and nothing may break.
    openStream(TALVO_STREAM_PLAYBACK);
    ASSERT_EQ(TALVO_PlaySoundShare(kPort), 1);
    ASSERT_EQ(TALVO_SetVolume(kPort, 40000), 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(TALVO_Fast(kPort), 1);
    feedInPieces(h264Clip().stream, 3);
    ASSERT_EQ(TALVO_InputData(kPort, nullptr, 0), 1);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.playEnds() == 1; }));
    // Every picture must still be shown: sound that has nowhere to go may not hold up or cost
    // video.
    EXPECT_EQ(m_log.pictureCount(), h264Clip().reference.size());
    EXPECT_EQ(TALVO_StopSoundShare(kPort), 1);
}
