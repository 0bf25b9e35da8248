// Recording as a host drives it: every call through the exported functions,
// against the simulated camera of the fixture, every file judged by ffmpeg
// and the strict walker.

#include "../decode/MediaChecks.h"
#include "FileSizeLimit.h"
#include "Global/DataCenter.h"
#include "Global/RecordFolders.h"
#include "RecordedFiles.h"
#include "RecordingFixture.h"
#include "SmallDisk.h"
#include "TarnClient.h"

#include <climits>

#include <QDir>
#include <QElapsedTimer>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

const auto* const kOwnMounts = ::testing::AddGlobalTestEnvironment(new OwnMounts);

constexpr int kAlarmWindow = 9;
constexpr int kExternalAlarm = 1;
constexpr std::size_t kSecondsOfPictures = 50;

// The window shows the camera, opened as a host opens it.
void showCamera(PictureReceiver& receiver, long device, int window)
{
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(window, &receiver, Tarn_Window_Live), 0);
    ASSERT_EQ(Tarn_Client_StartPreview(device, window, 0, 0, 0), 1);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 3; }, 15s));
}

bool showsMorePictures(const PictureReceiver& receiver, std::size_t more = kSecondsOfPictures)
{
    const std::size_t seen = receiver.pictureCount();
    return waitFor([&] { return receiver.pictureCount() >= seen + more; }, 20s);
}

// The names the host's local search finds for the camera.
QStringList foundNames(long device)
{
    tagTarn_RecordInfo found[64] = {};
    int room = 64;
    QStringList out;
    if (Tarn_Client_QureyLocalRecordByChannel(device, 0, 0, LONG_MAX, 0, found, &room) > 0) {
        for (int i = 0; i < room; ++i)
            out << QString::fromLocal8Bit(found[i].Name);
    }
    return out;
}

QString cameraAlarmFolder() { return cameraFolder(CDataCenter::Instance()->path(DataPath::AlarmRecord)); }

// The newest alarm file of the camera, none of `known`, holds two seconds of
// pictures by its growing header (an alarm may open its own stream, which
// takes a while).
bool alarmRecordsAWhile(const QStringList& known = {})
{
    return waitFor(
        [&] {
            const QStringList files = filesIn(cameraAlarmFolder());
            return !files.isEmpty() && !known.contains(files.last())
                && walkRiff(readFile(files.last()), false).totalFrames >= kSecondsOfPictures;
        },
        20s);
}

void setPlan(int window, bool enable)
{
    RecordPlanUnit plan{};
    plan.Wnd = window;
    plan.Enable = enable;
    plan.bDaysWeek = 1;
    ASSERT_EQ(Tarn_Client_SetRecordPlan(&plan), 1);
}

constexpr int kFramesPerSecond = 25; // the simulated camera's

// The window-closed messages the host has had for `window`.
std::size_t closedMessages(const HostRecorder& host, int window)
{
    std::size_t n = 0;
    for (const HostMessage& m : host.messages())
        n += m.p3 == window
            && ((m.type == TARN_MSG_PREVIEW && m.code == TARN_PREVIEW_CLOSED)
                || (m.type == TARN_MSG_WINDOW && m.code == TARN_WINDOW_CLOSED));
    return n;
}

// Counts the pictures a receiver gets from now on against the time they take:
// load only slows pictures down, so more than the camera sends means a
// second stream feeds the window.
class PictureRate {
public:
    explicit PictureRate(const PictureReceiver& receiver)
        : m_receiver(receiver)
        , m_from(receiver.pictureCount())
    {
        m_clock.start();
    }
    // Whether the pictures so far are at most what one stream gives, with a
    // second of slack for pictures that were on their way.
    bool oneStream() const
    {
        const double seconds = static_cast<double>(m_clock.elapsed()) / 1000.0;
        const double most = (seconds * 1.25 + 1.0) * kFramesPerSecond;
        return static_cast<double>(m_receiver.pictureCount() - m_from) <= most;
    }

private:
    const PictureReceiver& m_receiver;
    std::size_t m_from;
    QElapsedTimer m_clock;
};

} // namespace

// Manual, plan and alarm recordings in every record format: each starts,
// shows in Tarn_Client_isRecording where it applies, stops and is found by
// the local search under the name its format gives, and plays.
TEST_P(RecordingTest, EveryKindInEveryFormatIsFoundByTheLocalSearch)
{
    PictureReceiver receiver;
    showCamera(receiver, m_device, kWindow);
    giveRecordDiskRoom();
    const QByteArray folder = recordFolder().toLocal8Bit();
    const QString manualFolder = QDir(recordFolder()).filePath(QString::number(kWindow + 1));
    const QString planFolder = cameraFolder(QDir(appDir()).filePath("Records/Local Records"));
    const QString alarmFolder = cameraFolder(CDataCenter::Instance()->path(DataPath::AlarmRecord));
    for (const PlanFormat& c : kPlanFormats) {
        SCOPED_TRACE(c.format * 10 + c.encodeMode);
        setRecordFormat(c.format, c.encodeMode);
        const QStringList before = foundNames(m_device);

        const QStringList manuals = filesIn(manualFolder);
        ASSERT_EQ(Tarn_Client_StartManualRecord(kWindow, 0, folder.constData()), 1);
        ASSERT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kWindow) == 1; }));
        // A start counts from the call; the file begins once the player opens it.
        ASSERT_FALSE(newFileIn(manualFolder, manuals).isEmpty()) << "the manual recording writes";
        ASSERT_TRUE(showsMorePictures(receiver, 2 * kSecondsOfPictures));
        ASSERT_EQ(Tarn_Client_StopManualRecord(kWindow), 1);
        ASSERT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kWindow) == 0; }));

        const QStringList plans = filesIn(planFolder);
        setPlan(kWindow, true);
        const long now = QDateTime::currentSecsSinceEpoch();
        ASSERT_EQ(
            Tarn_Client_StartDevAlarmRecord(m_device, 0, kExternalAlarm, now, now + 20, kAlarmWindow), 1);
        ASSERT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kWindow) == 1; }, 15s));
        // The plan's check comes round on its own pace: its file is there
        // before the plan ends.
        ASSERT_FALSE(newFileIn(planFolder, plans).isEmpty()) << "the plan records";
        ASSERT_TRUE(showsMorePictures(receiver));
        ASSERT_TRUE(alarmRecordsAWhile());
        setPlan(kWindow, false);
        ASSERT_EQ(Tarn_Client_StopDevAlarmRecord(m_device, 0, kExternalAlarm, kAlarmWindow), 1);
        ASSERT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kWindow) == 0; }));

        QStringList added;
        ASSERT_TRUE(waitFor([&] {
            added = foundNames(m_device);
            for (const QString& name : before)
                added.removeAll(name);
            return added.size() == 3;
        })) << added.join(" ").toStdString();
        const QString planSuffix = codec() == Codec::H264 ? c.h264Suffix : c.h265Suffix;
        for (const QString& file : added) {
            SCOPED_TRACE(file.toStdString());
            const QString in = QFileInfo(file).path();
            EXPECT_TRUE(in == manualFolder || in == planFolder || in == alarmFolder);
            EXPECT_TRUE(file.endsWith(in == planFolder ? planSuffix : QString(".avi")));
            EXPECT_GE(picturesIn(file, codec()), 25u);
        }
    }
}

// The files a new recording of each kind adds to the local search, once
// `count` of them are there.
QStringList addedNames(long device, const QStringList& before, int count)
{
    QStringList added;
    waitFor([&] {
        added = foundNames(device);
        for (const QString& name : before)
            added.removeAll(name);
        return added.size() >= count;
    });
    return added;
}

// Starts a manual and a plan recording of the window as the host does;
// returns once the plan's new file is in `planFolder`.
void recordByHandAndByPlan(int window, const QByteArray& folder, const QString& planFolder)
{
    const QStringList known = filesIn(planFolder);
    ASSERT_EQ(Tarn_Client_StartManualRecord(window, 0, folder.constData()), 1);
    setPlan(window, true);
    ASSERT_FALSE(newFileIn(planFolder, known).isEmpty());
}

// A disk that fills up while the camera is recorded by hand and by plan: the
// live pictures go on, and what was written is indexed and plays.
TEST_P(RecordingTest, OnADiskThatFillsUpThePicturesGoOnAndWhatWasWrittenPlays)
{
    constexpr rlim_t kFullAtBytes = 256 * 1024;
    PictureReceiver receiver;
    showCamera(receiver, m_device, kWindow);
    giveRecordDiskRoom();
    setRecordFormat(0);
    const QStringList before = foundNames(m_device);
    const QString planFolder = cameraFolder(QDir(appDir()).filePath("Records/Local Records"));
    recordByHandAndByPlan(kWindow, recordFolder().toLocal8Bit(), planFolder);
    const QString manualFolder = QDir(recordFolder()).filePath(QString::number(kWindow + 1));
    {
        FileSizeLimit full(kFullAtBytes);
        ASSERT_TRUE(waitFor(
            [&] {
                int filled = 0;
                for (const QString& file : filesIn(manualFolder) + filesIn(planFolder))
                    filled += QFileInfo(file).size() >= static_cast<qint64>(kFullAtBytes) / 2 ? 1 : 0;
                return filled >= 2;
            },
            30s))
            << "both recordings reach the full disk";
        ASSERT_TRUE(showsMorePictures(receiver, 2 * kSecondsOfPictures)) << "the pictures go on";
        ASSERT_EQ(Tarn_Client_StopManualRecord(kWindow), 1);
        setPlan(kWindow, false);
        ASSERT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kWindow) == 0; }));
        const QStringList added = addedNames(m_device, before, 2);
        ASSERT_EQ(added.size(), 2);
        for (const QString& file : added) {
            SCOPED_TRACE(file.toStdString());
            EXPECT_GE(QFileInfo(file).size(), static_cast<qint64>(kFullAtBytes) / 2) << "the disk was full";
            if (file.endsWith(".avi")) {
                // Finished on the full disk: readable without its index.
                EXPECT_EQ(problemsOf(walkRiff(readFile(file), false)), "");
                EXPECT_GE(cleanPictureCount(file), 10u);
            } else {
                EXPECT_GE(picturesIn(file, codec()), 10u);
            }
        }
    }
    ASSERT_TRUE(showsMorePictures(receiver));
}

// Whatever ends a recording from the host's side or the device's, its
// files are finished, indexed and play: the window's close and the loss of
// the device (the shutdown: RecordingsAreFinishedAndIndexedAtShutdown).
TEST_P(RecordingTest, RecordingsEndedByTheWindowsCloseOrALostDeviceAreIndexedAndPlay)
{
    PictureReceiver receiver;
    giveRecordDiskRoom();
    setRecordFormat(0);
    const QByteArray folder = recordFolder().toLocal8Bit();
    const QString planFolder = cameraFolder(QDir(appDir()).filePath("Records/Local Records"));
    const auto recordAWhile = [&] {
        showCamera(receiver, m_device, kWindow);
        recordByHandAndByPlan(kWindow, folder, planFolder);
        ASSERT_TRUE(showsMorePictures(receiver));
    };
    const auto expectPlayable = [&](const QStringList& files) {
        for (const QString& file : files)
            EXPECT_GE(picturesIn(file, codec()), 25u) << file.toStdString();
    };

    recordAWhile();
    QStringList before = foundNames(m_device);
    ASSERT_EQ(Tarn_Client_StopPreviewByWnd(kWindow, 0), 1);
    QStringList added = addedNames(m_device, before, 2);
    EXPECT_EQ(added.size(), 2) << "after the close";
    expectPlayable(added);
    setPlan(kWindow, false);

    recordAWhile();
    before = foundNames(m_device);
    const std::size_t lost = count(TARN_MSG_DEVICE, TARN_DEVICE_LINK_LOST);
    m_simulator.reset();
    ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_DEVICE, TARN_DEVICE_LINK_LOST) > lost; }, 20s));
    added = addedNames(m_device, before, 2);
    EXPECT_EQ(added.size(), 2) << "after the device was lost";
    expectPlayable(added);
}

// Only the manual recording changes the manual flags: plan and alarm files
// that end while it runs leave it running and flagged.
TEST_P(RecordingTest, PlanAndAlarmFilesThatEndLeaveTheManualRecordingFlagged)
{
    PictureReceiver receiver;
    showCamera(receiver, m_device, kWindow);
    giveRecordDiskRoom();
    const QString planFolder = cameraFolder(QDir(appDir()).filePath("Records/Local Records"));
    const QStringList before = foundNames(m_device);
    recordByHandAndByPlan(kWindow, recordFolder().toLocal8Bit(), planFolder);
    const long now = QDateTime::currentSecsSinceEpoch();
    ASSERT_EQ(Tarn_Client_StartDevAlarmRecord(m_device, 0, kExternalAlarm, now, now + 20, kAlarmWindow), 1);
    ASSERT_TRUE(alarmRecordsAWhile());
    setPlan(kWindow, false);
    ASSERT_EQ(Tarn_Client_StopDevAlarmRecord(m_device, 0, kExternalAlarm, kAlarmWindow), 1);
    ASSERT_EQ(addedNames(m_device, before, 2).size(), 2) << "the plan and the alarm file";

    const std::string manualKey = record::manualRecordKey(m_device, 0);
    EXPECT_TRUE(CDataCenter::Instance()->GetLocalRecord(manualKey));
    EXPECT_EQ(Tarn_Client_isRecording(kWindow), 1);
    EXPECT_EQ(Tarn_Client_StartManualRecord(kWindow, 0, recordFolder().toLocal8Bit().constData()), -1)
        << "it still records";
    ASSERT_EQ(Tarn_Client_StopManualRecord(kWindow), 1);
    ASSERT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kWindow) == 0; }));
    EXPECT_FALSE(CDataCenter::Instance()->GetLocalRecord(manualKey));
    EXPECT_EQ(addedNames(m_device, before, 3).size(), 3);
}

} // namespace tarn::test

namespace tarn::test {

// The three recordings of one live camera run at once, each in its own
// file: the alarm recording of a window that shows the camera takes that
// window's stream, in window 0 as in any other (no second stream at the
// device, no doubled pictures), and starts while the manual and the plan
// ones run. Its stop ends it alone: the live view and the other two go on,
// and the host hears no close.
TEST_P(RecordingTest, ManualAlarmAndPlanRecordingsOfOneCameraRunAtOnceInTheirOwnFiles)
{
    const int windows[] = {0, kWindow};
    PictureReceiver receivers[std::size(windows)]; // each window's own, so each counts from its open
    giveRecordDiskRoom();
    setRecordFormat(0);
    const QString planFolder = cameraFolder(QDir(appDir()).filePath("Records/Local Records"));
    for (std::size_t i = 0; i < std::size(windows); ++i) {
        const int window = windows[i];
        PictureReceiver& receiver = receivers[i];
        SCOPED_TRACE(window);
        showCamera(receiver, m_device, window);
        const std::size_t streams = streamsOpened();
        const QStringList before = foundNames(m_device);
        const QString manualFolder = QDir(recordFolder()).filePath(QString::number(window + 1));
        recordByHandAndByPlan(window, recordFolder().toLocal8Bit(), planFolder);

        const PictureRate rate(receiver);
        const QStringList alarms = filesIn(cameraAlarmFolder());
        const long now = QDateTime::currentSecsSinceEpoch();
        ASSERT_EQ(Tarn_Client_StartDevAlarmRecord(m_device, 0, kExternalAlarm, now, now + 20, window), 1);
        ASSERT_TRUE(alarmRecordsAWhile(alarms)) << "the alarm records beside the manual recording";
        EXPECT_EQ(streamsOpened(), streams) << "the alarm recording takes the window's stream";
        EXPECT_TRUE(rate.oneStream()) << "the window's pictures come once";

        const std::size_t closes = closedMessages(host, window);
        ASSERT_EQ(Tarn_Client_StopDevAlarmRecord(m_device, 0, kExternalAlarm, window), 1);
        ASSERT_EQ(addedNames(m_device, before, 1).size(), 1) << "the alarm file is indexed";
        ASSERT_TRUE(showsMorePictures(receiver)) << "the live view goes on";
        EXPECT_EQ(Tarn_Client_IsWindowPlaying(window), 1);
        EXPECT_EQ(Tarn_Client_isRecording(window), 1);
        const QStringList manuals = filesIn(manualFolder);
        ASSERT_EQ(manuals.size(), 1);
        EXPECT_TRUE(waitForFileSize(manuals.first(), QFileInfo(manuals.first()).size()))
            << "and the manual one goes on";
        EXPECT_EQ(closedMessages(host, window), closes) << "the window was not closed";

        ASSERT_EQ(Tarn_Client_StopManualRecord(window), 1);
        setPlan(window, false);
        const QStringList added = addedNames(m_device, before, 3);
        ASSERT_EQ(added.size(), 3) << added.join(" ").toStdString();
        for (const QString& file : added)
            EXPECT_GE(picturesIn(file, codec()), 25u) << file.toStdString();
        // Closed, so that its plan, off now, stops nothing of the next window's.
        ASSERT_EQ(Tarn_Client_StopPreviewByWnd(window, 0), 1);
    }
}

// A manual recording whose file can no longer be written (a full disk) ends
// by itself: the window no longer records, the file is indexed and plays,
// and the host reads why.
TEST_P(RecordingTest, AManualRecordingThatCannotWriteEndsIsIndexedAndTheHostIsTold)
{
    constexpr rlim_t kFullAtBytes = 256 * 1024;
    PictureReceiver receiver;
    showCamera(receiver, m_device, kWindow);
    const QStringList before = foundNames(m_device);
    const std::size_t texts = count(TARN_MSG_ERROR_TEXT, TARN_ERROR_TEXT);
    {
        FileSizeLimit full(kFullAtBytes);
        ASSERT_EQ(Tarn_Client_StartManualRecord(kWindow, 0, recordFolder().toLocal8Bit().constData()), 1);
        ASSERT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kWindow) == 1; }));
        EXPECT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kWindow) == 0; }, 30s))
            << "the recording ends when its write fails";
        EXPECT_TRUE(waitFor([&] { return count(TARN_MSG_ERROR_TEXT, TARN_ERROR_TEXT) > texts; }));
    }
    const QStringList added = addedNames(m_device, before, 1);
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(problemsOf(walkRiff(readFile(added.first()), false)), "");
    EXPECT_GE(cleanPictureCount(added.first()), 10u);
    EXPECT_TRUE(showsMorePictures(receiver)) << "the pictures go on";
    EXPECT_EQ(Tarn_Client_StartManualRecord(kWindow, 0, recordFolder().toLocal8Bit().constData()), 1)
        << "a new recording may start";
    ASSERT_EQ(Tarn_Client_StopManualRecord(kWindow), 1);
}

// A stream that an alarm recording opened for itself ends with the
// recording, and the host hears its window closed as for any window; while
// another window shows the camera, nothing is heard and that window plays on.
TEST_P(RecordingTest, AStreamAnAlarmRecordingOpenedClosesWithItAsAWindowDoes)
{
    const auto recordAlarm = [&] {
        const QStringList known = filesIn(cameraAlarmFolder());
        const long now = QDateTime::currentSecsSinceEpoch();
        ASSERT_EQ(
            Tarn_Client_StartDevAlarmRecord(m_device, 0, kExternalAlarm, now, now + 20, kAlarmWindow), 1);
        ASSERT_TRUE(alarmRecordsAWhile(known));
        ASSERT_EQ(Tarn_Client_StopDevAlarmRecord(m_device, 0, kExternalAlarm, kAlarmWindow), 1);
    };
    QStringList before = foundNames(m_device);
    recordAlarm();
    ASSERT_EQ(addedNames(m_device, before, 1).size(), 1u);
    EXPECT_EQ(streamsOpened(), 1u);
    EXPECT_TRUE(waitFor([&] { return closedMessages(host, kAlarmWindow) == 2; }))
        << "(2, 1) and (3, 1) for the alarm's window";
    EXPECT_EQ(Tarn_Client_IsWindowPlaying(kAlarmWindow), 0);

    PictureReceiver receiver;
    showCamera(receiver, m_device, kWindow);
    before = foundNames(m_device);
    const std::size_t closes = closedMessages(host, kAlarmWindow) + closedMessages(host, kWindow);
    recordAlarm();
    ASSERT_EQ(addedNames(m_device, before, 1).size(), 1u);
    ASSERT_TRUE(showsMorePictures(receiver)) << "the live window plays on";
    EXPECT_EQ(closedMessages(host, kAlarmWindow) + closedMessages(host, kWindow), closes);
}

// A manual recording whose next file cannot be made at its cut (the disk
// has no file entry left) ends: the window no longer records, the last file
// is indexed and plays, and the host reads why.
TEST_P(RecordingTest, AManualRecordingWhoseNextFileCannotBeMadeEndsAtItsCut)
{
    constexpr qint64 kDiskBytes = 16 * 1024 * 1024;
    constexpr int kDiskEntries = 64;
    constexpr int kManualCutSeconds = 3 * 60;
    SmallDisk disk(QDir(appDir()).filePath("small"), kDiskBytes, kDiskEntries);
    TARN_REQUIRE_SMALL_DISK(disk);
    PictureReceiver receiver;
    showCamera(receiver, m_device, kWindow);
    const QStringList before = foundNames(m_device);
    const std::size_t texts = count(TARN_MSG_ERROR_TEXT, TARN_ERROR_TEXT);
    ASSERT_EQ(Tarn_Client_StartManualRecord(kWindow, 0, disk.folder().toLocal8Bit().constData()), 1);
    const QString file = newFileIn(disk.path(QString::number(kWindow + 1)));
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(recordsAWhile(file, receiver));
    disk.takeAllEntries();

    advanceClock(kManualCutSeconds);
    EXPECT_TRUE(waitFor([&] { return Tarn_Client_isRecording(kWindow) == 0; }))
        << "the recording ends at its cut";
    EXPECT_TRUE(waitFor([&] { return count(TARN_MSG_ERROR_TEXT, TARN_ERROR_TEXT) > texts; }));
    const QStringList added = addedNames(m_device, before, 1);
    ASSERT_EQ(added, QStringList{file});
    EXPECT_GE(picturesIn(file, codec()), 25u);
    EXPECT_EQ(filesIn(disk.path(QString::number(kWindow + 1))), QStringList{file});
    EXPECT_TRUE(showsMorePictures(receiver)) << "the pictures go on";
}

// An alarm recording whose file can no longer be written (a full disk) ends
// as a stop ends it: its file is indexed and plays, its stream closes with
// the window-closed messages, and the host reads why. One whose file cannot
// be made does not keep the stream it opened.
TEST_P(RecordingTest, AnAlarmRecordingThatCannotWriteEndsIsIndexedAndTheHostIsTold)
{
    constexpr qint64 kDiskBytes = 4 * 1024 * 1024;
    constexpr int kDiskEntries = 64;
    SmallDisk disk(QDir(appDir()).filePath("alarms"), kDiskBytes, kDiskEntries);
    TARN_REQUIRE_SMALL_DISK(disk);
    QByteArray folder = disk.folder().toLocal8Bit();
    ASSERT_EQ(Tarn_Client_AlarmRecordPath(folder.data(), true), 1);
    const QStringList before = foundNames(m_device);
    const std::size_t texts = count(TARN_MSG_ERROR_TEXT, TARN_ERROR_TEXT);
    const long now = QDateTime::currentSecsSinceEpoch();
    ASSERT_EQ(Tarn_Client_StartDevAlarmRecord(m_device, 0, kExternalAlarm, now, now + 20, kAlarmWindow), 1);
    ASSERT_TRUE(alarmRecordsAWhile());
    disk.fill();

    EXPECT_TRUE(waitFor([&] { return count(TARN_MSG_ERROR_TEXT, TARN_ERROR_TEXT) > texts; }, 30s))
        << "the recording ends when its write fails";
    const QStringList added = addedNames(m_device, before, 1);
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(problemsOf(walkRiff(readFile(added.first()), false)), "");
    EXPECT_GE(cleanPictureCount(added.first()), 10u);
    EXPECT_TRUE(waitFor([&] { return closedMessages(host, kAlarmWindow) == 2; }));

    // One that cannot start, its file not to be made, leaves no stream running.
    disk.unfill();
    disk.takeAllEntries();
    const std::size_t closed = streamsClosed();
    const long later = QDateTime::currentSecsSinceEpoch();
    ASSERT_EQ(
        Tarn_Client_StartDevAlarmRecord(m_device, 0, kExternalAlarm, later, later + 20, kAlarmWindow), 1);
    EXPECT_TRUE(waitFor([&] { return streamsClosed() > closed; })) << "the stream it opened closes";
    EXPECT_EQ(filesIn(cameraAlarmFolder()), added);
}

} // namespace tarn::test
