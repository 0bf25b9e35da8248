// Clips of playback windows as a host records them: through the manual
// recording functions, found again by the local record search, read by tools
// we did not write.

#include "PlaybackHostFixture.h"

#include "../decode/PictureReceiver.h"
#include "ClipMaker.h"
#include "Global/GlobalAppData.h"
#include "Global/RecordData.h"
#include "Logic/DiskSpace.h"
#include "MediaChecks.h"

#include <QDir>
#include <QSettings>

#include <climits>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindow = 300;
constexpr int kLiveWindow = 2;
constexpr int kSeconds = 30;

class PlaybackClipTest : public PlaybackHostTest {
protected:
    void SetUp() override
    {
        PlaybackHostTest::SetUp();
        CGlobalAppData::Instance()->SetPlayBackWndHWnd(&m_receiver, kWindow);
    }
    void TearDown() override
    {
        PlaybackHostTest::TearDown();
        record::setDiskProbe(nullptr);
    }

    // A record disk with room, chosen by the supervision.
    void giveRecordDisk()
    {
        record::setDiskProbe([](const QString&) {
            return std::optional<record::DiskSpace>({200000, 100000});
        });
        RecordSettings settings{};
        settings.LeaveSpace = 100;
        settings.Disks = {appDir().toStdString()};
        ASSERT_EQ(Tarn_Client_SetRecordSettings(&settings), 1);
        ASSERT_TRUE(waitFor([] { return !CRecordData::Instance()->recordFolder().isEmpty(); }, 15s));
    }

    void setRecordFormat(int format)
    {
        QSettings(QDir(appDir()).filePath("config.ini"), QSettings::IniFormat)
            .setValue("Local/RecordFormat", format);
    }

    // A device file plays in the window and shows pictures.
    void play()
    {
        startDevice(1, kSeconds);
        const auto files = deviceFiles();
        ASSERT_EQ(files.size(), 1u);
        ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 1, 0, nullptr, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return m_receiver.pictureCount() > 5; }, 15s));
    }

    // A clip runs until two seconds of pictures more have been shown.
    void recordTwoSeconds()
    {
        const std::size_t states = clipStates(1);
        ASSERT_EQ(Tarn_Client_StartManualRecord(kWindow, 0, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return clipStates(1) > states; }));
        EXPECT_EQ(Tarn_Client_isRecording(kWindow), 1);
        const std::size_t shown = m_receiver.pictureCount();
        ASSERT_TRUE(waitFor([&] { return m_receiver.pictureCount() > shown + 50; }, 10s));
    }

    std::size_t clipStates(int value) const
    {
        std::size_t n = 0;
        for (const HostMessage& m : messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_CLIP_STATE))
            n += m.s1 == TextArg::number(value);
        return n;
    }

    // The camera's clips the local record search finds.
    std::vector<tagTarn_RecordInfo> indexed() const
    {
        std::vector<tagTarn_RecordInfo> out(8);
        int count = static_cast<int>(out.size());
        const int n = Tarn_Client_QureyLocalRecordByChannel(m_device, 0, 0, LONG_MAX, 0, out.data(), &count);
        out.resize(n > 0 ? static_cast<std::size_t>(count) : 0);
        return out;
    }

    PictureReceiver m_receiver;
};

// What tools we did not write make of an AVI clip: problems, or "" with the pictures counted.
std::string aviProblems(const QString& file, std::size_t& pictures)
{
    std::string problems = problemsOf(walkRiff(readFile(file)));
    problems += ffmpegComplaints(file).toStdString();
    QByteArray frames;
    runTool("ffprobe",
        {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries", "stream=nb_read_frames",
            "-of", "csv=p=0", file},
        &frames);
    pictures = frames.trimmed().toULong();
    return problems;
}

TEST_F(PlaybackClipTest, ClipsOfADevicePlaybackAreIndexedAvisThatToolsReadWholeAndEndWithThePlayback)
{
    giveRecordDisk();
    setRecordFormat(0);
    play();
    // A live window of the same camera records by itself; a clip's end must leave it alone.
    CPlayWndInfo* live = CGlobalAppData::Instance()->GetPlayWndInfo(kLiveWindow);
    ASSERT_NE(live, nullptr);
    live->SetDeviceID(static_cast<unsigned long>(m_device));
    live->SetChannel(0);
    live->SetRecord(true);

    recordTwoSeconds();
    EXPECT_EQ(Tarn_Client_GetPlaybackStatus(kWindow, nullptr), 1) << "a clip does not step the window";
    // A second start finishes the first clip and starts the next.
    recordTwoSeconds();
    ASSERT_TRUE(waitFor([&] { return indexed().size() == 1; }));
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_CLIP_STOPPED).size(), 1u);
    ASSERT_EQ(Tarn_Client_StopManualRecord(kWindow), 1);
    ASSERT_TRUE(waitFor([&] { return indexed().size() == 2; }));
    // The stop is told once the file is in the index.
    EXPECT_TRUE(
        waitFor([&] { return messagesOf(TARN_MSG_DEVICE, TARN_DEVICE_PLAN_RECORD_STOPPED).size() == 1; }));
    EXPECT_EQ(Tarn_Client_isRecording(kWindow), 0);
    EXPECT_EQ(messagesOf(TARN_MSG_DEVICE, TARN_DEVICE_PLAN_RECORD_STARTING).size(), 2u);

    // A clip that runs when its playback stops is finished and indexed too.
    recordTwoSeconds();
    ASSERT_EQ(Tarn_Client_StopPlayback(kWindow), 1);
    ASSERT_TRUE(waitFor([&] { return indexed().size() == 3; }));
    EXPECT_EQ(Tarn_Client_GetPlaybackStatus(kWindow, nullptr), 0);

    const QString folder = CRecordData::Instance()->recordFolder() + "/Ch1_Hall/";
    for (const tagTarn_RecordInfo& clip : indexed()) {
        const QString file = QString::fromLocal8Bit(clip.Name);
        EXPECT_TRUE(file.startsWith(folder) && file.endsWith(".avi")) << clip.Name;
        EXPECT_EQ(clip.Type, 4);
        EXPECT_LE(clip.BeginTime, clip.EndTime);
        std::size_t pictures = 0;
        EXPECT_EQ(aviProblems(file, pictures), "") << clip.Name;
        EXPECT_GE(pictures, 25u) << clip.Name
                                 << ": a clip of two seconds holds a second from its first key frame on";
    }
    EXPECT_TRUE(live->IsRecord());
}

TEST_F(PlaybackClipTest, AClipThatRunsAtShutdownIsFinishedAndIndexed)
{
    giveRecordDisk();
    setRecordFormat(0);
    play();
    recordTwoSeconds();
    Tarn_Client_UnInit();
    ASSERT_EQ(Tarn_Client_Init(nullptr, nullptr, nullptr, 0), 0);
    ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
    ASSERT_TRUE(waitFor([&] { return indexed().size() == 1; }));
    std::size_t pictures = 0;
    EXPECT_EQ(aviProblems(QString::fromLocal8Bit(indexed()[0].Name), pictures), "");
    EXPECT_GE(pictures, 25u);
}

TEST_F(PlaybackClipTest, AClipNeedsARecordDiskAndADevicePlayback)
{
    CRecordData::Instance()->setRecordFolder(QString()); // no disk has been chosen
    EXPECT_EQ(Tarn_Client_StartManualRecord(400, 0, nullptr), -1) << "a window that does not exist";
    play();
    EXPECT_EQ(Tarn_Client_StartManualRecord(kWindow, 0, nullptr), -1) << "no record disk yet";
    EXPECT_EQ(Tarn_Client_StopManualRecord(kWindow), 1);
    QThread::msleep(300);
    EXPECT_EQ(Tarn_Client_isRecording(kWindow), 0);
    EXPECT_TRUE(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_CLIP_STATE).empty());
    EXPECT_TRUE(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_CLIP_STOPPED).empty());
    EXPECT_TRUE(messagesOf(TARN_MSG_DEVICE, TARN_DEVICE_PLAN_RECORD_STOPPED).empty())
        << "a stop without a clip sends nothing";
}

} // namespace
} // namespace tarn::test
