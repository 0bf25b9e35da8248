// The configuration handler's answers as the host's signal receivers see
// them.

#include "Handler/ConfigureHandle.h"
#include "Global/DataCenter.h"
#include "TestEnvironment.h"

#include <optional>

namespace tarn::test {
namespace {

Inner_Msg message(LogicMsgId id, LogicMsgKind kind, long device, int result)
{
    Inner_Msg msg = makeInnerMsg(id, kind);
    msg.lDeviceID = device;
    msg.nResult = result;
    return msg;
}

class ConfigureHandleTest : public AppDirTest {
protected:
    void TearDown() override
    {
        CConfigureHandle::Uninstance();
        CDataCenter::UnInstance();
        AppDirTest::TearDown();
    }

    void answer(LogicMsgId id, int result, int second = 0)
    {
        Inner_Msg request = message(id, LogicMsgKind::Request, kDevice, 0);
        Inner_Msg ack = message(id, LogicMsgKind::Acknowledgement, kDevice, result);
        ack.nParam2 = second;
        handle().OnLogicMsgAck(request, ack);
    }

    CConfigureHandle& handle() { return *CConfigureHandle::Instance(); }
    static constexpr long kDevice = 7;
};

// The module answers success with 1 or more; -1 is a failure.
TEST_F(ConfigureHandleTest, DigitalChannelTourSignalsTellSuccessByAPositiveResult)
{
    std::optional<bool> read, written;
    QObject::connect(&handle(), &CConfigureHandle::updateDigiChTourCfg, [&](bool ok) { read = ok; });
    QObject::connect(&handle(), &CConfigureHandle::digiChTourSeted, [&](bool ok) { written = ok; });
    struct Case {
        LogicMsgId id;
        int result;
        std::optional<bool>* seen;
        bool expected;
    };
    const Case cases[] = {{LogicMsgId::GetDigitalTour, 1, &read, true},
        {LogicMsgId::GetDigitalTour, -1, &read, false}, {LogicMsgId::GetDigitalTour, 0, &read, false},
        {LogicMsgId::SetDigitalTour, 1, &written, true}, {LogicMsgId::SetDigitalTour, -1, &written, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << msgIdValue(c.id) << " answered " << c.result);
        c.seen->reset();
        answer(c.id, c.result);
        ASSERT_TRUE(c.seen->has_value());
        EXPECT_EQ(**c.seen, c.expected);
    }
}

TEST_F(ConfigureHandleTest, ChannelNamesRefreshOnlyAfterASuccessfulCache)
{
    int refreshed = 0;
    QObject::connect(&handle(), &CConfigureHandle::sig_RefreshChannelName, [&](long device) {
        EXPECT_EQ(device, kDevice);
        ++refreshed;
    });
    answer(LogicMsgId::CacheChannelNames, -1);
    EXPECT_EQ(refreshed, 0);
    answer(LogicMsgId::CacheChannelNames, 0);
    EXPECT_EQ(refreshed, 1);
}

// The screen division is stored before the signal, 4 windows when the
// answer says so and 1 otherwise.
TEST_F(ConfigureHandleTest, ScreenDivisionIsStoredThenSignalled)
{
    CDataCenter::Instance()->SetDevStatus(
        kDevice, DEV_STATUS_ONLINE); // the division is read of online devices
    int stored = -1;
    QObject::connect(&handle(), &CConfigureHandle::refreshDecodeScreenDiv,
        [&](ulong device) { stored = CDataCenter::Instance()->GetDisplaySplit(device); });
    answer(LogicMsgId::GetScreenDivision, 1, 1);
    EXPECT_EQ(stored, 4);
    answer(LogicMsgId::LinkWall, -1, 0);
    EXPECT_EQ(stored, 1);
}

} // namespace
} // namespace tarn::test
