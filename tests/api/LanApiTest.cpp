// The LAN search and the address changes through the exported functions, on
// a test LAN: two segments behind veth pairs, no default route, simulated
// devices in the segments' namespaces. Pings go through a seam that answers
// for the addresses where a device serves, and for a few the test names.

#include "PrivateNetwork.h"
#include "TestEnvironment.h"
#include "TestLan.h"

#include "Global/Ping.h"
#include "HostRecorder.h"
#include "TarnClient.h"

#include <QDeadlineTimer>
#include <QNetworkInterface>
#include <QProcess>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kSearchMs = 1500;
constexpr int kServicePort = 34567;
constexpr int kMovedPort = 35000;
constexpr int kCapacity = 64;
// A's MAC sorts after B's while A's address sorts before B's, so a list ordered by MAC cannot pass
// for one ordered by address.
const QString kMacA = "00:12:31:00:00:0f";
const QString kMacB = "00:12:31:00:00:0a";
const QString kSerialA = "a1b2c3d4e5f60708";
const QString kSerialB = "b1b2c3d4e5f60708";
constexpr const char* kPassword = "secret";

// The ping seam: an address answers when it is named here, or when a device
// serves at it (on the service port or the one changes move it to).
struct PingSeam {
    // The runner is a plain function without an object, so the seam's state lives in
    // function-local statics. This mutex guards only the set of addresses; the other values are
    // atomics, as tests change and read them while library threads ping.
    static std::mutex& mutex()
    {
        static std::mutex instance;
        return instance;
    }
    // To be touched only with mutex() held.
    static std::set<QString>& answering()
    {
        static std::set<QString> instance;
        return instance;
    }
    static std::atomic<int>& delayMs()
    {
        static std::atomic<int> instance{0};
        return instance;
    }
    static std::atomic<bool>& everyAddress()
    {
        static std::atomic<bool> instance{false};
        return instance;
    }
    // Pings since the last reset. The shutdown test reads from it that a sweep is under way, and
    // later that it has ended.
    static std::atomic<int>& pings()
    {
        static std::atomic<int> instance{0};
        return instance;
    }

    static void answerFor(const QString& address)
    {
        std::lock_guard lock(mutex());
        answering().insert(address);
    }

    // Stands in for the ping program: the address is the last argument, 0 means that it answered
    // and 1 that it stayed silent. The ping is counted and delayed before anything is decided, so
    // a test can slow down answering addresses too.
    static int run(const QString&, const QStringList& arguments, int)
    {
        ++pings();
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs().load()));
        const QString address = arguments.last();
        if (everyAddress())
            return 0;
        {
            // The lock ends with this block. The connection attempts below may take 300 ms on each
            // of two ports, and other pings must not wait behind them.
            std::lock_guard lock(mutex());
            if (answering().count(address) != 0)
                return 0;
        }
        for (const int port : {kServicePort, kMovedPort}) {
            QTcpSocket service;
            service.connectToHost(address, static_cast<quint16>(port));
            if (service.waitForConnected(300))
                return 0;
        }
        return 1;
    }

    // Runs before the seam is installed, so no ping of a new test meets the answers, the delay or
    // the count of the last one.
    static void reset()
    {
        std::lock_guard lock(mutex());
        answering().clear();
        delayMs() = 0;
        everyAddress() = false;
        pings() = 0;
    }
};

// With the default `listen` the device serves at each address of its segment, also at one added
// later, so it can be reached where a change moves it. A test that needs the new address to stay
// silent until the move passes the device's own address instead.
QStringList devsim(const QString& mac, const QString& serial, const QString& listen = "0.0.0.0")
{
    return {"--lan", "--listen", QStringLiteral("%1:%2").arg(listen).arg(kServicePort), "--mac", mac,
        "--serial", serial, "--password", kPassword};
}

// Starts the library on two fresh segments, with the ping seam in place and the administrator
// logged in.
class LanApiTest : public AppDirTest {
protected:
    void SetUp() override
    {
        AppDirTest::SetUp();
        TARN_REQUIRE_PRIVATE_NETWORK();
        // The answer is the segment's index, which startDevsim and startLanSim take. The host's
        // end is .1 and the device's .10 on both segments.
        ASSERT_EQ(m_lan.addSegment("10.1.0.1", "10.1.0.10"), 0);
        ASSERT_EQ(m_lan.addSegment("10.2.0.1", "10.2.0.10"), 1);
        PingSeam::reset();
        // Set before the library starts, so none of its pings goes out for real.
        setPingRunner(&PingSeam::run);
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
        // The tests add devices and read stored ones, so they begin only when the stored data has
        // been read.
        ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ) == 1; }));
    }

    void TearDown() override
    {
        // The stop comes first because it waits for running sweeps; after it no library thread is
        // inside the seam or reports to the recorder.
        Tarn_Client_UnInit();
        setPingRunner(nullptr);
        AppDirTest::TearDown();
    }

    QProcess* startDevsim(int segment, const QStringList& arguments)
    {
        return m_lan.startProgram(segment, TARN_DEVSIM, arguments);
    }

    // Searches with room for 64 records and returns those found. A 65th record filled with 0x5A
    // stands behind them: if its first byte has changed, the library wrote past the capacity it
    // was given.
    std::vector<Tarn_LanDeviceInfo> search(bool includeKnown = true, int waitMs = kSearchMs, int type = 0)
    {
        std::vector<Tarn_LanDeviceInfo> found(kCapacity + 1);
        std::memset(found.data(), 0x5A, found.size() * sizeof found[0]);
        int n = kCapacity;
        EXPECT_EQ(Tarn_Client_SearchDevice(found.data(), &n, includeKnown, waitMs, type), 0);
        EXPECT_EQ(reinterpret_cast<const unsigned char*>(&found.back())[0], 0x5A)
            << "wrote past the capacity";
        // A wrong count must not break the helper itself: 70 would be cut to 64, and -1 to 0.
        found.resize(static_cast<std::size_t>(std::clamp(n, 0, kCapacity)));
        return found;
    }

    // The result points into `found`, so the caller must keep the vector alive for as long as it
    // uses the record.
    static const Tarn_LanDeviceInfo* byMac(const std::vector<Tarn_LanDeviceInfo>& found, const QString& mac)
    {
        const auto it = std::find_if(
            found.begin(), found.end(), [&](const Tarn_LanDeviceInfo& d) { return QString(d.MAC) == mac; });
        return it == found.end() ? nullptr : &*it;
    }

    // Serial and MAC joined by an underscore are the key under which the library looks up a device
    // it has found.
    static std::string keyOf(const Tarn_LanDeviceInfo& device)
    {
        return std::string(device.SN) + "_" + device.MAC;
    }

    // In device messages p1 is the device's ID; the default of -1 counts the messages of any
    // device.
    std::size_t count(int type, int code, long device = -1) const
    {
        std::size_t n = 0;
        for (const HostMessage& m : host.messages())
            n += m.type == type && m.code == code && (device == -1 || m.p1 == device);
        return n;
    }

    // The results of (TARN_MSG_DEVICE, code) for the device, in order.
    std::vector<int> results(int code, long device) const
    {
        std::vector<int> values;
        for (const HostMessage& m : host.messages()) {
            if (m.type == TARN_MSG_DEVICE && m.code == code && m.p1 == device)
                values.push_back(m.p3);
        }
        return values;
    }

    // Counts successful logins since the start of the test and leaves out failed ones. A device
    // that logs in again is therefore awaited with 2.
    std::size_t logins(long device) const
    {
        const std::vector<int> all = results(TARN_DEVICE_LOGIN_RESULT, device);
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), TARN_CLIENT_OK));
    }

    // Adds the device found at `address`, which lends it its serial and MAC.
    long addFound(const char* address, int port = kServicePort)
    {
        return Tarn_Client_AddDeviceByIP(
            address, port, "admin", kPassword, 0, nullptr, 0, 0, 0, Tarn_AddDevice_Checked);
    }

    Tarn_DeviceInfo stored(long id)
    {
        // EXPECT and not ASSERT, because gtest's ASSERT can return only from a void function.
        Tarn_DeviceInfo device{};
        EXPECT_EQ(Tarn_Client_GetDeviceInfo(id, &device), 1);
        return device;
    }

    TestLan m_lan;
    HostRecorder host;
};

TEST_F(LanApiTest, DevicesOnBothInterfacesAreFoundOnceEachSortedWithCredentialsThroughAFlood)
{
    // A lends out default credentials and B serves on a port of its own, so the checks below can
    // tell whether these details arrive with the right device.
    ASSERT_NE(m_lan.startLanSim(0,
                  {"--mac", kMacA, "--serial", kSerialA, "--default-user", "admin", "--default-password",
                      "Fresh1"}),
        nullptr);
    ASSERT_NE(m_lan.startLanSim(1, {"--mac", kMacB, "--serial", kSerialB, "--port", "34600"}), nullptr);
    // A flooding program runs on each segment beside the device, and the search gets 3 s instead
    // of the usual 1.5 s.
    ASSERT_NE(m_lan.startLanSim(0, {"--flood"}), nullptr);
    ASSERT_NE(m_lan.startLanSim(1, {"--flood"}), nullptr);

    const std::vector<Tarn_LanDeviceInfo> found = search(true, 3000);

    std::map<QString, int> perMac;
    // Counts each MAC in the whole result, so a duplicate of any device fails the test, not only
    // one of A or B.
    for (const Tarn_LanDeviceInfo& device : found)
        ++perMac[QString(device.MAC)];
    for (const auto& [mac, n] : perMac)
        EXPECT_EQ(n, 1) << mac.toStdString();
    const Tarn_LanDeviceInfo* a = byMac(found, kMacA);
    const Tarn_LanDeviceInfo* b = byMac(found, kMacB);
    ASSERT_TRUE(a && b);
    // Both pointers lead into the same vector, so the smaller one is the earlier entry.
    EXPECT_LT(a, b) << "10.1.0.10 before 10.2.0.10, though its MAC sorts later";
    EXPECT_STREQ(a->HostIP, "10.1.0.10");
    EXPECT_STREQ(a->DefaultUser, "admin");
    EXPECT_STREQ(a->DefaultPassword, "Fresh1");
    EXPECT_STREQ(b->HostIP, "10.2.0.10");
    EXPECT_EQ(b->TCPPort, 34600);

    Tarn_LanDeviceInfo kept{};
    // The search leaves its records in the library, where they are found by key after the caller's
    // own list has been filled.
    EXPECT_EQ(Tarn_Client_GetLanDeviceInfo(QString::fromStdString(keyOf(*b)), &kept), 1);
    EXPECT_STREQ(kept.HostIP, "10.2.0.10");
    EXPECT_EQ(Tarn_Client_GetLanDeviceInfo("nobody_00:00:00:00:00:01", &kept), 0);
}

TEST_F(LanApiTest, TheSearchIsAskedForHalfTheCapacityAndTypeTwoFindsNothing)
{
    ASSERT_NE(m_lan.startLanSim(0, {"--mac", kMacA, "--serial", kSerialA}), nullptr);
    ASSERT_NE(m_lan.startLanSim(1, {"--mac", kMacB, "--serial", kSerialB}), nullptr);
    struct Case {
        int type;
        int capacity;
        int found;
    };
    // Two devices answer in each case. A capacity of 3 asks for 3 / 2 = 1 device and finds one; 4
    // asks for 2 and finds both; type 2 finds none although there is room for eight.
    for (const Case& c : {Case{0, 3, 1}, Case{0, 4, 2}, Case{2, 8, 0}}) {
        std::vector<Tarn_LanDeviceInfo> found(static_cast<std::size_t>(c.capacity));
        int n = c.capacity;
        EXPECT_EQ(Tarn_Client_SearchDevice(found.data(), &n, true, kSearchMs, c.type), 0);
        EXPECT_EQ(n, c.found) << "type " << c.type << ", capacity " << c.capacity;
    }
}

TEST_F(LanApiTest, TheSdkSearchFindsTheDevicesOfBothInterfacesOnceEachAndOnlyThose)
{
    // The search type for the SDK's own protocol; type 0, the helper's default, is the LAN
    // protocol.
    constexpr int kSdkSearch = 1;
    QProcess* a = startDevsim(0, devsim(kMacA, kSerialA));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(startDevsim(1, devsim(kMacB, kSerialB)), nullptr);
    // Speaks only the LAN protocol: not an answer to the SDK's search.
    ASSERT_NE(m_lan.startLanSim(1, {"--mac", "00:12:31:00:00:0c", "--serial", "c1b2c3d4e5f60708"}), nullptr);

    const std::vector<Tarn_LanDeviceInfo> found = search(true, kSearchMs, kSdkSearch);

    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(QString(found[0].MAC), kMacA) << "10.1.0.10 first";
    EXPECT_EQ(QString(found[1].MAC), kMacB);
    for (const auto& [device, address, serial, interface] :
        {std::tuple{&found[0], "10.1.0.10", kSerialA, "lanh0"},
            std::tuple{&found[1], "10.2.0.10", kSerialB, "lanh1"}}) {
        EXPECT_STREQ(device->HostIP, address);
        EXPECT_EQ(QString(device->SN), serial);
        EXPECT_EQ(device->TCPPort, kServicePort);
        EXPECT_EQ(device->Vendor, 0);
        EXPECT_STREQ(device->SdkInfo2, interface) << "the SDK's own texts come along";
    }

    // Here the capacity is not halved. In a type 0 search a capacity of 1 would ask for 1 / 2 = 0
    // devices; this one must return a device.
    std::vector<Tarn_LanDeviceInfo> one(1);
    int n = 1;
    EXPECT_EQ(Tarn_Client_SearchDevice(one.data(), &n, true, kSearchMs, kSdkSearch), 0);
    EXPECT_EQ(n, 1) << "the SDK's search may fill the whole capacity";
    // stop() hands back what the simulator printed, which shows that the search reached the device
    // itself.
    EXPECT_TRUE(m_lan.stop(a).contains("\"event\":\"sdk-search\""));
}

TEST_F(LanApiTest, AWaitingSearchUsesNextToNoCpu)
{
    // This is CPU time and not elapsed time, so the 2 s of waiting cost nothing by themselves. No
    // device runs, which leaves the search nothing to do but wait.
    const auto before = tarn::test::processCpuTime();

    EXPECT_TRUE(search(true, 2000).empty());

    // Two threads that polled without waiting would burn about 4 s of CPU.
    EXPECT_LT(tarn::test::processCpuTime() - before, 400ms);
}

TEST_F(LanApiTest, AStoredDeviceThatMovedIsRePointedAndLogsIn)
{
    QProcess* device = startDevsim(0, devsim(kMacA, kSerialA));
    ASSERT_NE(device, nullptr);
    // The search must come before the device is added: it supplies the MAC and serial by which the
    // device is known again at another address.
    ASSERT_NE(byMac(search(), kMacA), nullptr);
    const long id = addFound("10.1.0.10");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(waitFor([&] { return logins(id) == 1; }, 15s));
    EXPECT_EQ(QString(stored(id).MAC), kMacA) << "lent by the search";

    // The device comes back on the other segment.
    m_lan.stop(device);
    // The same MAC and serial at the other segment's address make this the same device to the
    // library, not a new one.
    ASSERT_NE(startDevsim(1, devsim(kMacA, kSerialA)), nullptr);

    // Leaving the device out of the result does not keep the search from using what it learned:
    // the new address is stored and a second login follows.
    EXPECT_TRUE(search(false).empty()) << "a stored device is left out";
    ASSERT_TRUE(waitFor([&] { return logins(id) == 2; }, 15s));
    EXPECT_STREQ(stored(id).Address, "10.2.0.10");
}

TEST_F(LanApiTest, ChangeWithoutLoginMovesTheDeviceAndOnlyATakenChangeIsStored)
{
    QProcess* device = startDevsim(0, devsim(kMacA, kSerialA));
    ASSERT_NE(device, nullptr);
    // The device listens on all its addresses, so with this second one in place it can be reached
    // at .50 once it has been told to move.
    ASSERT_TRUE(m_lan.addDeviceAddress(0, "10.1.0.50"));
    const std::vector<Tarn_LanDeviceInfo> found = search();
    ASSERT_NE(byMac(found, kMacA), nullptr);
    const std::string key = keyOf(*byMac(found, kMacA));
    const long id = addFound("10.1.0.10");
    ASSERT_GT(id, 0);
    // The stored record is read below; the login writes it until it has answered.
    ASSERT_TRUE(waitFor([&] { return logins(id) == 1; }, 15s));
    // Each attempt also asks for the new port, so a refused change that was recorded all the same
    // would show in the port as well as in the address.
    const auto change = [&](const char* address, const char* password, const char* forKey) {
        return Tarn_Client_ModifyIPWithoutLogin(
            forKey, address, kMovedPort, "255.255.255.0", "10.1.0.1", "admin", password);
    };
    // Reads the record the search left behind. It is kept apart from the stored device, so the
    // test checks both after a refusal and after a success.
    const auto recorded = [&] {
        Tarn_LanDeviceInfo kept{};
        EXPECT_EQ(Tarn_Client_GetLanDeviceInfo(QString::fromStdString(key), &kept), 1);
        return std::make_pair(std::string(kept.HostIP), kept.TCPPort);
    };

    // Three refusals with three answers: 0 for a key that no search has found, a parameter error
    // for an address with only three parts, and a password error from a wrong password. None of
    // them may touch either record.
    EXPECT_EQ(change("10.1.0.50", kPassword, "nobody_00:00:00:00:00:01"), 0);
    EXPECT_EQ(change("10.1.0", kPassword, key.c_str()), TARN_CLIENT_ERROR_PARAM);
    EXPECT_EQ(change("10.1.0.50", "guess", key.c_str()), TARN_CLIENT_ERROR_PASSWORD);
    EXPECT_EQ(recorded(), std::make_pair(std::string("10.1.0.10"), kServicePort));
    EXPECT_STREQ(stored(id).Address, "10.1.0.10");

    EXPECT_EQ(change("10.1.0.50", kPassword, key.c_str()), TARN_CLIENT_OK);

    EXPECT_EQ(recorded(), std::make_pair(std::string("10.1.0.50"), kMovedPort)) << "the new port, too";
    EXPECT_STREQ(stored(id).Address, "10.1.0.50");
    EXPECT_EQ(stored(id).Port, kMovedPort);
    // Correct records alone would not prove that the device moved; a connection to the new address
    // and port does.
    QTcpSocket service;
    service.connectToHost("10.1.0.50", kMovedPort);
    EXPECT_TRUE(service.waitForConnected(5000)) << service.errorString().toStdString();

    // With the device gone the change can only time out, and the record must keep .50 instead of
    // taking the .60 that nobody confirmed.
    m_lan.stop(device);
    EXPECT_EQ(change("10.1.0.60", kPassword, key.c_str()), TARN_CLIENT_ERROR_TIMEOUT);
    EXPECT_EQ(recorded(), std::make_pair(std::string("10.1.0.50"), kMovedPort));
}

TEST_F(LanApiTest, ProposalNamesTheHostsMacAndTheFirstSilentAddress)
{
    // The host itself has .1, and .2 and .3 are made to answer, so the first silent address is .4.
    PingSeam::answerFor("10.1.0.2");
    PingSeam::answerFor("10.1.0.3");
    Tarn_LanDeviceInfo proposal = tarnNewLanDeviceInfo();

    // Both requests are taken with 1, even the one without a buffer; the outcome follows in a
    // message. The buffer is filled in between, so `proposal` must stay alive and is read only
    // after both messages have arrived.
    ASSERT_EQ(Tarn_Client_GetAutoGetAddress(7, reinterpret_cast<char*>(&proposal)), 1);
    ASSERT_EQ(Tarn_Client_GetAutoGetAddress(8, nullptr), 1);

    ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_DEVICE, TARN_DEVICE_ADDRESS_PROPOSAL) == 2; }));
    EXPECT_EQ(results(TARN_DEVICE_ADDRESS_PROPOSAL, 7), std::vector<int>{1});
    EXPECT_EQ(results(TARN_DEVICE_ADDRESS_PROPOSAL, 8), std::vector<int>{TARN_CLIENT_ERROR_PARAM});
    EXPECT_STREQ(proposal.HostIP, "10.1.0.4");
    EXPECT_STREQ(proposal.Submask, "255.255.255.0");
    EXPECT_STREQ(proposal.GateWay, "10.1.0.1");
    // The expected MAC is read from the host's end of the first segment, as it differs from run to
    // run.
    const QString veth = QNetworkInterface::interfaceFromName("lanh0").hardwareAddress();
    EXPECT_EQ(QString(proposal.MAC), veth) << "not the loop-back's zeros";
}

TEST_F(LanApiTest, ChangeByRequestRePointsTheStoredDeviceAndLogsItIn)
{
    ASSERT_NE(startDevsim(0, devsim(kMacA, kSerialA)), nullptr);
    ASSERT_TRUE(m_lan.addDeviceAddress(0, "10.1.0.50"));
    const std::vector<Tarn_LanDeviceInfo> found = search();
    ASSERT_NE(byMac(found, kMacA), nullptr);
    const long id = addFound("10.1.0.10");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(waitFor([&] { return logins(id) == 1; }, 15s));
    // Builds the request from the record the search found, so MAC and serial still name the device
    // while address and port are the wanted ones.
    const auto requestWith = [&](const char* password) {
        tagTarn_AddrConfig request{};
        request.lanDevInfo = *byMac(found, kMacA);
        std::strcpy(request.lanDevInfo.HostIP, "10.1.0.50");
        request.lanDevInfo.TCPPort = kMovedPort;
        std::strcpy(request.UserName, "admin");
        std::strcpy(request.Password, password);
        return request;
    };
    tagTarn_AddrConfig refused = requestWith("guess");
    tagTarn_AddrConfig taken = requestWith(kPassword);

    // Device 0, a missing request and a wrong password are all accepted at the call and fail only
    // in the message that follows. That makes three messages, one for device 0 and two for the
    // stored device, the latter in the order of the calls.
    ASSERT_EQ(Tarn_Client_ModifyDeviceIP(0, reinterpret_cast<char*>(&taken)), 1);
    ASSERT_EQ(Tarn_Client_ModifyDeviceIP(id, nullptr), 1);
    ASSERT_EQ(Tarn_Client_ModifyDeviceIP(id, reinterpret_cast<char*>(&refused)), 1);
    ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_DEVICE, TARN_DEVICE_ADDRESS_CHANGED) == 3; }, 15s));
    EXPECT_EQ(results(TARN_DEVICE_ADDRESS_CHANGED, 0), std::vector<int>{TARN_CLIENT_ERROR_PARAM});
    EXPECT_EQ(results(TARN_DEVICE_ADDRESS_CHANGED, id),
        (std::vector<int>{TARN_CLIENT_ERROR_PARAM, TARN_CLIENT_ERROR_PASSWORD}));
    EXPECT_STREQ(stored(id).Address, "10.1.0.10");

    // The request that failed for device 0 goes through for the real ID, so it was the ID that was
    // refused there.
    ASSERT_EQ(Tarn_Client_ModifyDeviceIP(id, reinterpret_cast<char*>(&taken)), 1);

    // The list still holds the two earlier failures, so the third entry is the answer to this
    // request.
    ASSERT_TRUE(waitFor([&] { return results(TARN_DEVICE_ADDRESS_CHANGED, id).size() == 3; }, 15s));
    EXPECT_EQ(results(TARN_DEVICE_ADDRESS_CHANGED, id).back(), TARN_CLIENT_OK);
    // The first login happened before the change, so the one that follows it is the second.
    ASSERT_TRUE(waitFor([&] { return logins(id) == 2; }, 15s));
    EXPECT_STREQ(stored(id).Address, "10.1.0.50");
    EXPECT_EQ(stored(id).Port, kMovedPort);
}

TEST_F(LanApiTest, AutomaticChangeGivesADeviceWhoseAddressIsTakenTwiceTheFirstFreeOne)
{
    // Only its own address answers until it moves.
    ASSERT_NE(startDevsim(0, devsim(kMacA, kSerialA, "10.1.0.10")), nullptr);
    // Another device claims the same address from the other segment.
    ASSERT_NE(
        m_lan.startLanSim(1, {"--mac", kMacB, "--serial", "z1b2c3d4e5f60708", "--address", "10.1.0.10"}),
        nullptr);
    // The device listens only at .10, so .12 exists on its segment but stays silent to the seam
    // until the device has moved there.
    ASSERT_TRUE(m_lan.addDeviceAddress(0, "10.1.0.12"));
    // With .10 in use and .11 answering, .12 is the next one free. The lower addresses from .2 on
    // are silent too, yet the test expects .12, so this choice does not begin at the bottom of the
    // subnet as the proposal does.
    PingSeam::answerFor("10.1.0.11");
    // Switched on before the device is added, because the change is made in the same turn as its
    // first login.
    ASSERT_EQ(Tarn_Client_EnableAutoModDeviceIP(true), 1);
    // Both claimants of .10 must have been found, as the change depends on the library knowing
    // that the address is taken twice.
    ASSERT_EQ(search().size(), 2u);

    const long id = addFound("10.1.0.10");
    ASSERT_GT(id, 0);

    // The change and the login run on the login module's thread: the stored
    // record is read once it has logged in.
    ASSERT_TRUE(waitFor([&] { return logins(id) == 1; }, 30s));
    EXPECT_STREQ(stored(id).Address, "10.1.0.12");
    // The login of the same turn goes to the new address: the host hears no
    // failure of the old one first.
    EXPECT_EQ(results(TARN_DEVICE_LOGIN_RESULT, id), std::vector<int>{TARN_CLIENT_OK});
    Tarn_LanDeviceInfo recorded{};
    ASSERT_EQ(Tarn_Client_GetLanDeviceInfo(QString(kSerialA + "_" + kMacA), &recorded), 1);
    EXPECT_STREQ(recorded.HostIP, "10.1.0.12");
}

TEST_F(LanApiTest, ShutdownCancelsARunningSearchAndSweepAndWaitsForThem)
{
    // Every address answers, slowly: a sweep of the subnet would take about 50 s.
    PingSeam::everyAddress() = true;
    // With 254 host addresses in the subnet, 200 ms each come to about 50 s.
    PingSeam::delayMs() = 200;
    Tarn_LanDeviceInfo proposal = tarnNewLanDeviceInfo();
    // Runs on its own thread, which launch::async guarantees, since the call blocks for up to 60 s
    // while this thread stops the library.
    auto running = std::async(std::launch::async, [] {
        std::vector<Tarn_LanDeviceInfo> found(4);
        int n = static_cast<int>(found.size());
        Tarn_Client_SearchDevice(found.data(), &n, true, 60000, 0);
        return n;
    });
    ASSERT_EQ(Tarn_Client_GetAutoGetAddress(1, reinterpret_cast<char*>(&proposal)), 1);
    // The second ping shows that the sweep has gone past its first address, so the stop meets it
    // in the middle of its work.
    ASSERT_TRUE(waitFor([] { return PingSeam::pings() >= 2; }));
    const auto start = std::chrono::steady_clock::now();

    EXPECT_EQ(Tarn_Client_UnInit(), 0);

    // The bound is far below both the 50 s of the sweep and the 60 s of the search, so a stop that
    // merely sat them out would fail.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    // A wait of zero only looks. It has to come before get(), which would block until the search
    // ended and so hide a stop that returned too early.
    ASSERT_EQ(running.wait_for(0s), std::future_status::ready) << "shutdown returned under a search";
    EXPECT_EQ(running.get(), 0);
    const int pingsAfter = PingSeam::pings();
    // The search doubles as a pause of 1.5 s. At 200 ms a ping, a sweep still running would raise
    // the count several times in it.
    EXPECT_TRUE(search().empty());
    EXPECT_EQ(PingSeam::pings(), pingsAfter) << "the sweep ended";
}

// Reads the program's output until a line holds `text`.
bool waitForLine(QProcess& program, const char* text, std::chrono::milliseconds limit = 10s)
{
    // Output can arrive in pieces, so the loop goes on until a whole line matches or the limit has
    // passed. It also gives up when the wait fails, for instance because the program has ended.
    for (QDeadlineTimer until(limit.count()); !until.hasExpired();) {
        // Waits only when no whole line is buffered; otherwise it would wait for new output while
        // the line it wants is already there. Lines read here are used up for later readers.
        if (!program.canReadLine() && !program.waitForReadyRead(static_cast<int>(until.remainingTime())))
            return false;
        while (program.canReadLine()) {
            if (program.readLine().contains(text))
                return true;
        }
    }
    return false;
}

TEST_F(LanApiTest, ShutdownEndsARunningSdkSearchAtOnce)
{
    constexpr int kSdkSearch = 1;
    QProcess* device = startDevsim(0, devsim(kMacA, kSerialA));
    ASSERT_NE(device, nullptr);
    auto running = std::async(std::launch::async, [] {
        std::vector<Tarn_LanDeviceInfo> found(4);
        int n = static_cast<int>(found.size());
        Tarn_Client_SearchDevice(found.data(), &n, true, 30000, kSdkSearch);
        return n;
    });
    // Without this wait the stop could come before the search had begun, and the test would prove
    // nothing.
    ASSERT_TRUE(waitForLine(*device, "\"event\":\"sdk-search\"")) << "the search has asked";
    const auto start = std::chrono::steady_clock::now();

    EXPECT_EQ(Tarn_Client_UnInit(), 0);

    // The bound of 10 s lies well below the search's own 30 s, so only a search that was ended
    // early can meet it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "the search's wait is 30 s";
    EXPECT_EQ(running.wait_for(0s), std::future_status::ready) << "shutdown returned under a search";
}

TEST_F(LanApiTest, SearchAndChangeWithoutLoginWorkAfterAStopAsBeforeAStart)
{
    QProcess* device = startDevsim(0, devsim(kMacA, kSerialA));
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(m_lan.addDeviceAddress(0, "10.1.0.50"));
    // From here on the library is stopped. The second stop must succeed as well, though there is
    // nothing left to end.
    ASSERT_EQ(Tarn_Client_UnInit(), 0);
    ASSERT_EQ(Tarn_Client_UnInit(), 0) << "a stop without a start";

    // The search still fills the library's records without a start, and the change below needs the
    // one found under this key.
    const std::vector<Tarn_LanDeviceInfo> found = search();

    ASSERT_NE(byMac(found, kMacA), nullptr);
    const std::string key = keyOf(*byMac(found, kMacA));
    EXPECT_EQ(Tarn_Client_ModifyIPWithoutLogin(
                  key.c_str(), "10.1.0.50", kMovedPort, "255.255.255.0", "10.1.0.1", "admin", kPassword),
        TARN_CLIENT_OK);
    QTcpSocket service;
    service.connectToHost("10.1.0.50", kMovedPort);
    EXPECT_TRUE(service.waitForConnected(5000)) << service.errorString().toStdString();
}

} // namespace
} // namespace tarn::test
