// The search and the network change on a test LAN: two segments, each a
// namespace of its own behind a veth pair, no default route anywhere.

#include "PrivateNetwork.h"
#include "TestEnvironment.h"
#include "TestLan.h"

#include "Flood.h"
#include "LanDevice.h"
#include "cloud/HostNetwork.h"
#include "cloud/LanText.h"
#include "cloud/UdpMsgCenter.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <map>
#include <string>
#include <vector>

namespace {

using tarn::test::TestLan;

constexpr int kSearchMs = 1500;
constexpr int kChangeMs = 3000;
constexpr int kSilenceMs = 400;
const QString kMacA = "00:12:31:00:00:0a";
const QString kMacB = "00:12:31:00:00:0b";

std::string dotted(const Tarn_IPAddress& address)
{
    return QHostAddress(
        static_cast<quint32>(address.c[0]) << 24 | address.c[1] << 16 | address.c[2] << 8 | address.c[3])
        .toString()
        .toStdString();
}

// What a search delivered, in order. The search calls back under its own
// lock, one record at a time.
struct Found {
    std::vector<tagTarn_NetworkCommon_V2> records;

    static void collect(tagTarn_NetworkCommon_V2* record, void* user)
    {
        static_cast<Found*>(user)->records.push_back(*record);
    }

    std::map<std::string, int> countByMac()
    {
        std::map<std::string, int> counts;
        for (const auto& record : records)
            ++counts[std::string(lanFieldText(record.MAC))];
        return counts;
    }

    const tagTarn_NetworkCommon_V2* byMac(const QString& mac)
    {
        for (const auto& record : records) {
            if (lanFieldText(record.MAC) == mac.toStdString())
                return &record;
        }
        return nullptr;
    }
};

Found search(int waitMs = kSearchMs)
{
    Found found;
    CUdpMsgCenter::Instance()->Tarn_KOSTRA_SearchDevice_V2(&Found::collect, &found, waitMs);
    return found;
}

NetCommonRecord changeOf(const QString& mac, const char* password, const char* address, int port)
{
    NetCommonRecord record{};
    std::strcpy(record.MAC, mac.toLatin1().constData());
    std::strcpy(record.Username, "admin");
    std::strcpy(record.Password, password);
    std::strcpy(record.DvrMac, "00:00:00:00:00:00");
    const quint32 ip = QHostAddress(QString(address)).toIPv4Address();
    record.HostIP = {{static_cast<std::uint8_t>(ip >> 24), static_cast<std::uint8_t>(ip >> 16),
        static_cast<std::uint8_t>(ip >> 8), static_cast<std::uint8_t>(ip)}};
    record.Submask = {{255, 255, 255, 0}};
    record.GateWay = {{10, 1, 0, 1}};
    record.TCPPort = port;
    return record;
}

int change(NetCommonRecord record, int waitMs = kChangeMs)
{
    return CUdpMsgCenter::Instance()->Tarn_KOSTRA_SetConfigOverNet(
        20, 254, reinterpret_cast<char*>(&record), sizeof record, waitMs);
}

class LanNetworkTest : public ::testing::Test {
protected:
    // Two segments, 10.1.0.0/24 and 10.2.0.0/24, a device on each.
    void startTwoDevices()
    {
        ASSERT_EQ(m_lan.addSegment("10.1.0.1", "10.1.0.10"), 0);
        ASSERT_EQ(m_lan.addSegment("10.2.0.1", "10.2.0.10"), 1);
        ASSERT_NE(m_lan.startLanSim(0,
                      {"--mac", kMacA, "--serial", "a1b2c3d4e5f60708", "--password", "secret",
                          "--default-user", "admin", "--default-password", "Fresh1", "--name", "Front door"}),
            nullptr);
        ASSERT_NE(m_lan.startLanSim(1, {"--mac", kMacB, "--serial", "b1b2c3d4e5f60708", "--port", "34600"}),
            nullptr);
    }

    TestLan m_lan;
};

TEST_F(LanNetworkTest, DevicesOnBothInterfacesAreFoundOnceEachWithTheirCredentials)
{
    TARN_REQUIRE_PRIVATE_NETWORK();
    startTwoDevices();

    Found found = search();

    EXPECT_EQ(
        found.countByMac(), (std::map<std::string, int>{{kMacA.toStdString(), 1}, {kMacB.toStdString(), 1}}));
    const auto* a = found.byMac(kMacA);
    const auto* b = found.byMac(kMacB);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(dotted(a->HostIP), "10.1.0.10");
    EXPECT_EQ(dotted(b->HostIP), "10.2.0.10");
    EXPECT_STREQ(a->HostName, "Front door");
    EXPECT_STREQ(a->DefaultUser, "admin");
    EXPECT_STREQ(a->DefaultPassword, "Fresh1");
    EXPECT_STREQ(b->DefaultUser, "");
    EXPECT_EQ(b->TCPPort, 34600);
}

TEST_F(LanNetworkTest, BufferSearchStoresNoMoreThanTheBufferHolds)
{
    TARN_REQUIRE_PRIVATE_NETWORK();
    startTwoDevices();
    std::vector<char> buffer(sizeof(tagTarn_NetworkCommon_V2) + 100, '\x5A');
    int returned = -1;

    EXPECT_TRUE(CUdpMsgCenter::Instance()->Tarn_KOSTRA_SearchDevice(
        buffer.data(), static_cast<int>(buffer.size()), &returned, kSearchMs));

    EXPECT_EQ(returned, static_cast<int>(sizeof(tagTarn_NetworkCommon_V2)));
    EXPECT_EQ(buffer.back(), '\x5A');
}

TEST_F(LanNetworkTest, ChangeWithoutLoginMovesTheDeviceToItsNewAddress)
{
    TARN_REQUIRE_PRIVATE_NETWORK();
    startTwoDevices();
    ASSERT_TRUE(m_lan.addDeviceAddress(0, "10.1.0.50"));

    EXPECT_EQ(change(changeOf(kMacA, "secret", "10.1.0.50", 35000)), 1);

    QTcpSocket service;
    service.connectToHost("10.1.0.50", 35000);
    EXPECT_TRUE(service.waitForConnected(5000)) << service.errorString().toStdString();
    Found found = search();
    const auto* moved = found.byMac(kMacA);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(dotted(moved->HostIP), "10.1.0.50");
    EXPECT_EQ(moved->TCPPort, 35000);
}

TEST_F(LanNetworkTest, RefusedOrUnansweredChangesKeepTheirOwnResults)
{
    TARN_REQUIRE_PRIVATE_NETWORK();
    startTwoDevices();
    struct Case {
        const char* what;
        NetCommonRecord record;
        int waitMs;
        int result;
    };
    const Case cases[] = {
        {"wrong password", changeOf(kMacA, "guess", "10.1.0.60", 35000), kChangeMs, -7},
        {"settings the device refuses", changeOf(kMacA, "secret", "10.1.0.60", 0), kChangeMs, -1},
        {"no such device", changeOf("00:12:31:00:00:ff", "secret", "10.1.0.60", 35000), kSilenceMs, -4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(change(c.record, c.waitMs), c.result) << c.what;

    Found found = search();
    ASSERT_NE(found.byMac(kMacA), nullptr);
    EXPECT_EQ(dotted(found.byMac(kMacA)->HostIP), "10.1.0.10");
}

TEST_F(LanNetworkTest, FloodOfMalformedDatagramsHidesNoDeviceAndHarmsNothing)
{
    TARN_REQUIRE_PRIVATE_NETWORK();
    startTwoDevices();
    QProcess* floods[] = {m_lan.startLanSim(0, {"--flood"}), m_lan.startLanSim(1, {"--flood"})};
    ASSERT_TRUE(floods[0] && floods[1]);

    Found found = search(3000);

    for (QProcess* flood : floods) {
        const QByteArray report = m_lan.stop(flood).trimmed();
        // Every kind many times over; on a quiet machine tens of thousands.
        const double floodRounds = 10;
        EXPECT_GT(QJsonDocument::fromJson(report).object().value("datagrams").toDouble(),
            floodRounds * static_cast<double>(tarn::lansim::malformedDatagrams().size()))
            << "no flood to speak of: " << report.toStdString();
    }

    const auto counts = found.countByMac();
    EXPECT_EQ(counts.count(kMacA.toStdString()), 1u);
    EXPECT_EQ(counts.count(kMacB.toStdString()), 1u);
    for (const auto& [mac, count] : counts) {
        EXPECT_EQ(count, 1) << mac;
        const bool real = mac == kMacA.toStdString() || mac == kMacB.toStdString();
        EXPECT_TRUE(real || mac.rfind(tarn::lansim::kFloodMacPrefix, 0) == 0) << mac;
    }
    for (const auto& record : found.records) {
        for (std::string_view text : {lanFieldText(record.HostName), lanFieldText(record.SN),
                 lanFieldText(record.Version), lanFieldText(record.OtherFunction),
                 lanFieldText(record.DefaultUser), lanFieldText(record.DefaultPassword)})
            EXPECT_LT(text.size(), 128u);
        EXPECT_NE(std::memchr(record.DefaultPassword, 0, sizeof record.DefaultPassword), nullptr);
        EXPECT_NE(std::memchr(record.OtherFunction, 0, sizeof record.OtherFunction), nullptr);
    }
}

TEST_F(LanNetworkTest, RequestsAndChangeMessageGoOutOncePerInterfaceAsTheProtocolSays)
{
    TARN_REQUIRE_PRIVATE_NETWORK();
    ASSERT_EQ(m_lan.addSegment("10.1.0.1", "10.1.0.10"), 0);
    ASSERT_EQ(m_lan.addSegment("10.2.0.1", "10.2.0.10"), 1);
    // Broadcasts that leave also come back to this host's sockets on the port.
    QUdpSocket listener;
    ASSERT_TRUE(
        listener.bind(QHostAddress::AnyIPv4, 34569, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));

    search(300);
    change(changeOf(kMacA, "secret", "10.1.0.50", 35000), 100);

    std::map<QString, std::vector<QByteArray>> bySender;
    while (listener.hasPendingDatagrams() || listener.waitForReadyRead(200)) {
        QByteArray datagram(static_cast<int>(listener.pendingDatagramSize()), '\0');
        QHostAddress sender;
        listener.readDatagram(datagram.data(), datagram.size(), &sender);
        bySender[sender.toString()].push_back(datagram);
    }
    // FF, 13 zero bytes, the id 1530 little-endian, a zero length.
    const std::string request = "ff" + std::string(26, '0') + "fa05" + "00000000";
    const std::string body
        = R"({"DvrMac":"00:00:00:00:00:00","EncryptType":0,"GateWay":"0x0100010A","HostIP":"0x3200010A",)"
          R"("HostName":"","HttpPort":0,"MAC":"00:12:31:00:00:0a","MaxBps":0,"MonMode":0,"Password":")"
        + tarn::lansim::passwordForm("secret")
        + R"(","SSLPort":0,"Submask":"0x00FFFFFF","TCPMaxConn":0,"TCPPort":35000,"TransferPlan":0,"UDPPort":0,"UseHSDownLoad":false,)"
          R"("Username":"admin"})"
          "\n";
    const char length[4] = {static_cast<char>(body.size() & 0xFF), static_cast<char>(body.size() >> 8), 0, 0};
    ASSERT_EQ(bySender.size(), 2u);
    for (const QString& sender : {QString("10.1.0.1"), QString("10.2.0.1")}) {
        const auto& sent = bySender[sender];
        ASSERT_EQ(sent.size(), 11u) << sender.toStdString();
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_EQ(sent[i].toHex().toStdString(), request);
        EXPECT_EQ(sent[10].left(20).toHex().toStdString(),
            "ff0100" + std::string(22, '0') + "fc05" + QByteArray(length, 4).toHex().toStdString());
        EXPECT_EQ(sent[10].mid(20).toStdString(), body);
    }
}

TEST_F(LanNetworkTest, WaitingSearchUsesNextToNoCpu)
{
    TARN_REQUIRE_PRIVATE_NETWORK();
    ASSERT_EQ(m_lan.addSegment("10.1.0.1", "10.1.0.10"), 0);
    ASSERT_EQ(m_lan.addSegment("10.2.0.1", "10.2.0.10"), 1);
    const auto before = tarn::test::processCpuTime();

    search(2000);

    // Two threads that polled without waiting would burn about 4 s of CPU.
    EXPECT_LT(tarn::test::processCpuTime() - before, std::chrono::milliseconds(400));
}

TEST_F(LanNetworkTest, CancelEndsARunningSearchAndLaterCallsRunWhole)
{
    TARN_REQUIRE_PRIVATE_NETWORK();
    ASSERT_EQ(m_lan.addSegment("10.1.0.1", "10.1.0.10"), 0);
    auto running = std::async(std::launch::async, [] { return search(60000).records.size(); });

    // A cancel reaches only calls already running, so repeat it until this one ends.
    EXPECT_TRUE(tarn::test::waitFor(
        [&] {
            CUdpMsgCenter::Instance()->CancelRunning();
            return running.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready;
        },
        std::chrono::seconds(20)));
    EXPECT_EQ(change(changeOf(kMacA, "secret", "10.1.0.50", 35000), kSilenceMs), -4);
}

TEST_F(LanNetworkTest, HostMacSkipsTheAllZeroLoopbackAddress)
{
    TARN_REQUIRE_PRIVATE_NETWORK();
    EXPECT_EQ(hostMac().mac, kFallbackHostMac); // only the loop-back so far
    EXPECT_TRUE(hostMac().loopbackFound);
    EXPECT_EQ(hostIpv4Address(), "127.0.0.1");
    ASSERT_EQ(m_lan.addSegment("10.1.0.1", "10.1.0.10"), 0);

    const QNetworkInterface veth = QNetworkInterface::interfaceFromName("lanh0");

    ASSERT_TRUE(veth.isValid());
    EXPECT_EQ(hostMac().mac, veth.hardwareAddress());
    EXPECT_EQ(hostIpv4Address(), "10.1.0.1");
}

TEST(LanWithoutAddress, NothingToSearchOrChangeWithoutAnIpv4Address)
{
    TARN_REQUIRE_PRIVATE_NETWORK();
    Found found;
    EXPECT_FALSE(CUdpMsgCenter::Instance()->Tarn_KOSTRA_SearchDevice_V2(&Found::collect, &found, 100));
    EXPECT_EQ(change(changeOf(kMacA, "secret", "10.1.0.50", 35000), 100), -1);
}

} // namespace
