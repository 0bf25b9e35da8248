// Members of the live view that nothing inside the library calls: the
// session's stream opened and closed on a login handle of the caller's, the
// error-log lines of every open, and the handler's recording switch and
// reopening of a kept open.

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/InnerMsg.h"
#include "Global/PlayWndInfo.h"
#include "Global/RecordFolders.h"
#include "Handler/MonitorHandle.h"
#include "LivePreviewFixture.h"
#include "TarnClient.h"
#include "connection/RealPlaySession.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWindow = 6;
constexpr int kNoWindow = 330; // a window class the host creates, and has not

class LiveSessionMembersTest : public LivePreviewFixture {
protected:
    // Looks the handle up afresh on each call, from a copy of the device's record; 0 means there
    // is no such record.
    long loginHandle() const
    {
        const auto record = CDataCenter::Instance()->DevcInfoCopy(device);
        return record ? static_cast<long>(record->LoginID) : 0;
    }

    // Joins all files of the log folder into one text, so a test need not know their names. A
    // folder that does not exist yet gives an empty text, which lets callers poll before the first
    // line is written.
    QByteArray errorLog() const
    {
        QByteArray text;
        const QDir folder(appDir() + "/ErrorLog");
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += file.readAll();
        }
        return text;
    }
};

TEST_F(LiveSessionMembersTest, EveryOpenWritesThePreviewAndStreamResultsToTheErrorLog)
{
    addCamera();
    PictureReceiver receiver;
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Live), 0);
    ASSERT_EQ(Tarn_Client_StartPreview(device, kWindow, 0, 0, 0), 1);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() > 0; }, 15s));
    // The log lines may reach the file later than the first picture reaches the receiver, so both
    // are polled for.
    EXPECT_TRUE(waitFor([&] { return errorLog().contains("pChannel->StartPreview() result = 1\r\n"); }));
    // The result must start with a digit from 1 to 9, so 0 and negative handles do not match. The
    // 6 after nWndNo is kWindow written out and has to change with it.
    const QRegularExpression started(
        R"(RealPlaySession pSocket->ConnectChanel\(\) result = [1-9][0-9]* nchannel= 0 nWndNo = 6 time = \d{8} \d\d:\d\d:\d\d\r\n)");
    EXPECT_TRUE(waitFor([&] { return started.match(QString::fromLocal8Bit(errorLog())).hasMatch(); }))
        << errorLog().toStdString();
}

// The window first plays an ordinary live view, then a session built by the test takes it over
// using the login the library already holds. Two receivers on the same window number tell the two
// streams apart.
TEST_F(LiveSessionMembersTest, AStreamOnTheCallersLoginTakesTheWindowAndCloseByWindowEndsIt)
{
    addCamera();
    PictureReceiver shown;
    PictureReceiver direct;
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(kWindow, &shown, Tarn_Window_Live), 0);
    ASSERT_EQ(Tarn_Client_StartPreview(device, kWindow, 0, 0, 0), 1);
    ASSERT_TRUE(waitFor([&] { return shown.pictureCount() > 0; }, 15s));

    CRealPlaySession session(device, 0, kWindow);
    // Tried while the window still plays, with a number that was never created, so the refusal
    // comes from the missing window and not from the login.
    EXPECT_FALSE(session.OpenVideoByLogin(kNoWindow, 0, loginHandle(), 0)) << "no such window";
    // Creating the window again under the same number makes direct its receiver, so the pictures
    // counted below belong to the session's stream.
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(kWindow, &direct, Tarn_Window_Live), 0);
    ASSERT_TRUE(session.OpenVideoByLogin(kWindow, 0, loginHandle(), 0));
    EXPECT_EQ(session.m_directLoginHandle, loginHandle());
    EXPECT_TRUE(waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_CLOSED) == 1; }))
        << "the live view the window showed was closed first";
    EXPECT_TRUE(waitFor([&] { return direct.pictureCount() > 5; }, 15s));

    // False is the expected result of a close that worked; the end mark and the cleared stream
    // handle below confirm that the stream has ended.
    EXPECT_FALSE(session.CloseVideoByWnd(loginHandle(), kWindow)) << "the device stopped the stream";
    EXPECT_TRUE(waitFor([&] { return stopped(direct); }));
    EXPECT_EQ(session.m_streamHandle, 0);
    const std::size_t pictures = direct.pictureCount();
    // This wait is meant to run out: it spends the full 500 ms showing that no picture follows the
    // end mark.
    EXPECT_FALSE(waitFor([&] { return direct.pictureCount() > pictures; }, 500ms));
}

// The same call starts and stops, depending on the window's state, so the test makes it three
// times: idle, playing and recording.
TEST_F(LiveSessionMembersTest, TheRecordingSwitchStartsAndStopsAWindowsManualRecording)
{
    addCamera();
    PictureReceiver receiver;
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Live), 0);
    // The window exists here but shows no device yet, so the switch must leave the camera's mark
    // unset.
    CMonitorHandle::Instance()->SwitchLocalRecord(kWindow);
    EXPECT_FALSE(CDataCenter::Instance()->GetLocalRecord(tarn::record::manualRecordKey(device, 0)))
        << "an idle window has nothing to switch";
    ASSERT_EQ(Tarn_Client_StartPreview(device, kWindow, 0, 0, 0), 1);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() > 0; }, 15s));
    const std::string key = tarn::record::manualRecordKey(device, 0);
    CMonitorHandle::Instance()->SwitchLocalRecord(kWindow);
    // The mark has to be seen before the next call, so that the second switch meets a running
    // recording. The key names device and channel, not the window.
    ASSERT_TRUE(waitFor([&] { return CDataCenter::Instance()->GetLocalRecord(key); }));
    CMonitorHandle::Instance()->SwitchLocalRecord(kWindow);
    EXPECT_TRUE(waitFor([&] { return !CDataCenter::Instance()->GetLocalRecord(key); }));
}

// Plays the part of the encoder-configuration answer: an open request is stored, and an answer
// carrying only its key must be enough to start the picture.
TEST_F(LiveSessionMembersTest, AKeptOpenIsReopenedOnceByItsKey)
{
    addCamera();
    PictureReceiver receiver;
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(kWindow, &receiver, Tarn_Window_Live), 0);
    Inner_Msg open = makeInnerMsg(LogicMsgId::OpenVideo, LogicMsgKind::Notification);
    open.lDeviceID = device;
    open.nParam1 = 0;       // channel
    open.nParam2 = kWindow; // window
    open.lParam2 = 0;       // main stream
    open.nParam3 = 1;
    Inner_Msg answer{};
    // The key returned for the stored request travels in nExtra, which is how the handler finds
    // the request again.
    answer.nExtra = CMonitorHandle::Instance()->PushOriginalMsg(open);
    CMonitorHandle::Instance()->OnGetEncodeConfigure(answer);
    EXPECT_TRUE(waitFor([&] { return receiver.pictureCount() > 3; }, 15s));
    Inner_Msg taken;
    // A key with nothing behind it gives 0xFFFFFFFF, so this shows that the handler removed the
    // request when it used it.
    EXPECT_EQ(CMonitorHandle::Instance()->PopOriginalMsg(answer.nExtra, taken), 0xFFFFFFFFu)
        << "the kept open was taken";
}

} // namespace
} // namespace tarn::test
