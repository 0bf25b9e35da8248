// Device control and talk through the exported functions, against simulated
// devices that play talk back, with a microphone that hears a tone and a
// speaker per player port.

#include "Global/AppThread.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Global/Ping.h"
#include "Handler/MonitorHandle.h"
#include "HostRecorder.h"
#include "Logic/DevControlMdl.h"
#include "Logic/LogicMdl.h"
#include "SimulatedDevices.h"
#include "StandInModule.h"
#include "TalkDevices.h"
#include "TarnClient.h"
#include "TestEnvironment.h"
#include "connection/DevControlSession.h"
#include "connection/SocketInterFace.h"
#include "decode/AudioCollection.h"

#include <array>
#include <optional>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

// The simulated devices are started with this password and addOnline logs in with it, so both ends
// must share it.
constexpr const char* kPassword = "s3cret-pass";
// Not for A-law alone: format 4, which the device sees as codec 10, is heard on this port too.
constexpr int kAlawPort = 492;
constexpr int kPcmPort = 491;
// Given as the channel, this addresses the device and not a camera behind it; the talk-started
// message hands it back in p2.
constexpr int kDeviceItself = -1;

// Each test runs the real client against simulated devices and watches it from three sides: host
// records the client's messages, devices records what reached the device, and speaker records the
// sound per port. Calls mostly return before their work is done, so the helpers poll these records
// and do not trust a return value.
class DevControlTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        // Every ping succeeds at once without a process being run. The runner is global, so
        // TearDown has to put it back.
        setPingRunner([](const QString&, const QStringList&, int) { return 0; });
        startDevices(devsim::DeviceKind::Camera);
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
        // A successful login call does not mean the data has been read, so test bodies start only
        // after this message.
        ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ) == 1; }));
    }

    void TearDown() override
    {
        // The client goes down while its devices still answer. Stopping them first would drop the
        // links under a running client, which logs in again after a lost link.
        Tarn_Client_UnInit();
        devices.stop();
        setPingRunner(nullptr);
        AppDirTest::TearDown();
    }

    // SetUp starts cameras; the recorder tests call this again before addOnline, which asks for
    // the device's port at the moment it adds it. Port 0 leaves the choice of port open, so no
    // test may assume a number.
    void startDevices(devsim::DeviceKind kind, int channels = 1)
    {
        devsim::Options options;
        options.port = 0;
        options.count = 2;
        options.password = kPassword;
        options.serial = "TARNSIM";
        options.kind = kind;
        options.channels = channels;
        devices.start(std::move(options));
    }

    // Adds simulated device `index` and waits for its login.
    long addOnline(int index = 0, const char* name = nullptr)
    {
        const std::string fallback = "sim" + std::to_string(index);
        const long id = Tarn_Client_AddDeviceByIP("127.0.0.1", devices.port(index), "admin", kPassword, 0,
            name ? name : fallback.c_str(), 0, 0, 0, Tarn_AddDevice_Checked);
        // Fatal gtest assertions need a void function, hence EXPECT. After a failed login the id
        // is still returned and the test goes on, so look at this failure first when later ones
        // follow.
        EXPECT_GT(id, 0);
        EXPECT_TRUE(
            waitFor([&] { return find(TARN_MSG_DEVICE, TARN_DEVICE_LOGIN_RESULT, id, 1).has_value(); }, 15s));
        return id;
    }

    std::size_t count(int type, int code) const
    {
        std::size_t n = 0;
        for (const HostMessage& m : host.messages())
            n += m.type == type && m.code == code;
        return n;
    }

    // The first host message of (type, code) for the device, with p3 when given.
    std::optional<HostMessage> find(int type, int code, long device, std::optional<int> p3 = {}) const
    {
        // The log is never cleared here and the oldest match wins. If a device reports the same
        // code twice, the later message can be found only by a p3 that differs from the first
        // one's.
        for (const HostMessage& m : host.messages())
            if (m.type == type && m.code == code && m.p1 == device && (!p3 || m.p3 == *p3))
                return m;
        return std::nullopt;
    }

    // Counts over the whole log, so a device that was logged in again gives 2.
    std::size_t loginSuccesses(long device) const
    {
        std::size_t n = 0;
        for (const HostMessage& m : host.messages())
            n += m.type == TARN_MSG_DEVICE && m.code == TARN_DEVICE_LOGIN_RESULT && m.p1 == device
                && m.p3 == TARN_CLIENT_OK;
        return n;
    }

    // Waits for a host message of the device and gives it.
    std::optional<HostMessage> awaitHost(int code, long device)
    {
        // The lambda stores the match while testing for it, so the copy survives the wait. A
        // message logged before the call counts as well, and after 15 seconds without one the
        // result is empty.
        std::optional<HostMessage> found;
        waitFor([&] { return (found = find(TARN_MSG_DEVICE, code, device)).has_value(); }, 15s);
        return found;
    }

    std::size_t countEvents(const std::string& name, const std::string& part = {}) const
    {
        return devices.count(name, part);
    }
    // Satisfied by an event from earlier in the test too; to await a repeated event, compare
    // countEvents with a count taken beforehand.
    bool awaitEvent(const std::string& name, const std::string& part = {})
    {
        return waitFor([&] { return countEvents(name, part) > 0; }, 15s);
    }

    // Sends a talk start as any module's sender would, with its own format.
    static void sendTalkStart(long device, int format, int channel)
    {
        // Tarn_Client_StartTalk has no format argument, so other codings are reached by building
        // the request by hand: format in nParam1, channel in nParam2.
        Inner_Msg msg = makeInnerMsg(LogicMsgId::StartDevTalk, LogicMsgKind::Request);
        msg.lDeviceID = device;
        msg.nParam1 = format;
        msg.nParam2 = channel;
        g_mainDlg.load()->SendLogicMsg(msg);
    }

    HostRecorder host;
    PortSpeaker speaker;
    SimulatedDevices devices;
};

TEST_F(DevControlTest, TalkCarriesTheToneToTheDeviceAndItsEchoToTheSpeaker)
{
    ToneMicrophone microphone;
    const long id = addOnline();
    ASSERT_EQ(Tarn_Client_StartTalk(id, kDeviceItself), 1);
    const auto started = awaitHost(TARN_DEVICE_TALK_STARTED, id);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->p2, kDeviceItself);
    EXPECT_EQ(started->p3, 0);
    EXPECT_TRUE(awaitEvent("talk-audio", "\"codec\":14")) << "A-law at the device";

    // The device plays back what it heard: the tone comes out of the talk
    // port, which is none of the play windows.
    ASSERT_TRUE(waitFor([&] { return speaker.heard(kAlawPort).size() >= 4000; }, 15s));
    // The tone has been coded, sent, echoed and decoded by now, so its pitch is compared with 5
    // percent to spare and not sample by sample.
    EXPECT_NEAR(dominantHz(speaker.heard(kAlawPort)), kToneHz, kToneHz * 0.05);
    for (long port : speaker.ports())
        EXPECT_GE(port, 448) << "a play window's port sounded";

    // The talk began with channel -1 and is stopped with 7. It must end all the same, with the 7
    // merely handed back in p2; p3 = 1 reports that a talk was ended.
    ASSERT_EQ(Tarn_Client_StopTalk(id, 7), 1);
    const auto stopped = awaitHost(TARN_DEVICE_TALK_STOPPED, id);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(stopped->p2, 7);
    EXPECT_EQ(stopped->p3, 1);
    EXPECT_TRUE(awaitEvent("talk-end"));
    // Checked without waiting: the capture must already be closed when the stopped message
    // arrives.
    EXPECT_EQ(microphone.running(), 0);
    EXPECT_FALSE(CAudioCollection::Instance()->IsCollection());
}

TEST_F(DevControlTest, TheLiveViewHandlersTalkMarksTheTalkingDeviceUntilItsStop)
{
    constexpr int kAlaw = 2;
    ToneMicrophone microphone;
    const long id = addOnline();
    CMonitorHandle::Instance()->StartDevTalk(id, kAlaw);
    // Read straight after the call, so the handler has to set the mark itself and not leave it to
    // the device's answer.
    EXPECT_EQ(CGlobalAppData::Instance()->m_talkDeviceId.load(), id);
    const auto started = awaitHost(TARN_DEVICE_TALK_STARTED, id);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->p3, 0);
    EXPECT_TRUE(awaitEvent("talk-audio", "\"codec\":14"));
    EXPECT_EQ(CGlobalAppData::Instance()->m_talkDeviceId.load(), id) << "a started talk keeps its mark";

    CMonitorHandle::Instance()->StopDevTalk(id);
    // The mark is cleared within the call as well, before the stopped message is awaited.
    EXPECT_EQ(CGlobalAppData::Instance()->m_talkDeviceId.load(), 0);
    EXPECT_TRUE(awaitHost(TARN_DEVICE_TALK_STOPPED, id));
    EXPECT_TRUE(awaitEvent("talk-end"));
}

TEST_F(DevControlTest, ARefusedTalkClearsTheLiveViewHandlersMark)
{
    // Constructed with false it stands for a machine without a microphone, which makes the talk
    // start fail.
    ToneMicrophone none(false);
    const long id = addOnline();
    CMonitorHandle::Instance()->StartDevTalk(id, 2);
    ASSERT_TRUE(awaitHost(TARN_DEVICE_TALK_STARTED, id));
    // The mark may still be set when the host hears of the refusal, so its clearing is awaited
    // separately.
    EXPECT_TRUE(waitFor([&] { return CGlobalAppData::Instance()->m_talkDeviceId.load() == 0; }));
}

TEST_F(DevControlTest, ARecordersChannelTalksWhenItsInformationAndItsChannelAbilitySaySo)
{
    startDevices(devsim::DeviceKind::Recorder, 2);
    const long id = addOnline();
    CDevControlSession session("talk-ability", id);
    EXPECT_FALSE(session.IsSupportTalkIpc(1)) << "the recorder has not said it talks across";

    const auto device = CDataCenter::Instance()->DevcInfoCopy(id);
    ASSERT_TRUE(device);
    // Only byte 204 is set. Writing this block to the device is what turns the session's answer
    // for channel 1 from false to true.
    std::array<char, 229> information{};
    information[204] = 1;
    ISocketInterFace* connection = ISocketInterFace::CreateObject(Tarn_DeviceRecorder, Tarn_Vendor_Own);
    // The connection is addressed by the device's LoginID, not by the id the host knows, hence the
    // lookup in the data center above.
    ASSERT_EQ(connection->SetDevConfig(
                  static_cast<long>(device->LoginID), 0, 9, -1, information.data(), information.size(), 0),
        1);
    struct Case {
        int channel;
        bool talks;
    };
    // The recorder was started with two channels: 0 and 1 are its valid ones, 2 is the first past
    // the end, and -1 and 64 lie far outside.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{-1, false}, Case{64, false}})
        EXPECT_EQ(session.IsSupportTalkIpc(c.channel), c.talks) << "channel " << c.channel;
    EXPECT_FALSE(CDevControlSession("unknown", id + 100).IsSupportTalkIpc(0));
}

TEST_F(DevControlTest, ARecorderTalksWithTheCameraOnItsChannel)
{
    startDevices(devsim::DeviceKind::Recorder, 4);
    ToneMicrophone microphone;
    const long id = addOnline();
    ASSERT_EQ(Tarn_Client_StartTalk(id, 2), 1);
    ASSERT_TRUE(awaitHost(TARN_DEVICE_TALK_STARTED, id));
    EXPECT_EQ(find(TARN_MSG_DEVICE, TARN_DEVICE_TALK_STARTED, id)->p3, 0);
    // Channel 2 must reach the recorder as 2, with no shift between the host's numbering and the
    // device's.
    EXPECT_TRUE(awaitEvent("talk", "\"channel\":2"));
    EXPECT_TRUE(awaitEvent("talk-audio", "\"codec\":14"));
    EXPECT_TRUE(waitFor([&] { return speaker.heard(kAlawPort).size() >= 2000; }, 15s));
    Tarn_Client_StopTalk(id, 2);
    EXPECT_TRUE(awaitHost(TARN_DEVICE_TALK_STOPPED, id));
}

TEST_F(DevControlTest, TheOtherCodingsAreReachedThroughTheTalkRequest)
{
    ToneMicrophone microphone;
    const long id = addOnline();
    struct Case {
        int format;
        const char* codec;
        int port;
    };
    const Case cases[] = {{4, "\"codec\":10", kAlawPort}, {0, "\"codec\":7", kPcmPort}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The first round's talk-end stays in the record, so the second round has to wait for a
        // count of 2; awaitEvent would return at once.
        const std::size_t before = countEvents("talk-end");
        sendTalkStart(id, c.format, kDeviceItself);
        EXPECT_TRUE(awaitEvent("talk-audio", c.codec));
        EXPECT_TRUE(waitFor([&] { return !speaker.heard(c.port).empty(); }, 15s));
        Tarn_Client_StopTalk(id, kDeviceItself);
        // There is one capture for all talks, so the next format may start only after this talk
        // has ended.
        EXPECT_TRUE(waitFor([&] { return countEvents("talk-end") == before + 1; }, 15s));
    }
}

TEST_F(DevControlTest, WithoutAMicrophoneATalkStartReportsMinus3)
{
    ToneMicrophone none(false);
    const long id = addOnline();
    Tarn_Client_StartTalk(id, kDeviceItself);
    const auto started = awaitHost(TARN_DEVICE_TALK_STARTED, id);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->p3, TARN_CLIENT_ERROR_NOT_LOGIN);
    // The start fails before any talk request goes out to the device.
    EXPECT_EQ(countEvents("talk"), 0u);

    // A device that is not online is refused the same way.
    ToneMicrophone microphone;
    Tarn_Client_StartTalk(4242, kDeviceItself);
    // Showing that no message comes takes the full 15 seconds of awaitHost.
    EXPECT_FALSE(awaitHost(TARN_DEVICE_TALK_STARTED, 4242)) << "an unknown device gets no message";
}

TEST_F(DevControlTest, AStopForAnotherDeviceLeavesTheRunningTalkAlone)
{
    ToneMicrophone microphone;
    const long talking = addOnline(0);
    const long other = addOnline(1);
    Tarn_Client_StartTalk(talking, kDeviceItself);
    ASSERT_TRUE(awaitEvent("talk-audio"));

    // The capture is taken: a second device's talk is refused, and its stop
    // (as at its logout) ends nothing of the first.
    Tarn_Client_StartTalk(other, kDeviceItself);
    const auto refused = awaitHost(TARN_DEVICE_TALK_STARTED, other);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->p3, TARN_CLIENT_ERROR_NOT_LOGIN);
    Tarn_Client_StopTalk(other, kDeviceItself);
    ASSERT_TRUE(awaitHost(TARN_DEVICE_TALK_STOPPED, other));
    EXPECT_EQ(microphone.running(), 1);
    // Sound from before the refused talk and its stop proves nothing, so 2000 further samples are
    // required on top of what was heard so far.
    const std::size_t heard = speaker.heard(kAlawPort).size();
    EXPECT_TRUE(waitFor([&] { return speaker.heard(kAlawPort).size() > heard + 2000; }, 15s));
    EXPECT_EQ(countEvents("talk-end"), 0u);

    // With its device removed the talk still stops whole.
    ASSERT_EQ(Tarn_Client_RemoveDevice(talking), 0);
    Tarn_Client_StopTalk(talking, kDeviceItself);
    EXPECT_TRUE(
        waitFor([&] { return find(TARN_MSG_DEVICE, TARN_DEVICE_TALK_STOPPED, talking, 1).has_value(); }));
    EXPECT_EQ(microphone.running(), 0);
}

TEST_F(DevControlTest, RebootClockAndLogClearingReportTheirTrueOutcome)
{
    const long id = addOnline(0, "gate");
    // The return value only says that the request was taken; the outcome arrives as p3 of the host
    // message. The unknown device 4242 below shows the difference, with a return of 1 and a p3 of
    // 0.
    ASSERT_EQ(Tarn_Client_SycDeviceTime(id), 1);
    EXPECT_EQ(awaitHost(TARN_DEVICE_CLOCK_SET, id)->p3, 1);
    EXPECT_TRUE(awaitEvent("time"));
    ASSERT_EQ(Tarn_Client_ClearDevLog(QStringLiteral("gate")), 1);
    EXPECT_EQ(awaitHost(TARN_DEVICE_LOG_CLEARED, id)->p3, 1);
    EXPECT_TRUE(awaitEvent("clear-log"));
    EXPECT_EQ(Tarn_Client_ClearDevLog(QStringLiteral("nobody")), 0);

    // A device that refuses, and one the store does not know, did nothing.
    devices.command("fail control -10000");
    ASSERT_EQ(Tarn_Client_RebootDevice(id), 1);
    EXPECT_EQ(awaitHost(TARN_DEVICE_REBOOTED, id)->p3, 0);
    ASSERT_EQ(Tarn_Client_RebootDevice(4242), 1);
    EXPECT_EQ(awaitHost(TARN_DEVICE_REBOOTED, 4242)->p3, 0);
    EXPECT_EQ(countEvents("reboot"), 0u);

    ASSERT_EQ(Tarn_Client_RebootDevice(id), 1);
    // The refused reboot's message with p3 = 0 is still in the log and awaitHost would return that
    // one, so the search asks for p3 = 1.
    EXPECT_TRUE(waitFor([&] { return find(TARN_MSG_DEVICE, TARN_DEVICE_REBOOTED, id, 1).has_value(); }, 15s));
    EXPECT_TRUE(awaitEvent("reboot"));
    // The rebooting device drops its link, and is logged in again once it is back.
    EXPECT_TRUE(waitFor([&] { return loginSuccesses(id) == 2; }, 30s));
    EXPECT_EQ(CDataCenter::Instance()->GetDevStatus(id), DEV_STATUS_ONLINE);
}

TEST_F(DevControlTest, PanTiltZoomRequestsReachTheConfigurationModule)
{
    // Device 77 is never added: these requests must pass to the configuration module without a
    // look at the device store.
    auto module = std::make_unique<StandInModule>(CGlobalAppData::Instance()->GetLogicMdl());
    StandInModule* config = module.get();
    ASSERT_TRUE(
        CGlobalAppData::Instance()->GetLogicMdl()->AttachModule(LogicModuleId::Configure, std::move(module)));
    struct Case {
        int command;
        int a;
        int b;
        uint32_t id;
        int param3;
        int64_t param1;
        int64_t param2;
    };
    // Where a and b go depends on the command. Tours carry a in nParam3 and presets carry it in
    // lParam1, both dropping b, here 9. Moves carry a as speed in nParam3 and b in lParam2, so {3,
    // 6, 1} gives 6 and 1.
    const Case cases[] = {
        {28, 5, 9, 262, 5, 0, 0},   // tour start
        {29, 5, 9, 262, 5, 0, 0},   // tour stop
        {19, -3, 9, 255, 0, -3, 0}, // go to preset
        {3, 6, 1, 260, 6, 0, 1},    // move at speed 6, then stop
        {0, 4, 0, 260, 4, 0, 0},
    };
    for (const Case& c : cases)
        ASSERT_EQ(Tarn_Client_SendPTZCtrl(77, 2, c.command, c.a, c.b), 1);
    ASSERT_TRUE(waitFor([&] { return config->count() == std::size(cases); }));
    const std::vector<Logic_Msg> received = config->received();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Logic_Msg& m = received[i];
        SCOPED_TRACE(c.command);
        EXPECT_EQ(msgIdValue(m.nMsgID), c.id);
        EXPECT_EQ(m.nMsgKind, LogicMsgKind::Request);
        EXPECT_EQ(m.lDeviceID, 77);
        EXPECT_EQ(m.nParam1, 2);
        EXPECT_EQ(m.nParam2, c.command);
        EXPECT_EQ(m.nParam3, c.param3);
        EXPECT_EQ(m.lParam1, c.param1);
        EXPECT_EQ(m.lParam2, c.param2);
    }
}

TEST_F(DevControlTest, AHostsTalkPortPlaysTheAudioItIsGiven)
{
    constexpr int kPort = 500;
    // An eight-byte header in front of the samples. Its 14 is the codec number seen for A-law in
    // the talk tests, and 0x40 0x01, low byte first, is 320, the number of bytes the loop appends;
    // change both together.
    std::vector<unsigned char> frame = {0, 0, 1, 0xFA, 14, 2, 0x40, 0x01};
    for (int i = 0; i < 320; ++i)
        frame.push_back(i % 8 < 4 ? 0xAA : 0x2A); // a square wave in A-law
    EXPECT_EQ(Tarn_CLient_InputAudioData(kPort, frame.data(), frame.size()), 0) << "the port is not open";
    ASSERT_EQ(Tarn_Client_OpenTalk(kPort, true), 1);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(Tarn_CLient_InputAudioData(kPort, frame.data(), frame.size()), 1);
    // Ten frames of 320 one-byte samples make 3200, so every accepted frame must come out of the
    // speaker.
    EXPECT_TRUE(waitFor([&] { return speaker.heard(kPort).size() >= 3200; }));
    EXPECT_EQ(Tarn_Client_OpenTalk(kPort, false), 1);
}

TEST_F(DevControlTest, TheCaptureSlotsTellTheirOutcome)
{
    ToneMicrophone microphone;
    // Atomic because the capture callback adds to it while the test polls it.
    std::atomic<std::size_t> bytes{0};
    auto onData = [](unsigned char*, unsigned long length, void* user) {
        *static_cast<std::atomic<std::size_t>*>(user) += length;
    };
    CAudioCollection* capture = CAudioCollection::Instance();
    bool started = false;
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer; the
    // counter travels through the user pointer instead.
    capture->slot_OpenAudioRecord(+onData, 16, 8000, 640, 0, &bytes, &started);
    EXPECT_TRUE(started);
    // started is still true from the first call, so the slot has to write false on refusal and not
    // just leave the flag alone.
    capture->slot_OpenAudioRecord(+onData, 16, 8000, 640, 0, &bytes, &started);
    EXPECT_FALSE(started) << "a capture runs already";
    ASSERT_TRUE(waitFor([&] { return bytes > 1000; }));
    capture->slot_CloseAudioRecord(nullptr);
    EXPECT_EQ(microphone.running(), 0);
    EXPECT_FALSE(capture->IsCollection());
}

TEST_F(DevControlTest, TheHostsOwnCaptureIsStoppedOnlyByItsOwnClose)
{
    ToneMicrophone microphone;
    struct Heard {
        std::atomic<std::size_t> bytes{0};
        static void onData(unsigned char*, unsigned long length, void* user)
        {
            static_cast<Heard*>(user)->bytes += length;
        }
    } heard;
    // The capture keeps the address of heard as its user pointer, so heard has to live until the
    // capture is closed.
    ASSERT_EQ(Tarn_CLient_OpenAudioRecord(&Heard::onData, 16, 8000, 640, 0, &heard, 0), 1);
    EXPECT_EQ(Tarn_CLient_OpenAudioRecord(&Heard::onData, 16, 8000, 640, 0, &heard, 0), 0);
    ASSERT_TRUE(waitFor([&] { return heard.bytes > 1000; }));

    // A talk finds the microphone taken, and its stop leaves it running.
    const long id = addOnline();
    Tarn_Client_StartTalk(id, kDeviceItself);
    ASSERT_TRUE(awaitHost(TARN_DEVICE_TALK_STARTED, id));
    // The talk is refused just as it is without a microphone, because the host's capture holds the
    // only one.
    EXPECT_EQ(find(TARN_MSG_DEVICE, TARN_DEVICE_TALK_STARTED, id)->p3, TARN_CLIENT_ERROR_NOT_LOGIN);
    Tarn_Client_StopTalk(id, kDeviceItself);
    ASSERT_TRUE(awaitHost(TARN_DEVICE_TALK_STOPPED, id));
    EXPECT_EQ(microphone.running(), 1);

    // The capture was opened with 0 as its last argument. A close that names 7 must return 0 and
    // leave it running; only the close with 0 ends it.
    EXPECT_EQ(Tarn_CLient_CloseAudioRecord(7), 0) << "another maker's vendor";
    EXPECT_EQ(microphone.running(), 1);
    EXPECT_EQ(Tarn_CLient_CloseAudioRecord(0), 1);
    EXPECT_EQ(microphone.running(), 0);
}

} // namespace
} // namespace tarn::test
