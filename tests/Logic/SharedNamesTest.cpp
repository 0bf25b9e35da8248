// Writers that meet on one file name: recordings, downloads, conversions and
// snapshots of two cameras or two requests that name their files alike. Each
// keeps a whole file of its own, the index names each once, and the host
// hears the name really written.

#include "../decode/MediaChecks.h"
#include "../decode/PictureReceiver.h"
#include "Global/Clock.h"
#include "PlaybackHostFixture.h"
#include "Recordings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

#include <functional>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "s3cret-pass";
// Length of the simulated device recordings and of the source made for the conversions; short,
// because whole files are downloaded and decoded.
constexpr int kSeconds = 2;
constexpr int kMotionDetect = 2;
constexpr int kPictureType = 16;
constexpr int kLiveWindow = 3;
// Both device names clean to the folder name "Ch1_NVR_1".
constexpr const char* kNames[2] = {"NVR/1", "NVR_1"};

// A wall time that stands still, so that names built from the time come out equal for two writers
// however far apart they really run.
constexpr long kFixedSeconds = 1'798'000'000;
// Milliseconds. The cast comes before the multiplication because the result, 1,798,000,000,000,
// does not fit a 32-bit long.
std::int64_t fixedClock() { return std::int64_t{kFixedSeconds} * 1000; }

// A file that cannot be opened reads as empty, the same as an empty file. Two unreadable files
// would compare equal, so a caller has to check for content as well.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The paths of the rows of an index table, as sqlite3 lists them: "ManualRecord"
// holds the ended recordings, "OpenRecord" those that run.
QStringList indexedPaths(const QString& database, const char* table = "ManualRecord")
{
    // Reads the database from a separate process while the library may be writing to it. If the
    // tool fails or takes over ten seconds the list can come back empty, so callers poll. The
    // order by ID matters: they cut off older rows by position.
    QProcess process;
    process.start(QStringLiteral("sqlite3"),
        {database, QStringLiteral("SELECT FilePath FROM %1 ORDER BY ID").arg(QLatin1String(table))});
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// What two writers of one name left: the paths the host heard (or the index
// holds), and how a whole file of theirs is judged.
struct Meeting {
    QStringList paths;
    // Pictures asks that every file can be decoded. SameBytes compares the first two files and
    // therefore suits writers that fetch the same content, as from the two devices with identical
    // recordings.
    enum class Judge { Pictures, SameBytes } judge = Judge::Pictures;
};

class SharedNamesTest : public PlaybackHostTest {
protected:
    void TearDown() override
    {
        PlaybackHostTest::TearDown();
        // A row of the test that freezes the clock also releases it; doing it here too keeps a
        // frozen clock from reaching the next test if a row is left early.
        tarn::setClock({});
    }

    // Two devices with the same recordings, whose names clean to one folder name.
    void startDevices()
    {
        devsim::Options options;
        // Port 0 lets the system choose, so the real ports are read from the simulator after it
        // has started.
        options.port = 0;
        options.count = 2;
        options.password = kPassword;
        options.recordings = 2;
        options.recordingSeconds = kSeconds;
        m_simulator = std::make_unique<devsim::Simulator>(std::move(options), [](const std::string&) {});
        std::string error;
        ASSERT_TRUE(m_simulator->start(error)) << error;
        for (int i = 0; i < 2; ++i) {
            // Counted before the device is added so that a quick login result is not overlooked.
            // The devices log in one after the other, which ties each result to its device.
            const std::size_t logins = count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT);
            m_devices[i] = Tarn_Client_AddDeviceByIP("127.0.0.1", m_simulator->ports().at(i), "admin",
                kPassword, 0, kNames[i], 0, 0, 0, Tarn_AddDevice_Checked);
            ASSERT_GT(m_devices[i], 0);
            ASSERT_TRUE(
                waitFor([&] { return count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT) > logins; }, 15s));
        }
        m_device = m_devices[0];
        m_downloads = appDir() + "/downloads";
        QDir().mkpath(m_downloads);
        ASSERT_EQ(Tarn_Client_SetDownloadPath(m_downloads.toLocal8Bit().constData()), 1);
    }

    QString indexFile() const { return QDir(appDir()).filePath("data/users/admin/storage.db"); }

    // Alarm recordings of the devices' channel 0 in the windows, all started
    // for one alarm second; the paths the index gives them.
    Meeting alarmRecordings(const std::vector<std::pair<long, int>>& recordings)
    {
        // Earlier rows of the test leave their recordings in the same index. With 4 known and 2
        // started, the wait is for 6 rows and mid(4) returns the two new ones.
        const int known = static_cast<int>(indexedPaths(indexFile()).size());
        const int wanted = known + static_cast<int>(recordings.size());
        // Taken once for all requests, since the shared second is what makes the file names meet.
        const long start = QDateTime::currentSecsSinceEpoch();
        for (const auto& [device, window] : recordings)
            EXPECT_EQ(
                Tarn_Client_StartDevAlarmRecord(device, 0, kMotionDetect, start, start + 30, window), 1);
        // A row is noted as each recording begins; each file grows while the other records too.
        EXPECT_TRUE(waitFor(
            [&] {
                // The number of running recordings must match exactly, so an earlier row of the
                // test must have ended its own. The size limit holds for all files at the same
                // moment, which shows that they grow side by side.
                const QStringList paths = indexedPaths(indexFile(), "OpenRecord");
                return paths.size() == static_cast<int>(recordings.size())
                    && std::all_of(paths.begin(), paths.end(),
                        [](const QString& path) { return QFileInfo(path).size() > 100000; });
            },
            30s));
        for (const auto& [device, window] : recordings)
            EXPECT_EQ(Tarn_Client_StopDevAlarmRecord(device, 0, kMotionDetect, window), 1);
        EXPECT_TRUE(waitFor([&] { return indexedPaths(indexFile()).size() == wanted; }, 15s));
        return {indexedPaths(indexFile()).mid(known), Meeting::Judge::Pictures};
    }

    // The texts (`second`: s2, else s1) of the messages of this code since `from` of them.
    QStringList textsSince(int code, std::size_t from, bool second)
    {
        QStringList texts;
        // `from` is a position among the messages of this one code, so it has to come from the
        // size of the same filtered list, taken before the requests are sent.
        const auto all = messagesOf(TARN_MSG_WINDOW, code);
        for (std::size_t i = from; i < all.size(); ++i)
            texts << QString::fromStdString(second ? all[i].s2.text : all[i].s1.text);
        return texts;
    }

    // The local file of each download's report of completion since `from` progress reports.
    QStringList downloadedPaths(int progress, std::size_t from, std::size_t downloads)
    {
        const auto complete = [&] {
            QStringList paths;
            const auto all = messagesOf(TARN_MSG_WINDOW, progress);
            for (std::size_t i = from; i < all.size(); ++i)
                if (all[i].n == 1000u)
                    paths << QString::fromStdString(all[i].s2.text);
            return paths;
        };
        // After a timeout the failure is noted and the shorter list is still returned; the test's
        // loop copes with fewer than two paths.
        EXPECT_TRUE(waitFor([&] { return complete().size() == static_cast<int>(downloads); }, 20s));
        return complete();
    }

    long m_devices[2] = {};
    QString m_downloads;
};

// Takes the times from the file but the device from the caller, so one file's span can be asked of
// both devices.
Tarn_TimePlayParam spanOf(long device, const tagTarn_RecordInfo& file)
{
    Tarn_TimePlayParam span{};
    span.DeviceID = device;
    span.BeginTime = file.BeginTime;
    span.EndTime = file.EndTime;
    span.Channel = 0;
    return span;
}

// `meet` sends the requests, waits until the writers are done and returns what they left, so that
// one row's work does not run into the next.
struct Row {
    const char* writers;
    std::function<Meeting()> meet;
};

TEST_F(SharedNamesTest, WritersThatMeetOnOneNameEachKeepAWholeFileOfTheirOwn)
{
    startDevices();
    const auto files = deviceFiles();
    // Several rows below read files[0], which needs at least one recording.
    ASSERT_FALSE(files.empty());
    const Row rows[] = {
        {"alarm recordings of one camera started for one second",
            [&] {
                return alarmRecordings({{m_devices[0], 9}, {m_devices[0], 10}});
            }},
        {"alarm recordings of two devices whose names clean alike",
            [&] {
                return alarmRecordings({{m_devices[0], 9}, {m_devices[1], 10}});
            }},
        {"downloads by file of two devices in one second",
            [&] {
                // Both downloads begin at the same frozen second. The clock is released after the
                // reports of completion, not right after the requests.
                tarn::setClock({.wall = &fixedClock});
                const std::size_t from
                    = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_FILE_PROGRESS).size();
                for (long device : m_devices) {
                    // The listing comes from the first device. Only the device ID is replaced in
                    // the copy, which works because both devices hold the same recordings.
                    tagTarn_RecordInfo file = files[0];
                    file.DeviceID = device;
                    EXPECT_EQ(Tarn_Client_StartDownloadRecordFile(&file, nullptr, nullptr), 1);
                }
                Meeting met{
                    downloadedPaths(TARN_WINDOW_DOWNLOAD_FILE_PROGRESS, from, 2), Meeting::Judge::SameBytes};
                tarn::setClock({});
                return met;
            }},
        {"downloads by time of one channel and span from two devices",
            [&] {
                const std::size_t from
                    = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_DOWNLOAD_TIME_PROGRESS).size();
                for (long device : m_devices) {
                    // The clock runs on here: the writers share channel and span, and these do not
                    // depend on the time of the request.
                    const Tarn_TimePlayParam span = spanOf(device, files[0]);
                    EXPECT_EQ(Tarn_Client_DownloadByTime(&span, nullptr, nullptr), 1);
                }
                return Meeting{
                    downloadedPaths(TARN_WINDOW_DOWNLOAD_TIME_PROGRESS, from, 2), Meeting::Judge::SameBytes};
            }},
        {"manual recordings of one window restarted within one clock tick",
            [&] {
                PictureReceiver receiver;
                Tarn_Client_CreatePlayWindow(kLiveWindow, &receiver, Tarn_Window_Live);
                Tarn_Client_StartPreview(m_devices[0], kLiveWindow, 0, 0, 0);
                // The live picture is up before the clock is frozen, so starting the preview does
                // not have to work on a standing clock.
                EXPECT_TRUE(waitFor([&] { return receiver.pictureCount() >= 3; }, 15s));
                tarn::setClock({.wall = &fixedClock});
                const int known = static_cast<int>(indexedPaths(indexFile()).size());
                const QByteArray folder = QDir(appDir()).filePath("records").toLocal8Bit();
                for (int i = 1; i <= 2; ++i) {
                    EXPECT_EQ(Tarn_Client_StartManualRecord(kLiveWindow, 0, folder.constData()), 1);
                    EXPECT_TRUE(waitFor([&] {
                        const QStringList running = indexedPaths(indexFile(), "OpenRecord");
                        return running.size() == 1 && QFileInfo(running[0]).size() > 50000;
                    }));
                    EXPECT_EQ(Tarn_Client_StopManualRecord(kLiveWindow), 1);
                    // The first recording must be in the index before the second starts. The two
                    // never run together; the second meets the name of a file that is already
                    // finished.
                    EXPECT_TRUE(waitFor([&] { return indexedPaths(indexFile()).size() == known + i; }));
                }
                tarn::setClock({});
                Tarn_Client_StopPreviewByWnd(kLiveWindow, 0);
                return Meeting{indexedPaths(indexFile()).mid(known)};
            }},
        {"pictures of picture searches of two devices in one second",
            [&] {
                tarn::setClock({.wall = &fixedClock});
                const std::size_t from = found().size();
                // found() keeps the results of earlier searches, and a negative outcome marks the
                // end of one. With one end already there, the two searches wait for the second and
                // the third.
                std::size_t ends = 0;
                for (const FoundRecord& f : found())
                    ends += f.outcome < 0;
                int search = 40;
                for (long device : m_devices) {
                    // std::time is not touched by the frozen clock, so the range reaches to a
                    // minute past the real present.
                    EXPECT_EQ(Tarn_Client_QueryDeviceRecord(device, 0, 0,
                                  static_cast<long>(std::time(nullptr)) + 60, kPictureType, ++search, 0),
                        0);
                    EXPECT_TRUE(waitForQueryEnd(++ends));
                }
                tarn::setClock({});
                QStringList paths;
                const auto all = found();
                for (std::size_t i = from; i < all.size(); ++i)
                    if (all[i].outcome == 1)
                        paths << QString::fromLocal8Bit(all[i].record.Name);
                return Meeting{paths};
            }},
        {"conversions into one target",
            [&] {
                const QString source = writeFramedRecording(appDir() + "/source.h264", kSeconds);
                const std::size_t from = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_CONVERSION_DONE).size();
                // Both conversions are requested before either is awaited, so the second can find
                // the target taken while the first is still at work.
                for (int i = 0; i < 2; ++i)
                    EXPECT_EQ(
                        Tarn_Client_ChangedRecordFormatFromH264ToMp4(source, appDir() + "/one.mp4", 1), 1);
                EXPECT_TRUE(waitFor(
                    [&] { return textsSince(TARN_WINDOW_CONVERSION_DONE, from, true).size() == 2; }, 30s));
                return Meeting{textsSince(TARN_WINDOW_CONVERSION_DONE, from, true)};
            }},
        {"snapshots of two cameras into one path",
            [&] {
                const QByteArray path = (appDir() + "/shots/one.jpg").toLocal8Bit();
                const std::size_t from = messagesOf(TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT).size();
                // Both cameras are given the identical path. The name really written comes back in
                // the first text of the snapshot message, where a conversion reports it in the
                // second.
                for (long device : m_devices)
                    EXPECT_EQ(Tarn_Client_CaptureByChannel(device, 0, 0, path.constData(), 5), 1);
                EXPECT_TRUE(
                    waitFor([&] { return textsSince(TARN_WINDOW_SNAPSHOT, from, false).size() == 2; }, 20s));
                return Meeting{textsSince(TARN_WINDOW_SNAPSHOT, from, false)};
            }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.writers);
        const Meeting met = row.meet();
        EXPECT_GE(met.paths.size(), 2) << met.paths.join(' ').toStdString();
        // Leaves this row but lets the others run, and keeps the reads of paths[0] and paths[1]
        // below within the list.
        if (met.paths.size() < 2)
            continue;
        QStringList distinct = met.paths;
        // removeDuplicates returns how many entries it took out, so 0 means that all names differ.
        // It works on a copy because the full list is still needed.
        EXPECT_EQ(distinct.removeDuplicates(), 0)
            << "each writer hears its own name: " << met.paths.join(' ').toStdString();
        for (const QString& path : met.paths) {
            EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
            if (met.judge == Meeting::Judge::Pictures) {
                EXPECT_GT(cleanPictureCount(path), 0u) << path.toStdString();
            }
        }
        if (met.judge == Meeting::Judge::SameBytes) {
            // Without this check two empty or unreadable downloads would pass as equal.
            EXPECT_FALSE(fileBytes(met.paths[0]).isEmpty());
            EXPECT_EQ(fileBytes(met.paths[0]), fileBytes(met.paths[1])) << "each download is whole";
        }
    }
}

} // namespace
} // namespace tarn::test
