// Snapshots as a host takes them: by window and by channel, as BMP and
// JPEG files that ffprobe reads as pictures of the stream's size.

#include "Global/DataCenter.h"
#include "Handler/MonitorHandle.h"
#include "LivePreviewFixture.h"
#include "TarnClient.h"

#include <QFile>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

// Takes snapshots through the exported functions while a fixture camera streams, then lets ffprobe
// judge the files. The tests first bring the camera into a state: shown in a window, online but
// not shown, logged out, or with its window idle. A capture call returns before its file can be
// relied on, so the tests wait for the file or for the snapshot message and then compare codec and
// size with the clip the camera plays.
constexpr int kWindow = 2;
// Passed with a capture by channel and expected back unchanged in the last field of the snapshot
// message.
constexpr int kUserValue = 77;

class SnapshotTest : public LivePreviewFixture {
protected:
    void SetUp() override
    {
        LivePreviewFixture::SetUp();
        addCamera();
    }

    // Returns after three pictures, so a capture that follows has something to take. A failed wait
    // ends this helper but not the calling test.
    void play(PictureReceiver& receiver)
    {
        Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Live);
        Tarn_Client_StartPreview(device, kWindow, 0, 0, 0);
        ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 3; }, 15s));
    }

    // "codec,width,height" of the file's picture as ffprobe reads it.
    static std::string probe(const QString& path)
    {
        QByteArray out;
        // With p=0 the csv line carries no section name, so a file probes as plain
        // "bmp,width,height".
        runTool("ffprobe",
            {"-v", "error", "-show_entries", "stream=codec_name,width,height", "-of", "csv=p=0", path}, &out);
        return out.trimmed().toStdString();
    }

    std::string expected(const char* codec) const
    {
        return std::string(codec) + "," + std::to_string(clip.spec.width) + ","
            + std::to_string(clip.spec.height);
    }

    // The capture tests that name their own files use this nested folder, which this class does
    // not create.
    QString file(const char* name) const { return appDir() + "/shots/sub/" + name; }
};

TEST_F(SnapshotTest, AWindowsSnapshotIsABmpOrJpegOfTheStreamInTheHostsPath)
{
    PictureReceiver receiver;
    play(receiver);
    // The file's extension picks the format here; ffprobe calls the codec of a JPEG file "mjpeg".
    for (const auto& [name, codec] : {std::pair{"window.bmp", "bmp"}, std::pair{"window.jpg", "mjpeg"}}) {
        ASSERT_EQ(Tarn_Client_CaptureByWnd(kWindow, 0, file(name).toLocal8Bit().constData()), 1);
        ASSERT_TRUE(waitFor([&] { return QFile::exists(file(name)); })) << name;
        // The file can exist before it is completely written, so it is probed again until the
        // answer fits.
        EXPECT_TRUE(waitFor([&] { return probe(file(name)) == expected(codec); })) << probe(file(name));
    }
    EXPECT_EQ(count(TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT), 0u) << "the host named the files";
    EXPECT_FALSE(stopped(receiver));
}

TEST_F(SnapshotTest, AFileTheLibraryNamesIsReportedAndFollowsTheSnapshotType)
{
    PictureReceiver receiver;
    play(receiver);
    const QByteArray folder = (appDir() + "/shots").toLocal8Bit();
    ASSERT_EQ(Tarn_Client_SetCapturePath(folder.constData(), 1), 1);
    char read[8] = {};
    EXPECT_EQ(Tarn_Client_GetCapturePath(read, sizeof read), 1);
    // The buffer is shorter than the path and is filled to its last byte with no terminator, so it
    // is compared by length and must not be read as a C string.
    EXPECT_EQ(std::string(read, sizeof read), folder.left(sizeof read).toStdString());

    // Without a path the library picks the name, and the message is how the host learns it.
    ASSERT_EQ(Tarn_Client_CaptureByWnd(kWindow, 0, nullptr), 1);
    ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT, 1, 10s));
    const HostMessage answer = last(TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT);
    EXPECT_EQ(answer.p1, device);
    EXPECT_EQ(answer.p3, kWindow);
    const QString path = QString::fromStdString(answer.s1.text);
    EXPECT_TRUE(path.startsWith(QString::fromLocal8Bit(folder) + "/")) << answer.s1.text;
    EXPECT_TRUE(path.endsWith(".jpg"));
    EXPECT_EQ(probe(path), expected("mjpeg"));
}

TEST_F(SnapshotTest, ACameraNoWindowShowsIsStreamedForItsSnapshotAlone)
{
    PictureReceiver receiver;
    Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Live);
    ASSERT_EQ(
        Tarn_Client_CaptureByChannel(device, 0, 0, file("camera.bmp").toLocal8Bit().constData(), kUserValue),
        1);
    ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT, 1, 10s));
    // The whole message is compared: p3 is -1 because no window took part, and the user value
    // closes it.
    EXPECT_EQ(last(TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT),
        (HostMessage{TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT, device, 0, -1,
            TextArg::string(file("camera.bmp").toStdString()), {}, kUserValue}));
    EXPECT_EQ(probe(file("camera.bmp")), expected("bmp"));
    EXPECT_EQ(receiver.pictureCount(), 0u) << "no window was opened";

    // The camera is free again: a window opens it as usual.
    play(receiver);
}

TEST_F(SnapshotTest, ACameraThatIsNotOnlineIsLoggedInForItsSnapshot)
{
    // Counted before the logout, so that exactly one further login result can be attributed to the
    // capture.
    const std::size_t logins = count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT);
    CMonitorHandle::Instance()->LogoutDevice(device, 0);
    // The capture must not start while the camera still counts as online, or no new login would be
    // needed.
    ASSERT_TRUE(waitFor([&] { return CDataCenter::Instance()->GetDevStatus(device) == DEV_STATUS_OFFLINE; }));
    Tarn_Client_CaptureByChannel(device, 0, 0, file("login.jpg").toLocal8Bit().constData(), kUserValue);
    ASSERT_TRUE(waitForCount(TARN_MSG_WINDOW, TARN_WINDOW_SNAPSHOT, 1, 15s));
    EXPECT_EQ(count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT), logins + 1);
    EXPECT_EQ(probe(file("login.jpg")), expected("mjpeg"));
}

TEST_F(SnapshotTest, ASnapshotOfAnIdleWindowOrWithAPathThatWouldBeCutIsRefused)
{
    // No window has been created or played in this test, which gives 0, while the path that is too
    // long gives -1.
    EXPECT_EQ(Tarn_Client_CaptureByWnd(kWindow, 0, file("idle.bmp").toLocal8Bit().constData()), 0);
    const std::string tooLong = appDir().toStdString() + "/" + std::string(600, 'a') + ".bmp";
    EXPECT_EQ(Tarn_Client_CaptureByChannel(device, 0, 0, tooLong.c_str(), 0), -1);
}

} // namespace
} // namespace tarn::test
