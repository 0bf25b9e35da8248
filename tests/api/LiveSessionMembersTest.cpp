// The live-view session's members that the live-view module does not use:
// a stream opened and closed on a login handle of the caller's, and the
// error-log lines of every open.

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/PlayWndInfo.h"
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
    long loginHandle() const
    {
        const auto record = CDataCenter::Instance()->DevcInfoCopy(device);
        return record ? static_cast<long>(record->LoginID) : 0;
    }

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
    EXPECT_TRUE(waitFor([&] { return errorLog().contains("pChannel->StartPreview() result = 1\r\n"); }));
    const QRegularExpression started(
        R"(RealPlaySession pSocket->ConnectChanel\(\) result = [1-9][0-9]* nchannel= 0 nWndNo = 6 time = \d{8} \d\d:\d\d:\d\d\r\n)");
    EXPECT_TRUE(waitFor([&] { return started.match(QString::fromLocal8Bit(errorLog())).hasMatch(); }))
        << errorLog().toStdString();
}

TEST_F(LiveSessionMembersTest, AStreamOnTheCallersLoginTakesTheWindowAndCloseByWindowEndsIt)
{
    addCamera();
    PictureReceiver shown;
    PictureReceiver direct;
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(kWindow, &shown, Tarn_Window_Live), 0);
    ASSERT_EQ(Tarn_Client_StartPreview(device, kWindow, 0, 0, 0), 1);
    ASSERT_TRUE(waitFor([&] { return shown.pictureCount() > 0; }, 15s));

    CRealPlaySession session(device, 0, kWindow);
    EXPECT_FALSE(session.OpenVideoByLogin(kNoWindow, 0, loginHandle(), 0)) << "no such window";
    ASSERT_EQ(Tarn_Client_CreatePlayWindow(kWindow, &direct, Tarn_Window_Live), 0);
    ASSERT_TRUE(session.OpenVideoByLogin(kWindow, 0, loginHandle(), 0));
    EXPECT_EQ(session.m_directLoginHandle, loginHandle());
    EXPECT_TRUE(waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_CLOSED) == 1; }))
        << "the live view the window showed was closed first";
    EXPECT_TRUE(waitFor([&] { return direct.pictureCount() > 5; }, 15s));

    EXPECT_FALSE(session.CloseVideoByWnd(loginHandle(), kWindow)) << "the device stopped the stream";
    EXPECT_TRUE(waitFor([&] { return stopped(direct); }));
    EXPECT_EQ(session.m_streamHandle, 0);
    const std::size_t pictures = direct.pictureCount();
    EXPECT_FALSE(waitFor([&] { return direct.pictureCount() > pictures; }, 500ms));
}

} // namespace
} // namespace tarn::test
