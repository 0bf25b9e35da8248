// Operations on a logged-in simulated device through the library's connection.

#include "DeviceLinkFixture.h"
#include "api/TarnErrors.h"
#include "connection/SocketInterFace.h"
#include "connection/VeskConnect.h"
#include "kostra.h"

#include <array>
#include <cstring>
#include <vector>

namespace tarn::test {
namespace {

// What a callback received, for the test thread to wait on.
struct Received {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::array<int32_t, 10>> alarms;
    std::vector<long> codes;
    std::vector<int> vendors;
    int frames = 0;

    bool waitFor(const std::function<bool()>& condition)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), condition);
    }
};

void onAlarm(long, long code, int vendor, unsigned char* data, unsigned long length, void* user)
{
    auto* received = static_cast<Received*>(user);
    std::array<int32_t, 10> fields{};
    std::memcpy(fields.data(), data, std::min<unsigned long>(length, sizeof fields));
    std::lock_guard lock(received->mutex);
    received->alarms.push_back(fields);
    received->codes.push_back(code);
    received->vendors.push_back(vendor);
    received->changed.notify_all();
}

void onFrame(long, unsigned long, unsigned char*, unsigned long, void* user)
{
    auto* received = static_cast<Received*>(user);
    std::lock_guard lock(received->mutex);
    ++received->frames;
    received->changed.notify_all();
}

class LoggedInDeviceTest : public DeviceLinkTest {
protected:
    void SetUp() override
    {
        DeviceLinkTest::SetUp();
        Tarn_DeviceInfo device = deviceRecord();
        Tarn_DeviceInfo out = device;
        m_login = connection().ConnectDevice(device, &out);
        ASSERT_GT(m_login, 0);
    }

    long m_login = 0;
};

TEST_F(LoggedInDeviceTest, SubscribedAlarmsReachTheRegisteredCallback)
{
    Received received;
    connection().RegisterAllCallback(CALLBACK_ALARM_MESSAGE, reinterpret_cast<void*>(&onAlarm), &received);
    ASSERT_EQ(connection().SetAlarmEnable(m_login, true), 1);
    command("alarm 3 4 1");
    command("alarm 0 5 0");
    ASSERT_TRUE(received.waitFor([&] { return received.alarms.size() == 2; }));
    EXPECT_EQ(received.codes[0], 2); // motion
    EXPECT_EQ(received.alarms[0][0], 3);
    EXPECT_EQ(received.alarms[0][2], 1);
    EXPECT_EQ(received.codes[1], 0); // video loss
    EXPECT_EQ(received.vendors[1], 0);
    connection().RegisterAllCallback(CALLBACK_ALARM_MESSAGE, nullptr, nullptr);
}

TEST_F(LoggedInDeviceTest, TheTypedRegistrationsReachTheKindsTheyName)
{
    CVeskConnect* vesk = CVeskConnect::Instance();
    Received received;
    EXPECT_EQ(vesk->RegisterCallbackFuncAlarmInfo(&onAlarm, &received), 1);
    ASSERT_EQ(connection().SetAlarmEnable(m_login, true), 1);
    command("alarm 3 4 1");
    ASSERT_TRUE(received.waitFor([&] { return received.alarms.size() == 1; }));

    // Handing the SDK the message callback again keeps the registered one.
    EXPECT_EQ(vesk->InitALARMcallback(), 1);
    command("alarm 0 5 0");
    ASSERT_TRUE(received.waitFor([&] { return received.alarms.size() == 2; }));
    EXPECT_EQ(received.codes[1], 0); // video loss
    EXPECT_EQ(vesk->RegisterCallbackFuncAlarmInfo(nullptr, nullptr), 1);

    // A lost device reaches the disconnect registration, not the alarm one.
    auto onLost = [](int, long login, void* user) {
        auto* r = static_cast<Received*>(user);
        std::lock_guard lock(r->mutex);
        r->codes.push_back(login);
        r->changed.notify_all();
    };
    EXPECT_EQ(vesk->RegisterCallbackFuncDisDevc(+onLost, &received), 1);
    EXPECT_EQ(connection().RebootDevice(m_login), 1);
    ASSERT_TRUE(received.waitFor([&] { return received.codes.size() == 3; }));
    EXPECT_EQ(received.codes[2], m_login);
    EXPECT_EQ(received.alarms.size(), 2u);
    EXPECT_EQ(vesk->RegisterCallbackFuncDisDevc(nullptr, nullptr), 1);
}

TEST_F(LoggedInDeviceTest, TheClockIsSetInTheDevicesOwnZone)
{
    // The device keeps this machine's zone: it gets local time.
    EXPECT_EQ(connection().SynDeviceTime(m_login), 1);
    EXPECT_TRUE(waitForEvent("time"));
    EXPECT_EQ(countEvents("time"), 1u);
    // A refused write is a failed clock setting.
    command("fail time.set -10000");
    EXPECT_EQ(connection().SynDeviceTime(m_login), 0);

    // A device in another zone gets universal time through setting 244.
    int32_t zone[2] = {-480 + 600, 0};
    ASSERT_EQ(
        connection().SetDevConfig(m_login, 0, 165, -1, reinterpret_cast<char*>(zone), sizeof zone, 0), 1);
    EXPECT_EQ(connection().SynDeviceTime(m_login), 1);
    EXPECT_TRUE(waitForEvent("time", "\"utc\":true"));
    command("fail config.set -10000");
    EXPECT_EQ(connection().SynDeviceTime(m_login), 0);

    // A failed read is a failed clock setting, and nothing is written.
    command("fail config.get -10000");
    EXPECT_EQ(connection().SynDeviceTime(m_login), 0);
    EXPECT_EQ(countEvents("time"), 2u);
}

TEST_F(LoggedInDeviceTest, ConfigurationByNumberTranslatesUnlessRaw)
{
    char zone[8] = {};
    unsigned long returned = 0;
    EXPECT_EQ(connection().GetDevConfig(m_login, 0, 165, -1, zone, sizeof zone, returned, 0), 1);
    EXPECT_EQ(returned, sizeof zone);
    EXPECT_EQ(connection().GetDevConfig(m_login, 0, 999, -1, zone, sizeof zone, returned, 0),
        TARN_CLIENT_ERROR_NOT_SUPPORT);
    EXPECT_EQ(connection().GetDevConfig(m_login, 0, 999, -1, zone, sizeof zone, returned, 1), -10000);
    EXPECT_EQ(connection().GetDevConfig(m_login, 0, 165, -1, zone, 2, returned, 0), TARN_CLIENT_ERROR_PARAM);
    EXPECT_EQ(connection().GetDevConfig(m_login + 1, 0, 165, -1, zone, sizeof zone, returned, 0),
        TARN_CLIENT_ERROR_NOT_LOGIN);
}

TEST_F(LoggedInDeviceTest, DeviceAndSystemInformationRequestsGiveZeroAndLeaveTheBuffers)
{
    char buffer[16];
    char second[16];
    std::memset(buffer, 'x', sizeof buffer);
    std::memset(second, 'y', sizeof second);
    unsigned long returned = 77;
    EXPECT_EQ(connection().GetDevinfo(m_login, 0, 0, 0, buffer, second, sizeof buffer, returned, 0), 0);
    EXPECT_EQ(connection().QuerySystemInfo(m_login, 0, 0, 0, buffer, sizeof buffer, returned), 0);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));
    EXPECT_EQ(std::string(second, sizeof second), std::string(sizeof second, 'y'));
    EXPECT_EQ(returned, 77u);
}

TEST_F(DeviceLinkTest, ARecorderSearchesTheCamerasOnItsNetworkByCommandNumber)
{
    devsim::Options options = deviceOptions();
    options.kind = devsim::DeviceKind::Recorder;
    options.channels = 3;
    startDevice(std::move(options));
    Tarn_DeviceInfo device = deviceRecord();
    Tarn_DeviceInfo filled = device;
    const long login = connection().ConnectDevice(device, &filled);
    ASSERT_GT(login, 0);

    std::vector<KOSTRA_NET_COMMON> found(5);
    const auto size = static_cast<unsigned long>(found.size() * sizeof(KOSTRA_NET_COMMON));
    std::memset(found.data(), 0xff, size);
    unsigned long returned = 77;
    ASSERT_EQ(connection().GetDevConfig(
                  login, 0, 65534, -1, reinterpret_cast<char*>(found.data()), size, returned, 0),
        1);
    EXPECT_EQ(returned, 0u);
    EXPECT_TRUE(waitForEvent("camera-search", "\"kind\":1"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::string(found[i].SN), std::string(kDeviceSerial) + "C" + std::to_string(i + 1));
        EXPECT_EQ(found[i].TCPPort, 34567);
        EXPECT_EQ(found[i].DeviceType, KOSTRA_DEVICE_CAMERA);
        EXPECT_EQ(found[i].HostIP[0], 127);
        EXPECT_EQ(found[i].HostIP[3], 1);
    }
    EXPECT_EQ(found[3].TCPPort, 0) << "the rest of the buffer is cleared";

    // Kind 2 finds nothing here, kind 7 everything; raw gives the search's own 1.
    EXPECT_EQ(connection().GetDevConfig(
                  login, 0, 65536, -1, reinterpret_cast<char*>(found.data()), size, returned, 1),
        1);
    EXPECT_EQ(found[0].TCPPort, 0);
    EXPECT_TRUE(waitForEvent("camera-search", "\"kind\":2"));
    EXPECT_EQ(connection().GetDevConfig(
                  login, 0, 65535, -1, reinterpret_cast<char*>(found.data()), size, returned, 1),
        1);
    EXPECT_TRUE(waitForEvent("camera-search", "\"kind\":7"));
    EXPECT_EQ(found[2].TCPPort, 34567);
}

TEST_F(LoggedInDeviceTest, ACameraSearchesNoCamerasAndOnlyTheRawResultSaysSo)
{
    std::vector<KOSTRA_NET_COMMON> found(1);
    unsigned long returned = 0;
    char* buffer = reinterpret_cast<char*>(found.data());
    EXPECT_EQ(connection().GetDevConfig(m_login, 0, 65534, -1, buffer, sizeof found[0], returned, 1), 0);
    EXPECT_EQ(connection().GetDevConfig(m_login, 0, 65534, -1, buffer, sizeof found[0], returned, 0), 1);
}

TEST_F(LoggedInDeviceTest, ALiveStreamFeedsItsReceiverUntilStopped)
{
    Received received;
    int error = 0;
    const long stream = connection().ConnectChanel(m_login, 0, 0, nullptr, &error, &onFrame, &received);
    ASSERT_GT(stream, 0);
    EXPECT_EQ(connection().GetConnectType(0, stream, 0), 0);
    ASSERT_TRUE(received.waitFor([&] { return received.frames >= 3; }));
    EXPECT_EQ(connection().DisconnectChannel(stream, 0, 0, 0), 1);
    int after = 0;
    {
        std::lock_guard lock(received.mutex);
        after = received.frames;
    }
    __Real_Func gone;
    EXPECT_EQ(connection().FindRealFuncByHandle(stream, gone), -1);
    EXPECT_EQ(connection().DisconnectChannel(stream, 0, 0, 0), 0);
    std::lock_guard lock(received.mutex);
    EXPECT_EQ(received.frames, after);

    EXPECT_LT(connection().ConnectChanel(m_login, 7, 0, nullptr, &error, &onFrame, &received), 1);
    EXPECT_EQ(error, -10002);
}

TEST_F(LoggedInDeviceTest, RebootClosesTheLinkAndReportsItLost)
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<long> lost;
    struct Sink {
        std::mutex* mutex;
        std::condition_variable* changed;
        std::vector<long>* lost;
    } sink{&mutex, &changed, &lost};
    auto onLost = [](int, long login, void* user) {
        auto* s = static_cast<Sink*>(user);
        std::lock_guard lock(*s->mutex);
        s->lost->push_back(login);
        s->changed->notify_all();
    };
    connection().RegisterAllCallback(CALLBACK_DEVICE_DISCONNECT, reinterpret_cast<void*>(+onLost), &sink);
    EXPECT_EQ(connection().RebootDevice(m_login), 1);
    std::unique_lock lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return !lost.empty(); }));
    EXPECT_EQ(lost.front(), m_login);
    lock.unlock();
    connection().RegisterAllCallback(CALLBACK_DEVICE_DISCONNECT, nullptr, nullptr);
}

} // namespace
} // namespace tarn::test
