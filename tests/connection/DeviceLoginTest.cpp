// Logging into a simulated device through the library's connection.

#include "../platform/RawPeer.h"
#include "DeviceLinkFixture.h"
#include "api/TarnErrors.h"
#include "connection/SocketInterFace.h"
#include "connection/VeskConnect.h"

#include <QSettings>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace tarn::test {
namespace {

TEST_F(DeviceLinkTest, LoginFillsTheRecordAndPushesTheLanguage)
{
    devsim::Options options = deviceOptions();
    options.kind = devsim::DeviceKind::Recorder;
    options.channels = 4;
    startDevice(options);
    connection().setCurLanguage("French");

    Tarn_DeviceInfo device = deviceRecord();
    std::strcpy(device.Address, "localhost"); // a host name is resolved first
    unsigned char status[kTarnDeviceStatusBlockSize] = {};
    device.StatusBlock = status;
    Tarn_DeviceInfo out = device;
    const long login = connection().ConnectDevice(device, &out);

    ASSERT_GT(login, 0);
    EXPECT_EQ(out.LastError, TARN_CLIENT_OK);
    EXPECT_EQ(out.LoginFlag, 1);
    EXPECT_EQ(out.DeviceType, Tarn_DeviceRecorder);
    EXPECT_EQ(out.AnalogChan, 0);
    EXPECT_EQ(out.DigitalChan, 4);
    EXPECT_STREQ(out.CloudID, kDeviceSerial);
    EXPECT_STREQ(out.LoginReply, "SimRecorder");
    EXPECT_STREQ(reinterpret_cast<const char*>(status + 168), "V1.0.0.sim");
    EXPECT_EQ(out.SupportNetDetect, 1);
    EXPECT_EQ(out.SupportSysRemoteCtrl, 1);
    EXPECT_TRUE(waitForEvent("language", "\"language\":7"));
    const std::string log = connectionLog();
    EXPECT_NE(log.find("-->login type = ip login \r\n"), std::string::npos);
    EXPECT_NE(log.find("login succeed,device type = 0"), std::string::npos);
    EXPECT_EQ(log.find(kDevicePassword), std::string::npos);
    EXPECT_EQ(connection().DisconnectDevice(login), 1);
}

TEST_F(DeviceLinkTest, ADeviceTextLongerThanItsFieldIsCutWithinIt)
{
    devsim::Options options = deviceOptions();
    options.serial = std::string(100, 'S');
    startDevice(options);
    Tarn_DeviceInfo device = deviceRecord();
    Tarn_DeviceInfo out = device;
    std::memset(out.CloudID, 'x', sizeof out.CloudID);
    ASSERT_GT(connection().ConnectDevice(device, &out), 0);
    EXPECT_EQ(std::string(out.CloudID, strnlen(out.CloudID, sizeof out.CloudID)), std::string(63, 'S'));
}

TEST_F(DeviceLinkTest, ThreadsAskingTheFactoryFirstAtOnceGetOneObject)
{
    ISocketInterFace::DeleteObject(Tarn_DeviceRecorder, Tarn_Vendor_Own);
    constexpr int kThreads = 8;
    std::vector<ISocketInterFace*> made(kThreads, nullptr);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            while (!go)
                std::this_thread::yield();
            made[i] = ISocketInterFace::CreateObject(
                Tarn_DeviceCamera, i % 2 ? Tarn_Vendor_Own : Tarn_Vendor_Own10);
        });
    }
    go = true;
    for (auto& thread : threads)
        thread.join();
    ASSERT_NE(made[0], nullptr);
    for (ISocketInterFace* object : made)
        EXPECT_EQ(object, made[0]);
}

TEST_F(DeviceLinkTest, FailedLoginsGiveANegativeResultInTheRecord)
{
    struct Case {
        const char* name;
        const char* address;
        const char* user;
        const char* password;
        int expected;
    };
    const Case cases[] = {
        {"wrong password", "127.0.0.1", "admin", "wrong", TARN_CLIENT_ERROR_PASSWORD},
        {"unknown user", "127.0.0.1", "guest", kDevicePassword, TARN_CLIENT_ERROR_NO_USER},
        {"refused user name", "127.0.0.1", "spare", kDevicePassword, TARN_CLIENT_ERROR_PASSWORD},
        {"unresolved host name", "no-such-host.invalid", "admin", kDevicePassword,
            TARN_CLIENT_ERROR_NOT_LOGIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tarn_DeviceInfo device = deviceRecord();
        std::strcpy(device.Address, c.address);
        std::strcpy(device.UserName, c.user);
        std::strcpy(device.Password, c.password);
        Tarn_DeviceInfo out = device;
        out.LastError = TARN_CLIENT_OK; // left by an earlier login
        EXPECT_EQ(connection().ConnectDevice(device, &out), c.expected);
        EXPECT_EQ(out.LastError, c.expected);
    }
    // The refused user name never reached the device.
    EXPECT_EQ(countEvents("login"), 2u);
}

TEST_F(DeviceLinkTest, RefusedUserNamesAreASetting)
{
    QSettings(appDir() + "/config.ini", QSettings::IniFormat)
        .setValue("Security/RefusedDeviceUsers", "admin");
    Tarn_DeviceInfo device = deviceRecord();
    Tarn_DeviceInfo out = device;
    EXPECT_EQ(connection().ConnectDevice(device, &out), TARN_CLIENT_ERROR_PASSWORD);
    EXPECT_EQ(countEvents("login"), 0u);
}

TEST_F(DeviceLinkTest, ImpossibleChannelCountsAreLoggedOutAgain)
{
    for (const int channels : {0, 129}) {
        SCOPED_TRACE(channels);
        devsim::Options options = deviceOptions();
        options.kind = devsim::DeviceKind::Recorder;
        options.channels = channels;
        startDevice(options);
        Tarn_DeviceInfo device = deviceRecord();
        Tarn_DeviceInfo out = device;
        EXPECT_EQ(connection().ConnectDevice(device, &out), TARN_CLIENT_ERROR_NOT_SUPPORT);
        EXPECT_EQ(out.LastError, TARN_CLIENT_ERROR_NOT_SUPPORT);
        EXPECT_EQ(out.DigitalChan, 0);
        EXPECT_TRUE(waitForEvent("logout"));
    }
}

TEST_F(DeviceLinkTest, ACloudSerialIsResolvedByTheServerSetting)
{
    QSettings(appDir() + "/config.ini", QSettings::IniFormat)
        .setValue("SeverSet/SeverIp", QStringLiteral("127.0.0.1:%1").arg(port()));
    Tarn_DeviceInfo device = deviceRecord();
    device.LoginType = Tarn_LoginByCloudSerial;
    device.Address[0] = '\0';
    std::strcpy(device.CloudID, kDeviceSerial);
    Tarn_DeviceInfo out = device;
    const long login = connection().ConnectDevice(device, &out);
    EXPECT_GT(login, 0);
    EXPECT_EQ(out.SocketKind, 2);
    EXPECT_NE(connectionLog().find("-->login type = cloud sn \r\n"), std::string::npos);

    Tarn_DeviceInfo byAddress = deviceRecord();
    Tarn_DeviceInfo ignored = byAddress;
    EXPECT_EQ(connection().AlarmCloudConnectDevice(byAddress, &ignored), TARN_CLIENT_ERROR_PARAM);
}

TEST_F(DeviceLinkTest, PeersThatBreakTheProtocolGiveAnErrorCode)
{
    const std::string hugeLengths
        = std::string("TDP1\x05\0\0\0", 8) + std::string("\xff\xff\xff\x7f\xff\xff\xff\x7f", 8);
    const std::string peers[] = {std::string("garbage, not a frame\r\n"), hugeLengths, std::string()};
    for (const std::string& bytes : peers) {
        RawPeer peer(bytes);
        Tarn_DeviceInfo device = deviceRecord();
        device.Port = peer.port();
        Tarn_DeviceInfo out = device;
        const long result = connection().ConnectDevice(device, &out);
        EXPECT_LT(result, 0);
        EXPECT_EQ(out.LastError, result);
    }
}

} // namespace
} // namespace tarn::test
