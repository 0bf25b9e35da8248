// The configuration library holds no configuration: whatever a read returns
// came through the callbacks from the device, and whatever a write changes
// went to it.

#include "Praxen.h"
#include "FakeConfigDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using tarn::test::FakeConfigDevice;
using Bytes = std::vector<char>;

constexpr unsigned long kDevice = 7;

// The standard fixes what mt19937 yields for a seed, so a failure can be repeated with the same
// bytes.
Bytes pattern(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (char& b : bytes)
        b = static_cast<char>(random() | 1u); // never 0, so an unread byte shows
    return bytes;
}

class PraxenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(device.registerAs(kDevice), PRAXEN_OK); }
    // gtest calls TearDown before it destroys the fixture, so the id is unregistered while the
    // device member still exists.
    void TearDown() override { Praxen_UnInit(kDevice); }

    FakeConfigDevice device;
};

using RecordCall = int (*)(void*, int, unsigned long);

// One record as plain bytes of a given size, with a read and a write that share one signature
// whatever the real functions take.
struct RoundTrip {
    const char* name;
    std::size_t size;
    RecordCall read;
    RecordCall write;
    bool perChannel;
    std::size_t readOnlyFrom = 0; // bytes from here on only come from the device
    // "system version" has 3504 + 28 = 3532, so its device-only bytes are the tail of the record.
    // The default of 0 blanks nothing.
    std::size_t readOnlySize = 0;
};

// Wraps a function without a channel in a lambda that drops the channel. The lambda captures
// nothing, so it converts to a RecordCall pointer.
#define DEVICE_CALL(fn) [](void* r, int, unsigned long d) { return fn(static_cast<decltype(r)>(r), d); }
#define GENERAL_CALL(fn)                                                                                     \
    [](void* r, int, unsigned long d) { return fn(static_cast<GENERAL_CONFIG_INFO*>(r), d); }
#define DIGIT_CALL(fn)                                                                                       \
    [](void* r, int, unsigned long d) { return fn(static_cast<DIGIT_CHANNEL_CONFIG_INFO*>(r), d); }
#define DEVICE_PAIR(get, save) DEVICE_CALL(get), DEVICE_CALL(save), false
#define CHANNEL_PAIR(get, save) get, save, true

// The test allocates its buffers by these sizes, so each must match what the library copies; a
// smaller number would let a read run past its buffer. "ptz" pairs a read without a channel with a
// write that takes one, and so is not checked per channel.
const RoundTrip kRoundTrips[] = {
    {"net common", 3024, DEVICE_PAIR(Praxen_GetNetCommonConfigInfo, Praxen_SaveNetCommonConfigInfo)},
    {"system version", 3532, DEVICE_PAIR(Praxen_GetSystemVirsionInfo, Praxen_SetSystemVirsionInfo), 3504, 28},
    {"general", 8956, GENERAL_CALL(Praxen_GetGeneralConfigInfo), GENERAL_CALL(Praxen_SaveGeneralConfigInfo),
        false},
    {"digital channels", 1239336, DIGIT_CALL(Praxen_GetDigChannelInfo), DIGIT_CALL(Praxen_SaveDigChannelInfo),
        false},
    {"abnormal alarm", 28496,
        DEVICE_PAIR(Praxen_GetAbnormalAlarmConfigInfo, Praxen_SaveAbnormalAlarmConfigInfo)},
    {"alarm out", 528, DEVICE_PAIR(Praxen_GetAlarmOutConfigInfo, Praxen_SaveAlarmOutConfigInfo)},
    {"safety questions", 4016,
        DEVICE_PAIR(Praxen_GetUserManagerSafeQuestion, Praxen_SaveUserManagerSafeQuestion)},
    {"uart", 3308, DEVICE_PAIR(Praxen_GetUartConfigInfo, Praxen_SaveUartConfigInfo)},
    {"auto maintain", 3084, DEVICE_PAIR(Praxen_GetAutoMaintainConfigInfo, Praxen_SaveAutoMaintainConfigInfo)},
    {"channel mode", 4832, DEVICE_PAIR(Praxen_GetChannelModeConfigInfo, Praxen_SaveChannelModeConfigInfo)},
    {"ptz", 17428, DEVICE_CALL(Praxen_GetPTZConfigInfo), Praxen_SavePTZConfigInfo, false},
    {"encode", 3917676, CHANNEL_PAIR(Praxen_GetEncodeConfigInfo, Praxen_SaveEncodeConfigInfo)},
    {"display", 1413672, CHANNEL_PAIR(Praxen_GetDisplayConfigInfo, Praxen_SaveDisplayConfigInfo)},
    {"camera param", 103788, CHANNEL_PAIR(Praxen_GetCameraParamInfo, Praxen_SaveCameraParamInfo)},
    {"camera version", 18432, CHANNEL_PAIR(Praxen_GetCameraVersionInfo, Praxen_SaveCameraVersionInfo)},
    {"camera light", 104, CHANNEL_PAIR(Praxen_GetCameraLightInfo, Praxen_SaveCameraLightInfo)},
    {"motion", 322768, CHANNEL_PAIR(Praxen_GetMotionAlarmConfigInfo, Praxen_SaveMotionAlarmConfigInfo)},
    {"video analyse", 48224,
        CHANNEL_PAIR(Praxen_GetVideoAnalyseAlarmConfigInfo, Praxen_SaveVideoAnalyseAlarmConfigInfo)},
    {"human motion", 196092,
        CHANNEL_PAIR(Praxen_GetHumanMotionAlarmConfigInfo, Praxen_SaveHumanMotionAlarmConfigInfo)},
    {"car shape", 196156,
        CHANNEL_PAIR(Praxen_GetCarShapeAlarmConfigInfo, Praxen_SaveCarShapeAlarmConfigInfo)},
    {"shelter", 33800, CHANNEL_PAIR(Praxen_GetShelterAlarmConfigInfo, Praxen_SaveShelterAlarmConfigInfo)},
    {"video loss", 33796,
        CHANNEL_PAIR(Praxen_GetVideoLossAlarmConfigInfo, Praxen_SaveVideoLossAlarmConfigInfo)},
    {"record", 2736, CHANNEL_PAIR(Praxen_GetRecordConfigInfo, Praxen_SaveRecordConfigInfo)},
    {"record control", 174084, CHANNEL_PAIR(Praxen_GetRecordControlInfo, Praxen_SaveRecordControlInfo)},
    {"snapshot", 1356, CHANNEL_PAIR(Praxen_GetSnapshotConfigInfo, Praxen_SaveSnapshotConfigInfo)},
    {"snap schedule", 591112,
        CHANNEL_PAIR(Praxen_GetSnapScheduleConfigInfo, Praxen_SaveSnapScheduleConfigInfo)},
    {"plate check", 2744,
        CHANNEL_PAIR(Praxen_GetPlateCheckAlarmConfigInfo, Praxen_SavePlateCheckAlarmConfigInfo)},
    {"face check", 18208,
        CHANNEL_PAIR(Praxen_GetFaceCheckAlarmConfigInfo, Praxen_SaveFaceCheckAlarmConfigInfo)},
    {"face motion", 33844,
        CHANNEL_PAIR(Praxen_GetFaceMotionCheckAlarmConfigInfo, Praxen_SaveFaceMotionCheckAlarmConfigInfo)},
    {"blur check", 2596,
        CHANNEL_PAIR(Praxen_GetBlurCheckAlarmConfigInfo, Praxen_SaveBlurCheckAlarmConfigInfo)},
    {"alarm input 5", 198420,
        [](void* r, int ch, unsigned long d) { return Praxen_GetAlarmInConfigInfo(r, 5, ch, d); },
        [](void* r, int ch, unsigned long d) { return Praxen_SaveAlarmInConfigInfo(r, 5, ch, d); }, true},
};

// Writes each record to channel 2 and reads it back from there. A failed ASSERT ends the loop and
// the rows after it are not run, while a failed EXPECT lets them go on.
TEST_F(PraxenTest, EveryRecordReadsBackWhatTheDeviceWasGivenForItsChannel)
{
    constexpr int kWritten = 2;
    constexpr int kOther = 3;
    for (const RoundTrip& trip : kRoundTrips) {
        SCOPED_TRACE(trip.name);
        Bytes written = pattern(trip.size, static_cast<unsigned>(trip.size));
        // Zeroed in the expected record, so the comparison below needs zeros back from the device
        // here. For "system version" this clears bytes 3504 to 3531.
        std::fill_n(written.begin() + static_cast<std::ptrdiff_t>(trip.readOnlyFrom), trip.readOnlySize, 0);
        ASSERT_EQ(trip.write(written.data(), kWritten, kDevice), PRAXEN_OK);

        Bytes read(trip.size, 0);
        ASSERT_EQ(trip.read(read.data(), kWritten, kDevice), PRAXEN_OK);
        EXPECT_TRUE(read == written);

        if (trip.perChannel) {
            // Channel 3 has not been written for this record, yet its read must succeed. A write
            // that ignored the channel would give the same bytes here.
            Bytes other(trip.size, 0);
            ASSERT_EQ(trip.read(other.data(), kOther, kDevice), PRAXEN_OK);
            EXPECT_FALSE(other == written) << "a channel's record reached another channel";
        }
    }
}

struct Service {
    int number;
    std::size_t size;
};
const Service kStoredServices[]
    = {{0, 516}, {2, 1680}, {3, 716}, {5, 216}, {6, 212}, {8, 1720}, {9, 472}, {10, 208}, {11, 16}, {12, 472},
        {13, 452}, {14, 1380}, {19, 412}, {20, 56}, {21, 140}, {22, 264}, {23, 144}, {24, 140}, {25, 84},
        {26, 212}, {27, 2104}, {28, 9136}, {29, 232}, {32, 228}, {35, 392}, {45, 168}};

TEST_F(PraxenTest, NetServicesReadBackAndTestsStoreNothing)
{
    // Each service is read back before the next is written, which matters because a service can
    // share bytes with another record: 19 is part of the network settings.
    for (const Service& service : kStoredServices) {
        SCOPED_TRACE(service.number);
        Bytes written = pattern(service.size, static_cast<unsigned>(service.number));
        ASSERT_EQ(Praxen_SaveNetServiceConfigInfo(written.data(), service.number, kDevice), PRAXEN_OK);
        Bytes read(service.size, 0);
        ASSERT_EQ(Praxen_GetNetServiceConfigInfo(read.data(), service.number, kDevice), PRAXEN_OK);
        EXPECT_TRUE(read == written);
    }

    // A test mail and an FTP test go to the device as actions: what the
    // stored settings read stays as it was.
    for (auto [test, stored, size] : {std::tuple{1006, 3, 716}, std::tuple{1007, 12, 472}}) {
        // Holds the pattern the loop above left, seeded with 3 or 12. The probe is seeded with 99,
        // so a test action that overwrote the settings would change the second read.
        Bytes before(static_cast<std::size_t>(size), 0);
        ASSERT_EQ(Praxen_GetNetServiceConfigInfo(before.data(), stored, kDevice), PRAXEN_OK);
        Bytes probe = pattern(static_cast<std::size_t>(size), 99);
        ASSERT_EQ(Praxen_SaveNetServiceConfigInfo(probe.data(), test, kDevice), PRAXEN_OK);
        Bytes after(static_cast<std::size_t>(size), 0);
        ASSERT_EQ(Praxen_GetNetServiceConfigInfo(after.data(), stored, kDevice), PRAXEN_OK);
        EXPECT_TRUE(after == before);
        // The test numbers can be written but not read, and reading one gives a different error
        // from an unknown number such as 4.
        EXPECT_EQ(Praxen_GetNetServiceConfigInfo(after.data(), test, kDevice), PRAXEN_ERROR_NOT_SUPPORTED);
    }
}

TEST_F(PraxenTest, ViewsOfOneConfigurationAgree)
{
    // The RTSP settings are the network settings from byte 2608.
    Bytes rtsp = pattern(412, 1);
    ASSERT_EQ(Praxen_SaveNetServiceConfigInfo(rtsp.data(), 19, kDevice), PRAXEN_OK);
    Bytes network(3024, 0);
    ASSERT_EQ(Praxen_GetNetCommonConfigInfo(network.data(), kDevice), PRAXEN_OK);
    // 2608 + 412 = 3020, so the last 4 bytes of the 3024-byte record are outside the RTSP part.
    EXPECT_TRUE(Bytes(network.begin() + 2608, network.begin() + 3020) == rtsp);

    // A channel's display settings end with the device's general settings.
    GENERAL_CONFIG_INFO general{};
    Bytes generalBytes = pattern(sizeof general, 2);
    std::memcpy(&general, generalBytes.data(), sizeof general);
    ASSERT_EQ(Praxen_SaveGeneralConfigInfo(&general, kDevice), PRAXEN_OK);
    Bytes display(1413672, 0);
    ASSERT_EQ(Praxen_GetDisplayConfigInfo(display.data(), 4, kDevice), PRAXEN_OK);
    // 1404712 + 8956 = 1413668, which leaves the last 4 bytes of the display record out of the
    // comparison. Nothing was written to channel 4 itself: the general settings were saved without
    // a channel.
    EXPECT_TRUE(Bytes(display.begin() + 1404712, display.begin() + 1404712 + 8956) == generalBytes);

    // The upgrade settings are the auto-maintenance record from byte 96.
    Bytes maintain = pattern(3084, 3);
    ASSERT_EQ(Praxen_SaveAutoMaintainConfigInfo(maintain.data(), kDevice), PRAXEN_OK);
    Bytes upgrade(2988, 0);
    ASSERT_EQ(Praxen_GetUpgradeConfigInfo(upgrade.data(), kDevice), PRAXEN_OK);
    EXPECT_TRUE(Bytes(maintain.begin() + 96, maintain.end()) == upgrade);
}

TEST_F(PraxenTest, ActionsReachTheDeviceAsTheirOwnConfigurations)
{
    Bytes disk(5608, 'd');
    ASSERT_EQ(Praxen_SetDiskCtlInfo(disk.data(), kDevice), PRAXEN_OK);
    // The fake lists stores in call order, so back() is the latest one. Its key pairs the
    // configuration with the channel, and -1 stands for the device as a whole.
    EXPECT_EQ(device.stores.back(), (FakeConfigDevice::Key{PRAXEN_CFG_DISK_CONTROL, -1}));

    Bytes restore(14, 1);
    ASSERT_EQ(Praxen_ResumeDefault(restore.data(), kDevice), PRAXEN_OK);
    EXPECT_EQ(device.stores.back(), (FakeConfigDevice::Key{PRAXEN_CFG_RESUME_DEFAULT, -1}));

    PRAXEN_USER_INFO user{};
    ASSERT_EQ(Praxen_AddUserInfo(user, kDevice), PRAXEN_OK);
    ASSERT_EQ(Praxen_DeleteUserInfo("guest", kDevice), PRAXEN_OK);
    // at() throws when no delete reached the device, which fails the test, where operator[] would
    // add an empty entry.
    const Bytes& name = device.stored.at({PRAXEN_CFG_USER_DELETE, -1});
    ASSERT_EQ(name.size(), std::size_t{PRAXEN_NAME_SIZE});
    EXPECT_STREQ(name.data(), "guest");

    // A search asks with the protocol in the channel.
    Bytes found(137220, 0);
    ASSERT_EQ(Praxen_SearchDeviceList(found.data(), 3, kDevice), PRAXEN_OK);
    EXPECT_EQ(device.fetched.back(), (FakeConfigDevice::Key{PRAXEN_CFG_DEVICE_SEARCH, 3}));
}

TEST_F(PraxenTest, SystemFunctionIsTheAbilityPayloadAfterItsHeader)
{
    Bytes flags(PRAXEN_SYSTEM_FUNCTION_SIZE, 0);
    // Two flags far apart show a shift: a header skipped with the wrong length would move them to
    // other offsets.
    flags[16] = 1;
    flags[242] = 1;
    device.stored[{PRAXEN_ABILITY_SYSTEM_FUNCTION, 1}] = flags;

    Bytes record(PRAXEN_SYSTEM_FUNCTION_SIZE, 0);
    ASSERT_EQ(Praxen_GetSystemFunction(record.data(), kDevice, 1), PRAXEN_OK);
    EXPECT_TRUE(record == flags);
    // Only the payload reaches the caller's record; the device is asked for header and payload
    // together.
    EXPECT_EQ(device.abilitySizes.back(), PRAXEN_ABILITY_HEADER_SIZE + PRAXEN_SYSTEM_FUNCTION_SIZE);
}

TEST_F(PraxenTest, AFailedPartLeavesTheRecordAndStopsTheWrite)
{
    // How a callback's answer becomes the library's result: 0 turns into the declined error, while
    // a negative code passes through unchanged.
    struct Case {
        int answer;
        int result;
    };
    for (Case c : {Case{0, PRAXEN_ERROR_DECLINED}, Case{-11307, -11307}}) {
        // The location part is not the first one, so the general part has already succeeded when
        // the refusal comes. The second case replaces the answer of the first.
        device.refusal[PRAXEN_CFG_JSON_LOCATION] = c.answer;
        GENERAL_CONFIG_INFO record{};
        std::memset(&record, 'x', sizeof record);
        EXPECT_EQ(Praxen_GetGeneralConfigInfo(&record, kDevice), c.result);
        // The first and last byte are samples: the read must have all its parts before it touches
        // the caller's record.
        EXPECT_EQ(record.bytes[0], 'x');
        EXPECT_EQ(record.bytes[sizeof record - 1], 'x');

        device.stores.clear();
        EXPECT_EQ(Praxen_SaveGeneralConfigInfo(&record, kDevice), c.result);
        // The fake lists a refused store too: the accepted general part and the refused location
        // part make 2.
        ASSERT_EQ(device.stores.size(), 2u) << "the write must stop at the part that failed";
        EXPECT_EQ(device.stores[0].first, static_cast<unsigned long>(PRAXEN_CFG_JSON_GENERAL));
    }
}

TEST_F(PraxenTest, BadArgumentsAreRefusedWithoutACall)
{
    char buffer[4096] = {};
    EXPECT_EQ(Praxen_GetNetCommonConfigInfo(nullptr, kDevice), PRAXEN_ERROR_PARAM);
    EXPECT_EQ(Praxen_GetNetServiceConfigInfo(buffer, 4, kDevice), PRAXEN_ERROR_PARAM);
    EXPECT_EQ(Praxen_GetAlarmInConfigInfo(buffer, PRAXEN_ALARM_INPUTS, 0, kDevice), PRAXEN_ERROR_PARAM);
    EXPECT_EQ(
        Praxen_GetCodeStreamValue(buffer, 0, 2, reinterpret_cast<int*>(buffer), kDevice), PRAXEN_ERROR_PARAM);
    EXPECT_EQ(Praxen_DeleteUserInfo(nullptr, kDevice), PRAXEN_ERROR_PARAM);
    // A name of exactly this length leaves no room for the terminating zero in a field of the same
    // size.
    std::string longName(PRAXEN_NAME_SIZE, 'n');
    EXPECT_EQ(Praxen_DeleteGroupInfo(longName.c_str(), kDevice), PRAXEN_ERROR_PARAM);
    EXPECT_EQ(Praxen_init(nullptr, &FakeConfigDevice::store, &FakeConfigDevice::ability, nullptr, 9),
        PRAXEN_ERROR_PARAM);
    EXPECT_TRUE(device.fetched.empty() && device.stores.empty());

    // Only the id is wrong in this call: 8 is not registered at this point, which has an error of
    // its own.
    EXPECT_EQ(Praxen_GetUartConfigInfo(buffer, kDevice + 1), PRAXEN_ERROR_NOT_REGISTERED);
}

// A fetch that holds the call until the test lets it go.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
    std::atomic<int> calls{0};

    static int fetch(unsigned long, int, char*, unsigned long, void* user, unsigned long*)
    {
        auto* gate = static_cast<Gate*>(user);
        ++gate->calls;
        std::unique_lock lock(gate->mutex);
        gate->entered = true;
        gate->changed.notify_all();
        // Waiting releases the mutex, which lets the test lock it to set open. The predicate also
        // handles spurious wake-ups.
        gate->changed.wait(lock, [&] { return gate->open; });
        return 1;
    }
    // Hands the result of Praxen_UnInit back as the callback's own answer. The id is fixed, so the
    // test that uses this must register kDevice + 2.
    static int unregisterInside(unsigned long, int, char*, unsigned long, void*, unsigned long*)
    {
        return Praxen_UnInit(kDevice + 2);
    }
};

// One thread is held inside the callback, a second unregisters, and the gate opens only after the
// check that the second is still waiting.
TEST(PraxenRegistry, UnInitReturnsOnlyAfterRunningCallsAndNoCallFollows)
{
    Gate gate;
    constexpr unsigned long id = kDevice + 1;
    ASSERT_EQ(Praxen_init(&Gate::fetch, &FakeConfigDevice::store, &FakeConfigDevice::ability, &gate, id),
        PRAXEN_OK);
    char record[3308];
    std::thread call([&] { EXPECT_EQ(Praxen_GetUartConfigInfo(record, id), PRAXEN_OK); });
    {
        std::unique_lock lock(gate.mutex);
        // Without this wait the unregistration could come first, and the read would fail as not
        // registered instead of being held.
        gate.changed.wait(lock, [&] { return gate.entered; });
    }
    std::atomic<bool> uninitDone{false};
    std::thread uninit([&] {
        Praxen_UnInit(id);
        uninitDone = true;
    });
    // The pause gives a wrong UnInit time to return. It cannot fail a right one, because the gate
    // stays closed until after the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(uninitDone) << "Praxen_UnInit returned while a callback ran";
    {
        std::lock_guard lock(gate.mutex);
        // Set under the mutex so that the change cannot fall between the waiter's check and its
        // sleep, where the notification would be lost.
        gate.open = true;
    }
    gate.changed.notify_all();
    call.join();
    uninit.join();
    EXPECT_TRUE(uninitDone);
    EXPECT_EQ(Praxen_GetUartConfigInfo(record, id), PRAXEN_ERROR_NOT_REGISTERED);
    EXPECT_EQ(gate.calls, 1);
}

// An UnInit that waited for every running call would wait here for the very call it is made from
// and never return.
TEST(PraxenRegistry, ACallbackMayUnregisterItsOwnDevice)
{
    constexpr unsigned long id = kDevice + 2;
    ASSERT_EQ(Praxen_init(
                  &Gate::unregisterInside, &FakeConfigDevice::store, &FakeConfigDevice::ability, nullptr, id),
        PRAXEN_OK);
    char record[3308];
    EXPECT_EQ(Praxen_GetUartConfigInfo(record, id), PRAXEN_OK);
    EXPECT_EQ(Praxen_GetUartConfigInfo(record, id), PRAXEN_ERROR_NOT_REGISTERED);
}

TEST(PraxenRegistry, CallsAndRegistrationsOfManyThreadsDoNotRace)
{
    constexpr int kDevices = 4;
    constexpr int kRounds = 200;
    // Declared before the threads and destroyed after they are joined. Each round ends in UnInit,
    // so no id still points here by then.
    FakeConfigDevice devices[kDevices];
    std::atomic<bool> stop{false};
    std::vector<std::thread> callers;
    // Threads 0 to 5 use ids 100, 101, 102, 103, 100, 101; odd ones save and even ones read. So
    // two threads read from device 100 at once and two save to 101.
    for (int t = 0; t < 6; ++t) {
        callers.emplace_back([&, t] {
            char record[528];
            std::memset(record, t, sizeof record);
            while (!stop) {
                const unsigned long id = 100 + static_cast<unsigned long>(t % kDevices);
                const int result = (t % 2) ? Praxen_SaveAlarmOutConfigInfo(record, id)
                                           : Praxen_GetAlarmOutConfigInfo(record, id);
                EXPECT_TRUE(result == PRAXEN_OK || result == PRAXEN_ERROR_NOT_REGISTERED) << result;
            }
        });
    }
    std::vector<std::thread> registrars;
    for (int d = 0; d < kDevices; ++d) {
        registrars.emplace_back([&, d] {
            // One thread owns each id, so an id is unregistered before it is registered again.
            for (int round = 0; round < kRounds; ++round) {
                devices[d].registerAs(100 + static_cast<unsigned long>(d));
                Praxen_UnInit(100 + static_cast<unsigned long>(d));
            }
        });
    }
    for (auto& r : registrars)
        r.join();
    // Raised only after the registrars have finished, so the callers keep calling through all 200
    // rounds of each device.
    stop = true;
    for (auto& c : callers)
        c.join();
}

} // namespace
