// Manual, plan and alarm recordings of a live camera, from the request to the
// indexed file, judged by ffmpeg and the strict RIFF walker.

#include "../decode/MediaChecks.h"
#include "../decode/RecordedStreams.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/RecordData.h"
#include "Global/RecordFolders.h"
#include "Handler/RecordRequests.h"
#include "Logic/LogicMdl.h"
#include "RecordedFiles.h"
#include "RecordingFixture.h"
#include "TarnClient.h"

#include <climits>

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

// Size the alarm file of the exported-functions test must reach before that recording is stopped,
// so that the stop meets a file which already holds data.
constexpr qint64 kSomeBytes = 20000;

// The start is asynchronous, so the test first waits for the flag in the data centre, then for the
// file to grow, and reads the index after the stop.
TEST_P(RecordingTest, AManualRecordingIsFlaggedWhileItRunsAndIndexedAsAPlayableAvi)
{
    PictureReceiver receiver;
    openWindow(receiver, kWindow);
    const QByteArray folder = recordFolder().toLocal8Bit();
    record::startManualRecord(window(), folder.constData());
    // The window's own flag is read right after this wait without a wait of its own, so it must be
    // set no later than the data centre's flag. After the stop the roles are swapped: the window's
    // flag is awaited and the data centre's must be gone by then.
    ASSERT_TRUE(waitFor(
        [&] { return CDataCenter::Instance()->GetLocalRecord(record::manualRecordKey(m_device, 0)); }));
    EXPECT_TRUE(window().IsRecord());
    // The folder carries the window's number counted from one, which is why other tests here
    // simply write "4" for the same window.
    const QString file = newFileIn(QDir(recordFolder()).filePath(QString::number(kWindow + 1)));
    ASSERT_TRUE(recordsAWhile(file, receiver));

    record::stopManualRecord(window());
    ASSERT_TRUE(waitForIndexed(1));
    EXPECT_TRUE(waitFor([&] { return !window().IsRecord(); }));
    EXPECT_FALSE(CDataCenter::Instance()->GetLocalRecord(record::manualRecordKey(m_device, 0)));
    // Manual rows carry type 4 where alarm recordings carry 1. The times are whole seconds, so the
    // strict comparison of start and end also needs a recording that crosses a second.
    const TQ_RECORD_INFO entry = indexed().first();
    EXPECT_EQ(QString::fromLocal8Bit(entry.FilePath), file);
    EXPECT_EQ(entry.Type, 4);
    EXPECT_EQ(entry.Wnd, kWindow);
    EXPECT_LT(entry.StartTime, entry.EndTime);
    EXPECT_TRUE(codecsOf(file).startsWith(videoCodecName(codec()))) << codecsOf(file).toStdString();
    EXPECT_GE(picturesIn(file, codec()), 25u);
    EXPECT_EQ(Tarn_Client_GetRecordFormat(file), codec() == Codec::H265 ? 1 : 0);
}

// The formats run one after the other in one session and write into one folder. Files, index rows
// and message counts therefore pile up, and each round compares with what it noted before its own
// start.
TEST_P(RecordingTest, PlanRecordingsOfEveryFormatAreIndexedInTheCamerasFolder)
{
    PictureReceiver receiver;
    openWindow(receiver, kWindow);
    giveRecordDiskRoom();
    const QByteArray folder = recordFolder().toLocal8Bit();
    for (const PlanFormat& c : kPlanFormats) {
        // The trace packs both settings into one number: format 2 with encode mode 1 shows as 21.
        SCOPED_TRACE(c.format * 10 + c.encodeMode);
        setRecordFormat(c.format, c.encodeMode);
        const QStringList known = filesIn(cameraFolder(recordFolder()));
        const auto knownEntries = pathsOf(indexed());
        // Counted before the start, because the message may arrive before the start call returns;
        // a count taken afterwards could already include it and the wait would never end.
        const std::size_t started = count(TARN_MSG_WINDOW, TARN_WINDOW_RECORD_STATE);
        ASSERT_TRUE(record::startPlanRecord(kWindow, folder.constData()));
        ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_RECORD_STATE) > started; }));
        EXPECT_TRUE(CGlobalAppData::Instance()->GetLogicMdl()->isRecording(m_device, 0));
        const QString file = newFileIn(cameraFolder(recordFolder()), known);
        ASSERT_TRUE(recordsAWhile(file, receiver));

        const std::size_t stopped = count(TARN_MSG_DEVICE, TARN_DEVICE_PLAN_RECORD_STOPPED);
        ASSERT_TRUE(record::stopPlanRecord(kWindow));
        ASSERT_TRUE(
            waitFor([&] { return count(TARN_MSG_DEVICE, TARN_DEVICE_PLAN_RECORD_STOPPED) > stopped; }));
        // The number of known paths stands in for the number of rows here, which holds as long as
        // no two rows name the same file.
        ASSERT_TRUE(waitForIndexed(knownEntries.size() + 1));
        // The path comes from the index and not from `file`: where the name follows the codec, the
        // file first seen for an H.265 camera can give way to another one. The size check that
        // follows also keeps begin() from being read on an empty set.
        const QSet<QString> added = pathsOf(indexed()) - knownEntries;
        ASSERT_EQ(added.size(), 1);
        const QString written = *added.begin();
        EXPECT_TRUE(written.endsWith(codec() == Codec::H264 ? c.h264Suffix : c.h265Suffix))
            << written.toStdString();
        EXPECT_GE(picturesIn(written, codec()), 25u);
        // The library reads back the camera's codec from each file it wrote,
        // whatever its container and whatever its name says.
        EXPECT_EQ(Tarn_Client_GetRecordFormat(written), codec() == Codec::H265 ? 1 : 0)
            << written.toStdString();
        EXPECT_FALSE(window().IsRecord()) << "a plan recording leaves the manual flag alone";
    }
}

// No window is opened beforehand; the alarm request alone has to bring up the camera's stream.
TEST_P(RecordingTest, AnAlarmRecordingOpensTheCameraAndIsIndexedUnderItsAlarmName)
{
    const QString alarmFolder = CDataCenter::Instance()->path(DataPath::AlarmRecord);
    const long start = QDateTime::currentSecsSinceEpoch();
    constexpr int kAlarmWindow = 9;
    constexpr int kMotionDetect = 2;
    record::startDevAlarmRecord(m_device, 0, kMotionDetect, start, start + 30, kAlarmWindow);
    const QString file = newFileIn(cameraFolder(alarmFolder));
    // The file is named for one second after the alarm's start, and the row is shifted alike: an
    // alarm from 1000 to 1030 gives a name for 1001 and a row from 1001 to 1031.
    const QString name = QStringLiteral("Motion Detect_%1.avi")
                             .arg(record::recordTimeText(QDateTime::fromSecsSinceEpoch(start + 1)));
    EXPECT_EQ(QFileInfo(file).fileName(), name);
    // The header of the growing file counts two seconds of pictures.
    ASSERT_TRUE(waitFor([&] { return walkRiff(readFile(file), false).totalFrames >= 50; }, 20s));

    // The stop normally comes well before the alarm's 30 seconds are over, yet the row is expected
    // to end at start + 31. Its span follows the requested alarm time, not the length really
    // recorded.
    record::stopDevAlarmRecord(m_device, 0, kMotionDetect, kAlarmWindow);
    ASSERT_TRUE(waitForIndexed(1));
    const TQ_RECORD_INFO entry = indexed().first();
    EXPECT_EQ(QString::fromLocal8Bit(entry.FilePath), file);
    EXPECT_EQ(entry.Type, 1);
    EXPECT_EQ(entry.StartTime, start + 1);
    EXPECT_EQ(entry.EndTime, start + 31);
    EXPECT_GE(picturesIn(file, codec()), 25u);
}

// A manual recording goes on in a new file every three minutes, a plan
// recording after the package time.
TEST_P(RecordingTest, LongRecordingsAreCutIntoFilesThatAreEachIndexed)
{
    PictureReceiver receiver;
    openWindow(receiver, kWindow);
    giveRecordDiskRoom();
    RecordStorageSettings settings = CRecordData::Instance()->settings();
    // Minutes. The clock is moved on by 3 and later by 27 minutes, which together reach exactly
    // these 30, so the manual cut comes first and the plan cut at the second step.
    settings.nPackageTime = 30;
    CRecordData::Instance()->setSettings(settings);
    setRecordFormat(2);
    const QByteArray folder = recordFolder().toLocal8Bit();
    record::startManualRecord(window(), folder.constData());
    ASSERT_TRUE(record::startPlanRecord(kWindow, folder.constData()));
    const QString manualFolder = QDir(recordFolder()).filePath(QString::number(kWindow + 1));
    const QString first = newFileIn(manualFolder);
    ASSERT_TRUE(recordsAWhile(first, receiver));

    advanceClock(3 * 60);
    // One row is enough to tell the two recordings apart: after three minutes the manual file is
    // due and the plan file is not.
    ASSERT_TRUE(waitForIndexed(1));
    EXPECT_EQ(QString::fromLocal8Bit(indexed().first().FilePath), first);
    EXPECT_FALSE(newFileIn(manualFolder, {first}).isEmpty());
    EXPECT_TRUE(window().IsRecord()) << "a cut file leaves the manual recording running";
    EXPECT_TRUE(CGlobalAppData::Instance()->GetLogicMdl()->isRecording(m_device, 0));

    // Exactly one plan file proves that the manual cut left the plan recording in its first file.
    const QStringList planFiles = filesIn(cameraFolder(recordFolder()));
    ASSERT_EQ(planFiles.size(), 1);
    advanceClock(27 * 60);
    // Waits for this path and not for a number of rows, because the manual recording is still
    // running and its own cuts add rows too.
    ASSERT_TRUE(waitFor([&] { return pathsOf(indexed()).contains(planFiles.first()); }, 20s));
    EXPECT_FALSE(newFileIn(cameraFolder(recordFolder()), planFiles).isEmpty());
    EXPECT_TRUE(CGlobalAppData::Instance()->GetLogicMdl()->isRecording(m_device, 0));
}

// Whatever ends a recording, its file is finished and indexed.
TEST_P(RecordingTest, RecordingsAreFinishedAndIndexedWhenTheirWindowCloses)
{
    PictureReceiver receiver;
    openWindow(receiver, kWindow);
    giveRecordDiskRoom();
    setRecordFormat(0);
    const QByteArray folder = recordFolder().toLocal8Bit();
    record::startManualRecord(window(), folder.constData());
    ASSERT_TRUE(record::startPlanRecord(kWindow, folder.constData()));
    // Only the plan file is watched. The manual recording was started earlier on the same window,
    // so its file is taken to have enough pictures by then as well; the loop at the end checks
    // both.
    ASSERT_TRUE(recordsAWhile(newFileIn(cameraFolder(recordFolder())), receiver));
    closeWindow();
    ASSERT_TRUE(waitForIndexed(2));
    for (const TQ_RECORD_INFO& entry : indexed())
        EXPECT_GE(picturesIn(QString::fromLocal8Bit(entry.FilePath), codec()), 25u);
}

TEST_P(RecordingTest, RecordingsAreFinishedAndIndexedWhenTheCameraMovesToAnotherWindow)
{
    PictureReceiver receiver;
    openWindow(receiver, kWindow);
    const QByteArray folder = recordFolder().toLocal8Bit();
    record::startManualRecord(window(), folder.constData());
    ASSERT_TRUE(recordsAWhile(newFileIn(QDir(recordFolder()).filePath("4")), receiver));
    // No stop is requested. Opening the next window for the camera is the only thing that happens
    // between the growing file and its index row.
    PictureReceiver other;
    openWindow(other, kWindow + 1);
    ASSERT_TRUE(waitForIndexed(1));
    EXPECT_GE(picturesIn(QString::fromLocal8Bit(indexed().first().FilePath), codec()), 25u);
}

TEST_P(RecordingTest, RecordingsAreFinishedAndIndexedWhenTheDeviceIsLost)
{
    PictureReceiver receiver;
    openWindow(receiver, kWindow);
    const QByteArray folder = recordFolder().toLocal8Bit();
    record::startManualRecord(window(), folder.constData());
    ASSERT_TRUE(recordsAWhile(newFileIn(QDir(recordFolder()).filePath("4")), receiver));
    // The recording again gets no stop request; losing the device must finish the file, with the
    // pictures received until then still readable.
    loseDevice();
    ASSERT_TRUE(waitForIndexed(1));
    EXPECT_GE(picturesIn(QString::fromLocal8Bit(indexed().first().FilePath), codec()), 25u);
}

TEST_P(RecordingTest, RecordingsAreFinishedAndIndexedAtShutdown)
{
    PictureReceiver receiver;
    openWindow(receiver, kWindow);
    giveRecordDiskRoom();
    setRecordFormat(0);
    const QByteArray folder = recordFolder().toLocal8Bit();
    record::startManualRecord(window(), folder.constData());
    ASSERT_TRUE(record::startPlanRecord(kWindow, folder.constData()));
    const QString plan = newFileIn(cameraFolder(recordFolder()));
    ASSERT_TRUE(recordsAWhile(plan, receiver));
    // Both files are looked up while the library runs, but the plan file is looked up again after
    // the shutdown, since its name may have changed with the codec in format 0.
    const QString manual = newFileIn(QDir(recordFolder()).filePath("4"));
    Tarn_Client_UnInit();

    QByteArray rows;
    // The library is down at this point, so the rows are counted by the sqlite3 tool straight from
    // the database. Two rows mean that the manual and the plan recording were both entered before
    // the shutdown returned.
    runTool("sqlite3",
        {QDir(appDir()).filePath("data/users/admin/storage.db"), "SELECT count(*) FROM ManualRecord"}, &rows);
    EXPECT_EQ(rows.trimmed().toStdString(), "2");
    EXPECT_GE(picturesIn(manual, codec()), 25u);
    EXPECT_GE(picturesIn(newFileIn(cameraFolder(recordFolder())), codec()), 25u);
}

// A plan start for another window of the camera's session moves the
// recording there: the file so far is finished and indexed first.
TEST_P(RecordingTest, APlanRecordingMovedToAnotherWindowKeepsItsFile)
{
    PictureReceiver receiver;
    openWindow(receiver, kWindow);
    constexpr int kOther = 5;
    // This window never gets a picture receiver. Giving it the device and the playing state is
    // what makes it count as another window of the same camera.
    CPlayWndInfo& other = window(kOther);
    other.SetDeviceID(static_cast<unsigned long>(m_device));
    other.SetStatus(EnumPlayStatus::Playing);
    giveRecordDiskRoom();
    setRecordFormat(1); // a name that stays whatever the codec
    const QByteArray folder = recordFolder().toLocal8Bit();
    ASSERT_TRUE(record::startPlanRecord(kWindow, folder.constData()));
    const QString first = newFileIn(cameraFolder(recordFolder()));
    ASSERT_TRUE(recordsAWhile(first, receiver));

    // Nothing stops the first recording explicitly; the start for the other window has to finish
    // it, and its row must still name the window it was recorded in.
    ASSERT_TRUE(record::startPlanRecord(kOther, folder.constData()));
    ASSERT_TRUE(waitForIndexed(1));
    EXPECT_EQ(QString::fromLocal8Bit(indexed().first().FilePath), first);
    EXPECT_EQ(indexed().first().Wnd, kWindow);
    const QString second = newFileIn(cameraFolder(recordFolder()), {first});
    ASSERT_TRUE(recordsAWhile(second, receiver));
    // Taken after the move, so the starting message of the move itself is included. The repeated
    // start returns true but must add no message; comparing only after the second row is indexed
    // gives a late message time to show up.
    const std::size_t starts = count(TARN_MSG_DEVICE, TARN_DEVICE_PLAN_RECORD_STARTING);
    ASSERT_TRUE(record::startPlanRecord(kOther, folder.constData())); // refused by the module: it runs there
    ASSERT_TRUE(record::stopPlanRecord(kOther));
    ASSERT_TRUE(waitForIndexed(2));
    EXPECT_EQ(count(TARN_MSG_DEVICE, TARN_DEVICE_PLAN_RECORD_STARTING), starts);
    EXPECT_EQ(filesIn(cameraFolder(recordFolder())).size(), 2);
    EXPECT_GE(picturesIn(second, codec()), 25u);
}

// The host's view: each kind started and stopped through the exported
// functions is then found by the local record search.
TEST_P(RecordingTest, EveryKindThroughTheExportedFunctionsIsFoundByTheLocalSearch)
{
    PictureReceiver receiver;
    openWindow(receiver, kWindow);
    giveRecordDiskRoom();
    setRecordFormat(0);
    const QByteArray folder = recordFolder().toLocal8Bit();

    // A return of 1 says that the request was taken, not that recording has begun, so the state is
    // polled. While it runs, a second start for the window is turned down with -1.
    ASSERT_EQ(Tarn_Client_StartManualRecord(kWindow, 0, folder.constData()), 1);
    ASSERT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kWindow) == 1; }));
    EXPECT_EQ(Tarn_Client_StartManualRecord(kWindow, 0, folder.constData()), -1);
    ASSERT_TRUE(recordsAWhile(newFileIn(QDir(recordFolder()).filePath("4")), receiver));
    EXPECT_EQ(Tarn_Client_StopManualRecord(kWindow), 1);
    ASSERT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kWindow) == 0; }));

    RecordSettings settings;
    ASSERT_EQ(Tarn_Client_GetRecordSettings(&settings), 1);
    // The plan records below this disk, in "Records/Local Records", and not in the folder handed
    // to the manual recording.
    settings.Disks = {appDir().toStdString()};
    ASSERT_EQ(Tarn_Client_SetRecordSettings(&settings), 1);
    RecordPlanUnit plan{};
    plan.Wnd = kWindow;
    plan.Enable = true;
    plan.bDaysWeek = 1;
    ASSERT_EQ(Tarn_Client_SetRecordPlan(&plan), 1);
    // There is no start call for this recording: enabling the plan makes it begin, hence the
    // longer wait, and disabling it further down makes it end.
    ASSERT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kWindow) == 1; }, 15s));
    const QString planFolder = cameraFolder(QDir(appDir()).filePath("Records/Local Records"));
    ASSERT_TRUE(recordsAWhile(newFileIn(planFolder), receiver));
    plan.Enable = false;
    ASSERT_EQ(Tarn_Client_SetRecordPlan(&plan), 1);
    ASSERT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kWindow) == 0; }));

    const long now = QDateTime::currentSecsSinceEpoch();
    ASSERT_EQ(Tarn_Client_StartDevAlarmRecord(m_device, 0, 1, now, now + 20, 9), 1);
    const QString alarm = newFileIn(cameraFolder(CDataCenter::Instance()->path(DataPath::AlarmRecord)));
    ASSERT_TRUE(waitForFileSize(alarm, kSomeBytes));
    ASSERT_EQ(Tarn_Client_StopDevAlarmRecord(m_device, 0, 1, 9), 1);
    ASSERT_TRUE(waitForIndexed(3));

    tagTarn_RecordInfo found[3] = {};
    // `room` goes in as the number of entries that fit and the return value is the number of
    // matches. With three recordings and room for two the call returns 3 and leaves `room` at 2,
    // so a host can tell that it needs a larger array.
    int room = 2;
    EXPECT_EQ(Tarn_Client_QureyLocalRecordByChannel(m_device, 0, 0, LONG_MAX, 0, found, &room), 3);
    EXPECT_EQ(room, 2);
    room = 3;
    ASSERT_EQ(Tarn_Client_QureyLocalRecordByChannel(m_device, 0, 0, LONG_MAX, 0, found, &room), 3);
    QStringList kinds;
    for (const tagTarn_RecordInfo& file : found) {
        EXPECT_EQ(file.Source, Tarn_RecordSource_Local);
        EXPECT_EQ(file.DeviceID, m_device);
        EXPECT_GT(file.Size, 0);
        EXPECT_TRUE(QFileInfo::exists(QString::fromLocal8Bit(file.Name))) << file.Name;
        kinds << QString::number(file.Type);
    }
    // Sorted so that the order of the search does not matter: the alarm recording is type 1, the
    // manual and the plan recording are both type 4.
    kinds.sort();
    EXPECT_EQ(kinds.join(",").toStdString(), "1,4,4");
    room = 3;
    // A type of 0 matched all three recordings above; 1 narrows the search to the alarm recording.
    EXPECT_EQ(Tarn_Client_QureyLocalRecordByChannel(m_device, 0, 0, LONG_MAX, 1, found, &room), 1);
    // With no match the call returns 0 and leaves `room` as it was, so the return value and not
    // `room` tells whether anything was found.
    room = 7;
    EXPECT_EQ(Tarn_Client_QureyLocalRecordByChannel(m_device, 1, 0, LONG_MAX, 0, found, &room), 0);
    EXPECT_EQ(room, 7);
    EXPECT_EQ(Tarn_Client_QureyLocalRecordByChannel(m_device, 0, 0, LONG_MAX, 0, nullptr, &room), -1);
}

// This request starts no recording of its own: it adds an index row that points at the file the
// plan recording is writing.
TEST_P(RecordingTest, AnAlarmRegisteredDuringAPlanRecordingIndexesItsRunningFile)
{
    PictureReceiver receiver;
    openWindow(receiver, kWindow);
    giveRecordDiskRoom();
    setRecordFormat(1);
    const long now = QDateTime::currentSecsSinceEpoch();
    constexpr int kMotionDetect = 2;
    // This alarm arrives before anything records. It is accepted with 1 but must leave no row,
    // which is checked after the plan file has grown, so a row added late would be noticed.
    ASSERT_EQ(Tarn_Client_StartAlarmRecord(m_device, 0, kMotionDetect, now - 100, now - 90), 1);
    const QByteArray folder = recordFolder().toLocal8Bit();
    ASSERT_TRUE(record::startPlanRecord(kWindow, folder.constData()));
    const QString file = newFileIn(cameraFolder(recordFolder()));
    ASSERT_TRUE(recordsAWhile(file, receiver));
    EXPECT_TRUE(indexed().isEmpty()) << "nothing recorded when the first alarm came";

    ASSERT_EQ(Tarn_Client_StartAlarmRecord(m_device, 0, kMotionDetect, now, now + 10), 1);
    // The row appears while the plan recording goes on. It has type 2 and exactly the alarm's
    // span, without the one-second shift of a separate alarm recording.
    ASSERT_TRUE(waitForIndexed(1));
    const TQ_RECORD_INFO entry = indexed().first();
    EXPECT_EQ(QString::fromLocal8Bit(entry.FilePath), file);
    EXPECT_EQ(entry.Type, 2);
    EXPECT_EQ(entry.StartTime, now);
    EXPECT_EQ(entry.EndTime, now + 10);
}

// Every test above runs once for each codec, so expectations that depend on the stream ask codec()
// instead of naming one.
INSTANTIATE_TEST_SUITE_P(Codecs, RecordingTest, ::testing::Values(Codec::H264, Codec::H265),
    [](const auto& p) { return p.param == Codec::H264 ? std::string("H264") : std::string("H265"); });

} // namespace
} // namespace tarn::test
