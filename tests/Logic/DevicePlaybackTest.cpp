// Device recordings played and downloaded through the exported functions.

#include "PlaybackHostFixture.h"

#include "../decode/PictureReceiver.h"
#include "Global/Clock.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/PlaybackDataCenter.h"
#include "Handler/PlaybackHandle.h"
#include "MonotonicAhead.h"
#include "Recordings.h"
#include "connection/PlaybackSession.h"
#include "connection/RecordQueries.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

// The window most tests play in. Tests with two windows use the next number as well, which has no
// receiver until the test sets one.
constexpr int kWindow = 300;
// The length of each recording in most tests. At 25 pictures a second it gives 50 pictures a file.
constexpr int kSeconds = 2;
// Long enough that its download is still running when the test cuts it.
constexpr int kLongRecording = 600;

// Collects the position reports of a playback. They arrive while the test thread polls, so each
// access to the list takes the lock. A permille of -1 is the report that the window stopped.
struct Positions {
    std::mutex mutex;
    std::vector<std::pair<long, long>> reports; // permille, stamp
    // Static, because the library takes a plain function with a user pointer; that pointer is the
    // Positions object itself. The object must therefore outlive the playback, which is why the
    // tests pass a member of the fixture.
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
    // Returns 0 while nothing has been reported, so a wait for a stamp at or beyond some time
    // stays false until a real report arrives.
    long lastStamp()
    {
        std::lock_guard lock(mutex);
        return reports.empty() ? 0 : reports.back().second;
    }
    // Hands out a copy, so a test can walk through it with iterators while further reports are
    // still being added.
    std::vector<std::pair<long, long>> all()
    {
        std::lock_guard lock(mutex);
        return reports;
    }
    std::size_t stops()
    {
        std::lock_guard lock(mutex);
        return static_cast<std::size_t>(
            std::count_if(reports.begin(), reports.end(), [](const auto& r) { return r.first == -1; }));
    }
};

// Atomic because a test moves it forward while the library reads the clock through testClock.
std::atomic<long> g_clockOffset{0};
// Real time plus the offset, in milliseconds. An offset of 10 puts the clock 10,000 ms ahead.
std::int64_t testClock() { return (std::int64_t{std::time(nullptr)} + g_clockOffset.load()) * 1000; }

// The span from the start of `first` to the end of `last`, under a name for a download.
Tarn_TimePlayParam spanOf(
    long device, const tagTarn_RecordInfo& first, const tagTarn_RecordInfo& last, const char* name = "")
{
    // The span starts out zeroed and at most one byte less than the name field is copied, so the
    // name always ends in a zero, even when it is cut.
    Tarn_TimePlayParam span{};
    span.DeviceID = device;
    span.BeginTime = first.BeginTime;
    span.EndTime = last.EndTime;
    std::strncpy(span.Name, name, sizeof span.Name - 1);
    return span;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which then fails the comparison with the
    // device's bytes instead of ending the test here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds to the playback host a window that receives pictures, a download folder of its own and the
// means to compute what the device should have sent.
class DevicePlaybackTest : public PlaybackHostTest {
protected:
    void SetUp() override
    {
        // The base class comes first because the folder below is made inside the directory it
        // provides. The window needs its receiver before a playback is started in it.
        PlaybackHostTest::SetUp();
        CGlobalAppData::Instance()->SetPlayBackWndHWnd(&m_receiver, kWindow);
        m_downloads = appDir() + "/downloads";
        QDir().mkpath(m_downloads);
        ASSERT_EQ(Tarn_Client_SetDownloadPath(m_downloads.toLocal8Bit().constData()), 1);
    }
    void TearDown() override
    {
        // The clock is reset after the base class has finished, so a clock set by a test stays
        // valid during the whole teardown.
        PlaybackHostTest::TearDown();
        tarn::setClock({});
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
        // Builds a second set of recordings with the same number of files, length, last end time
        // and test picture as the running device, so that it renders the same bytes. The list must
        // be the device's whole list and not empty, since its size and its last entry decide the
        // times, and the files must be kSeconds long.
        devsim::Recordings device(1, static_cast<int>(files.size()), kSeconds,
            static_cast<std::time_t>(files.back().EndTime),
            [](std::string& error) { return devsim::makeTestPatternFeed(640, 360, error); });
        std::string error;
        // A name asks for one whole file and must exist in the set. Without a name the bytes of
        // the span from `from` to `to` are rendered, and only then do the two times count.
        if (name)
            return devsim::Recordings::join(device.frames(*device.byName(name), error));
        return devsim::Recordings::join(device.span(0, from, to, error));
    }

    // Hidden files are listed too, so a partly written file under a dotted name would also be
    // noticed.
    QStringList downloaded() const { return QDir(m_downloads).entryList(QDir::Files | QDir::Hidden); }

    // A search of the stored pictures of channel 0 up to a minute from now.
    int searchPictures(int queryId) const
    {
        constexpr int kStoredPictures = 16;
        // The end lies a minute ahead so that a picture stamped slightly later than this machine's
        // clock is still found. The query id comes from the test, which uses a new one for each
        // search.
        return Tarn_Client_QueryDeviceRecord(
            m_device, 0, 0, static_cast<long>(std::time(nullptr)) + 60, kStoredPictures, queryId, 0);
    }
    // The pictures found since the `from`th message of the query.
    std::ptrdiff_t picturesSince(std::size_t from) const
    {
        const auto all = found();
        // An outcome of 1 is a picture found and a negative one is the end of a search. `from`
        // must not exceed the number of messages so far, as it is used as an offset into the list.
        return std::count_if(all.begin() + static_cast<std::ptrdiff_t>(from), all.end(),
            [](const FoundRecord& f) { return f.outcome == 1; });
    }
    std::ptrdiff_t queryEnds() const
    {
        const auto all = found();
        return std::count_if(all.begin(), all.end(), [](const FoundRecord& f) { return f.outcome < 0; });
    }

    PictureReceiver m_receiver;
    Positions m_positions;
    QString m_downloads;
};

TEST_F(DevicePlaybackTest, AFileListPlaysFileAfterFileWithPicturesAndPositionsAndThenEnds)
{
    startDevice(3, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 3u);
    // Only the first two of the three files are passed, so the count of stopped and started
    // messages must be two: one pair for each file.
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 2, 0, &Positions::receive, &m_positions), 1);
    EXPECT_EQ(status(), 1);
    ASSERT_TRUE(
        waitFor([&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STOPPED).size() == 2; }, 20s));
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STARTED).size(), 2u);
    // The last pictures reach the window's slot on its own thread, after the
    // end has been told on the library's.
    EXPECT_TRUE(waitFor([&] { return m_receiver.pictureCount() >= 50u; }))
        << "two files of two seconds at 25 pictures a second: " << m_receiver.pictureCount();
    EXPECT_TRUE(waitFor([&] { return status() == 0; }));
    ASSERT_TRUE(waitFor([&] { return m_positions.stops() > 0; })) << "the host hears that the window stopped";
    const auto reports = m_positions.all();
    // The report that the window stopped has to be the very last one, with a stamp of 0.
    EXPECT_EQ(reports.back(), std::make_pair(-1L, 0L));
    // Searches backwards for the last report with a real position, skipping the -1 of the stop.
    const auto played
        = std::find_if(reports.rbegin(), reports.rend(), [](const auto& r) { return r.first >= 0; });
    ASSERT_NE(played, reports.rend());
    EXPECT_GE(played->second, static_cast<long>(files[1].BeginTime))
        << "the last position is in the second file";
    // This wait is meant to run out: for one and a half seconds no report may be added to the ones
    // copied above.
    EXPECT_FALSE(waitFor([&] { return m_positions.size() > reports.size(); }, 1500ms))
        << "nothing is reported once the series ended";
    EXPECT_EQ(m_positions.stops(), 1u);
    EXPECT_FALSE(CPlaybackDataCenter::Instance()->GetSerielPlayInfo(kWindow))
        << "the ended series is released";
}

TEST_F(DevicePlaybackTest, PauseHoldsThePicturesAndASeekByTimeStartsAnewAtThePlace)
{
    startDevice(5, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 5u);
    const Tarn_TimePlayParam span = spanOf(m_device, files[0], files[4]);
    ASSERT_EQ(Tarn_Client_PlaybackByTime(kWindow, &span, 0, 0, &Positions::receive, &m_positions), 1);
    ASSERT_TRUE(waitFor([&] { return m_receiver.pictureCount() > 5; }, 15s));
    // Waits until the pause has been told, so that the picture count taken next is no longer
    // growing from pictures already on their way.
    ASSERT_TRUE(pauseUntilTold(kWindow));
    EXPECT_EQ(status(), 2);
    const std::size_t held = m_receiver.pictureCount();
    ASSERT_FALSE(waitFor([&] { return m_receiver.pictureCount() > held; }, 700ms))
        << "no picture after the pause";
    // The same call pauses and resumes: the second call lets the window play on.
    ASSERT_EQ(Tarn_Client_PasuePlayback(kWindow), 1);
    ASSERT_TRUE(waitFor([&] { return m_receiver.pictureCount() > held + 5; }, 10s));

    ASSERT_EQ(Tarn_Client_SeekPlayback(kWindow, 800), 1);
    // The place is given in permille, so 800 is eight tenths of the span. For a span of 10 seconds
    // the position must reach the beginning plus 8 seconds.
    const long target
        = static_cast<long>(files[0].BeginTime + (files[4].EndTime - files[0].BeginTime) * 8 / 10);
    EXPECT_TRUE(waitFor([&] { return m_positions.lastStamp() >= target; }, 15s)) << m_positions.lastStamp();
    // Playing on without a seek could reach the target as well, given time. The second start
    // message shows that the stream was started anew.
    EXPECT_GE(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STARTED).size(), 2u);
}

TEST_F(DevicePlaybackTest, FasterAndSlowerStepByTwoAndStopAtTheLimits)
{
    startDevice(3, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 1, 0, nullptr, nullptr), 1);
    ASSERT_TRUE(
        waitFor([&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STARTED).size() == 1; }));
    // Each step doubles the value, from a normal 1024 up to 8192. A fourth step is refused with 0,
    // and one step down from 8192 gives 4096.
    for (const int expected : {2048, 4096, 8192}) {
        ASSERT_EQ(Tarn_Client_FastPlayback(kWindow), 1);
        EXPECT_EQ(Tarn_Client_GetPlaySpeed(kWindow), expected);
    }
    EXPECT_EQ(Tarn_Client_FastPlayback(kWindow), 0);
    ASSERT_EQ(Tarn_Client_SlowPlayback(kWindow), 1);
    EXPECT_EQ(Tarn_Client_GetPlaySpeed(kWindow), 4096);
    const auto speeds = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_SPEED);
    // Four messages for five calls: three steps up and one down. The refused step is not reported
    // to the host.
    ASSERT_EQ(speeds.size(), 4u);
    EXPECT_EQ(speeds.back().p3, 4096);
    EXPECT_EQ(speeds.back().n, 1u);
}

TEST_F(DevicePlaybackTest, ARefusedStartLeavesTheWindowIdle)
{
    startDevice(1, kSeconds);
    auto files = deviceFiles();
    ASSERT_EQ(files.size(), 1u);
    // The name no longer belongs to any recording. The call below still returns 1, because the
    // refusal comes from the device later and shows only in the window's status.
    std::strcpy(files[0].Name, "/idea0/no-such-file.h264");
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 1, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(waitFor([&] { return status() == 0; }));
    // These two are refused by the call itself: an empty list gives -1, and a window without a
    // receiver gives -37.
    EXPECT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 0, 0, nullptr, nullptr), -1);
    EXPECT_EQ(Tarn_Client_PlaybackByFile(kWindow + 1, files.data(), 1, 0, nullptr, nullptr), -37);
}

TEST_F(DevicePlaybackTest, DownloadsByFileAndByTimeGiveTheDeviceBytesAndReportTheirEnd)
{
    startDevice(4, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 4u);
    // The second file is taken, not the first, so that a download of the wrong file would show in
    // the bytes.
    ASSERT_EQ(Tarn_Client_StartDownloadRecordFile(&files[1], nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor(
        [&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).size() == 1; }, 15s));
    const auto progress = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_PROGRESS);
    ASSERT_FALSE(progress.empty());
    // Progress is told in permille, and the last report must be the full 1000.
    EXPECT_EQ(progress.back().n, 1000u);
    EXPECT_EQ(progress.back().s1, TextArg::string(files[1].Name));
    // The end of a finished download carries -2 in p3. The tests below see the same value for a
    // stopped or broken one, so completeness has to be read from the progress and the file.
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).back().p3, -2);
    ASSERT_EQ(downloaded().size(), 1);
    EXPECT_TRUE(downloaded()[0].startsWith("Hall_1_")) << downloaded()[0].toStdString();
    EXPECT_EQ(
        fileBytes(m_downloads + "/" + downloaded()[0]).toStdString(), deviceBytes(files, files[1].Name));
    // Progress messages carry the download's id in p3, and the library's record is kept under that
    // same id.
    const auto fileId = static_cast<unsigned>(progress.back().p3);
    EXPECT_TRUE(waitFor([&] { return !CPlaybackDataCenter::Instance()->GetSerielPlayInfo(fileId); }))
        << "a finished download's record is released";

    // The span covers the last two files, so the bytes must run from one recording into the next.
    // Its name comes back to the host in the end message.
    const Tarn_TimePlayParam span = spanOf(m_device, files[2], files[3], "evening");
    ASSERT_EQ(Tarn_Client_DownloadByTime(&span, nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor(
        [&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_ENDED).size() == 1; }, 15s));
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_PROGRESS).back().n, 1000u);
    EXPECT_EQ(
        messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_ENDED).back().s1, TextArg::string("evening"));
    // The folder now holds both downloads; this part of the name picks out the one made by time.
    QStringList byTime = downloaded().filter("ch01_");
    ASSERT_EQ(byTime.size(), 1);
    EXPECT_EQ(fileBytes(m_downloads + "/" + byTime[0]).toStdString(),
        deviceBytes(files, nullptr, static_cast<std::time_t>(span.BeginTime),
            static_cast<std::time_t>(span.EndTime)));
    const auto timeId
        = static_cast<unsigned>(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_PROGRESS).back().p3);
    EXPECT_TRUE(waitFor([&] { return !CPlaybackDataCenter::Instance()->GetTimePlayInfo(timeId); }));
}

TEST_F(DevicePlaybackTest, ADeviceNameReachesADownloadsNameAsOnePathComponent)
{
    // The name contains both kinds of separator and a step up to the parent folder. Each separator
    // becomes an underscore and the dots stay, which gives "North_.._Hall_East" as a single
    // component.
    startDevice(1, kSeconds, "North/../Hall\\East");
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(Tarn_Client_StartDownloadRecordFile(&files[0], nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor(
        [&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).size() == 1; }, 15s));
    ASSERT_EQ(downloaded().size(), 1) << "the file is in the download folder itself";
    EXPECT_TRUE(downloaded()[0].startsWith("North_.._Hall_East_1_")) << downloaded()[0].toStdString();
}

TEST_F(DevicePlaybackTest, ASecondDownloadOfTheCameraIsRefusedAndAStoppedOneLeavesNoFile)
{
    startDevice(1, kLongRecording);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(Tarn_Client_StartDownloadRecordFile(&files[0], nullptr, nullptr), 1);
    // Both calls return 1, since the second download is refused only afterwards, by an end message
    // with -1 in p3. The first download goes on running.
    ASSERT_EQ(Tarn_Client_StartDownloadRecordFile(&files[0], nullptr, nullptr), 1);
    ASSERT_TRUE(
        waitFor([&] { return !messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).empty(); }));
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).front().p3, -1)
        << "the second download is refused";
    ASSERT_TRUE(
        waitFor([&] { return !messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_PROGRESS).empty(); }));
    // The device falls silent, so the download is still running when it is stopped.
    std::string error;
    ASSERT_TRUE(m_simulator->command("hang", error)) << error;
    const auto progress = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_PROGRESS);
    // Guards the test itself: had the download already finished, the stop below would prove
    // nothing.
    ASSERT_LT(progress.back().n, 1000u);
    // The host learns the id of a download from its progress messages and stops it by that number.
    const int id = progress.front().p3;
    EXPECT_GT(id, 447) << "a download id is never a window number";
    ASSERT_EQ(Tarn_Client_StopDownloadRecordFile(id), 1);
    ASSERT_TRUE(
        waitFor([&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).size() == 2; }));
    // The stopped download ends with -2, unlike the refused one before it, which ended with -1.
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).back().p3, -2);
    EXPECT_TRUE(downloaded().isEmpty())
        << "nothing that looks complete: " << downloaded().join(' ').toStdString();
    // The device is set going again so that the teardown does not meet a silent one.
    ASSERT_TRUE(m_simulator->command("resume", error)) << error;
}

TEST_F(DevicePlaybackTest, ADownloadFolderOf254BytesIsTakenWholeAndALongerOneIsRefused)
{
    startDevice(1, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 1u);
    constexpr int kLongest = 254;
    // Fills the path up to exactly 254 bytes, counting the separator. With a base directory of 40
    // bytes, 213 letters are added: 40 + 1 + 213 = 254. The count is in bytes of the local
    // encoding, not in characters.
    const QString folder
        = appDir() + "/" + QString(kLongest - static_cast<int>(appDir().toLocal8Bit().size()) - 1, 'd');
    ASSERT_EQ(folder.toLocal8Bit().size(), kLongest);
    // One byte more is refused with -1. The test does not create the folder at any point, so the
    // files found in it later show that the library made it.
    EXPECT_EQ(Tarn_Client_SetDownloadPath((folder + "d").toLocal8Bit().constData()), -1);
    ASSERT_EQ(Tarn_Client_SetDownloadPath(folder.toLocal8Bit().constData()), 1);
    // Room for the longest path, its terminating zero and one byte to spare.
    char stored[kLongest + 2] = {};
    ASSERT_EQ(Tarn_Client_GetDownloadPath(stored, sizeof stored), 1);
    EXPECT_EQ(QString::fromLocal8Bit(stored), folder);

    ASSERT_EQ(Tarn_Client_StartDownloadRecordFile(&files[0], nullptr, nullptr), 1);
    ASSERT_TRUE(waitFor(
        [&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).size() == 1; }, 15s));
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_PROGRESS).back().n, 1000u);
    const QStringList names = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(fileBytes(folder + "/" + names[0]).toStdString(), deviceBytes(files, files[0].Name));
}

TEST_F(DevicePlaybackTest, ADownloadThatLosesItsLinkIsReportedStopped)
{
    tarn::setClock({.wall = &testClock});
    // The two ways of downloading differ in their messages and in the text that names the download
    // at its end: the span's name by time, the recording's name by file, for which this row holds
    // null.
    struct Case {
        bool byTime;
        int progress;
        int ended;
        const char* name; // s1 of the end
    };
    for (const Case c :
        {Case{true, TARN_WINDOW_DOWNLOAD_TIME_PROGRESS, TARN_WINDOW_DOWNLOAD_TIME_ENDED, "cut"},
            Case{false, TARN_WINDOW_DOWNLOAD_FILE_PROGRESS, TARN_WINDOW_DOWNLOAD_FILE_ENDED, nullptr}}) {
        SCOPED_TRACE(c.byTime ? "by time" : "by file");
        // The offset left over from the round before is taken back, so each download starts in
        // real time.
        g_clockOffset = 0;
        // A device of its own: the one before may still be busy with the transfer it lost.
        startDevice(1, kLongRecording);
        const auto files = deviceFiles();
        ASSERT_EQ(files.size(), 1u);
        const Tarn_TimePlayParam span = spanOf(m_device, files[0], files[0], "cut");
        ASSERT_EQ(c.byTime ? Tarn_Client_DownloadByTime(&span, nullptr, nullptr)
                           : Tarn_Client_StartDownloadRecordFile(&files[0], nullptr, nullptr),
            1);
        // At least one piece must have arrived before the device falls silent; otherwise this
        // would test a failed start and not a lost link.
        ASSERT_TRUE(waitFor([&] { return !messagesOf(TARN_MSG_WINDOW, c.progress).empty(); }));
        std::string error;
        ASSERT_TRUE(m_simulator->command("hang", error)) << error;
        // The session's clock runs a second ahead at every look, so ten silent
        // seconds pass at once, however late the last piece arrived.
        ASSERT_TRUE(waitFor(
            [&] {
                // Each look at the messages moves the clock on by one second, so the silence grows
                // with the number of polls and not with real time.
                ++g_clockOffset;
                return !messagesOf(TARN_MSG_WINDOW, c.ended).empty();
            },
            15s));
        const auto ended = messagesOf(TARN_MSG_WINDOW, c.ended).back();
        EXPECT_EQ(ended.p3, -2);
        EXPECT_EQ(ended.s1, TextArg::string(c.name ? c.name : files[0].Name));
        EXPECT_TRUE(downloaded().isEmpty()) << "nothing that looks complete";
        ASSERT_TRUE(m_simulator->command("resume", error)) << error;
        // The device is removed so that the next round's startDevice adds and uses a new one.
        ASSERT_EQ(Tarn_Client_RemoveDevice(m_device), 0);
    }
}

// A picture search whose link breaks during the delivery ends for the host
// with its failure; once the device is back the next search delivers all.
TEST_F(DevicePlaybackTest, APictureSearchThatLosesItsLinkEndsAndTheNextOneRuns)
{
    constexpr int kPicturesOnDevice = 3;
    startDevice(kPicturesOnDevice);
    std::string error;
    // Makes the device deliver one picture and then stop in the middle of the search, which leaves
    // the search open for the break that follows.
    ASSERT_TRUE(m_simulator->command("cut-pictures 1", error)) << error;
    ASSERT_EQ(searchPictures(501), 0);
    ASSERT_TRUE(waitFor([&] { return picturesSince(0) == 1; }));
    // The count is taken before the link is dropped, so that the login after the break can be told
    // from the first one.
    const std::size_t logins = count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT);
    ASSERT_TRUE(m_simulator->command("drop", error)) << error;
    ASSERT_TRUE(waitForQueryEnd(1));
    // A complete search also ends with -1, as seen further down, so the number of pictures is what
    // tells the two apart: one here, three there.
    EXPECT_EQ(found().back().outcome, -1);

    // A new login result is awaited first, because the status alone could still read online from
    // before the break. The result may also be a failure, so the status is checked after it.
    ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT) > logins; }, 30s));
    ASSERT_TRUE(
        waitFor([&] { return CDataCenter::Instance()->GetDevStatus(m_device) == DEV_STATUS_ONLINE; }));
    // Counts all messages so far, the end of the first search included, so that only the second
    // search's pictures are counted below.
    const std::size_t from = found().size();
    ASSERT_EQ(searchPictures(502), 0);
    ASSERT_TRUE(waitForQueryEnd(2));
    EXPECT_EQ(picturesSince(from), kPicturesOnDevice);
    EXPECT_EQ(found().back().outcome, -1);

    // A device removed during the delivery logs out: its search ends too.
    ASSERT_TRUE(m_simulator->command("cut-pictures 1", error)) << error;
    const std::size_t third = found().size();
    ASSERT_EQ(searchPictures(503), 0);
    ASSERT_TRUE(waitFor([&] { return picturesSince(third) == 1; }));
    ASSERT_EQ(Tarn_Client_RemoveDevice(m_device), 0);
    ASSERT_TRUE(waitForQueryEnd(3));
    EXPECT_EQ(found().back().outcome, -1);
}

// A device that announces three pictures, sends one and stays connected: the
// search ends with its failure once it has heard nothing for its bound, the
// host hears that end once, and the next search delivers all.
TEST_F(DevicePlaybackTest, APictureSearchTheDeviceCutsShortEndsOnceAfterItsSilence)
{
    constexpr int kPicturesOnDevice = 3;
    // Lets the test move the monotonic clock ahead, so that the silence bound passes without
    // waiting for it. It is created before the device starts.
    MonotonicAhead clock;
    startDevice(kPicturesOnDevice);
    std::string error;
    ASSERT_TRUE(m_simulator->command("cut-pictures 1", error)) << error;
    ASSERT_EQ(searchPictures(511), 0);
    ASSERT_TRUE(waitFor([&] { return picturesSince(0) == 1; }));
    // One picture has come and the link is up, so up to now nothing may have ended the search.
    EXPECT_EQ(queryEnds(), 0) << "the device stays connected";

    // One second beyond the bound, so the search is over its limit whatever the moment of the last
    // picture was.
    clock.advance(std::chrono::milliseconds(connection::RecordQueries::kPictureSilenceMs) + 1s);
    ASSERT_TRUE(waitForQueryEnd(1));
    EXPECT_EQ(found().back().outcome, -1);

    const std::size_t from = found().size();
    ASSERT_EQ(searchPictures(512), 0);
    ASSERT_TRUE(waitForQueryEnd(2));
    EXPECT_EQ(picturesSince(from), kPicturesOnDevice);
    EXPECT_EQ(found().back().outcome, -1);
    // Two searches give two ends. A late second end of the first search would make it three.
    EXPECT_EQ(queryEnds(), 2) << "each search ends once";
}

// The stored record is changed under the store's lock at any time; a
// playback reads it from a copy while its device calls block, so a change
// meanwhile is no data race (ThreadSanitizer tells).
TEST_F(DevicePlaybackTest, APlaybackStartsFromACopyOfTheRecordWhileItChanges)
{
    startDevice(2, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 2u);
    std::atomic<bool> done{false};
    // Writes the record over and over while the playback starts. Each field is assigned its own
    // value, so the device stays usable, yet the writes are real and an unlocked read beside them
    // can be detected.
    std::thread changer([&] {
        while (!done)
            CDataCenter::Instance()->ChangeDevcInfo(m_device, [](Tarn_DeviceInfo& d) {
                d.LoginID = d.LoginID;
                d.Vendor = d.Vendor;
                d.DeviceType = d.DeviceType;
            });
    });
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 2, 0, &Positions::receive, &m_positions), 1);
    EXPECT_TRUE(waitFor([&] { return m_receiver.pictureCount() > 0; }));
    // The stop is also made while the record is being changed; only then is the thread told to
    // finish and joined.
    EXPECT_EQ(Tarn_Client_StopPlayback(kWindow), 1);
    done = true;
    changer.join();
}

// Shutting down while pictures of a search are still being delivered: the
// queries that receive them outlive the SDK's last picture
// (AddressSanitizer tells).
TEST_F(DevicePlaybackTest, ShuttingDownDuringAPictureDeliveryTouchesNothingFreed)
{
    constexpr int kStoredPictures = 16;
    startDevice(3);
    ASSERT_EQ(Tarn_Client_QueryDeviceRecord(
                  m_device, 0, 0, static_cast<long>(std::time(nullptr)) + 60, kStoredPictures, 601, 0),
        0);
    // The first message shows that the delivery has begun, and the shutdown follows at once
    // without waiting for the search's end.
    ASSERT_TRUE(waitFor([&] { return !found().empty(); }));
    EXPECT_EQ(Tarn_Client_UnInit(), 0);
}

constexpr long kFixedSeconds = 1'798'000'000;
// The factor is applied to a 64-bit value: 1,798,000,000 seconds become 1,798,000,000,000 ms,
// which is too large for 32 bits. The clock does not move at all, so time cannot tell two
// downloads apart.
std::int64_t fixedClock() { return std::int64_t{kFixedSeconds} * 1000; }

TEST_F(DevicePlaybackTest, DownloadsStartedInOneSecondEachKeepTheirOwnFile)
{
    // Every start falls into one second, as quick downloads of small files do.
    tarn::setClock({.wall = &fixedClock});
    startDevice(3, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 3u);
    // The files are fetched one after another, each after the end of the one before, because a
    // second download from the same camera would be refused while the first runs.
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_EQ(Tarn_Client_StartDownloadRecordFile(&files[i], nullptr, nullptr), 1);
        ASSERT_TRUE(waitFor(
            [&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_ENDED).size() == i + 1; },
            15s));
    }
    // The stem is the device's name, a number and the fixed second. All three downloads share it,
    // so the later ones get "-2" and "-3" before the extension.
    const QString stem = "Hall_1_" + QDateTime::fromSecsSinceEpoch(kFixedSeconds).toString("yyyyMMddhhmmss");
    const QStringList expected{stem + ".h264", stem + "-2.h264", stem + "-3.h264"};
    QStringList names = downloaded();
    // Both lists are sorted before they are compared, as "-" comes before "." and the file without
    // a number therefore sorts last. The unsorted list keeps the order of the downloads for the
    // loop below.
    QStringList sorted = expected;
    names.sort();
    sorted.sort();
    ASSERT_EQ(names.join(' ').toStdString(), sorted.join(' ').toStdString());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(fileBytes(m_downloads + "/" + expected[i]).toStdString(), deviceBytes(files, files[i].Name))
            << "download " << i << " holds its own file";
}

TEST_F(DevicePlaybackTest, ASeekOfATimePlaybackToItsEndOrBeyondEndsItAsItsEndDoes)
{
    startDevice(2, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 2u);
    const Tarn_TimePlayParam span = spanOf(m_device, files[0], files[1]);
    // 1000 permille is exactly the end of the span, and 4000 lies far beyond it. Both must lead to
    // the same end.
    for (const unsigned long permille : {1000UL, 4000UL}) {
        SCOPED_TRACE(permille);
        // Both rounds use the same window and receiver, so the messages and pictures of the first
        // are subtracted from the second.
        const std::size_t stopped = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STOPPED).size();
        const std::size_t shown = m_receiver.pictureCount();
        ASSERT_EQ(Tarn_Client_PlaybackByTime(kWindow, &span, 0, 0, nullptr, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return m_receiver.pictureCount() > shown + 3; }, 15s));
        int type = 0;
        // The id is read while the window is still playing, so that the release of the playback's
        // record can be checked by it after the end.
        const unsigned playId
            = static_cast<unsigned>(CGlobalAppData::Instance()->GetPlaybackWndInfo(kWindow)->GetPlayID());
        ASSERT_EQ(Tarn_Client_SeekPlayback(kWindow, permille), 1);
        EXPECT_TRUE(waitFor([&] { return Tarn_Client_GetPlaybackStatus(kWindow, &type) == 0; }, 10s))
            << "the window does not stay playing with nothing to show";
        EXPECT_TRUE(waitFor([&] {
            return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STOPPED).size() > stopped;
        })) << "the device stream is stopped";
        // The record must go as well, or each playback ended by a seek would leave one behind.
        EXPECT_TRUE(waitFor([&] { return !CPlaybackDataCenter::Instance()->GetTimePlayInfo(playId); }));
    }
    const auto states = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE);
    EXPECT_TRUE(std::none_of(states.begin(), states.end(), [](const HostMessage& m) { return m.p3 == 1; }))
        << "an end by itself is told by (3, 9) alone";
}

TEST_F(DevicePlaybackTest, TheNextFileOfADeviceSeriesPlaysAtTheWindowsSpeed)
{
    // Files long enough that the series still plays, four times as fast, when
    // the window's speed is read: its end resets the window to normal speed.
    constexpr int kSecondsAtQuadrupleSpeed = 20;
    startDevice(3, kSecondsAtQuadrupleSpeed);
    const auto files = deviceFiles();
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, files.data(), 3, 0, nullptr, nullptr), 1);
    ASSERT_TRUE(
        waitFor([&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STARTED).size() == 1; }));
    // Two steps up make 1024 into 4096. They are made during the first file, and the second file
    // has to take the speed over.
    ASSERT_EQ(Tarn_Client_FastPlayback(kWindow), 1);
    ASSERT_EQ(Tarn_Client_FastPlayback(kWindow), 1);
    ASSERT_TRUE(
        waitFor([&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STARTED).size() >= 2; }, 15s));
    EXPECT_EQ(Tarn_Client_GetPlaySpeed(kWindow), 4096);
    // The device hears the next file's speed after that file's start.
    const auto stepsAfterNextStart = [&] {
        const std::vector<std::string> events = deviceEvents("");
        int starts = 0;
        std::vector<std::string> steps;
        for (const std::string& line : events) {
            // A search for the last match limited to position 0 is a test of the line's beginning,
            // so only the start events count here and not lines that merely contain the word.
            starts += line.rfind("{\"event\":\"playback\"", 0) == 0;
            if (starts >= 2 && line.find("\"playback-control\"") != std::string::npos)
                steps.push_back(line);
        }
        return steps;
    };
    ASSERT_TRUE(waitFor([&] { return stepsAfterNextStart().size() >= 2; }));
    // The device is told a number of steps and not the speed itself: 4096 is 1024 doubled twice,
    // hence a value of 2.
    const std::string last = stepsAfterNextStart().back();
    EXPECT_NE(last.find("\"action\":3"), std::string::npos) << last;
    EXPECT_NE(last.find("\"value\":2"), std::string::npos) << "two steps faster: " << last;
}

TEST_F(DevicePlaybackTest, ASessionsDownloadFileIsNamedOrOpenedForTheCaller)
{
    // The session is used by itself, without a device; only its handling of the file is tested.
    CPlaybackSession session(nullptr);
    const QString named = m_downloads + "/named.bin";
    // The last argument decides: true only takes the name, false creates the file at once and so
    // fails when its folder does not exist.
    EXPECT_TRUE(session.OpenDownLoadFile(named.toLocal8Bit().constData(), true));
    EXPECT_FALSE(QFile::exists(named)) << "a name alone opens nothing";
    const QString opened = m_downloads + "/opened.bin";
    EXPECT_TRUE(session.OpenDownLoadFile(opened.toLocal8Bit().constData(), false));
    EXPECT_TRUE(QFile::exists(opened));
    const QString nowhere = m_downloads + "/no/such/folder.bin";
    EXPECT_FALSE(session.OpenDownLoadFile(nowhere.toLocal8Bit().constData(), false));
}

TEST_F(DevicePlaybackTest, AMultiplePlaybackStartsEachSpanInItsWindowUntilItStops)
{
    startDevice(2, kSeconds);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 2u);
    PictureReceiver second;
    CGlobalAppData::Instance()->SetPlayBackWndHWnd(&second, kWindow + 1);
    std::vector<Time_Play_Info> spans(2);
    // The first file goes to the first window and the second file to the one after it, all on the
    // same channel of one device.
    for (int i = 0; i < 2; ++i) {
        spans[i].lDeviceID = m_device;
        spans[i].lStartTime = static_cast<std::int64_t>(files[i].BeginTime);
        spans[i].lEndTime = static_cast<std::int64_t>(files[i].EndTime);
        spans[i].nWnd = kWindow + i;
    }
    int type = 0;
    std::vector<Time_Play_Info> none;
    // An empty list starts nothing: it gives 0, and the state of a multiple playback stays off.
    EXPECT_EQ(CPlaybackHandle::Instance()->StartNetTimeMultiPlay(none), 0);
    EXPECT_EQ(CPlaybackHandle::Instance()->multiPlay(), 0);
    // The call reports success although one of its spans will be refused, because the refusal
    // arrives later as a message with -1.
    EXPECT_EQ(CPlaybackHandle::Instance()->StartNetTimeMultiPlay(spans), 1);
    EXPECT_EQ(CPlaybackHandle::Instance()->multiPlay(), 1);
    EXPECT_TRUE(waitFor([&] { return m_receiver.pictureCount() > 3; }, 15s));
    // One session per device, channel and mode: the camera's second span is refused.
    EXPECT_TRUE(
        waitFor([&] { return !messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_ENDED).empty(); }));
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_ENDED).back().p3, -1);
    EXPECT_TRUE(waitFor([&] { return Tarn_Client_GetPlaybackStatus(kWindow + 1, &type) == 0; }));
    CPlaybackHandle::Instance()->StopMultiPlay();
    EXPECT_EQ(CPlaybackHandle::Instance()->multiPlay(), 0);
    // Checked without waiting, so both windows must be idle by the time the stop returns.
    EXPECT_EQ(Tarn_Client_GetPlaybackStatus(kWindow, &type), 0);
    EXPECT_EQ(Tarn_Client_GetPlaybackStatus(kWindow + 1, &type), 0);
}

TEST_F(DevicePlaybackTest, TheButtonNotificationsReachTheHostWithTheirIntegersInPlace)
{
    // Six different numbers, so that a swapped pair would show. 7, 2 and 3 arrive as the integers
    // p1 to p3, 4 and 6 as the two texts, and 5 as the number at the end.
    EXPECT_EQ(CPlaybackHandle::Instance()->NotifyPlayBackButtonState(7, 2, 3, 4, 5, 6), 1);
    EXPECT_EQ(CPlaybackHandle::Instance()->NotifyPlayBackButtonFastOrSlowTip(7, 2, 2048, 1), 1);
    const auto state = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE).back();
    EXPECT_EQ(state,
        (HostMessage{TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STATE, 7, 2, 3, TextArg::number(4),
            TextArg::number(6), 5}));
    const auto tip = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_SPEED).back();
    // The speed, 2048, belongs in p3 and the final 1 in n, where the test of faster and slower
    // steps reads them too.
    EXPECT_EQ(tip, (HostMessage{TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_SPEED, 7, 2, 2048, {}, {}, 1}));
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
        // The bytes of a device recording serve as the local file. The block closes the file
        // before the playback opens it, so nothing is left in the write buffer.
        const std::string bytes = deviceBytes(files, files[0].Name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // A copy of a device record, turned into a local one by its source and by a path in place of
    // the device's file name.
    tagTarn_RecordInfo local = files[0];
    local.Source = Tarn_RecordSource_Local;
    std::strcpy(local.Name, path.toLocal8Bit().constData());
    ASSERT_EQ(Tarn_Client_PlaybackByFile(kWindow, &local, 1, 0, nullptr, nullptr), 1);
    // Read without waiting: the stop of the device stream must already have been told when the
    // call for the local file returns.
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STOPPED).size(), 1u)
        << "the device stream left first";
    int type = 0;
    EXPECT_EQ(Tarn_Client_GetPlaybackStatus(kWindow, &type), 1);
    // The window is playing as before; the type, 3, is what shows that it now plays a local file.
    EXPECT_EQ(type, 3);
}

// The four things a host can have running on a recording; the tests below interrupt each of them
// in the same way.
enum class Activity { PlayByFile, PlayByTime, DownloadByFile, DownloadByTime };

// The message that shows the activity under way; for a download, how the
// host stops it by its id and the message that reports the end.
struct ActivityRow {
    Activity activity;
    const char* name;
    int running;
    int ended;
    int (*stopDownload)(int id);
};

// The order of the rows matters to the shutdown test, which picks rows 0, 1 and 2 by number. For
// the two playbacks the end message is 0 and the stop function null, as they are stopped by their
// window.
const ActivityRow kActivities[] = {
    {Activity::PlayByFile, "play by file", TARN_WINDOW_PLAYBACK_STARTED, 0, nullptr},
    {Activity::PlayByTime, "play by time", TARN_WINDOW_PLAYBACK_STARTED, 0, nullptr},
    {Activity::DownloadByFile, "download by file", TARN_WINDOW_DOWNLOAD_FILE_PROGRESS,
        TARN_WINDOW_DOWNLOAD_FILE_ENDED, &Tarn_Client_StopDownloadRecordFile},
    {Activity::DownloadByTime, "download by time", TARN_WINDOW_DOWNLOAD_TIME_PROGRESS,
        TARN_WINDOW_DOWNLOAD_TIME_ENDED, &Tarn_Client_StopDownloadRecordByTime},
};

// Starts and stops any of the four activities by its row, so that one test body can cover them
// all.
class InterruptedPlaybackTest : public DevicePlaybackTest {
protected:
    void begin(const ActivityRow& row, const tagTarn_RecordInfo& file, int window = kWindow)
    {
        // The number of ends so far is noted before the start, because stop() waits for one more
        // than that. A playback has no end message and keeps 0.
        m_endedBefore = row.ended == 0 ? 0 : messagesOf(TARN_MSG_WINDOW, row.ended).size();
        // The span covers exactly the given file, so the activities by time and by file handle the
        // same recording.
        const Tarn_TimePlayParam span = spanOf(file.DeviceID, file, file, "span");
        switch (row.activity) {
        case Activity::PlayByFile:
            ASSERT_EQ(Tarn_Client_PlaybackByFile(window, &file, 1, 0, &Positions::receive, &m_positions), 1);
            break;
        case Activity::PlayByTime:
            ASSERT_EQ(Tarn_Client_PlaybackByTime(window, &span, 0, 0, &Positions::receive, &m_positions), 1);
            break;
        case Activity::DownloadByFile:
            ASSERT_EQ(Tarn_Client_StartDownloadRecordFile(&file, nullptr, nullptr), 1);
            break;
        case Activity::DownloadByTime:
            ASSERT_EQ(Tarn_Client_DownloadByTime(&span, nullptr, nullptr), 1);
            break;
        }
    }

    // Ends what the host started: the window closes, a download is reported
    // ended. A download whose start the device's removal broke may have
    // ended so before the host's stop, which then finds nothing to stop.
    void stop(const ActivityRow& row, int window = kWindow)
    {
        // A row without a stop function is a playback and is stopped by its window. The status
        // checked after it is that of kWindow, the default window.
        if (row.stopDownload == nullptr) {
            ASSERT_EQ(Tarn_Client_StopPlayback(window), 1);
            EXPECT_EQ(status(), 0);
            return;
        }
        // The id comes from the newest progress message, so the caller must have waited for one of
        // this activity; an earlier one would name a download that is already over.
        ASSERT_EQ(row.stopDownload(messagesOf(TARN_MSG_WINDOW, row.running).back().p3), 1);
        EXPECT_TRUE(waitFor([&] { return messagesOf(TARN_MSG_WINDOW, row.ended).size() > m_endedBefore; }))
            << "a stop is reported also for a removed device";
    }

    std::size_t m_endedBefore = 0; // ends of the activity's kind before it began
};

TEST_F(InterruptedPlaybackTest, RemovingTheDeviceInTheMiddleLeavesEveryActivityStoppable)
{
    for (const ActivityRow& row : kActivities) {
        SCOPED_TRACE(row.name);
        // Ten minutes of recording, so that the activity is still under way when its device is
        // removed.
        startDevice(1, 600);
        const auto files = deviceFiles();
        ASSERT_EQ(files.size(), 1u);
        // Both playbacks report their start with the same message, so the second round would find
        // the first round's message if the count did not start from here.
        const std::size_t before = messagesOf(TARN_MSG_WINDOW, row.running).size();
        begin(row, files[0]);
        ASSERT_TRUE(waitFor([&] { return messagesOf(TARN_MSG_WINDOW, row.running).size() > before; }, 15s));
        // The removal comes before the stop, so each stop has to work without the device in the
        // store.
        ASSERT_EQ(Tarn_Client_RemoveDevice(m_device), 0);
        stop(row);
        EXPECT_TRUE(downloaded().isEmpty()) << "nothing that looks complete";
    }
}

TEST_F(InterruptedPlaybackTest, ShuttingDownWhileEverythingRunsEndsAtOnce)
{
    startDevice(130, 600);
    const auto files = deviceFiles();
    ASSERT_EQ(files.size(), 130u);
    constexpr int kTimeWindow = kWindow + 1;
    // Each playback needs a window and a receiver of its own, and the time playback gets the
    // second one.
    PictureReceiver second;
    CGlobalAppData::Instance()->SetPlayBackWndHWnd(&second, kTimeWindow);
    begin(kActivities[0], files[0]);
    begin(kActivities[1], files[1], kTimeWindow);
    // Three different files are used at once: one played by file, one by time and one downloaded.
    begin(kActivities[2], files[2]);
    // Each start has a bound of its own, against a hang: on a loaded machine
    // the three together take longer than any one of them.
    for (std::size_t playing = 1; playing <= 2; ++playing)
        ASSERT_TRUE(waitFor(
            [&] { return messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STARTED).size() >= playing; },
            15s));
    ASSERT_TRUE(waitFor(
        [&] { return !messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_PROGRESS).empty(); }, 15s));
    // Exactly two starts, one for each window; the download does not report itself with this
    // message.
    EXPECT_EQ(messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_PLAYBACK_STARTED).size(), 2u);
    // The local name hides the method of the same name, so the method is called through this from
    // here on.
    const std::size_t found = this->found().size();
    ASSERT_EQ(
        Tarn_Client_QueryDeviceRecord(m_device, 0, 0, static_cast<long>(std::time(nullptr)), 0, 999, 0), 0);
    // One more message is enough to show that the listing is running as well, and the shutdown
    // then cuts into it.
    ASSERT_TRUE(waitFor([&] { return this->found().size() > found; }));
    EXPECT_EQ(Tarn_Client_UnInit(), 0);
    // The loop runs zero times if the download was cut off. If it did finish, its file must have
    // the full size the device gave for the recording.
    for (const QString& name : downloaded())
        EXPECT_EQ(static_cast<std::uint64_t>(QFileInfo(m_downloads + "/" + name).size()), files[2].Size)
            << "only a complete file has a name: " << name.toStdString();
}

} // namespace
} // namespace tarn::test
