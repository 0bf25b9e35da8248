#include "Global/AppThread.h"
#include "Global/GlobalAppData.h"
#include "Global/InnerMsg.h"
#include "Handler/ConfigureHandle.h"
#include "Handler/MonitorHandle.h"
#include "HostRecorder.h"
#include "Logic/LogicMdl.h"
#include "MonotonicAhead.h"
#include "StandInModule.h"
#include "TestEnvironment.h"

#include <algorithm>
#include <cstring>

using tarn::test::HostMessage;
using tarn::test::HostRecorder;
using tarn::test::StandInModule;
using tarn::test::TextArg;
using tarn::test::waitFor;

namespace {

// A running pump with a host callback, and a stand-in configuration module
// that acknowledges request 263 and then reports a found record (402) to the
// application, so that the host sees the acknowledgement was handled first.
class PumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CGlobalAppData::Instance()->SetCallback(&HostRecorder::callback, &host);
        pump = new CAppThread;
        auto module = std::make_unique<StandInModule>(CGlobalAppData::Instance()->GetLogicMdl());
        module->onRequest = [](StandInModule& self, Logic_Msg& request) {
            if (request.nMsgID != LogicMsgId{263})
                return 0;
            Logic_Msg ack;
            CProcessBase::CreateMsgAck(request, ack, 0);
            self.SendMsg(ack, nullptr);
            Logic_Msg found = makeLogicMsg(LogicMsgId::QueryRecord, LogicMsgKind::Notification,
                LogicModuleId::Configure, LogicModuleId::Application);
            found.nResult = -2;
            self.SendMsg(found, nullptr);
            return 0;
        };
        configure = module.get();
        ASSERT_TRUE(CGlobalAppData::Instance()->GetLogicMdl()->AttachModule(
            LogicModuleId::Configure, std::move(module)));
    }

    void TearDown() override
    {
        pump->StopMsgThread();
        delete pump;
        CGlobalAppData::Instance()->ReleaseCallback();
    }

    HostRecorder host;
    CAppThread* pump = nullptr;
    StandInModule* configure = nullptr;
};

Inner_Msg notification(LogicMsgId id, int64_t deviceId)
{
    Inner_Msg msg = makeInnerMsg(id, LogicMsgKind::Notification);
    msg.lDeviceID = deviceId;
    return msg;
}

} // namespace

// A log entry reaches the host as a whole record.
TextArg logRecord(const std::string& start)
{
    std::string record(sizeof(tagTarn_LogInfo), '\0');
    record.replace(0, start.size(), start);
    return TextArg::string(record);
}

TEST_F(PumpTest, NotificationsBecomeTheHostMessagesOfTheTable)
{
    struct Case {
        Inner_Msg in;
        HostMessage out;
    };
    std::vector<Case> cases;
    auto add = [&](Inner_Msg in, HostMessage out) { cases.push_back({in, out}); };

    Inner_Msg alarm = notification(LogicMsgId::AlarmReport, 11);
    alarm.nParam1 = 3;
    alarm.nParam2 = 7;
    alarm.lParam1 = 0x100000005;
    alarm.lParam2 = -1;
    add(alarm, {TARN_MSG_ALARM, 7, 11, 3, 5, TextArg::number(-1), TextArg::number(0), 0});

    Inner_Msg ptz = notification(LogicMsgId::PtzCommandDone, 12);
    ptz.nParam1 = 2;
    ptz.nParam2 = 19;
    ptz.lParam2 = 1;
    add(ptz, {TARN_MSG_WINDOW, TARN_WINDOW_PTZ_DONE, 12, 2, 19, TextArg::number(1), TextArg::number(0), 0});

    Inner_Msg sound = notification(LogicMsgId::SoundSwitched, 13);
    sound.nParam1 = 4;
    sound.nParam2 = 1;
    sound.lParam2 = -5;
    add(sound,
        {TARN_MSG_WINDOW, TARN_WINDOW_SOUND_SWITCHED, 13, 4, 1, TextArg::number(-5), TextArg::number(0), 0});

    Inner_Msg colour = notification(LogicMsgId::ColourSet, 14);
    colour.nParam1 = 1;
    colour.nParam2 = 64;
    colour.lParam2 = 3;
    add(colour, {TARN_MSG_WINDOW, TARN_WINDOW_COLOUR_SET, 14, 1, 64, TextArg::none(), TextArg::none(), 0});

    Inner_Msg upgrade = notification(LogicMsgId::UpgradeProgress, -1);
    // Kind 0: an item of a batch (2) that ends also starts the batch's next step.
    upgrade.nParam1 = 0;
    upgrade.nParam2 = 50;
    upgrade.nParam3 = 1;
    upgrade.nParam4 = -3;
    upgrade.lParam1 = 99;
    add(upgrade,
        {TARN_MSG_CONFIG, TARN_CONFIG_UPGRADE_PROGRESS, -1, 0, 50, TextArg::number(1), TextArg::number(-3),
            99});

    Inner_Msg lost = notification(LogicMsgId::SubConnectionLost, 15);
    lost.lParam1 = 0x200000004;
    add(lost,
        {TARN_MSG_PREVIEW, TARN_PREVIEW_SUB_CONNECTION_LOST, 15, 4, 0, TextArg::none(), TextArg::none(), 0});

    Inner_Msg logEntry = notification(LogicMsgId::ReadDeviceLog, 16);
    logEntry.nParam1 = 9;
    logEntry.nParam2 = 8;
    std::strcpy(logEntry.szData, "log entry");
    add(logEntry,
        {TARN_MSG_DEVICE, TARN_DEVICE_LOG_ENTRY, 16, 0, 9, logRecord("log entry"), TextArg::none(), 0});

    Inner_Msg logPage = notification(LogicMsgId::DeviceLogPage, 17);
    logPage.nParam1 = 1;
    std::strcpy(logPage.szData, "page");
    add(logPage,
        {TARN_MSG_DEVICE, TARN_DEVICE_LOG_PAGE, 17, 1, 0, TextArg::string("page"), TextArg::none(), 0});

    Inner_Msg file = notification(LogicMsgId::QueryRecord, 18);
    file.lParam1 = 3;
    file.nResult = 5;
    std::strcpy(file.szData, "record");
    add(file,
        {TARN_MSG_DEVICE, TARN_DEVICE_RECORD_FOUND, 18, 3, 5, TextArg::string("record"), TextArg::none(), 0});
    Inner_Msg failed = file;
    failed.nResult = -3;
    add(failed, {TARN_MSG_DEVICE, TARN_DEVICE_RECORD_FOUND, 18, 3, -3, TextArg::none(), TextArg::none(), 0});

    CGlobalAppData& app = *CGlobalAppData::Instance();
    // Dropped: ids without a row, and a request or an unknown kind under an id that has one.
    for (uint32_t id : {9u, 13u, 14u, 15u, 34u})
        app.PushInnerMsg(notification(LogicMsgId{id}, 1));
    Inner_Msg request = ptz;
    request.nMsgKind = LogicMsgKind::Request;
    app.PushInnerMsg(request);
    Inner_Msg oddKind = ptz;
    oddKind.nMsgKind = LogicMsgKind{3};
    app.PushInnerMsg(oddKind);
    for (const auto& c : cases)
        app.PushInnerMsg(c.in);

    ASSERT_TRUE(waitFor([&] { return host.count() >= cases.size(); }));
    const auto got = host.messages();
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(got[i], cases[i].out) << "notification " << msgIdValue(cases[i].in.nMsgID);
}

TEST_F(PumpTest, RequestReachesItsModuleAndItsAcknowledgementReleasesTheKeptRequest)
{
    CGlobalAppData& app = *CGlobalAppData::Instance();
    Inner_Msg unanswered = makeInnerMsg(LogicMsgId{264}, LogicMsgKind::Request);
    pump->SendLogicMsg(unanswered);
    Inner_Msg request = makeInnerMsg(LogicMsgId{263}, LogicMsgKind::Request);
    request.lDeviceID = 31;
    pump->SendLogicMsg(request);
    EXPECT_EQ(unanswered.nSeq, 1u);
    EXPECT_EQ(request.nSeq, 2u) << "the sender sees its sequence number when the call returns";

    ASSERT_TRUE(waitFor([&] { return host.count() == 1; }));
    EXPECT_EQ(host.messages()[0].code, TARN_DEVICE_RECORD_FOUND);

    const auto reached = configure->received();
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_EQ(reached[1].nSeq, request.nSeq);
    EXPECT_EQ(reached[1].lDeviceID, 31);
    EXPECT_EQ(reached[1].nSrcModule, LogicModuleId::Application);
    EXPECT_EQ(reached[1].nDstModule, LogicModuleId::Configure);

    Inner_Msg kept;
    EXPECT_EQ(app.PopRequestMsg(request.nSeq, kept), -1) << "the acknowledgement found its request";
    EXPECT_EQ(app.PopRequestMsg(unanswered.nSeq, kept), 0) << "a request without an answer stays kept";
    EXPECT_EQ(kept.nMsgID, LogicMsgId{264});
}

// A request its module never answers ends once the limit has passed as its
// handler ends a failed one (here: the host's signal says false), and the
// answer that comes after that finds nothing to answer.
TEST_F(PumpTest, RequestUnansweredPastTheLimitEndsAsTimedOut)
{
    tarn::test::MonotonicAhead clock;
    std::atomic<int> signalled{0};
    std::atomic<bool> outcome{true};
    CConfigureHandle* handle = CConfigureHandle::Instance();
    QObject::connect(
        handle, &CConfigureHandle::updateDigiChTourCfg, handle,
        [&](bool ok) {
            outcome = ok;
            ++signalled;
        },
        Qt::DirectConnection);
    Inner_Msg request = makeInnerMsg(LogicMsgId::GetDigitalTour, LogicMsgKind::Request);
    pump->SendLogicMsg(request);
    ASSERT_TRUE(waitFor([&] { return configure->count() == 1; }));

    clock.advance(std::chrono::milliseconds(kRequestAnswerLimitMs + 1000));
    ASSERT_TRUE(waitFor([&] { return signalled == 1; }));
    EXPECT_FALSE(outcome);

    Inner_Msg late = request;
    late.nMsgKind = LogicMsgKind::Acknowledgement;
    late.nResult = 1;
    CGlobalAppData::Instance()->PushInnerMsg(late);
    CGlobalAppData::Instance()->PushInnerMsg(notification(LogicMsgId::ColourSet, 1));
    ASSERT_TRUE(waitFor([&] { return host.count() == 1; }));
    EXPECT_EQ(signalled, 1);
}

TEST_F(PumpTest, AcknowledgementWithoutKeptRequestIsDropped)
{
    CGlobalAppData& app = *CGlobalAppData::Instance();
    Inner_Msg kept = makeInnerMsg(LogicMsgId{153}, LogicMsgKind::Request);
    app.PushRequestMsg(kept);
    Inner_Msg stray = makeInnerMsg(LogicMsgId{153}, LogicMsgKind::Acknowledgement);
    stray.nSeq = kept.nSeq + 100;
    app.PushInnerMsg(stray);
    app.PushInnerMsg(notification(LogicMsgId::ColourSet, 1));

    ASSERT_TRUE(waitFor([&] { return host.count() == 1; }));
    Inner_Msg out;
    EXPECT_EQ(app.PopRequestMsg(kept.nSeq, out), 0);
}

// The live view keeps an open while the device's encoding is checked; the
// check's answer reaches the live view, which takes the kept open back.
TEST_F(PumpTest, EncodeCheckAnswerReachesTheLiveViewThatKeptTheOpen)
{
    CGlobalAppData& app = *CGlobalAppData::Instance();
    Inner_Msg open = makeInnerMsg(LogicMsgId::OpenVideo, LogicMsgKind::Notification);
    open.lDeviceID = 77;
    open.lParam2 = 5;
    const uint32_t key = CMonitorHandle::Instance()->PushOriginalMsg(open);

    Inner_Msg check = makeInnerMsg(LogicMsgId::EncodeCheck, LogicMsgKind::Request);
    check.lDeviceID = 77;
    check.nExtra = static_cast<int32_t>(key);
    app.PushRequestMsg(check);
    Inner_Msg answer = check;
    answer.nMsgKind = LogicMsgKind::Acknowledgement;
    answer.nResult = -1;
    app.PushInnerMsg(answer);
    app.PushInnerMsg(notification(LogicMsgId::ColourSet, 1));

    ASSERT_TRUE(waitFor([&] {
        const auto messages = host.messages();
        return std::any_of(messages.begin(), messages.end(),
            [](const HostMessage& m) { return m.code == TARN_WINDOW_COLOUR_SET; });
    }));
    Inner_Msg left;
    EXPECT_EQ(CMonitorHandle::Instance()->PopOriginalMsg(key, left), 0xFFFFFFFFu)
        << "the live view took its kept open back";
}

TEST_F(PumpTest, DeviceAlarmsReachTheHostInOrderThroughTheAlarmHandler)
{
    const int states[] = {1, 0, -1};
    for (int i = 0; i < 3; ++i) {
        Inner_Msg alarm = notification(LogicMsgId::DeviceAlarm, 20 + i);
        alarm.nParam1 = i;         // channel
        alarm.nParam2 = 2;         // motion
        alarm.nParam3 = states[i]; // state
        alarm.lParam1 = 1'700'000'000 + i;
        CGlobalAppData::Instance()->PushInnerMsg(alarm);
    }
    ASSERT_TRUE(waitFor([&] { return host.count() == 3; }));
    const auto messages = host.messages();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(messages[i],
            (HostMessage{TARN_MSG_ALARM, 2, 20 + i, i, 1'700'000'000 + i, TextArg::number(states[i]),
                TextArg::number(0), 0}));
    }
}
