// Recorded files converted to AVI and MP4, judged by ffprobe.

#include "../Logic/PlaybackHostFixture.h"

#include "Recordings.h"

#include <QFile>

#include <atomic>
#include <cstdio>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kSeconds = 2;
constexpr int kPictures = kSeconds * 25;

int picturesIn(const QString& path)
{
    const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=nb_read_frames -of csv=p=0 '"
        + path.toStdString() + "'";
    int frames = -1;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        if (std::fscanf(pipe, "%d", &frames) != 1)
            frames = -1;
        ::pclose(pipe);
    }
    return frames;
}

class ConversionTest : public PlaybackHostTest { };

TEST_F(ConversionTest, AviAndMp4HoldEveryPictureAndEachSuccessIsTold)
{
    const QString source = writeFramedRecording(appDir() + "/rec.h264", kSeconds);
    ASSERT_EQ(Tarn_Client_GetRecordFormat(source), 0);
    ASSERT_EQ(Tarn_Client_ChangedRecordFormatFromH264ToAVI(source, appDir() + "/rec.avi", 1), 1);
    ASSERT_EQ(Tarn_Client_ChangedRecordFormatFromH264ToMp4(source, appDir() + "/rec.mp4", 0), 1);
    ASSERT_TRUE(
        waitFor([&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_CONVERSION_DONE).size() == 2; }, 20s));
    const auto done = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_CONVERSION_DONE);
    EXPECT_EQ(done[0].s1, TextArg::string(source.toStdString()));
    EXPECT_EQ(done[1].s1, TextArg::string(""));
    EXPECT_EQ(picturesIn(appDir() + "/rec.avi"), kPictures);
    EXPECT_EQ(picturesIn(appDir() + "/rec.mp4"), kPictures);
}

TEST_F(ConversionTest, APathThatDoesNotFitAndAFileThatIsNotThereAreRefused)
{
    const QString tooLong = appDir() + "/" + QString(300, 'a') + ".avi";
    EXPECT_EQ(Tarn_Client_ChangedRecordFormatFromH264ToAVI(appDir() + "/rec.h264", tooLong, 0), -1);
    EXPECT_EQ(Tarn_Client_GetRecordFormat(appDir() + "/missing.h264"), -1);
    ASSERT_EQ(
        Tarn_Client_ChangedRecordFormatFromH264ToAVI(appDir() + "/missing.h264", appDir() + "/x.avi", 1), 1);
    EXPECT_FALSE(
        waitFor([&] { return !messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_CONVERSION_DONE).empty(); }, 2500ms));
    EXPECT_FALSE(QFile::exists(appDir() + "/x.avi"));
}

// The conversion's message comes on the conversion thread, which a stop
// would have to join: a stop from inside it is refused.
std::atomic<int> g_stopFromMessage{1};
void stopOnConversionDone(tagTarn_MsgType type, int code, long, int, int, char*, char*, unsigned long, void*)
{
    if (type == TARN_MSG_WINDOW && code == TARN_WINDOW_CONVERSION_DONE)
        g_stopFromMessage = Tarn_Client_UnInit();
}

TEST_F(ConversionTest, AStopFromTheConversionsMessageIsRefused)
{
    const QString source = writeFramedRecording(appDir() + "/rec.h264", kSeconds);
    ASSERT_EQ(Tarn_Client_Init(nullptr, &stopOnConversionDone, nullptr, 0), 0);
    ASSERT_EQ(Tarn_Client_ChangedRecordFormatFromH264ToAVI(source, appDir() + "/rec.avi", 1), 1);
    ASSERT_TRUE(waitFor([] { return g_stopFromMessage != 1; }, 20s));
    EXPECT_EQ(g_stopFromMessage, -1);
    EXPECT_EQ(picturesIn(appDir() + "/rec.avi"), kPictures) << "the library still runs";
}

TEST_F(ConversionTest, ShuttingDownWithConversionsQueuedLeavesOnlyWholeFiles)
{
    const QString source = writeFramedRecording(appDir() + "/rec.h264", kSeconds);
    const QStringList targets{appDir() + "/a.avi", appDir() + "/b.mp4", appDir() + "/c.avi"};
    ASSERT_EQ(Tarn_Client_ChangedRecordFormatFromH264ToAVI(source, targets[0], 0), 1);
    ASSERT_EQ(Tarn_Client_ChangedRecordFormatFromH264ToMp4(source, targets[1], 0), 1);
    ASSERT_EQ(Tarn_Client_ChangedRecordFormatFromH264ToAVI(source, targets[2], 0), 1);
    EXPECT_EQ(Tarn_Client_UnInit(), 0);
    for (const QString& target : targets) {
        if (QFile::exists(target)) {
            EXPECT_EQ(picturesIn(target), kPictures) << target.toStdString();
        }
    }
}

} // namespace
} // namespace tarn::test
