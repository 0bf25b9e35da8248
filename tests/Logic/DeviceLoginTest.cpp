// The login module end to end: devices added through the exported functions
// log into simulated devices by themselves, and their alarms reach the host.

#include "Global/DataCenter.h"
#include "Global/Ping.h"
#include "HostRecorder.h"
#include "SimulatedDevices.h"
#include "TarnClient.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QSettings>

#include <algorithm>

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPassword = "s3cret-pass";
constexpr const char* kSerial = "TARNSIM0001";

// Each test runs a fresh client against simulated devices on this machine. The recorder collects
// what the client tells the host, the devices keep their own event log, and the tests compare the
// two sides.
class DeviceLoginTest : public AppDirTest {
protected:
    // The order matters: the settings file names the device's port, which is known only once the
    // device runs, and the client starts last so that it finds the settings, the ping runner and
    // the device in place.
    void SetUp() override
    {
        AppDirTest::SetUp();
        // Every address answers: the devices run on this machine.
        setPingRunner([](const QString&, const QStringList&, int) { return 0; });
        startDevice(devsim::DeviceKind::Camera);
        // The cloud serial is resolved by the simulated device itself.
        QSettings(appDir() + "/config.ini", QSettings::IniFormat)
            .setValue("SeverSet/SeverIp", QStringLiteral("127.0.0.1:%1").arg(port()));
        start();
    }

    // The client goes down first, while its devices still answer, and the ping runner is put back
    // only when no client is left to use it.
    void TearDown() override
    {
        Tarn_Client_UnInit();
        devices.stop();
        setPingRunner(nullptr);
        AppDirTest::TearDown();
    }

    // The recorder keeps its messages across restarts, so the n-th start waits for n "all data
    // read" messages in all. After a restart within a test it waits for the second one; waiting
    // for one would succeed at once on the old message.
    void start()
    {
        ASSERT_EQ(Tarn_Client_Init(nullptr, &HostRecorder::callback, &host, 0), 0);
        ASSERT_EQ(Tarn_Client_UserLogin("admin", "qorvu", Tarn_Login_Local, nullptr), 1);
        ++m_starts;
        ASSERT_TRUE(
            waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ, -1) == m_starts; }));
    }

    // With port 0 the port is not fixed by the test and is read back through port(). A test that
    // brings a device back at its old address passes the port it noted before.
    void startDevice(devsim::DeviceKind kind, int port = 0, int count = 1)
    {
        devsim::Options options;
        options.port = port;
        options.count = count;
        options.password = kPassword;
        options.serial = kSerial;
        options.kind = kind;
        devices.start(std::move(options));
    }

    int port() const { return devices.port(); }

    void command(const std::string& line) { devices.command(line); }

    // A devicePort of 0 stands for the running device's port, so only tests that want a dead or a
    // second device name one. The address doubles as the device's name. The result is the new
    // device's id, which the tests expect to be above 0.
    long addByAddress(const char* address, const char* password = kPassword, int devicePort = 0)
    {
        return Tarn_Client_AddDeviceByIP(address, devicePort ? devicePort : port(), "admin", password, 0,
            address, 0, 0, 0, Tarn_AddDevice_Checked);
    }

    // Passing -1 as the device counts the messages of every device. Each comparison adds 0 or 1 to
    // the sum.
    std::size_t count(int type, int code, long device) const
    {
        std::size_t n = 0;
        for (const HostMessage& m : host.messages())
            n += m.type == type && m.code == code && (device == -1 || m.p1 == device);
        return n;
    }

    // Login results of the device, in order.
    std::vector<int> loginResults(long device) const
    {
        std::vector<int> results;
        for (const HostMessage& m : host.messages()) {
            if (m.type == TARN_MSG_DEVICE && m.code == TARN_DEVICE_LOGIN_RESULT && m.p1 == device)
                results.push_back(m.p3);
        }
        return results;
    }

    // Counts since the recorder was created, so logins from before a restart of the client are
    // included.
    std::size_t successes(long device) const
    {
        const std::vector<int> results = loginResults(device);
        return static_cast<std::size_t>(std::count(results.begin(), results.end(), TARN_CLIENT_OK));
    }

    // Waits until the device has logged in `times` times in all.
    bool loggedIn(long device, std::size_t times = 1) const
    {
        // The number is a total and not an increase: a test that has seen one login and expects
        // another must ask for 2.
        return waitFor([&] { return successes(device) >= times; }, 15s);
    }

    std::size_t countEvents(const std::string& name, const std::string& part = {}) const
    {
        return devices.count(name, part);
    }

    HostRecorder host;
    SimulatedDevices devices;

private:
    std::size_t m_starts = 0;
};

TEST_F(DeviceLoginTest, ADeviceAddedByAddressOrHostNameLogsInBySelf)
{
    const long byAddress = addByAddress("127.0.0.1");
    ASSERT_GT(byAddress, 0);
    ASSERT_TRUE(loggedIn(byAddress));
    const Tarn_DeviceInfo* device = CDataCenter::Instance()->GetDevcInfo(byAddress);
    ASSERT_NE(device, nullptr);
    // These fields were not given when the device was added, so their values show that the login
    // filled in the stored record.
    EXPECT_EQ(device->AnalogChan, 1);
    EXPECT_EQ(device->DigitalChan, 0);
    EXPECT_GT(device->LoginID, 0);
    EXPECT_EQ(CDataCenter::Instance()->GetDevStatus(byAddress), DEV_STATUS_ONLINE);
    // The language went to the device and a camera's clock was set.
    EXPECT_TRUE(waitFor([&] { return countEvents("language") == 1 && countEvents("time") == 1; }));

    // The same simulated device is added a second time under a host name, which has to be resolved
    // before the login can succeed.
    const long byName = addByAddress("localhost");
    ASSERT_GT(byName, 0);
    EXPECT_TRUE(loggedIn(byName));
}

TEST_F(DeviceLoginTest, AWrongPasswordIsReportedOnceAndNotRetried)
{
    const long wrong = addByAddress("127.0.0.1", "wrong");
    ASSERT_GT(wrong, 0);
    // The refusal must have arrived before the second device is added, so that every later round
    // is one in which a wrong retry could show.
    ASSERT_TRUE(waitFor([&] { return !loginResults(wrong).empty(); }));
    // A device that is down is retried in the secondary round, where a
    // retried password would have come round as well.
    const long down = addByAddress("127.0.0.2", kPassword, 1);
    // Three failures of the unreachable device serve as a clock: they prove that the retry rounds
    // went by, without a fixed sleep.
    ASSERT_TRUE(waitFor([&] { return loginResults(down).size() >= 3; }, 30s));
    EXPECT_EQ(loginResults(wrong), std::vector<int>{TARN_CLIENT_ERROR_PASSWORD});
    // The unreachable device is added at another address and port, so the single login the
    // simulator saw is the one with the wrong password.
    EXPECT_EQ(countEvents("login"), 1u);
}

TEST_F(DeviceLoginTest, ADeviceThatIsDownLogsInWhenItComesUp)
{
    // The port is noted before the device stops, because the same port is needed to bring it back
    // where the client looks for it.
    const int freePort = port();
    devices.stop();
    const long id = addByAddress("127.0.0.1", kPassword, freePort);
    ASSERT_GT(id, 0);
    // A second failure shows that the client tries again by itself. All results so far must be
    // negative, since nothing listens on the port.
    ASSERT_TRUE(waitFor([&] { return loginResults(id).size() >= 2; }));
    for (const int result : loginResults(id))
        EXPECT_LT(result, 0);
    // Nothing is called on the client from here on; its own retry has to find the device.
    startDevice(devsim::DeviceKind::Camera, freePort);
    EXPECT_TRUE(loggedIn(id));
}

TEST_F(DeviceLoginTest, ACloudSerialLogsInOnceALinkCheckHasRun)
{
    // The key is the simulated device's serial, an underscore and a further part. No address or
    // port is passed, so the client has to find them through the server named in the settings
    // file.
    const long id = Tarn_Client_AddDeviceByID(
        (std::string(kSerial) + "_001122334455").c_str(), "admin", kPassword, 0, "cloud", 0, 0);
    ASSERT_GT(id, 0);
    ASSERT_EQ(Tarn_Client_StartCheckDevLink(), 1);
    EXPECT_TRUE(loggedIn(id));
    EXPECT_EQ(CDataCenter::Instance()->GetDevcInfo(id)->SocketKind, 2);
}

TEST_F(DeviceLoginTest, OfflineCloudSerialsAreAskedOncePerRound)
{
    constexpr int kOffline = 70; // more than one question's 64 serials
    std::vector<long> ids;
    for (int i = 0; i < kOffline; ++i) {
        // The counter in the serial and the number from 10 to 79 at the end make each key unique,
        // from OFFLINE0 ending in 10 to OFFLINE69 ending in 79. The ending stays two digits long
        // throughout.
        const std::string key = "OFFLINE" + std::to_string(i) + "_0011223344" + std::to_string(10 + i);
        ids.push_back(Tarn_Client_AddDeviceByID(key.c_str(), "admin", kPassword, 0, key.c_str(), 0, 0));
        ASSERT_GT(ids.back(), 0) << key;
    }
    ASSERT_EQ(Tarn_Client_StartCheckDevLink(), 1);
    // Adds up the login results of all the offline devices, whatever their codes.
    auto offlineReports = [&] {
        std::size_t n = 0;
        for (const long id : ids)
            n += loginResults(id).size();
        return n;
    };
    // All 70 must be reported although one question holds only 64, so a second question has to
    // follow in the same round.
    ASSERT_TRUE(waitFor([&] { return offlineReports() == kOffline; }));
    // A device that is down comes round in the secondary round about once a
    // second; meanwhile the offline serials wait for their next round.
    const long down = addByAddress("127.0.0.2", kPassword, 1);
    ASSERT_TRUE(waitFor([&] { return loginResults(down).size() >= 3; }, 30s));
    // The sum is still 70 after the other device came round three times. The loop below then
    // checks each device, as a sum alone would also fit one serial reported twice and another not
    // at all.
    EXPECT_EQ(offlineReports(), static_cast<std::size_t>(kOffline));
    for (const long id : ids)
        EXPECT_EQ(loginResults(id), std::vector<int>{TARN_CLIENT_ERROR_NOT_LOGIN});
}

TEST_F(DeviceLoginTest, TheLinkCheckBringsStoredDevicesOnlineAfterARestart)
{
    const long id = addByAddress("127.0.0.1");
    ASSERT_TRUE(loggedIn(id));
    Tarn_Client_UnInit();
    start();
    ASSERT_EQ(Tarn_Client_StartCheckDevLink(), 1);
    // The recorder still holds the login from before the restart, so the login after it is number
    // 2. The id from before the restart must still name the device.
    EXPECT_TRUE(loggedIn(id, 2));
}

TEST_F(DeviceLoginTest, AnEditMadeDuringALoginIsKept)
{
    // The device stops answering, which keeps the login open long enough to make an edit in the
    // middle of it.
    command("hang");
    const long id = addByAddress("127.0.0.1");
    ASSERT_TRUE(waitFor([&] { return CDataCenter::Instance()->GetDevStatus(id) == DEV_STATUS_LOGGING_IN; }));
    // The copy is taken before the login has delivered anything, so writing it back also writes
    // the old channel counts. The two checks at the end want both: the new name from the edit and
    // the channel count from the login.
    Tarn_DeviceInfo values = *CDataCenter::Instance()->GetDevcInfo(id);
    std::strcpy(values.Name, "renamed");
    ASSERT_EQ(Tarn_Client_EditDevice(id, &values), 0);
    command("resume");
    ASSERT_TRUE(loggedIn(id));
    EXPECT_STREQ(CDataCenter::Instance()->GetDevcInfo(id)->Name, "renamed");
    EXPECT_EQ(CDataCenter::Instance()->GetDevcInfo(id)->AnalogChan, 1);
}

TEST_F(DeviceLoginTest, ARemovedDeviceIsLoggedOutAndStaysOut)
{
    const long id = addByAddress("127.0.0.1");
    ASSERT_TRUE(loggedIn(id));
    // The removal itself returns at once with 0; the logout is awaited as an event on the device's
    // side.
    EXPECT_EQ(Tarn_Client_RemoveDevice(id), 0);
    EXPECT_TRUE(waitFor([&] { return countEvents("logout") == 1; }));
    // A later device's login proves that relogin turns have passed.
    const long next = addByAddress("localhost");
    ASSERT_TRUE(loggedIn(next));
    // Still one success: the removed device did not log in again while the later one was being
    // served.
    EXPECT_EQ(successes(id), 1u);
    EXPECT_EQ(CDataCenter::Instance()->GetDevcInfo(id), nullptr);
}

TEST_F(DeviceLoginTest, AnotherUsersLoginLogsTheDevicesOutForGood)
{
    // Replaces the single device of SetUp by two. Device 0 belongs to the first user, and device 1
    // is kept for the second.
    startDevice(devsim::DeviceKind::Camera, 0, 2);
    const long id = addByAddress("127.0.0.1");
    ASSERT_TRUE(loggedIn(id));
    ASSERT_EQ(Tarn_Client_AddUser("second", "pass", -1), 1);
    ASSERT_EQ(Tarn_Client_UserLogin("second", "pass", Tarn_Login_Local, nullptr), 1);
    EXPECT_TRUE(waitFor([&] { return countEvents("logout") == 1; }));
    // The first of the two messages came from the start in SetUp, the second belongs to the new
    // user's login. Only then may that user's device be added.
    ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_WINDOW, TARN_WINDOW_ALL_DATA_READ, -1) == 2; }));
    // The second user's device logging in proves that relogin turns have passed.
    const long next = addByAddress("127.0.0.1", kPassword, devices.port(1));
    // The simulator's own event log names the device, so this cannot be satisfied by a login to
    // device 0.
    ASSERT_TRUE(waitFor([&] { return countEvents("login", "\"device\":1,\"ok\":true"); }));
    ASSERT_TRUE(loggedIn(next));
    // Device 0 was logged into once, by the first user, and not again after the change of user.
    EXPECT_EQ(countEvents("login", "\"device\":0,\"ok\":true"), 1u);
}

TEST_F(DeviceLoginTest, AlarmsReachTheHostWholeAndInOrder)
{
    const long id = addByAddress("127.0.0.1");
    ASSERT_TRUE(loggedIn(id));
    constexpr int kBurst = 10'000;
    // The running number is sent along with each alarm and comes back as the message's first text,
    // which lets the loop below find a lost, doubled or misplaced alarm.
    for (int i = 0; i < kBurst; ++i)
        command("alarm 0 4 " + std::to_string(i));
    // The wait is for the exact count, and it has a longer bound than the others because ten
    // thousand alarms have to pass.
    ASSERT_TRUE(waitFor([&] { return count(TARN_MSG_ALARM, 2, id) == kBurst; }, 60s));
    const long now = static_cast<long>(QDateTime::currentSecsSinceEpoch());
    int expected = 0;
    for (const HostMessage& m : host.messages()) {
        if (m.type != TARN_MSG_ALARM)
            continue;
        // The first message whose number differs from the count so far ends the test: if alarm 57
        // were lost, this would stop at "alarm 57" with 58 in hand.
        ASSERT_EQ(m.s1, TextArg::number(expected)) << "alarm " << expected;
        ASSERT_EQ(m.p2, 0);
        // The stamp in p3 is in seconds. Two minutes of tolerance cover the time the burst takes
        // and a difference between the clocks.
        ASSERT_LE(std::abs(now - m.p3), 120) << "the device's clock";
        ++expected;
    }
    EXPECT_EQ(expected, kBurst);
}

} // namespace
} // namespace tarn::test
