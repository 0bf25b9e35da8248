// Pan, tilt and zoom commands of a live window: which request each command
// becomes and where its value travels.

#include "Global/GlobalAppData.h"
#include "Handler/MonitorHandle.h"
#include "HostRecorder.h"
#include "Logic/LogicMdl.h"
#include "StandInModule.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

namespace tarn::test {
namespace {

// SetUp makes only this window live, so kWindow + 1 can stand for an idle one in the refusal test.
constexpr int kWindow = 7;
constexpr long kDevice = 42;
constexpr int kChannel = 2;

// The Configure slot of the router gets a StandInModule, so the requests sent by the handler under
// test end in a list the test can read. The window's state is written directly, which spares the
// tests a device and a running stream.
class MonitorPtzTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
        CLogicMdl* router = CGlobalAppData::Instance()->GetLogicMdl();
        auto module = std::make_unique<StandInModule>(router);
        // The raw pointer is taken before std::move gives the module to the router; afterwards the
        // unique_ptr is empty and this is the test's only way to the recorded messages.
        configuration = module.get();
        ASSERT_TRUE(router->AttachModule(LogicModuleId::Configure, std::move(module)));
        CPlayWndInfo& window = *CGlobalAppData::Instance()->GetPlayWndInfo(kWindow);
        window.SetPlayType(EnumPlayType::Live);
        window.SetDeviceID(kDevice);
        window.SetChannel(kChannel);
    }

    void TearDown() override
    {
        Tarn_Client_UnInit();
        AppDirTest::TearDown();
    }

    HostRecorder host;
    StandInModule* configuration = nullptr;
};

// The first three fields go into SendPTZCOmmand; the rest are what the request must carry.
struct PtzCase {
    int command;
    int param;
    int value;
    uint32_t id;
    int32_t nParam3;
    int32_t nParam4;
    int64_t lParam1;
    int64_t lParam2;
};

TEST_F(MonitorPtzTest, EachCommandBecomesItsRequestWithItsValueInPlace)
{
    // Three numbers packed into one value: 4 in the low byte, 3 in the next, 18 above them. The
    // request must carry them apart, as nParam3 = 4, nParam4 = 3 and lParam1 = 18. With -1 the two
    // bytes become 0xFF each and the upper part stays -1.
    const int tourPoint = (18 << 16) | (3 << 8) | 4;
    const PtzCase cases[] = {
        {2, 5, 1, 260, 5, 0, 0, 1},
        {9, 3, 0, 261, 3, 0, 0, 0},
        {17, 0, 6, 253, 0, 0, 6, 0},
        {19, 0, -2, 255, 0, 0, -2, 0},
        {26, 0, tourPoint, 257, 4, 3, 18, 0},
        {27, 0, -1, 258, 0xFF, 0xFF, -1, 0},
        {29, 0, 4, 262, 4, 0, 0, 0},
        {30, 0, 0x1234, 259, 0x34, 0, 0, 0},
    };
    for (const PtzCase& c : cases)
        EXPECT_TRUE(CMonitorHandle::Instance()->SendPTZCOmmand(kWindow, c.command, c.param, c.value));
    // Requests arrive asynchronously, so all eight must be in before received[i] is matched with
    // cases[i]; the comparison also fixes their order.
    ASSERT_TRUE(waitFor([&] { return configuration->count() == std::size(cases); }));
    const std::vector<Logic_Msg> received = configuration->received();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const PtzCase& c = cases[i];
        const Logic_Msg& m = received[i];
        SCOPED_TRACE(c.command);
        EXPECT_EQ(msgIdValue(m.nMsgID), c.id);
        EXPECT_EQ(m.nMsgKind, LogicMsgKind::Request);
        EXPECT_EQ(m.lDeviceID, kDevice);
        EXPECT_EQ(m.nParam1, kChannel);
        EXPECT_EQ(m.nParam2, c.command);
        EXPECT_EQ(m.nParam3, c.nParam3);
        EXPECT_EQ(m.nParam4, c.nParam4);
        EXPECT_EQ(m.lParam1, c.lParam1);
        EXPECT_EQ(m.lParam2, c.lParam2);
    }
}

TEST_F(MonitorPtzTest, CommandsWithoutARequestAndWindowsWithoutLiveVideoSendNothing)
{
    CMonitorHandle& handle = *CMonitorHandle::Instance();
    // A false return does not show that nothing was queued, which is why the test ends with a
    // valid command and expects a count of exactly one.
    for (const int command : {-1, 14, 15, 20, 25, 31})
        EXPECT_FALSE(handle.SendPTZCOmmand(kWindow, command, 0, 1)) << command;
    EXPECT_FALSE(handle.SendPTZCOmmand(-1, 2, 0, 1));
    EXPECT_FALSE(handle.SendPTZCOmmand(kWindow + 1, 2, 0, 1)) << "an idle window";
    EXPECT_FALSE(handle.SendPTZCOmmand(9999, 2, 0, 1)) << "no such window";
    // A command that is sent afterwards is the first to arrive.
    ASSERT_TRUE(handle.SendPTZCOmmand(kWindow, 18, 0, 3));
    ASSERT_TRUE(waitFor([&] { return configuration->count() == 1; }));
    EXPECT_EQ(configuration->received().front().nMsgID, LogicMsgId::PtzDeletePreset);
}

} // namespace
} // namespace tarn::test
