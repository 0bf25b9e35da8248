#include "PlayerFixture.h"

#include <QFile>

#include <cmath>
#include <numeric>
#include <thread>

using namespace tarn::test;

namespace {

// Plays the whole H.264 clip on a played-back port without display callback.
void playClipWithoutDisplay(long port, const Clip& clip, PortLog& log)
{
    ASSERT_EQ(TALVO_SetStreamOpenMode(port, TALVO_STREAM_PLAYBACK), 1);
    ASSERT_EQ(TALVO_OpenStream(port, nullptr, 0, 2048000), 1);
    ASSERT_EQ(TALVO_Play(port, nullptr), 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(TALVO_Fast(port), 1);
    ASSERT_EQ(TALVO_PlayEndCallBack(port, &PortLog::onPlayEnd, &log), 1);
    ASSERT_EQ(TALVO_InputData(port, clip.stream.data(), clip.stream.size()), 1);
    ASSERT_EQ(TALVO_InputData(port, nullptr, 0), 1);
}

// The picture ffmpeg reads from an image file, as planar YUV 4:2:0.
Bytes decodeImage(const QString& path)
{
    const QString yuv = path + ".yuv";
    EXPECT_EQ(
        runTool("ffmpeg", {"-v", "error", "-y", "-i", path, "-f", "rawvideo", "-pix_fmt", "yuv420p", yuv}),
        0);
    const QByteArray bytes = readFile(yuv);
    return Bytes(bytes.begin(), bytes.end());
}

double meanAbsoluteDifference(const Bytes& a, const Bytes& b, std::size_t count)
{
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return sum / static_cast<double>(count);
}

double meanLuma(const Bytes& picture, std::size_t lumaSize)
{
    return std::accumulate(picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(lumaSize), 0.0)
        / static_cast<double>(lumaSize);
}

} // namespace

TEST_F(PlayerTest, SnapshotsAreWrittenByTheirSuffixAlsoWithoutDisplayCallback)
{
    const Clip& clip = h264Clip();
    EXPECT_EQ(TALVO_SetStreamOpenMode(kPort, TALVO_STREAM_PLAYBACK), 1);
    ASSERT_EQ(TALVO_OpenStream(kPort, nullptr, 0, 2048000), 1);
    EXPECT_EQ(TALVO_CatchPic(kPort, tempPath("none.bmp").toUtf8().constData(), 0), 0) << "no picture yet";
    EXPECT_FALSE(QFile::exists(tempPath("none.bmp")));
    ASSERT_EQ(TALVO_CloseStream(kPort), 1);

    playClipWithoutDisplay(kPort, clip, m_log);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.playEnds() == 1; }));
    struct Case {
        const char* name;
        const char* codec;
        double tolerance; // mean difference per byte: BMP is exact but for the colour conversion
    };
    for (const Case& c :
        {Case{"snap.bmp", "bmp", 2.5}, Case{"snap.JPG", "mjpeg", 4.0}, Case{"other.jpeg", "mjpeg", 4.0}}) {
        SCOPED_TRACE(c.name);
        const QString path = tempPath(c.name);
        ASSERT_EQ(TALVO_CatchPic(kPort, path.toUtf8().constData(), 0), 1) << TALVO_GetLastError(kPort);
        QByteArray probe;
        ASSERT_EQ(runTool("ffprobe",
                      {"-v", "error", "-show_entries", "stream=codec_name,width,height", "-of",
                          "compact=p=0:nk=1", path},
                      &probe),
            0);
        EXPECT_EQ(probe.trimmed().toStdString(), std::string(c.codec) + "|320|240");
        const Bytes picture = decodeImage(path);
        ASSERT_EQ(picture.size(), clip.reference.back().size());
        EXPECT_LT(meanAbsoluteDifference(picture, clip.reference.back(), 320 * 240), c.tolerance);
    }
    EXPECT_EQ(TALVO_CatchPic(kPort, tempPath("no/such/folder/x.bmp").toUtf8().constData(), 0), 0);
    EXPECT_EQ(TALVO_GetLastError(kPort), TALVO_ERR_WRITE);
}

TEST_F(PlayerTest, ASnapshotIsThePictureShownNotTheNextOneWaitingForItsTurn)
{
    const Clip& clip = h264Clip();
    openStream(TALVO_STREAM_PLAYBACK);
    ASSERT_EQ(TALVO_Pause(kPort, 1), 1);
    ASSERT_EQ(TALVO_InputData(kPort, clip.stream.data(), clip.stream.size()), 1);
    ASSERT_EQ(TALVO_NextFrame(kPort), 1);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.pictureCount() == 1; }));
    // By now the decode thread holds the next picture, paused until a step.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const QString path = tempPath("paused.bmp");
    ASSERT_EQ(TALVO_CatchPic(kPort, path.toUtf8().constData(), 0), 1);
    const Bytes picture = decodeImage(path);
    ASSERT_EQ(picture.size(), clip.reference[0].size());
    const std::size_t luma = 320 * 240;
    EXPECT_LT(meanAbsoluteDifference(picture, clip.reference[0], luma),
        meanAbsoluteDifference(picture, clip.reference[1], luma));
}

TEST_F(PlayerTest, ColourValuesChangeThePictureAndSixtyFourLeavesItAlone)
{
    const Clip& clip = h264Clip();
    openStream(TALVO_STREAM_PLAYBACK);
    int b = 0, c = 0, s = 0, h = 0;
    ASSERT_EQ(TALVO_GetColor(kPort, 0, &b, &c, &s, &h), 1);
    EXPECT_EQ(std::vector<int>({b, c, s, h}), std::vector<int>(4, TALVO_COLOR_NEUTRAL));
    EXPECT_EQ(TALVO_SetColor(kPort, 0, 129, 64, 64, 64), 0);
    EXPECT_EQ(TALVO_GetLastError(kPort), TALVO_ERR_PARAM);

    ASSERT_EQ(TALVO_SetColor(kPort, 0, 100, 64, 0, 64), 1); // brighter, no colour
    ASSERT_EQ(TALVO_GetColor(kPort, 0, &b, &c, &s, &h), 1);
    EXPECT_EQ(std::vector<int>({b, c, s, h}), std::vector<int>({100, 64, 0, 64}));
    const std::size_t firstHalf = clip.videoFrameEnds[24];
    ASSERT_EQ(TALVO_InputData(kPort, clip.stream.data(), firstHalf), 1);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.pictureCount() == 25; }));
    ASSERT_EQ(TALVO_SetColor(kPort, 0, 64, 64, 64, 64), 1);
    ASSERT_EQ(TALVO_InputData(kPort, clip.stream.data() + firstHalf, clip.stream.size() - firstHalf), 1);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.pictureCount() == 50; }));

    const auto pictures = m_log.pictures();
    const std::size_t luma = 320 * 240;
    const Bytes& adjusted = pictures[10].bytes;
    EXPECT_GT(meanLuma(adjusted, luma), meanLuma(clip.reference[10], luma) + 30);
    EXPECT_TRUE(std::all_of(adjusted.begin() + static_cast<std::ptrdiff_t>(luma), adjusted.end(),
        [](std::uint8_t v) { return v == 128; }))
        << "saturation 0 leaves grey";
    EXPECT_EQ(pictures[40].bytes, clip.reference[40]) << "neutral values leave the picture as decoded";
}
