// What a host sees and hears of a playback window while it steers it:
// snapshots, single frames and sound, of a device recording and of local
// files. The test picture's bar moves 1/50 of the width a frame, so a
// picture tells which frame of the two-second loop it is.

#include "PlaybackHostFixture.h"

#include "../decode/PictureReceiver.h"
#include "ClipMaker.h"
#include "Global/GlobalAppData.h"
#include "TalkDevices.h"

#include <cmath>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindow = 302;
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kLoopFrames = 50;
constexpr int kBarLevel = 228; // the bar is drawn at 235, the gradient stays below 216
constexpr int kSeconds = 20;
constexpr int kToneHz = 1000;

// The frame of the loop a picture shows, from the bar's left edge in its top
// row of luma; -1 when it shows no bar.
int loopFrame(const std::uint8_t* luma, int width)
{
    for (int x = 0; x < width; ++x) {
        if (luma[x] >= kBarLevel)
            return static_cast<int>(std::lround(static_cast<double>(x) * kLoopFrames / width)) % kLoopFrames;
    }
    return -1;
}

int loopFrame(const Bytes& picture) { return picture.empty() ? -1 : loopFrame(picture.data(), kWidth); }

// The frame a snapshot file shows, read by ffmpeg as grey levels.
int snapshotFrame(const QString& file)
{
    QByteArray grey;
    runTool("ffmpeg", {"-v", "error", "-i", file, "-f", "rawvideo", "-pix_fmt", "gray", "-"}, &grey);
    if (grey.size() != kWidth * kHeight)
        return -2;
    return loopFrame(reinterpret_cast<const std::uint8_t*>(grey.constData()), kWidth);
}

// "codec,width,height" of a picture file as ffprobe reads it.
std::string probe(const QString& file)
{
    QByteArray out;
    runTool("ffprobe",
        {"-v", "error", "-show_entries", "stream=codec_name,width,height", "-of", "csv=p=0", file}, &out);
    return out.trimmed().toStdString();
}

int ahead(int from, int to) { return (to - from + kLoopFrames) % kLoopFrames; }

class PlaybackPicturesTest : public PlaybackHostTest {
protected:
    void SetUp() override
    {
        PlaybackHostTest::SetUp();
        CGlobalAppData::Instance()->SetPlayBackWndHWnd(&m_receiver, kWindow);
    }

    void playDevice()
    {
        startDevice(1, kSeconds);
        const auto files = deviceFiles();
        ASSERT_EQ(files.size(), 1u);
        ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 1, 0, nullptr, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return m_receiver.pictureCount() > 10; }, 15s));
    }

    // A local recording of the test picture, played in the window.
    void playLocal()
    {
        const auto series = writeLocalSeries(1, kSeconds);
        ASSERT_EQ(series.size(), 1u);
        ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, series.data(), 1, 0, nullptr, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return m_receiver.pictureCount() > 10; }, 15s));
    }

    // Pauses; the frame shown once the pause is told.
    int pause()
    {
        EXPECT_TRUE(pauseUntilTold(kWindow));
        return shown();
    }

    int shown() const { return m_receiver.pictures().empty() ? -1 : loopFrame(m_receiver.pictures().back()); }

    // One step; the frame it shows.
    int step(int (*call)(int))
    {
        const std::size_t before = m_receiver.pictureCount();
        EXPECT_EQ(call(kWindow), 1);
        EXPECT_TRUE(waitFor([&] { return m_receiver.pictureCount() > before; }, 10s));
        QThread::msleep(100);
        EXPECT_EQ(m_receiver.pictureCount(), before + 1) << "one step shows one picture";
        return shown();
    }

    // Snapshots by name and by the library's own name show the frame shown.
    void expectSnapshotsOf(int frame)
    {
        for (const auto& [name, codec] : {std::pair{"shot.bmp", "bmp"}, std::pair{"shot.jpg", "mjpeg"}}) {
            const QString file = appDir() + "/shots/" + name;
            ASSERT_EQ(Tarn_Client_CaptureByWnd(kWindow, 0, file.toLocal8Bit().constData()), 1);
            EXPECT_EQ(probe(file), std::string(codec) + ",640,360");
            EXPECT_EQ(snapshotFrame(file), frame) << name;
        }
        ASSERT_EQ(Tarn_Client_SetCapturePath((appDir() + "/named").toLocal8Bit().constData(), 1), 1);
        ASSERT_EQ(Tarn_Client_CaptureByWnd(kWindow, 0, nullptr), 1);
        const auto told = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT);
        ASSERT_EQ(told.size(), 3u);
        EXPECT_EQ(told.back().p3, kWindow);
        const QString named = QString::fromStdString(told.back().s1.text);
        EXPECT_TRUE(named.startsWith(appDir() + "/named/") && named.endsWith(".jpg")) << told.back().s1.text;
        EXPECT_EQ(snapshotFrame(named), frame);
    }

    // Frames forward and back from a paused window show the neighbouring
    // pictures. Twenty rounds of two forward and one back pass a key frame
    // (one a second) wherever they start; twenty back then pass it again.
    void expectFramesBothWays(int from)
    {
        constexpr int kRounds = 20;
        const std::pair<int (*)(int), int> steps[] = {{&Tarn_Client_PlaybackNextFrame, 1},
            {&Tarn_Client_PlaybackNextFrame, 1}, {&Tarn_Client_PlaybackPreFrame, -1}};
        int at = from;
        for (int round = 0; round < kRounds; ++round) {
            for (const auto& [call, by] : steps) {
                const int next = step(call);
                EXPECT_EQ(ahead(at, next), (by + kLoopFrames) % kLoopFrames)
                    << "from " << at << " to " << next;
                at = next;
            }
        }
        for (int back = 0; back < kRounds; ++back) {
            const int next = step(&Tarn_Client_PlaybackPreFrame);
            EXPECT_EQ(ahead(next, at), 1) << "back from " << at << " to " << next;
            at = next;
        }
        const int next = step(&Tarn_Client_PlaybackNextFrame);
        EXPECT_EQ(ahead(at, next), 1) << "forward again from " << at << " to " << next;
    }

    PictureReceiver m_receiver;
};

TEST_F(PlaybackPicturesTest, ADevicePlaybackStepsBothWaysAndItsSnapshotsShowThePictureShown)
{
    playDevice();
    const int paused = pause();
    ASSERT_GE(paused, 0);
    expectSnapshotsOf(paused);
    expectFramesBothWays(paused);
    EXPECT_EQ(Tarn_Client_GetPlaybackStatus(kWindow, nullptr), 4);
    const std::size_t stepped = m_receiver.pictureCount();
    ASSERT_EQ(Tarn_Client_PasuePlayback(kWindow), 1);
    EXPECT_TRUE(waitFor([&] { return m_receiver.pictureCount() > stepped + 25; }, 10s)) << "it plays on";
}

TEST_F(PlaybackPicturesTest, LocalFilesStepBothWaysAndTheirSnapshotsShowThePictureShown)
{
    playLocal();
    const int paused = pause();
    ASSERT_GE(paused, 0);
    expectSnapshotsOf(paused);
    expectFramesBothWays(paused);
}

class PlaybackSoundTest : public PlaybackPicturesTest, public ::testing::WithParamInterface<bool> { };

TEST_P(PlaybackSoundTest, TheSoundOfAPlaybackReachesTheSpeakerWhileItIsOn)
{
    PortSpeaker speaker;
    if (GetParam())
        playDevice();
    else
        playLocal();
    ASSERT_EQ(Tarn_Client_OpenSound(kWindow), 1);
    EXPECT_EQ(Tarn_Client_isSounding(kWindow), 1);
    ASSERT_TRUE(waitFor([&] { return speaker.heard(kWindow).size() > 8000; }, 10s));
    EXPECT_NEAR(dominantHz(speaker.heard(kWindow)), kToneHz, 50);
    ASSERT_EQ(Tarn_Client_CloseSound(kWindow), 1);
    EXPECT_EQ(Tarn_Client_isSounding(kWindow), 0);
    QThread::msleep(300);
    const std::size_t heard = speaker.heard(kWindow).size();
    const std::size_t shown = m_receiver.pictureCount();
    ASSERT_TRUE(waitFor([&] { return m_receiver.pictureCount() > shown + 10; }, 10s));
    EXPECT_EQ(speaker.heard(kWindow).size(), heard) << "silent once off, while the pictures go on";
}

INSTANTIATE_TEST_SUITE_P(DeviceAndLocal, PlaybackSoundTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Device" : "LocalFiles"; });

} // namespace
} // namespace tarn::test
