// Alarm linkage: settings of the alarm-linkage document reach the live view
// as a kept item, and a raised linked alarm reaches the host.

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Handler/AlarmHandle.h"
#include "HostRecorder.h"
#include "TarnClient.h"
#include "TestEnvironment.h"
#include "xml/XMLAlarmLink.h"
#include "xml/XMLAlarmType.h"

#include <cstring>

namespace tarn::test {
namespace {

class AlarmLinkTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return host.count() > 0; }));
        Tarn_DeviceInfo record = Tarn_NewDeviceInfo();
        std::strcpy(record.Name, "linked");
        std::strcpy(record.Address, "127.0.0.1");
        device = CDataCenter::Instance()->AddDevInfoByCloud(&record);
        ASSERT_GT(device, 0);
    }

    void TearDown() override
    {
        Tarn_Client_UnInit();
        AppDirTest::TearDown();
    }

    HostRecorder host;
    long device = 0;
};

TEST_F(AlarmLinkTest, LinkedSettingsAreKeptAndARaisedAlarmReachesTheHost)
{
    CDataCenter::Instance()->withAlarmLink([&](XMLAlarmLink& link) {
        auto* source = new XMLAlarmSource(static_cast<std::uint64_t>(device), 2, 0);
        XMLAlarmPolicy policy;
        policy.DevID = static_cast<std::uint64_t>(device);
        source->addAlarmType(XML_ALARM_MOTION)->addPolicy(policy);
        return link.addSource(source);
    });
    const std::size_t before = host.count();
    CAlarmHandle::DealWithOneAlarmLink(device, 2, XML_ALARM_MOTION, 1, 1'700'000'000);
    CAlarmHandle::DealWithOneAlarmLink(device, 3, XML_ALARM_MOTION, 0, 1'700'000'000); // no settings there
    CAlarmHandle::DealWithOneAlarmLink(device + 100, 2, XML_ALARM_MOTION, 1, 1'700'000'000); // unknown device
    ASSERT_TRUE(waitFor([&] { return host.count() == before + 1; }));
    EXPECT_EQ(host.messages().back(),
        (HostMessage{TARN_MSG_ALARM, XML_ALARM_MOTION, device, 2, 1'700'000'000, TextArg::number(0x100000001),
            TextArg::number(0), 0}));
    // The live-view handler takes the kept item out and frees its settings
    // when the pump hands it the linkage notice.
    Alarm_Link_Info kept;
    EXPECT_TRUE(waitFor([&] { return CGlobalAppData::Instance()->PopAlarmLinkInfo(1, kept) != 0; }));
    EXPECT_NE(CGlobalAppData::Instance()->PopAlarmLinkInfo(2, kept), 0);
}

} // namespace
} // namespace tarn::test
