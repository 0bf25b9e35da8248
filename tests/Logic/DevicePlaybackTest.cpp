// Device recordings played and downloaded through the exported functions.

#include "PlaybackHostFixture.h"

#include "../decode/PictureReceiver.h"
#include "Global/GlobalAppData.h"
#include "Recordings.h"
#include "connection/PlaybackSession.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cstring>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindow = 300;
constexpr int kSeconds = 2;

struct Positions {
    std::mutex mutex;
    std::vector<std::pair<long, long>> reports; // permille, stamp
    static void receive(long, long permille, long stamp, void* user)
    {
        auto* self = static_cast<Positions*>(user);
        std::lock_guard lock(self->mutex);
        self->reports.emplace_back(permille, stamp);
    }
    std::size_t size()
    {
        std::lock_guard lock(mutex);
        return reports.size();
    }
    long lastStamp()
    {
        std::lock_guard lock(mutex);
        return reports.empty() ? 0 : reports.back().second;
    }
};

std::atomic<long> g_clockOffset{0};
long testClock() { return static_cast<long>(std::time(nullptr)) + g_clockOffset.load(); }

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DevicePlaybackTest : public PlaybackHostTest {
protected:
    void SetUp() override
    {
        PlaybackHostTest::SetUp();
        CGlobalAppData::Instance()->SetPlayBackWndHWnd(&m_receiver, kWindow);
        m_downloads = appDir() + "/downloads";
        QDir().mkpath(m_downloads);
        ASSERT_EQ(Tarn_Client_SetDownloadPath(m_downloads.toLocal8Bit().constData()), 1);
    }
    void TearDown() override
    {
        PlaybackHostTest::TearDown();
        CPlaybackSession::SetClock(nullptr);
    }

    int status()
    {
        int type = 0;
        return Tarn_Client_GetPlaybackStatus(kWindow, &type);
    }

    // The bytes the device holds for a file or a span, as it renders them.
    std::string deviceBytes(const std::vector<tagTarn_RecordInfo>& files, const char* name,
        std::time_t from = 0, std::time_t to = 0)
    {
        devsim::Recordings device(1, static_cast<int>(files.size()), kSeconds,
            static_cast<std::time_t>(files.back().EndTime),
            [](std::string& error) { return devsim::makeTestPatternFeed(640, 360, error); });
        std::string error;
        if (name)
            return devsim::Recordings::join(device.frames(*device.byName(name), error));
        return devsim::Recordings::join(device.span(0, from, to, error));
    }

    QStringList downloaded() const { return QDir(m_downloads).entryList(QDir::Files); }

    PictureReceiver m_receiver;
    Positions m_positions;
    QString m_downloads;
};

TEST_F(DevicePlaybackTest, AFileListPlaysFileAfterFileWithPicturesAndPositionsAndThenEnds)
{
    startDevice(3, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 3u);
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 2, 0, &Positions::receive, &m_positions), 1);
    EXPECT_EQ(status(), 1);
    ASSERT_TRUE(
        waitFor([&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STOPPED).size() == 2; }, 20s));
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STARTED).size(), 2u);
    EXPECT_GE(m_receiver.pictureCount(), 50u) << "two files of two seconds at 25 pictures a second";
    EXPECT_TRUE(waitFor([&] { return status() == 0; }));
    EXPECT_GT(m_positions.size(), 0u);
    EXPECT_GE(m_positions.lastStamp(), static_cast<long>(files[1].BeginTime));
}

TEST_F(DevicePlaybackTest, PauseHoldsThePicturesAndASeekByTimeStartsAnewAtThePlace)
{
    startDevice(5, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 5u);
    Tarn_TimePlayParam span{};
    span.DeviceID = m_device;
    span.BeginTime = files[0].BeginTime;
    span.EndTime = files[4].EndTime;
    ASSERT_EQ(Tarn_Client_PlaybackByTime(kWindow, &span, 0, 0, &Positions::receive, &m_positions), 1);
    ASSERT_TRUE(waitFor([&] { return m_receiver.pictureCount() > 5; }, 15s));
    ASSERT_EQ(Tarn_Client_PasuePlayback(kWindow), 1);
    EXPECT_EQ(status(), 2);
    QThread::msleep(300);
    const std::size_t held = m_receiver.pictureCount();
    ASSERT_FALSE(waitFor([&] { return m_receiver.pictureCount() > held + 2; }, 700ms));
    ASSERT_EQ(Tarn_Client_PasuePlayback(kWindow), 1);
    ASSERT_TRUE(waitFor([&] { return m_receiver.pictureCount() > held + 5; }, 10s));

    ASSERT_EQ(Tarn_Client_SeekPlayback(kWindow, 800), 1);
    const long target
        = static_cast<long>(files[0].BeginTime + (files[4].EndTime - files[0].BeginTime) * 8 / 10);
    EXPECT_TRUE(waitFor([&] { return m_positions.lastStamp() >= target; }, 15s)) << m_positions.lastStamp();
    EXPECT_GE(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STARTED).size(), 2u);
}

TEST_F(DevicePlaybackTest, FasterAndSlowerStepByTwoAndStopAtTheLimits)
{
    startDevice(3, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 1, 0, nullptr, nullptr), 1);
    ASSERT_TRUE(
        waitFor([&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STARTED).size() == 1; }));
    for (const int expected : {2048, 4096, 8192}) {
        ASSERT_EQ(Tarn_Client_FastPlayback(kWindow), 1);
        EXPECT_EQ(Tarn_Client_GetPlaySpeed(kWindow), expected);
    }
    EXPECT_EQ(Tarn_Client_FastPlayback(kWindow), 0);
    ASSERT_EQ(Tarn_Client_SlowPlayback(kWindow), 1);
    EXPECT_EQ(Tarn_Client_GetPlaySpeed(kWindow), 4096);
    const auto speeds = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_SPEED);
    ASSERT_EQ(speeds.size(), 4u);
    EXPECT_EQ(speeds.back().p3, 4096);
    EXPECT_EQ(speeds.back().n, 1u);
}

TEST_F(DevicePlaybackTest, ARefusedStartLeavesTheWindowIdle)
{
    startDevice(1, kSeconds);
    auto files = deviceFiles();
    ASSERT_EQ(files.size(), 1u);
    std::strcpy(files[0].Name, "/idea0/no-such-file.h264");
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 1, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(waitFor([&] { return status() == 0; }));
    EXPECT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 0, 0, nullptr, nullptr), -1);
    EXPECT_EQ(Tarn_Client_PlaybackByFile(kWindow + 1, files.data(), 1, 0, nullptr, nullptr), -37);
}

TEST_F(DevicePlaybackTest, DownloadsByFileAndByTimeGiveTheDeviceBytesAndReportTheirEnd)
{
    startDevice(4, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 4u);
    ASSERT_EQ(Tarn_Client_StartDownloadRecordFile(&files[1], nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor(
        [&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).size() == 1; }, 15s));
    const auto progress = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_PROGRESS);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().n, 1000u);
    EXPECT_EQ(progress.back().s1, TextArg::string(files[1].Name));
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).back().p3, -2);
    ASSERT_EQ(downloaded().size(), 1);
    EXPECT_TRUE(downloaded()[0].startsWith("Hall_1_")) << downloaded()[0].toStdString();
    EXPECT_EQ(
        fileBytes(m_downloads + "/" + downloaded()[0]).toStdString(), deviceBytes(files, files[1].Name));

    Tarn_TimePlayParam span{};
    span.DeviceID = m_device;
    span.BeginTime = files[2].BeginTime;
    span.EndTime = files[3].EndTime;
    std::strcpy(span.Name, "evening");
    ASSERT_EQ(Tarn_Client_DownloadByTime(&span, nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor(
        [&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_ENDED).size() == 1; }, 15s));
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_PROGRESS).back().n, 1000u);
    EXPECT_EQ(
        messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_ENDED).back().s1, TextArg::string("evening"));
    QStringList byTime = downloaded().filter("ch01_");
    ASSERT_EQ(byTime.size(), 1);
    EXPECT_EQ(fileBytes(m_downloads + "/" + byTime[0]).toStdString(),
        deviceBytes(files, nullptr, static_cast<std::time_t>(span.BeginTime),
            static_cast<std::time_t>(span.EndTime)));
}

TEST_F(DevicePlaybackTest, ASecondDownloadOfTheCameraIsRefusedAndAStoppedOneLeavesNoFile)
{
    startDevice(1, 120);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(Tarn_Client_StartDownloadRecordFile(&files[0], nullptr, nullptr), 1);
    ASSERT_EQ(Tarn_Client_StartDownloadRecordFile(&files[0], nullptr, nullptr), 1);
    ASSERT_TRUE(
        waitFor([&] { return !messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).empty(); }));
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).front().p3, -1)
        << "the second download is refused";
    const auto progress = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_PROGRESS);
    if (progress.empty() || progress.back().n < 1000) {
        ASSERT_TRUE(waitFor(
            [&] { return !messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_PROGRESS).empty(); }));
        const int id = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_PROGRESS).front().p3;
        EXPECT_GT(id, 447);
        ASSERT_EQ(Tarn_Client_StopDownloadRecordFile(id), 1);
        ASSERT_TRUE(waitFor(
            [&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).size() == 2; }));
        EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).back().p3, -2);
        for (const QString& name : downloaded())
            EXPECT_EQ(static_cast<std::uint64_t>(QFileInfo(m_downloads + "/" + name).size()), files[0].Size)
                << "only a complete file has a name: " << name.toStdString();
    }
}

TEST_F(DevicePlaybackTest, ADownloadByTimeThatLosesItsLinkIsReportedStopped)
{
    startDevice(1, 600);
    const auto files = deviceFiles();
    CPlaybackSession::SetClock(&testClock);
    Tarn_TimePlayParam span{};
    span.DeviceID = m_device;
    span.BeginTime = files[0].BeginTime;
    span.EndTime = files[0].EndTime;
    std::strcpy(span.Name, "cut");
    ASSERT_EQ(Tarn_Client_DownloadByTime(&span, nullptr, nullptr), 1);
    ASSERT_TRUE(
        waitFor([&] { return !messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_PROGRESS).empty(); }));
    std::string error;
    ASSERT_TRUE(m_simulator->command("hang", error)) << error;
    g_clockOffset = 11;
    ASSERT_TRUE(
        waitFor([&] { return !messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_ENDED).empty(); }, 15s));
    const auto ended = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_ENDED).back();
    EXPECT_EQ(ended.p3, -2);
    EXPECT_EQ(ended.s1, TextArg::string("cut"));
    EXPECT_TRUE(downloaded().isEmpty()) << "nothing that looks complete";
    g_clockOffset = 0;
    ASSERT_TRUE(m_simulator->command("resume", error)) << error;
}

TEST_F(DevicePlaybackTest, LocalFilesTakeTheWindowOnlyOnceTheDevicePlaybackStopped)
{
    startDevice(3, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 3, 0, nullptr, nullptr), 1);
    ASSERT_TRUE(
        waitFor([&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STARTED).size() == 1; }));
    const QString path = appDir() + "/local.h264";
    {
        const std::string bytes = deviceBytes(files, files[0].Name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    tagTarn_RecordInfo local = files[0];
    local.Source = Tarn_RecordSource_Local;
    std::strcpy(local.Name, path.toLocal8Bit().constData());
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, &local, 1, 0, nullptr, nullptr), 1);
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STOPPED).size(), 1u)
        << "the device stream left first";
    int type = 0;
    EXPECT_EQ(Tarn_Client_GetPlaybackStatus(kWindow, &type), 1);
    EXPECT_EQ(type, 3);
}

} // namespace
} // namespace tarn::test
