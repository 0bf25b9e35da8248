#include "Clock.h"
#include "DeviceAvi.h"
#include "PlayerFixture.h"

#include <QFile>

#include <thread>

using namespace tarn::test;
using namespace std::chrono_literals;

namespace {

// Pacing without waiting: a wait that nothing interrupts moves the time on
// to its deadline at once.
class VirtualClock final : public talvo::Clock {
public:
    talvo::SteadyTime now() override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
        talvo::SteadyTime deadline, const std::function<bool()>& wake) override
    {
        if (wake())
            return true;
        (void)lock;
        (void)cv;
        std::lock_guard guard(m_mutex);
        m_now = std::max(m_now, deadline);
        return false;
    }

private:
    std::mutex m_mutex;
    talvo::SteadyTime m_now{};
};

class FilePlayerTest : public PlayerTest {
protected:
    void TearDown() override
    {
        PlayerTest::TearDown();
        talvo::setPacingClock(nullptr);
    }

    // Paces pictures by the virtual clock and notes when each is shown;
    // `more` runs after, inside the display callback.
    void useVirtualClock(std::function<void(long port, std::size_t shown)> more = {})
    {
        talvo::setPacingClock(&m_clock);
        m_log.duringPicture = [this, more](long port) {
            std::size_t shown = 0;
            {
                std::lock_guard lock(m_shownMutex);
                m_shownAt.push_back(m_clock.now());
                shown = m_shownAt.size();
            }
            if (more)
                more(port, shown);
        };
    }

    std::vector<talvo::SteadyTime> shownAt()
    {
        std::lock_guard lock(m_shownMutex);
        return m_shownAt;
    }

    // The three forms a recording reaches the player in.
    QString streamFile() const
    {
        const QString path = tempPath("recording.dat"); // the suffix says nothing
        EXPECT_TRUE(writeFile(path, h264Clip().stream));
        return path;
    }

    void openFile(const QString& path)
    {
        ASSERT_EQ(TALVO_SetDisplayCallBack(kPort, &PortLog::onPicture, &m_log), 1);
        ASSERT_EQ(TALVO_OpenFile(kPort, path.toUtf8().constData()), 1) << TALVO_GetLastError(kPort);
    }

    VirtualClock m_clock;
    std::mutex m_shownMutex;
    std::vector<talvo::SteadyTime> m_shownAt;

    int lastShown() const
    {
        const auto p = m_log.pictures();
        return p.empty() ? -2 : referenceIndex(h264Clip(), p.back());
    }

    bool waitShown(int index) const
    {
        return m_log.waitFor([&](const PortLog&) { return lastShown() == index; });
    }
};

std::vector<int> indicesOf(const Clip& clip, const std::vector<ShownPicture>& pictures)
{
    std::vector<int> out;
    for (const auto& p : pictures)
        out.push_back(referenceIndex(clip, p));
    return out;
}

} // namespace

TEST_F(FilePlayerTest, OpensRecordingsByContentAndPlaysThemToTheirEnd)
{
    const Clip& clip = h264Clip();
    const QString deviceAvi = tempPath("device.avi");
    const QString cutAvi = tempPath("cut.avi");
    ASSERT_TRUE(writeDeviceAvi(clip, deviceAvi, true));
    ASSERT_TRUE(writeDeviceAvi(clip, cutAvi, false));
    // A framed stream cut off in mid-frame plays as far as it goes.
    const QString cutStream = tempPath("cut.h264");
    ASSERT_TRUE(writeFile(
        cutStream, reinterpret_cast<const char*>(clip.stream.data()), clip.videoFrameEnds[39] + 100));
    struct Case {
        QString path;
        std::size_t pictures;
    };
    const std::vector<Case> cases = {{streamFile(), clip.reference.size()},
        {deviceAvi, clip.reference.size()}, {cutAvi, clip.reference.size()}, {cutStream, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        PortLog log;
        ASSERT_EQ(TALVO_SetDisplayCallBack(kPort, &PortLog::onPicture, &log), 1);
        ASSERT_EQ(TALVO_OpenFile(kPort, c.path.toUtf8().constData()), 1) << TALVO_GetLastError(kPort);
        ASSERT_EQ(TALVO_SetFileEndCallBack(kPort, &PortLog::onFileEnd, &log), 1);
        ASSERT_EQ(TALVO_Play(kPort, nullptr), 1);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(TALVO_Fast(kPort), 1);
        ASSERT_TRUE(log.waitFor([](const PortLog& l) { return l.fileEnds() == 1; }));
        std::vector<int> expected(c.pictures);
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] = static_cast<int>(i);
        EXPECT_EQ(indicesOf(clip, log.pictures()), expected);
        EXPECT_FLOAT_EQ(TALVO_GetPlayPos(kPort), 1.0f);
        EXPECT_EQ(TALVO_GetCurTimeStamp(kPort), clip.spec.startTime + (c.pictures - 1) / 25 / 1);
        ASSERT_EQ(TALVO_CloseFile(kPort), 1);
    }
}

TEST_F(FilePlayerTest, FilesThatAreNoRecordingAreRefused)
{
    const QString text = tempPath("notes.avi");
    const char notAvi[] = "RIFF\x10\0\0\0AVI just text, no chunks at all";
    ASSERT_TRUE(writeFile(text, notAvi, sizeof notAvi - 1));
    EXPECT_EQ(TALVO_OpenFile(kPort, text.toUtf8().constData()), 0);
    EXPECT_EQ(TALVO_GetLastError(kPort), TALVO_ERR_FORMAT);
    EXPECT_EQ(TALVO_OpenFile(kPort, tempPath("missing.avi").toUtf8().constData()), 0);
    EXPECT_EQ(TALVO_GetLastError(kPort), TALVO_ERR_OPEN_FILE);
    EXPECT_EQ(TALVO_CloseFile(kPort), 0);
}

TEST_F(FilePlayerTest, SeekingAndSteppingLandOnTheRightPicture)
{
    openFile(streamFile());
    // A position before Play: playing starts there (frame 27 needs the key
    // frame 20 decoded first, but only 27 is shown).
    ASSERT_EQ(TALVO_SetPlayPos(kPort, 27.0f / 50.0f), 1);
    ASSERT_EQ(TALVO_Pause(kPort, 1), 1);
    ASSERT_EQ(TALVO_Play(kPort, nullptr), 1);
    ASSERT_EQ(TALVO_Pause(kPort, 1), 1);
    ASSERT_EQ(TALVO_NextFrame(kPort), 1);
    ASSERT_TRUE(waitShown(27));
    EXPECT_EQ(m_log.pictureCount(), 1u);

    ASSERT_EQ(TALVO_NextFrame(kPort), 1);
    ASSERT_TRUE(waitShown(28));
    ASSERT_EQ(TALVO_PrevFrame(kPort), 1);
    ASSERT_TRUE(waitShown(27));
    ASSERT_EQ(TALVO_PrevFrame(kPort), 1);
    ASSERT_TRUE(waitShown(26));
    ASSERT_EQ(TALVO_PrevFrame(kPort), 1); // across the key frame at 20
    ASSERT_TRUE(waitShown(25));

    ASSERT_EQ(TALVO_SetPlayPos(kPort, 0.9f), 1); // paused: shows the picture there
    ASSERT_TRUE(waitShown(45));
    ASSERT_EQ(TALVO_SetPlayedTimeEx(kPort, 400), 1); // 0.4 s from the first picture
    ASSERT_TRUE(waitShown(10));
    EXPECT_NEAR(TALVO_GetPlayPos(kPort), 11.0f / 50.0f, 1e-6);

    // Play leaves stepping and goes on to the end.
    ASSERT_EQ(TALVO_Play(kPort, nullptr), 1);
    ASSERT_TRUE(waitShown(49));
    EXPECT_EQ(indicesOf(h264Clip(), m_log.pictures()).back(), 49);
}

TEST_F(FilePlayerTest, FileEndIsReportedAlsoWhenTheCallbackComesLate)
{
    openFile(streamFile());
    ASSERT_EQ(TALVO_Play(kPort, nullptr), 1);
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    ASSERT_TRUE(waitShown(49));
    std::this_thread::sleep_for(20ms);
    ASSERT_EQ(TALVO_SetFileEndCallBack(kPort, &PortLog::onFileEnd, &m_log), 1);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.fileEnds() == 1; }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(m_log.fileEnds(), 1);
}

TEST_F(FilePlayerTest, SpeedDoublesAndHalvesBetweenOneEighthAndEight)
{
    useVirtualClock();
    openFile(streamFile());
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(TALVO_Slow(kPort), 1);
    EXPECT_EQ(TALVO_Slow(kPort), 0) << "1/8 is the limit";
    ASSERT_EQ(TALVO_Play(kPort, nullptr), 1); // back to normal speed
    ASSERT_TRUE(waitShown(49));
    const auto at = shownAt();
    ASSERT_EQ(at.size(), 50u);
    EXPECT_EQ(at[10] - at[9], 40ms) << "25 frames per second";
}

TEST_F(FilePlayerTest, FastAndSlowChangeTheRhythm)
{
    useVirtualClock([](long port, std::size_t shown) {
        if (shown == 10)
            TALVO_Fast(port); // 2x
        if (shown == 20)
            TALVO_Slow(port), TALVO_Slow(port); // 1/2x
    });
    openFile(streamFile());
    ASSERT_EQ(TALVO_Play(kPort, nullptr), 1);
    ASSERT_TRUE(waitShown(49));
    const auto at = shownAt();
    EXPECT_EQ(at[5] - at[4], 40ms);
    EXPECT_EQ(at[15] - at[14], 20ms);
    EXPECT_EQ(at[30] - at[29], 80ms);
}

TEST_F(FilePlayerTest, LiveFluencyPacesPicturesWhileFewFramesWait)
{
    useVirtualClock();
    const Clip& clip = h264Clip();
    openStream(TALVO_STREAM_LIVE);
    ASSERT_EQ(TALVO_AdjustFluency(kPort, 4), 1);
    // Two frames at a time: fewer than the fluency wait, so they follow the
    // frame rate.
    for (std::size_t i = 1; i < 10; i += 2) {
        const std::size_t from = i == 1 ? 0 : clip.videoFrameEnds[i - 2];
        ASSERT_EQ(TALVO_InputData(kPort, clip.stream.data() + from, clip.videoFrameEnds[i] - from), 1);
        ASSERT_TRUE(m_log.waitFor([&](const PortLog& l) { return l.pictureCount() == i + 1; }));
    }
    const auto at = shownAt();
    EXPECT_EQ(at[3] - at[2], 40ms);
    EXPECT_EQ(at[7] - at[6], 40ms);
}

TEST_F(FilePlayerTest, LiveFluencyOneShowsPicturesAtOnce)
{
    useVirtualClock();
    const Clip& clip = h264Clip();
    openStream(TALVO_STREAM_LIVE);
    ASSERT_EQ(TALVO_InputData(kPort, clip.stream.data(), clip.videoFrameEnds[5]), 1);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.pictureCount() == 6; }));
    const auto at = shownAt();
    EXPECT_EQ(at.back(), at.front()) << "no picture waited";
}
