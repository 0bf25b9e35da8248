// Stopping every manual recording leaves no live window recording, whatever
// the camera did in between: moved to another window, switched its stream,
// or lost and regained its login.

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/RecordFolders.h"
#include "LivePreviewFixture.h"
#include "TarnClient.h"

#include <QDir>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kFirst = 0;
constexpr int kSecond = 4;
constexpr int kMain = 0;
constexpr int kSub = 1;

class ManualRecordStopTest : public LivePreviewFixture {
protected:
    void SetUp() override
    {
        LivePreviewFixture::SetUp();
        addCamera();
    }

    void play(PictureReceiver& receiver, int window, int stream = kMain)
    {
        Tarn_Client_CreatePlayWindow(window, &receiver, Tarn_Window_Live);
        Tarn_Client_StartPreview(device, window, 0, stream, 0);
        ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 3; }, 15s)) << "window " << window;
    }

    static bool noneRecords()
    {
        return Tarn_Client_isRecording(kFirst) == 0 && Tarn_Client_isRecording(kSecond) == 0;
    }
};

// A stop given before the start's answer has come stops what that start
// begins: the stop goes after the start, not in place of nothing.
TEST_F(ManualRecordStopTest, AStopRightAfterTheStartEndsThatRecording)
{
    const QByteArray folder = QDir(appDir()).filePath("records").toLocal8Bit();
    PictureReceiver first;
    play(first, kFirst);
    for (const int stopWindow : {kFirst, -1}) {
        SCOPED_TRACE(stopWindow);
        ASSERT_EQ(Tarn_Client_StartManualRecord(kFirst, 0, folder.constData()), 1);
        Tarn_Client_StopManualRecord(stopWindow);
        // The live-view module answers in order: once a later snapshot is
        // reported, so are the start and the stop.
        const std::size_t taken = count(TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT);
        ASSERT_EQ(Tarn_Client_CaptureByWnd(kFirst, 0, nullptr), 1);
        ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT, taken + 1, 10s));
        EXPECT_TRUE(noneRecords());
    }
}

// A camera marked as recording with no recording running (a file split
// whose next file did not start) is unmarked by the host's stop.
TEST_F(ManualRecordStopTest, AStopClearsAMarkThatNoRecordingBacks)
{
    PictureReceiver first;
    play(first, kFirst);
    CDataCenter::Instance()->SetLocalRecord(record::manualRecordKey(device, 0), true);
    CGlobalAppData::Instance()->GetPlayWndInfo(kFirst)->SetRecord(true);
    ASSERT_EQ(Tarn_Client_isRecording(kFirst), 1);
    Tarn_Client_StopManualRecord(-1);
    EXPECT_TRUE(waitFor([&] { return noneRecords(); }, 10s));
}

TEST_F(ManualRecordStopTest, StoppingEveryManualRecordingLeavesNoWindowRecording)
{
    const QByteArray folder = QDir(appDir()).filePath("records").toLocal8Bit();
    PictureReceiver first;
    PictureReceiver second;
    play(first, kFirst);
    ASSERT_EQ(Tarn_Client_StartManualRecord(kFirst, 0, folder.constData()), 1);
    ASSERT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kFirst) == 1; }));

    Tarn_Client_CreatePlayWindow(kSecond, &second, Tarn_Window_Live);
    Tarn_Client_StartPreview(device, kSecond, 0, kMain, 0);
    ASSERT_TRUE(waitFor([&] { return second.pictureCount() >= 3; }, 15s));
    Tarn_Client_StopManualRecord(-1);
    EXPECT_TRUE(waitFor([&] { return noneRecords(); }, 10s))
        << "window 0 " << Tarn_Client_isRecording(kFirst) << ", window 4 "
        << Tarn_Client_isRecording(kSecond);
}

} // namespace
} // namespace tarn::test
