// The connection layer's search and address change on a test LAN: two
// segments behind veth pairs, a simulated device on each, no default route.
// Built twice: against the LAN protocol's own simulated device, and against
// the simulated device of the device protocol with its LAN option
// (TARN_DEVSIM_LAN), whose service really moves with a change.

#include "PrivateNetwork.h"
#include "TestEnvironment.h"
#include "TestLan.h"

#include "api/TarnErrors.h"
#include "connection/LanDeviceSearch.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using tarn::test::TestLan;

constexpr int kSearchMs = 1500;
constexpr int kConnectMs = 5000;
const QString kMacA = "00:12:31:00:00:0a";
const QString kMacB = "00:12:31:00:00:0b";

#ifdef TARN_DEVSIM_LAN
// No serial of its own would be empty here, so device A keeps the derived one.
const QStringList kDeviceA{"--lan", "--listen", "0.0.0.0:34567", "--mac", kMacA, "--password", "secret"};
const QStringList kDeviceB{
    "--lan", "--listen", "0.0.0.0:34600", "--mac", kMacB, "--serial", "b1b2c3d4e5f60708"};
constexpr bool kDeviceAReportsNoSerial = false;
#else
const QStringList kDeviceA{"--mac", kMacA, "--serial", "", "--password", "secret"};
const QStringList kDeviceB{"--mac", kMacB, "--serial", "b1b2c3d4e5f60708", "--port", "34600"};
constexpr bool kDeviceAReportsNoSerial = true;
#endif

class LanSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TARN_REQUIRE_PRIVATE_NETWORK();
        ASSERT_EQ(m_lan.addSegment("10.1.0.1", "10.1.0.10"), 0);
        ASSERT_EQ(m_lan.addSegment("10.2.0.1", "10.2.0.10"), 1);
        ASSERT_NE(m_lan.startLanSim(0, kDeviceA), nullptr);
        ASSERT_NE(m_lan.startLanSim(1, kDeviceB), nullptr);
    }

    std::map<std::string, Tarn_LanDeviceInfo> search(int capacity, int* count)
    {
        std::vector<Tarn_LanDeviceInfo> results(static_cast<std::size_t>(capacity) + 1);
        std::memset(results.data(), 0x5A, results.size() * sizeof results[0]);
        EXPECT_EQ(m_search.SearchDevice_V2(results.data(), capacity, count, kSearchMs, 0), 1);
        EXPECT_EQ(reinterpret_cast<const unsigned char*>(&results.back())[0], 0x5A)
            << "wrote past the capacity";
        std::map<std::string, Tarn_LanDeviceInfo> byMac;
        for (int i = 0; i < *count && i < capacity; ++i)
            byMac[results[static_cast<std::size_t>(i)].MAC] = results[static_cast<std::size_t>(i)];
        return byMac;
    }

    tagTarn_AddrConfig changeOf(
        const Tarn_LanDeviceInfo& device, const char* password, const char* address, int port)
    {
        tagTarn_AddrConfig request;
        std::memset(&request, 0, sizeof request);
        request.lanDevInfo = device;
        std::strncpy(request.lanDevInfo.HostIP, address, sizeof request.lanDevInfo.HostIP - 1);
        request.lanDevInfo.TCPPort = port;
        std::strcpy(request.UserName, "admin");
        std::strncpy(request.Password, password, sizeof request.Password - 1);
        request.ModifyFlag = 1;
        return request;
    }

    TestLan m_lan;
    CLanDeviceSearch m_search;
};

TEST_F(LanSearchTest, FindsEachDeviceOnceWithASerialMadeUpWhenItReportsNone)
{
    int count = -1;
    auto found = search(5, &count);

    EXPECT_EQ(count, 2);
    ASSERT_EQ(found.count(kMacA.toStdString()), 1U);
    ASSERT_EQ(found.count(kMacB.toStdString()), 1U);
    const Tarn_LanDeviceInfo& a = found[kMacA.toStdString()];
    const Tarn_LanDeviceInfo& b = found[kMacB.toStdString()];
    EXPECT_STREQ(a.HostIP, "10.1.0.10");
    if (kDeviceAReportsNoSerial)
        EXPECT_EQ(std::strlen(a.SN), 16U) << "made up from the MAC";
    else
        EXPECT_STREQ(a.SN, "SIM34567");
    EXPECT_STREQ(b.HostIP, "10.2.0.10");
    EXPECT_STREQ(b.SN, "b1b2c3d4e5f60708");
    EXPECT_EQ(b.TCPPort, 34600);
}

TEST_F(LanSearchTest, CountNeverExceedsWhatWasWritten)
{
    int count = -1;
    search(1, &count);
    EXPECT_EQ(count, 1);
}

TEST_F(LanSearchTest, ChangeMovesTheDeviceAndARefusedOneLeavesIt)
{
    ASSERT_TRUE(m_lan.addDeviceAddress(0, "10.1.0.50"));
    int count = 0;
    auto found = search(5, &count);
    ASSERT_EQ(found.count(kMacA.toStdString()), 1U);
    const Tarn_LanDeviceInfo device = found[kMacA.toStdString()];

    auto refused = changeOf(device, "guess", "10.1.0.60", 35000);
    EXPECT_EQ(m_search.ModifyIPWithoutLogin(&refused), TARN_CLIENT_ERROR_PASSWORD);
    auto taken = changeOf(device, "secret", "10.1.0.50", 35000);
    EXPECT_EQ(m_search.ModifyIPWithoutLogin(&taken), TARN_CLIENT_OK);

    QTcpSocket service;
    service.connectToHost("10.1.0.50", 35000);
    EXPECT_TRUE(service.waitForConnected(kConnectMs)) << service.errorString().toStdString();
    found = search(5, &count);
    EXPECT_STREQ(found[kMacA.toStdString()].HostIP, "10.1.0.50");
    EXPECT_EQ(found[kMacA.toStdString()].TCPPort, 35000);
}

} // namespace
