// Abilities of the cameras behind a logged-in simulated device.

#include "DeviceLinkFixture.h"
#include "connection/SocketInterFace.h"

#include <cstring>

namespace tarn::test {
namespace {

class CameraAbilitiesTest : public DeviceLinkTest {
protected:
    long loginAs(devsim::DeviceKind kind)
    {
        devsim::Options options = deviceOptions();
        options.kind = kind;
        options.channels = kind == devsim::DeviceKind::Recorder ? 2 : 1;
        startDevice(std::move(options));
        Tarn_DeviceInfo device = deviceRecord();
        Tarn_DeviceInfo out = device;
        return connection().ConnectDevice(device, &out);
    }
};

TEST_F(CameraAbilitiesTest, ARecorderTellsTheFunctionsOfTheCameraOnAChannel)
{
    const long login = loginAs(devsim::DeviceKind::Recorder);
    ASSERT_GT(login, 0);
    struct Case {
        const char* section;
        const char* key;
        int expected;
    };
    const Case cases[] = {
        {"OtherFunction", "SupportTraditionalPtzNormalDirect", 1},
        {"OtherFunction", "SupportScaleTwoLens", 0},
        {"OtherFunction", "NoSuchFunction", 0},
        {"NoSuchSection", "SupportTraditionalPtzNormalDirect", 0},
        {nullptr, "SupportTraditionalPtzNormalDirect", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(connection().GetBypassSystemFunctionEn(login, 1, c.section, c.key), c.expected)
            << (c.section ? c.section : "(null)") << "/" << c.key;
    EXPECT_EQ(connection().GetBypassSystemFunctionEn(
                  login + 1, 1, "OtherFunction", "SupportTraditionalPtzNormalDirect"),
        0)
        << "an unknown login reads nothing";
}

TEST_F(CameraAbilitiesTest, TheUpgradeVersionCommandReadsTheFirmwareOfTheCameraOnAChannel)
{
    const long login = loginAs(devsim::DeviceKind::Recorder);
    ASSERT_GT(login, 0);
    constexpr long kUpgradeVersion = 313;
    char version[64] = {};
    unsigned long returned = 0;
    ASSERT_EQ(
        connection().GetDevConfig(login, 0, kUpgradeVersion, 1, version, sizeof version, returned, 0), 1);
    EXPECT_STREQ(version, "V5.00.R02.000529B2");
    EXPECT_GE(returned, std::strlen(version));
    EXPECT_LT(
        connection().GetDevConfig(login, 0, kUpgradeVersion, 5, version, sizeof version, returned, 1), 0)
        << "a channel the recorder does not have";
    EXPECT_LT(connection().GetDevConfig(login, 0, kUpgradeVersion, 1, nullptr, 0, returned, 0), 0);
}

TEST_F(CameraAbilitiesTest, ACameraHasNoCameraBehindIt)
{
    const long login = loginAs(devsim::DeviceKind::Camera);
    ASSERT_GT(login, 0);
    EXPECT_EQ(connection().GetBypassSystemFunctionEn(
                  login, 0, "OtherFunction", "SupportTraditionalPtzNormalDirect"),
        0);
    char version[64] = {};
    unsigned long returned = 0;
    EXPECT_LT(connection().GetDevConfig(login, 0, 313, 0, version, sizeof version, returned, 0), 0);
}

TEST_F(CameraAbilitiesTest, ACameraWithoutSensorAnswersKeepsTheDefaultSplit)
{
    const long login = loginAs(devsim::DeviceKind::Camera);
    ASSERT_GT(login, 0);
    float min = 0;
    float max = 0;
    float div = 0;
    EXPECT_LT(connection().GetMultilensSplitParam(login, 0, 0, min, max, div), 1);
    EXPECT_FLOAT_EQ(min, 1.0F);
    EXPECT_FLOAT_EQ(max, 8.0F);
    EXPECT_FLOAT_EQ(div, 3.0F);
}

} // namespace
} // namespace tarn::test
