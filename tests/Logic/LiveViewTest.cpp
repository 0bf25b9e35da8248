// Live view end to end below the handler: a window opened through the
// live-view module on a simulated device gets pictures at its receiver.

#include "../decode/PictureReceiver.h"
#include "Global/GlobalAppData.h"
#include "Global/Ping.h"
#include "HostRecorder.h"
#include "Logic/LogicMdl.h"
#include "Logic/MonitorMdl.h"
#include "Simulator.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "s3cret-pass";

class LiveViewTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        setPingRunner([](const QString&, const QStringList&, int) { return 0; });
        devsim::Options options;
        options.port = 0;
        options.password = kPassword;
        m_simulator = std::make_unique<devsim::Simulator>(std::move(options), [](const std::string&) {});
        std::string error;
        ASSERT_TRUE(m_simulator->start(error)) << error;
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ) > 0; }));
        m_device = Tarn_Client_AddDeviceByIP("127.0.0.1", m_simulator->ports().at(0), "admin", kPassword, 0,
            "127.0.0.1", 0, 0, 0, Tarn_AddDevice_Checked);
        ASSERT_GT(m_device, 0);
        ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT) > 0; }, 15s));
    }

    void TearDown() override
    {
        Tarn_Client_UnInit();
        m_simulator.reset();
        setPingRunner(nullptr);
        AppDirTest::TearDown();
    }

    std::size_t count(int type, int code) const
    {
        std::size_t n = 0;
        for (const HostMessage& m : host.messages())
            n += m.type == type && m.code == code;
        return n;
    }

    void open(PictureReceiver& receiver, int window)
    {
        Inner_Msg msg = makeInnerMsg(LogicMsgId::OpenVideo, LogicMsgKind::Notification);
        msg.lDeviceID = m_device;
        msg.pBuf1 = &receiver;
        msg.lParam2 = window;
        CGlobalAppData::Instance()->GetLogicMdl()->PushAppMsg(msg);
    }

    void send(LogicMsgId id, LogicMsgKind kind, int channel, int window)
    {
        Inner_Msg msg = makeInnerMsg(id, kind);
        msg.lDeviceID = m_device;
        msg.nParam1 = channel;
        msg.nParam2 = window;
        CGlobalAppData::Instance()->GetLogicMdl()->PushAppMsg(msg);
    }

    static bool stopped(const PictureReceiver& receiver)
    {
        const std::vector<SlotCall> calls = receiver.calls();
        return !calls.empty() && calls.back().isMark(0);
    }

    HostRecorder host;
    std::unique_ptr<devsim::Simulator> m_simulator;
    long m_device = 0;
};

TEST_F(LiveViewTest, AnOpenedWindowGetsPicturesAndItsSize)
{
    PictureReceiver receiver;
    open(receiver, 3);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 3; }, 15s));
    EXPECT_TRUE(receiver.calls().front().isMark(1));
    EXPECT_EQ(count(TARN_MSG_WINDOW, TARN_WINDOW_PICTURE_SIZE), 1u);
}

TEST_F(LiveViewTest, AWindowTakenOverKeepsTheCameraOnTheNewWindow)
{
    PictureReceiver first;
    PictureReceiver second;
    open(first, 3);
    ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_PICTURE_SIZE) == 1; }, 15s));
    open(second, 4);
    ASSERT_TRUE(waitFor([&] { return second.pictureCount() >= 3; }, 15s));
    const std::size_t firstBefore = first.pictureCount();
    const std::size_t secondBefore = second.pictureCount();
    ASSERT_TRUE(waitFor([&] { return second.pictureCount() >= secondBefore + 5; }, 15s));
    EXPECT_EQ(first.pictureCount(), firstBefore);
    EXPECT_EQ(count(TARN_MSG_WINDOW, TARN_WINDOW_PICTURE_SIZE), 2u) << "each window hears its picture size";

    // Closing the window the camera left stops that window alone.
    send(LogicMsgId::CloseVideoByWnd, LogicMsgKind::Request, 0, 3);
    ASSERT_TRUE(waitFor([&] { return stopped(first); }));
    const std::size_t secondAtClose = second.pictureCount();
    EXPECT_TRUE(waitFor([&] { return second.pictureCount() >= secondAtClose + 5; }, 15s));
    EXPECT_FALSE(stopped(second));
}

TEST_F(LiveViewTest, ALostLinkStopsTheDevicesWindows)
{
    PictureReceiver receiver;
    open(receiver, 3);
    ASSERT_TRUE(waitFor([&] { return receiver.pictureCount() >= 1; }, 15s));
    Inner_Msg lost = makeInnerMsg(LogicMsgId::MonitorDeviceLinkBroken, LogicMsgKind::Notification);
    lost.lDeviceID = m_device;
    CGlobalAppData::Instance()->GetLogicMdl()->PushAppMsg(lost);
    EXPECT_TRUE(waitFor([&] { return stopped(receiver); }));
}

} // namespace
} // namespace tarn::test
