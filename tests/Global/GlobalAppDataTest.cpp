#include "Global/GlobalAppData.h"
#include "HostRecorder.h"
#include "xml/XMLAlarmType.h"

#include <gtest/gtest.h>

using tarn::test::HostMessage;
using tarn::test::HostRecorder;
using tarn::test::TextArg;

namespace {

// Each test starts from a fresh run-time state and leaves none behind.
class RuntimeStateTest : public ::testing::Test {
protected:
    void SetUp() override { CGlobalAppData::UnInstance(); }
    void TearDown() override { CGlobalAppData::UnInstance(); }
    CGlobalAppData& app() { return *CGlobalAppData::Instance(); }
};

Inner_Msg withParam(int value)
{
    Inner_Msg msg = makeInnerMsg(LogicMsgId{30}, LogicMsgKind::Notification);
    msg.nParam1 = value;
    return msg;
}

} // namespace

TEST_F(RuntimeStateTest, InnerQueueHandsOutTheOldestFirstAndAnyByItsNumber)
{
    const uint32_t first = app().PushInnerMsg(withParam(1));
    const uint32_t second = app().PushInnerMsg(withParam(2));
    const uint32_t third = app().PushInnerMsg(withParam(3));
    EXPECT_EQ(first, 1u);

    Inner_Msg out;
    ASSERT_EQ(app().PopInnerMsg(second, out), 0);
    EXPECT_EQ(out.nParam1, 2);
    ASSERT_EQ(app().PopFronInnerMsg(out), 0);
    EXPECT_EQ(out.nParam1, 1);
    ASSERT_EQ(app().PopFronInnerMsg(out), 0);
    EXPECT_EQ(out.nParam1, 3);

    out.nParam1 = 99;
    EXPECT_EQ(app().PopFronInnerMsg(out), -1);
    EXPECT_EQ(app().PopInnerMsg(third, out), -1);
    EXPECT_EQ(out.nParam1, 99) << "an empty queue leaves the output untouched";
}

TEST_F(RuntimeStateTest, KeptRequestIsNumberedIntoTheCallersRecordAndTakenOnce)
{
    Inner_Msg first = withParam(1);
    Inner_Msg second = withParam(2);
    app().PushRequestMsg(first);
    app().PushRequestMsg(second);
    EXPECT_EQ(first.nSeq, 1u);
    EXPECT_EQ(second.nSeq, 2u);
    EXPECT_EQ(app().NewRequestNumber(), 3u) << "play ids come from the same counter";

    Inner_Msg out;
    ASSERT_EQ(app().PopRequestMsg(2, out), 0);
    EXPECT_EQ(out.nParam1, 2);
    EXPECT_EQ(out.nSeq, 2u);
    EXPECT_EQ(app().PopRequestMsg(2, out), -1);
}

TEST_F(RuntimeStateTest, ErrorTextReachesTheHostWithItsByteLength)
{
    HostRecorder host;
    app().SetCallback(&HostRecorder::callback, &host);
    app().sendAppMessage(QStringLiteral("abc"));
    app().ReleaseCallback();
    app().sendAppMessage(QStringLiteral("lost"));

    const HostMessage want{
        TARN_MSG_ERROR_TEXT, TARN_ERROR_TEXT, 0, 0, 3, TextArg::string("abc"), TextArg::none(), 0};
    EXPECT_EQ(host.messages(), std::vector<HostMessage>{want}) << "nothing after ReleaseCallback";
}

TEST_F(RuntimeStateTest, HostMayCallTheLibraryFromInsideItsCallback)
{
    static HostRecorder host;
    auto reentering = [](tagTarn_MsgType type, int code, long p1, int p2, int p3, char* s1, char* s2,
                          unsigned long n, void*) {
        HostRecorder::callback(type, code, p1, p2, p3, s1, s2, n, &host);
        if (code == 1)
            CGlobalAppData::Instance()->sendAppMessage(TARN_MSG_DEVICE, 2, 0, 0, 0, nullptr, nullptr, 0);
    };
    app().SetCallback(reentering, nullptr);
    app().sendAppMessage(TARN_MSG_DEVICE, 1, 0, 0, 0, nullptr, nullptr, 0);

    const auto got = host.messages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].code, 2);
}

TEST_F(RuntimeStateTest, NewInstanceAfterUnInstanceStartsAfresh)
{
    HostRecorder host;
    void* handle = &host;
    app().SetCallback(&HostRecorder::callback, &host);
    app().SetPlayWndHWnd(handle, 320);
    app().PushInnerMsg(withParam(1));
    Inner_Msg request = withParam(2);
    app().PushRequestMsg(request);

    CGlobalAppData::UnInstance();

    EXPECT_EQ(app().GetPlayWndInfo(320), nullptr);
    EXPECT_EQ(app().GetPlayWndInfo(handle), nullptr);
    EXPECT_NE(app().GetPlayWndInfo(255), nullptr);
    Inner_Msg out;
    EXPECT_EQ(app().PopFronInnerMsg(out), -1);
    EXPECT_EQ(app().PopRequestMsg(1, out), -1);
    EXPECT_EQ(app().PushInnerMsg(withParam(3)), 1u) << "counters start again";
    app().sendAppMessage(TARN_MSG_DEVICE, 1, 0, 0, 0, nullptr, nullptr, 0);
    EXPECT_EQ(host.count(), 0u) << "no callback survives";
}

TEST_F(RuntimeStateTest, AlarmLinkItemsCarryTheirSettingsThroughAndAreFreedOnClear)
{
    Alarm_Link_Info first;
    first.deviceId = 7;
    first.channel = 3;
    first.alarmType = 2;
    first.settings = std::make_unique<XMLAlarmType>(2);
    first.settings->TimeAfter = 90;
    EXPECT_EQ(app().PushAlarmLinkInfo(first), 1u);
    EXPECT_EQ(first.id, 1u);
    EXPECT_EQ(first.settings, nullptr) << "the kept item owns the settings now";

    Alarm_Link_Info second;
    second.settings = std::make_unique<XMLAlarmType>(4);
    EXPECT_EQ(app().PushAlarmLinkInfo(second), 2u);

    Alarm_Link_Info out;
    ASSERT_EQ(app().PopAlarmLinkInfo(1, out), 0);
    EXPECT_EQ(out.deviceId, 7);
    EXPECT_EQ(out.channel, 3);
    ASSERT_NE(out.settings, nullptr);
    EXPECT_EQ(out.settings->TimeAfter, 90);
    EXPECT_EQ(app().PopAlarmLinkInfo(1, out), -1);

    app().ClearAlarmLinkInfos(); // the sanitizer build sees a leak if the second item's settings stay
    EXPECT_EQ(app().PopAlarmLinkInfo(2, out), -1);
}
