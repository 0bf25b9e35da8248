// A host killed while it records: its running AVI files play up to their
// last seconds, and the next start of the library indexes them as they are,
// so the record search finds them and recycling can free their room.

#include "../Logic/SimulatedDevices.h"
#include "../decode/MediaChecks.h"
#include "../decode/PictureReceiver.h"
#include "Global/Ping.h"
#include "HostRecorder.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <climits>
#include <csignal>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "s3cret-pass";
// The host process uses window 3 as well, and manual recordings go to a folder numbered one
// higher, here "4". The folder helpers below depend on both values matching.
constexpr int kWindow = 3;
// Two seconds at 25 pictures a second. If the host reports 125 pictures, a killed file must hold
// at least 75. The test adds this allowance to the file's count instead of subtracting it from the
// shown one, so a small count cannot wrap below zero.
constexpr std::uint32_t kTwoSecondsOfPictures = 50;

class RecordCrashTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        devsim::Options options;
        options.port = 0;
        options.password = kPassword;
        m_camera.start(std::move(options));
    }

    void TearDown() override
    {
        // The library is shut down while the camera still runs, so its connections end before
        // their peer goes away.
        Tarn_Client_UnInit();
        m_camera.stop();
        setPingRunner(nullptr);
        AppDirTest::TearDown();
    }

    QString manualFolder() const { return QDir(appDir()).filePath("manual"); }
    QString manualFiles() const { return QDir(manualFolder()).filePath(QString::number(kWindow + 1)); }
    // The host gets appDir() as its plan disk and names its device "Hall"; channel 0 appears as
    // Ch1. Changing either in the host moves this folder.
    QString planFiles() const { return QDir(appDir()).filePath("Records/Local Records/Ch1_Hall"); }

    // Gives full paths sorted by name, and an empty list when the folder does not exist yet, so it
    // can be polled. The test takes last() as the newest recording, which relies on that sorting.
    static QStringList aviFilesIn(const QString& folder)
    {
        QStringList out;
        for (const QString& name : QDir(folder).entryList({"*.avi"}, QDir::Files, QDir::Name))
            out << QDir(folder).filePath(name);
        return out;
    }

    // Runs the host until it has recorded a while, then kills it. The
    // pictures its window showed while both files grew.
    int recordAndKill()
    {
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The host creates a QApplication, and this platform plugin lets it run without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        host.setProcessEnvironment(environment);
        // Only the error output is passed through; standard output stays with QProcess, where the
        // "recording" line is read.
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        host.start(QString::fromUtf8(TARN_RECORD_CRASH_HOST),
            {QString::number(m_camera.port()), kPassword, manualFolder(), appDir()});
        EXPECT_TRUE(host.waitForStarted());
        // waitForReadyRead also drives the process object, so output arrives without an event
        // loop. A host that fails prints no line there, and the wait then runs to its limit.
        const bool told = waitFor([&] { return host.canReadLine() || host.waitForReadyRead(100); }, 60s);
        // "recording 125" gives two parts and the result 125. With no output there is a single
        // empty part, so the function returns 0 and the caller's check stops the test.
        const QList<QByteArray> line = host.readLine().trimmed().split(' ');
        // SIGKILL, and nothing when it has ended: a pid of 0 would kill the group.
        host.kill();
        // The process must be gone before its files are read, or their bytes could still change.
        host.waitForFinished();
        EXPECT_TRUE(told && line.size() == 2 && line[0] == "recording") << "the host did not record";
        return line.size() == 2 ? line[1].toInt() : 0;
    }

    HostRecorder host;
    SimulatedDevices m_camera;
};

std::size_t count(const HostRecorder& host, int type, int code)
{
    std::size_t n = 0;
    for (const HostMessage& m : host.messages())
        n += m.type == type && m.code == code;
    return n;
}

TEST_F(RecordCrashTest, AfterKillTheRunningRecordingsPlayAndTheNextStartIndexesThemAsTheyAre)
{
    const int shown = recordAndKill();
    ASSERT_GT(shown, 0);
    QStringList killed = aviFilesIn(manualFiles()) + aviFilesIn(planFiles());
    // Checked before the loop because the later comparisons and the search limit count on exactly
    // these two files.
    ASSERT_EQ(killed.size(), 2) << "one manual and one plan recording";
    QList<QByteArray> contents;
    for (const QString& file : killed) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = readFile(file);
        // Filled in the order of `killed`, so contents[i] belongs to killed[i] in the comparison
        // after the restart.
        contents << bytes;
        const RiffReport walk = walkRiff(bytes, false);
        EXPECT_EQ(problemsOf(walk), "");
        EXPECT_FALSE(walk.hasIndex);
        // Written while the window showed `shown` pictures, and more before:
        // only the last seconds may be missing.
        EXPECT_GE(walk.totalFrames + kTwoSecondsOfPictures, static_cast<std::uint32_t>(shown));
        // Each picture counted in the file's structure must also decode, so the cut leaves no
        // damaged picture among them.
        EXPECT_GE(cleanPictureCount(file), walk.totalFrames);
        EXPECT_FALSE(decodedSound(file).isEmpty());
    }

    // The next start: the library indexes the killed files unchanged and
    // records again beside them.
    setPingRunner([](const QString&, const QStringList&, int) { return 0; });
    ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
    ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
    ASSERT_TRUE(waitFor([&] { return count(host, TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ) > 0; }));
    Tarn_DeviceInfo devices[2] = {};
    int devicesRoom = 2;
    ASSERT_EQ(Tarn_Client_GetLocalDeviceList(0, devices, &devicesRoom), 1);
    // The device is not added again: it comes from the list that the killed process stored.
    const long device = static_cast<long>(devices[0].ID);
    PictureReceiver window;
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(kWindow, &window, Tarn_Window_Live), 0);
    ASSERT_EQ(Tarn_Client_StartPreview(device, kWindow, 0, 0, 0), 1); // logs the device in
    ASSERT_TRUE(waitFor([&] { return count(host, TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT) > 0; }, 15s));
    // The first call only started the login; once its result has come, this one opens the window.
    ASSERT_EQ(Tarn_Client_StartPreview(device, kWindow, 0, 0, 0), 1);
    ASSERT_TRUE(waitFor([&] { return window.pictureCount() > 0; }, 15s));
    const QByteArray folder = manualFolder().toLocal8Bit();
    ASSERT_EQ(Tarn_Client_StartManualRecord(kWindow, 0, folder.constData()), 1);
    // The killed recording is already in this folder, so the second file is the new one.
    ASSERT_TRUE(waitFor([&] { return aviFilesIn(manualFiles()).size() == 2; }));
    const std::size_t seen = window.pictureCount();
    // Fifty more pictures give the new recording about two seconds of content before it is
    // stopped.
    ASSERT_TRUE(waitFor([&] { return window.pictureCount() >= seen + kTwoSecondsOfPictures; }, 15s));
    ASSERT_EQ(Tarn_Client_StopManualRecord(kWindow), 1);

    tagTarn_RecordInfo found[4] = {};
    int room = 4;
    ASSERT_TRUE(waitFor([&] {
        // The call takes the array's capacity in `room` and leaves the number of entries there, so
        // the capacity is set again before each try.
        room = 4;
        // More than the two killed files means that the new recording is in the index as well.
        return Tarn_Client_QureyLocalRecordByChannel(device, 0, 0, LONG_MAX, 0, found, &room) > killed.size();
    }));
    QStringList indexed;
    for (int i = 0; i < room; ++i)
        indexed << QString::fromLocal8Bit(found[i].Name);
    for (int i = 0; i < killed.size(); ++i) {
        SCOPED_TRACE(killed[i].toStdString());
        // Byte for byte the same: indexing neither repairs nor completes a killed file.
        EXPECT_EQ(readFile(killed[i]), contents[i]);
        EXPECT_TRUE(indexed.contains(killed[i])) << "a file that was never finished is indexed at the start";
        EXPECT_FALSE(QFileInfo::exists(killed[i] + ".idx"));
    }
    const QStringList manual = aviFilesIn(manualFiles());
    EXPECT_TRUE(indexed.contains(manual.last())) << "the new recording is";
    EXPECT_EQ(problemsOf(walkRiff(readFile(manual.last()))), "");
}

} // namespace
} // namespace tarn::test
