// Configuration records written through a device's configuration session
// reach the simulated device and come back from it unchanged, per channel.

#include "connection/DeviceConfigSession.h"
#include "DeviceLinkFixture.h"
#include "Global/DataCenter.h"
#include "HostRecorder.h"
#include "TarnClient.h"
#include "api/TarnConfigRecords.h"
#include "connection/ConfigSessionCallbacks.h"
#include "connection/JsonConfigTranslation.h"
#include "connection/SocketInterFace.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace tarn::test {
namespace {

constexpr int kOffline = -3;

// Bytes that differ per record and per seed, so that a record read from
// another channel or another type cannot pass for the one written.
template <class Record> std::unique_ptr<Record> patterned(unsigned seed)
{
    auto record = Tarn_NewConfigRecord<Record>();
    auto* bytes = reinterpret_cast<unsigned char*>(record.get());
    for (std::size_t i = 0; i < sizeof(Record); ++i)
        bytes[i] = static_cast<unsigned char>((i * 31 + seed * 7 + 1) % 251);
    return record;
}

class DeviceConfigSessionTest : public DeviceLinkTest {
protected:
    void SetUp() override
    {
        DeviceLinkTest::SetUp();
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &m_host, 0), 0);
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
        ASSERT_TRUE(waitFor([&] { return m_host.count() > 0; }));
        Tarn_DeviceInfo record = deviceRecord();
        Tarn_DeviceInfo out = record;
        login = connection().ConnectDevice(record, &out);
        ASSERT_GT(login, 0);
        CDataCenter& data = *CDataCenter::Instance();
        m_id = data.AddDevInfoByCloud(&record);
        ASSERT_GT(m_id, 0);
        data.GetDevcInfo(m_id)->LoginID = login;
        data.SetDevStatus(m_id, DEV_STATUS_ONLINE);
        m_session = std::make_unique<CDeviceConfigSession>(std::to_string(m_id), m_id, -1, -1);
    }

    void TearDown() override
    {
        m_session.reset();
        Tarn_Client_UnInit();
        DeviceLinkTest::TearDown();
    }

    HostRecorder m_host;
    long login = 0;
    long m_id = 0;
    std::unique_ptr<CDeviceConfigSession> m_session;
};

// One stored type: writes a record of `seed` (on `channel` where the type is
// kept per channel) and reads it back; both results and whether the bytes
// came back.
struct RoundTrip {
    int written;
    int read;
    bool same;
};
using Case = std::function<RoundTrip(CDeviceConfigSession&, int channel, unsigned seed)>;

template <class Record> RoundTrip compare(int written, int read, const Record& sent, const Record& got)
{
    return {written, read, std::memcmp(&sent, &got, sizeof(Record)) == 0};
}

template <class Record>
Case deviceCase(int (CDeviceConfigSession::*set)(Record*), int (CDeviceConfigSession::*get)(Record*))
{
    return [=](CDeviceConfigSession& session, int, unsigned seed) {
        auto sent = patterned<Record>(seed);
        auto got = Tarn_NewConfigRecord<Record>();
        const int written = (session.*set)(sent.get());
        return compare(written, (session.*get)(got.get()), *sent, *got);
    };
}

template <class Record>
Case channelCase(
    int (CDeviceConfigSession::*set)(int, Record*), int (CDeviceConfigSession::*get)(int, Record*))
{
    return [=](CDeviceConfigSession& session, int channel, unsigned seed) {
        auto sent = patterned<Record>(seed);
        auto got = Tarn_NewConfigRecord<Record>();
        const int written = (session.*set)(channel, sent.get());
        return compare(written, (session.*get)(channel, got.get()), *sent, *got);
    };
}

struct StoredType {
    const char* name;
    bool perChannel;
    Case roundTrip;
};

const StoredType kStoredTypes[] = {
    {"network", false,
        deviceCase(&CDeviceConfigSession::SetNetTCPIPConfig, &CDeviceConfigSession::GetNetTCPIPConfig)},
    {"serial ports", false,
        deviceCase(&CDeviceConfigSession::SetUartConfig, &CDeviceConfigSession::GetUartConfig)},
    {"exception alarms", false,
        deviceCase(&CDeviceConfigSession::SetExceptionHandling, &CDeviceConfigSession::GetExceptionHandling)},
    {"record settings", true,
        channelCase(
            &CDeviceConfigSession::SetRecordSettingInfo, &CDeviceConfigSession::GetRecordSettingInfo)},
    {"snapshot", true,
        channelCase(&CDeviceConfigSession::SetSnapshotConfig, &CDeviceConfigSession::GetSnapshotConfig)},
    {"motion detection", true,
        channelCase(&CDeviceConfigSession::SetAlarmMotionDetectConfig,
            &CDeviceConfigSession::GetAlarmMotionDetectConfig)},
};

TEST_F(DeviceConfigSessionTest, StoredTypesComeBackFromTheDevicePerChannel)
{
    for (const StoredType& type : kStoredTypes) {
        SCOPED_TRACE(type.name);
        const std::size_t stores = countEvents("config");
        const RoundTrip first = type.roundTrip(*m_session, 0, 1);
        EXPECT_GT(countEvents("config"), stores); // the record reached the device
        EXPECT_EQ(first.written, 1);
        EXPECT_EQ(first.read, 1);
        EXPECT_TRUE(first.same);
        if (!type.perChannel)
            continue;
        // Another channel keeps its own record; the first one is not overwritten.
        const RoundTrip second = type.roundTrip(*m_session, 3, 2);
        EXPECT_EQ(second.read, 1);
        EXPECT_TRUE(second.same);
        const RoundTrip again = type.roundTrip(*m_session, 0, 1);
        EXPECT_TRUE(again.same);
    }
}

TEST_F(DeviceConfigSessionTest, AnOfflineDeviceIsNotAsked)
{
    CDataCenter::Instance()->SetDevStatus(m_id, DEV_STATUS_OFFLINE);
    for (const StoredType& type : kStoredTypes) {
        SCOPED_TRACE(type.name);
        const RoundTrip result = type.roundTrip(*m_session, 0, 1);
        EXPECT_EQ(result.written, kOffline);
        EXPECT_EQ(result.read, kOffline);
    }
    EXPECT_EQ(countEvents("config"), 0u);
}

// What a session wrote is the device's: a new login reads it back.
TEST_F(DeviceConfigSessionTest, WrittenRecordsOutliveTheLogin)
{
    auto network = patterned<tagTarn_NetworkConfig>(6);
    auto record = patterned<tagTarn_RecordSetting_Config>(7);
    ASSERT_EQ(m_session->SetNetTCPIPConfig(network.get()), 1);
    ASSERT_EQ(m_session->SetRecordSettingInfo(2, record.get()), 1);

    connection().DisconnectDevice(login);
    Tarn_DeviceInfo device = deviceRecord();
    Tarn_DeviceInfo out = device;
    login = connection().ConnectDevice(device, &out);
    ASSERT_GT(login, 0);
    CDataCenter::Instance()->GetDevcInfo(m_id)->LoginID = login;

    auto network2 = Tarn_NewConfigRecord<tagTarn_NetworkConfig>();
    auto record2 = Tarn_NewConfigRecord<tagTarn_RecordSetting_Config>();
    ASSERT_EQ(m_session->GetNetTCPIPConfig(network2.get()), 1);
    ASSERT_EQ(m_session->GetRecordSettingInfo(2, record2.get()), 1);
    EXPECT_EQ(std::memcmp(network.get(), network2.get(), sizeof(tagTarn_NetworkConfig)), 0);
    EXPECT_EQ(std::memcmp(record.get(), record2.get(), sizeof(tagTarn_RecordSetting_Config)), 0);
}

// A device-wide JSON document is stored for channel -1 whatever channel
// the library names, and read back into its block.
TEST_F(DeviceConfigSessionTest, PrivateDocumentsAreDeviceWide)
{
    const unsigned long id = config::JsonLocation;
    const std::size_t size = config::privateJsonBlockSize(id);
    std::vector<char> sent(size, '\0'), got(size, '\0');
    const auto bytes = reinterpret_cast<void*>(static_cast<std::uintptr_t>(size));
    ASSERT_GT(config::SaveParmCallFunc(id, 3, sent.data(), bytes, m_session.get(), nullptr), 0);
    EXPECT_LE(config::GetParmCallFunc(id, 3, got.data(), size, m_session.get(), nullptr), 0);
    ASSERT_EQ(config::GetParmCallFunc(id, -1, got.data(), size, m_session.get(), nullptr), 1);
    EXPECT_EQ(got, sent);
}

// A disk operation is an action: the device takes it and a later read of
// the disks is not the record that was sent; a failed read leaves the
// caller's record as it was.
TEST_F(DeviceConfigSessionTest, DiskControlActsAndStoresNothing)
{
    auto sent = patterned<tagTarn_DeviceStorageInfo>(4);
    EXPECT_EQ(m_session->SetDiskCtlInfo(sent.get()), 1);
    EXPECT_TRUE(waitForEvent("disk-control"));
    auto got = patterned<tagTarn_DeviceStorageInfo>(9);
    const auto before = *got;
    EXPECT_LT(m_session->GetStorageInfo(got.get()), 0);
    EXPECT_EQ(std::memcmp(got.get(), &before, sizeof before), 0);
}

// The general record's store changes only the function switches of the
// device's own function document: a device without one declines, and a
// declined store is a failure.
TEST_F(DeviceConfigSessionTest, ADeclinedStoreIsAFailure)
{
    auto sent = patterned<tagTarn_GeneralConfig>(3);
    EXPECT_EQ(m_session->SetSystemConfig(sent.get()), -1);
}

// The DDNS record is two device configurations: a server list the device
// alone writes, and the settings. A read whose first part fails is a
// failure even though the second would succeed.
TEST_F(DeviceConfigSessionTest, TheDdnsReadFailsWithItsFirstPart)
{
    auto sent = patterned<tagTarn_DDNSServerConfig>(5);
    ASSERT_EQ(m_session->SetNetDDNSConfig(sent.get()), 1);
    auto got = Tarn_NewConfigRecord<tagTarn_DDNSServerConfig>();
    EXPECT_LT(m_session->GetNetDDNSConfig(got.get()), 0);

    constexpr long kServerListConfig = PRAXEN_CFG_NET_SERVICE_BASE + 1001;
    constexpr std::size_t kServerListBytes = offsetof(tagTarn_DDNSServerConfig, settings);
    ASSERT_EQ(connection().SetDevConfig(login, m_id, kServerListConfig, -1,
                  reinterpret_cast<char*>(sent.get()), kServerListBytes, 1),
        1);
    ASSERT_EQ(m_session->GetNetDDNSConfig(got.get()), 1);
    EXPECT_EQ(got->serverCount, sent->serverCount);
    EXPECT_EQ(std::memcmp(got->serverList, sent->serverList, sizeof sent->serverList), 0);
    EXPECT_EQ(std::memcmp(got->settings, sent->settings, sizeof sent->settings), 0);
}

} // namespace
} // namespace tarn::test
