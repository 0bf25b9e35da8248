// Configuration types that the device keeps as documents of its own rules,
// through the exported functions: a camera's audio volume, a recorder's log
// of lost cameras and the PTZ flip of a channel; with the answers of an
// offline device and of the direction a type does not go.

#include "ConfigFixture.h"
#include "Global/DataCenter.h"
#include "LostLinks.h"
#include "TarnClient.h"
#include "api/TarnConfigRecords.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace tarn::test {
namespace {

using namespace std::chrono_literals;

constexpr int kWholeDevice = -1;
constexpr int kVolume = 504;
constexpr int kLostLog = 356;
constexpr int kLostLogReset = 357;
constexpr int kPtzFlip = 369;
constexpr int kPtzFlipSet = 370;
constexpr int kNotSupported = -25;
constexpr int kVolumeBase = 100; // a volume read answers this plus the output's left volume

template <class Record> const Record& recordOf(const std::vector<char>& bytes)
{
    return *reinterpret_cast<const Record*>(bytes.data());
}

class DeviceDocumentsTest : public ConfigApiTest {
protected:
    // Writes a record the library releases after the write: its result.
    template <class Record> int handOver(int type, int channel, Record* record, int size = sizeof(Record))
    {
        const std::size_t from = messageCount();
        EXPECT_EQ(
            Tarn_Client_SetDeviceConfig(device, channel, type, reinterpret_cast<char*>(record), size), 1);
        const auto answer = configAnswer(from, TARN_CONFIG_WRITTEN, type);
        return answer ? static_cast<int>(answer->s1.integer) : 0;
    }
    int setFlip(int channel, const std::string& document)
    {
        char* text = new char[document.size() + 1];
        std::memcpy(text, document.c_str(), document.size() + 1);
        return handOver(kPtzFlipSet, channel, text, static_cast<int>(document.size() + 1));
    }
    long readFlip(int channel)
    {
        const std::size_t from = messageCount();
        EXPECT_EQ(Tarn_Client_GetDeviceConfig(device, channel, kPtzFlip, nullptr, 0, 0), 1);
        const auto answer = configAnswer(from, TARN_CONFIG_READ, kPtzFlip);
        return answer ? static_cast<long>(answer->n) : -999;
    }
    std::pair<int, int> flipOf(int channel) const
    {
        const auto info = CDataCenter::Instance()->DevcInfoCopy(device);
        return info ? std::make_pair<int, int>(info->PtzFlip[channel], info->PtzMirror[channel])
                    : std::make_pair(-1, -1);
    }
    void goOffline()
    {
        simulator.reset();
        ASSERT_TRUE(
            waitFor([&] { return CDataCenter::Instance()->GetDevStatus(device) != DEV_STATUS_ONLINE; }, 20s));
    }
};

class CameraDocumentsTest : public DeviceDocumentsTest {
protected:
    CameraDocumentsTest() { deviceKind = devsim::DeviceKind::Camera; }
};

TEST_F(CameraDocumentsTest, TheVolumeIsReadAndWrittenAtTheCamera)
{
    std::vector<char> bytes(sizeof(tagTarn_ALL_Volume), '\0');
    EXPECT_EQ(read(kVolume, 0, bytes), kVolumeBase + 50) << "a fresh camera's volume";
    const auto& fresh = recordOf<tagTarn_ALL_Volume>(bytes);
    EXPECT_EQ(fresh.inputValid, 1);
    EXPECT_EQ(fresh.outputValid, 1);
    EXPECT_STREQ(fresh.output[0].AudioMode, "Single");

    auto* change = new tagTarn_ALL_Volume{};
    std::strcpy(change->output[0].AudioMode, "Stereo");
    change->output[0].LeftVolume = 70;
    change->output[0].RightVolume = 60;
    std::strcpy(change->input[0].AudioMode, "Mic");
    change->input[0].LeftVolume = 30;
    change->input[0].RightVolume = 35;
    EXPECT_EQ(handOver(kVolume + 1, kWholeDevice, change), 1);

    std::fill(bytes.begin(), bytes.end(), '\0');
    EXPECT_EQ(read(kVolume, 0, bytes), kVolumeBase + 70);
    const auto& got = recordOf<tagTarn_ALL_Volume>(bytes);
    EXPECT_STREQ(got.output[0].AudioMode, "Stereo");
    EXPECT_EQ(got.output[0].RightVolume, 60);
    EXPECT_STREQ(got.input[0].AudioMode, "Mic");
    EXPECT_EQ(got.input[0].RightVolume, 35);

    goOffline();
    EXPECT_LT(read(kVolume, 0, bytes), 0);
    EXPECT_LT(handOver(kVolume, kWholeDevice, new tagTarn_ALL_Volume{}), 0);
}

TEST_F(DeviceDocumentsTest, ARecorderHasNoVolume)
{
    std::vector<char> bytes(sizeof(tagTarn_ALL_Volume), '\0');
    EXPECT_EQ(read(kVolume, 0, bytes), -1);
    EXPECT_EQ(handOver(kVolume, kWholeDevice, new tagTarn_ALL_Volume{}), -1);
}

TEST_F(DeviceDocumentsTest, TheLostCameraLogIsKeptWhileSwitchedOnAndResetByCamera)
{
    std::vector<char> bytes(sizeof(tagTarn_LostConetLogInfoAll), '\0');
    ASSERT_EQ(read(kLostLog, kWholeDevice, bytes), 1);
    EXPECT_EQ(recordOf<tagTarn_LostConetLogInfoAll>(bytes).enabled, 0);
    deviceCommand("lost 1 2"); // not kept: the log is off

    auto on = std::vector<char>(sizeof(tagTarn_LostConetLogInfoAll), '\0');
    reinterpret_cast<tagTarn_LostConetLogInfoAll*>(on.data())->enabled = 1;
    ASSERT_EQ(write(kLostLog, kWholeDevice, on), 1);
    deviceCommand("lost 2 3");
    deviceCommand("lost 0 1");
    std::fill(bytes.begin(), bytes.end(), '\0');
    ASSERT_EQ(read(kLostLog, kWholeDevice, bytes), 1);
    const auto& log = recordOf<tagTarn_LostConetLogInfoAll>(bytes);
    EXPECT_EQ(log.enabled, 1);
    EXPECT_EQ(log.total, 4);
    EXPECT_EQ(log.channel[1].lostTimes, 0);
    EXPECT_EQ(log.channel[2].lostTimes, 3);
    EXPECT_EQ(std::string(log.channel[2].macAddr), devsim::LostLinks::macOf(2));
    EXPECT_EQ(std::strlen(log.slot[3].time), 19u) << "a time in each of the four slots";
    EXPECT_EQ(log.slot[4].time[0], '\0');

    auto* camera = new tagTarn_LostConetDevInfo{};
    std::strcpy(camera->macAddr, devsim::LostLinks::macOf(2).c_str());
    EXPECT_EQ(handOver(kLostLogReset, kWholeDevice, camera), 1);
    std::fill(bytes.begin(), bytes.end(), '\0');
    ASSERT_EQ(read(kLostLog, kWholeDevice, bytes), 1);
    EXPECT_EQ(recordOf<tagTarn_LostConetLogInfoAll>(bytes).total, 1);
    EXPECT_EQ(recordOf<tagTarn_LostConetLogInfoAll>(bytes).channel[2].lostTimes, 0);

    std::vector<char> reset(sizeof(tagTarn_LostConetDevInfo), '\0');
    EXPECT_EQ(read(kLostLogReset, kWholeDevice, reset), 0) << "a reset is written only";
    goOffline();
    EXPECT_LT(read(kLostLog, kWholeDevice, bytes), 0);
    EXPECT_LT(write(kLostLog, kWholeDevice, on), 0);
}

TEST_F(DeviceDocumentsTest, ThePtzFlipOfAChannelIsTheDevicesAndChangesOnlyWhatIsSent)
{
    EXPECT_EQ(readFlip(1), 0);
    EXPECT_EQ(CDataCenter::Instance()->DevcInfoCopy(device)->NewPtzControl, 1) << "the newer PTZ document";
    EXPECT_EQ(flipOf(1), std::make_pair(0, 0));

    EXPECT_EQ(setFlip(1, R"({"FlipOperation": true, "MirrorOperation": true})"), 0);
    EXPECT_EQ(flipOf(1), std::make_pair(1, 1));
    EXPECT_EQ(setFlip(1, R"({"FlipOperation": false})"), 0);
    EXPECT_EQ(readFlip(1), 0);
    EXPECT_EQ(flipOf(1), std::make_pair(0, 1)) << "the mirror the device kept";
    EXPECT_EQ(readFlip(2), 0);
    EXPECT_EQ(flipOf(2), std::make_pair(0, 0)) << "another channel has its own";

    EXPECT_LT(setFlip(1, "not a document"), 0);
    std::vector<char> none(16, '\0');
    EXPECT_EQ(write(kPtzFlip, 1, none), kNotSupported);
    EXPECT_EQ(read(kPtzFlipSet, 1, none), 0);
    goOffline();
    EXPECT_LT(setFlip(1, R"({"FlipOperation": true})"), 0);
}

// What the flip finds is stored under the store's lock, while another
// thread takes copies of the record during its device calls, the first of
// which the device leaves unanswered for a while (ThreadSanitizer tells).
TEST_F(DeviceDocumentsTest, TheFlipIsStoredUnderTheStoresLock)
{
    deviceCommand("stall version.get");
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done)
            (void)CDataCenter::Instance()->DevcInfoCopy(device);
    });
    EXPECT_EQ(readFlip(1), 0);
    done = true;
    reader.join();
    EXPECT_EQ(CDataCenter::Instance()->DevcInfoCopy(device)->NewPtzControl, 1);
}

} // namespace
} // namespace tarn::test
