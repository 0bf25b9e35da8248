// The SDK against a simulated device: logins, lost links, alarms, settings.

#include "DeviceSdkFixture.h"

#include <json/reader.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <thread>

namespace tarn::test {
namespace {

// Drives the SDK's calls against a simulated device on the loopback address and checks both ends:
// results and last error at the client, recorded events at the device. The fixture logs in, sends
// text commands that make the device raise alarms, drop links or give prepared replies, and
// gathers the alarms and disconnects the SDK reports. These arrive by callback on other threads,
// so tests poll with waitUntil, and pause before asserting that nothing more came. A test that
// needs other options calls startDevice before it logs in.
TEST_F(DeviceSdkTest, LoginChecksUserAndPasswordAtTheDevice)
{
    struct Case {
        const char* user;
        const char* password;
        int expectedError;
    };
    const Case cases[] = {
        {"admin", kPassword, KOSTRA_OK},
        {"admin", "wrong", KOSTRA_ERR_PASSWORD},
        {"admin", "", KOSTRA_ERR_PASSWORD},
        {"guest", kPassword, KOSTRA_ERR_NO_USER},
    };
    for (const auto& c : cases) {
        KOSTRA_DEVICEINFO info{};
        int error = 1;
        const int64_t handle
            = KOSTRA_Login("127.0.0.1", port(), c.user, c.password, &info, &error, KOSTRA_SOCKET_TCP);
        EXPECT_EQ(error, c.expectedError) << c.user << "/" << c.password;
        EXPECT_EQ(KOSTRA_GetLastError(), c.expectedError);
        // A refused login gives handle 0, so there is no device info to check and nothing to log
        // out.
        if (c.expectedError != KOSTRA_OK) {
            EXPECT_EQ(handle, 0);
            continue;
        }
        EXPECT_GT(handle, 0);
        // Handles stay within 1 to 32767, the positive range of a signed 16-bit number.
        EXPECT_LT(handle, 32768);
        EXPECT_EQ(info.nDeviceType, KOSTRA_DEVICE_CAMERA);
        EXPECT_EQ(info.nAnalogChannels + info.nDigitalChannels, 1);
        EXPECT_STREQ(info.sSerialNumber, "TARNSIM0001");
        EXPECT_EQ(KOSTRA_Logout(handle), 1);
    }
    // Each failed login is one attempt at the device, and no event shows a password.
    EXPECT_EQ(countEvents("login"), std::size(cases));
    for (const auto& line : events())
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

TEST_F(DeviceSdkTest, SeveralLoginsAtOnceGetTheirOwnHandles)
{
    constexpr int kLogins = 8;
    // Sized before the threads start, so each one writes its own element and the vector never
    // reallocates under them.
    std::vector<int64_t> handles(kLogins);
    std::vector<std::thread> threads;
    for (int i = 0; i < kLogins; ++i)
        threads.emplace_back([&, i] { handles[i] = login(); });
    for (auto& thread : threads)
        thread.join();
    // Sorting brings equal handles together for adjacent_find and puts a failed login, which is 0
    // or less, at the front where one check finds it.
    std::sort(handles.begin(), handles.end());
    EXPECT_GT(handles.front(), 0);
    EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end());
    for (const int64_t handle : handles) {
        char zone[8];
        unsigned long length = 0;
        EXPECT_EQ(KOSTRA_GetDevConfig(handle, 165, -1, zone, sizeof zone, &length, 2000), 1);
        EXPECT_EQ(KOSTRA_Logout(handle), 1);
    }
    // A logout never reads as a lost link.
    EXPECT_TRUE(disconnects().empty());
}

// The parameter is the command that makes the device lose its links, so the same expectations hold
// for each kind of loss.
class LostLinkTest : public DeviceSdkTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(LostLinkTest, EachLostLoginIsReportedOnceWithinTenSeconds)
{
    const int64_t first = login();
    const int64_t second = login();
    // Logged out before the loss, this login must not be reported; the exact list compared below
    // would show it.
    const int64_t loggedOut = login();
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    ASSERT_EQ(KOSTRA_Logout(loggedOut), 1);

    const auto started = std::chrono::steady_clock::now();
    command(GetParam());
    ASSERT_TRUE(waitUntil([&] { return disconnects().size() >= 2; }, std::chrono::seconds(10)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // Operations on a lost login fail at once instead of waiting for the device.
    char zone[8];
    EXPECT_EQ(
        KOSTRA_GetDevConfig(first, 165, -1, zone, sizeof zone, nullptr, 5000), KOSTRA_ERR_NOT_LOGGED_IN);
    // Once per login, and a later keep-alive round adds nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    auto lost = disconnects();
    // The two losses may be reported in either order, so both sides are compared sorted.
    std::sort(lost.begin(), lost.end());
    EXPECT_EQ(lost, (std::vector<int64_t>{std::min(first, second), std::max(first, second)}));
    // A lost login keeps its handle until the caller logs out, and that logout still succeeds.
    EXPECT_EQ(KOSTRA_Logout(first), 1);
    EXPECT_EQ(KOSTRA_Logout(second), 1);
    command("resume");
}

INSTANTIATE_TEST_SUITE_P(Losses, LostLinkTest, ::testing::Values("drop", "hang", "trickle"));

TEST_F(DeviceSdkTest, AlarmsComeOnlyAfterSetupWholeAndInOrder)
{
    const int64_t handle = login();
    ASSERT_GT(handle, 0);
    // The numbers are channel, event and status. This alarm comes before the setup and must be
    // lost: if it were delivered, the first status received would be 9 instead of 0.
    command("alarm 0 4 9");
    ASSERT_EQ(KOSTRA_SetupAlarmChan(handle), 1);

    constexpr int kBurst = 10000;
    // The status serves as a sequence number: i = 17 sends "alarm 1 4 17", which must come back as
    // channel 1, event 4, status 17 at position 17.
    for (int i = 0; i < kBurst; ++i)
        command("alarm " + std::to_string(i % 16) + " 4 " + std::to_string(i));
    ASSERT_TRUE(waitUntil([&] { return alarms().size() >= kBurst; }, std::chrono::seconds(60)));
    const auto received = alarms();
    // The wait ends at kBurst or more, so the exact size is checked separately to catch
    // duplicates.
    ASSERT_EQ(received.size(), static_cast<std::size_t>(kBurst));
    for (int i = 0; i < kBurst; ++i) {
        ASSERT_EQ(received[i].info.nStatus, i);
        ASSERT_EQ(received[i].info.nChannel, i % 16);
        ASSERT_EQ(received[i].info.nEvent, 4);
        ASSERT_EQ(received[i].login, handle);
    }
    EXPECT_GE(received.front().info.nYear, 2024);
    EXPECT_GE(received.front().info.nMonth, 1);

    ASSERT_EQ(KOSTRA_CloseAlarmChan(handle), 1);
    command("alarm 1 4 1");
    // A reply behind the alarm on the same link proves the alarm was read and dropped.
    char zone[8];
    ASSERT_EQ(KOSTRA_GetDevConfig(handle, 165, -1, zone, sizeof zone, nullptr, 2000), 1);
    EXPECT_EQ(alarms().size(), static_cast<std::size_t>(kBurst));
}

TEST_F(DeviceSdkTest, StopCallsTolerateStaleHandlesAndWaitForARunningCallback)
{
    // Handle 0 stands for no login and its logout counts as done, while an unknown handle such as
    // 31000 fails with an error.
    EXPECT_EQ(KOSTRA_Logout(0), 1);
    EXPECT_EQ(KOSTRA_Logout(31000), 0);
    EXPECT_EQ(KOSTRA_GetLastError(), KOSTRA_ERR_NOT_LOGGED_IN);
    EXPECT_EQ(KOSTRA_CloseAlarmChan(31000), 0);
    char buffer[8];
    EXPECT_EQ(
        KOSTRA_GetDevConfig(31000, 165, -1, buffer, sizeof buffer, nullptr, 100), KOSTRA_ERR_NOT_LOGGED_IN);

    const int64_t handle = login();
    ASSERT_EQ(KOSTRA_SetupAlarmChan(handle), 1);
    std::atomic<bool> inCallback{false};
    std::atomic<bool> entered{false};
    // The hook holds the callback open for 300 ms. entered stays true once set, so the poll cannot
    // miss it, while inCallback is true only during the call and shows whether the logout returned
    // too early.
    setAlarmHook([&](const Alarm&) {
        inCallback = true;
        entered = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        inCallback = false;
    });
    command("alarm 0 4 1");
    ASSERT_TRUE(waitUntil([&] { return entered.load(); }));
    EXPECT_EQ(KOSTRA_Logout(handle), 1);
    EXPECT_FALSE(inCallback.load());
    EXPECT_EQ(KOSTRA_Logout(handle), 0);
}

TEST_F(DeviceSdkTest, LogoutFromTheDisconnectCallbackDoesNotBlock)
{
    const int64_t handle = login();
    std::atomic<int> loggedOut{-1};
    // A logout normally waits for a running callback; called from inside one it would wait for
    // itself, so here it has to return at once. The start value of -1 marks a hook that never ran.
    setDisconnectHook([&](int64_t lost) { loggedOut = KOSTRA_Logout(lost); });
    command("drop");
    ASSERT_TRUE(waitUntil([&] { return !disconnects().empty(); }));
    EXPECT_EQ(loggedOut.load(), 1);
    EXPECT_EQ(disconnects(), std::vector<int64_t>{handle});
}

TEST_F(DeviceSdkTest, AThousandIdleLoginsCostNoThreads)
{
    constexpr int kLogins = 1000;
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    // Raises the soft limit to 4000 descriptors, capped by the hard limit, above which setrlimit
    // would fail. With soft 256 and hard 1024 it becomes 1024; a soft limit already higher than
    // 4000 stays.
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4 * kLogins));
    ::setrlimit(RLIMIT_NOFILE, &files);

    // Taken with the device already running, so its threads are part of the baseline; the check
    // below leaves room for one more thread for the thousand logins together.
    const std::size_t before = threadCount();
    std::vector<int64_t> handles;
    for (int i = 0; i < kLogins; ++i) {
        handles.push_back(login());
        ASSERT_GT(handles.back(), 0) << "login " << i << " error " << KOSTRA_GetLastError();
    }
    EXPECT_LE(threadCount(), before + 1);
    // They stay up through keep-alive rounds.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(disconnects().empty());
    for (const int64_t handle : handles)
        EXPECT_EQ(KOSTRA_Logout(handle), 1);
}

TEST_F(DeviceSdkTest, ConfigurationByNumberGivesOneOrANegativeCodeAndSurvivesARestart)
{
    // The device makes its state folder; a restart listens at once on the
    // port the first run had, although that run's link has just closed.
    const auto root = folder() / "devsdk-state";
    const auto state = root / "not" / "made";
    auto options = defaultOptions();
    options.stateDir = state.string();
    startDevice(options);
    // Keeps the port the first run was given, so the second start has to bind that same one.
    options.port = port();

    int64_t handle = login();
    ASSERT_GT(handle, 0);
    char zone[8] = {};
    unsigned long length = 0;
    EXPECT_EQ(KOSTRA_GetDevConfig(handle, 165, -1, zone, sizeof zone, &length, 2000), 1);
    EXPECT_EQ(length, sizeof zone);
    // The record takes eight bytes, so a buffer of four is refused instead of being filled with a
    // cut value.
    char small[4];
    EXPECT_EQ(
        KOSTRA_GetDevConfig(handle, 165, -1, small, sizeof small, &length, 2000), KOSTRA_ERR_BAD_ARGUMENT);
    EXPECT_EQ(
        KOSTRA_GetDevConfig(handle, 7777, -1, zone, sizeof zone, &length, 2000), KOSTRA_ERR_NOT_SUPPORTED);

    const int32_t language = 6;
    EXPECT_EQ(KOSTRA_SetDevConfig(handle, 164, -1, reinterpret_cast<const char*>(&language), 4, 2000), 1);
    EXPECT_EQ(countEvents("language"), 1u);
    // Makes the device refuse the write with a code of its own, which must reach the caller
    // unchanged as the return value.
    command("fail config.set -11000");
    EXPECT_EQ(
        KOSTRA_SetDevConfig(handle, 164, -1, reinterpret_cast<const char*>(&language), 4, 2000), -11000);

    char text[4096];
    int textLength = 0;
    ASSERT_EQ(
        KOSTRA_GetDevConfig_JsonV2(handle, "SystemFunction", 1360, -1, text, sizeof text, &textLength, 2000),
        1);
    Json::Value document;
    // Parses exactly the length reported, so a wrong textLength shows up here as a parse failure
    // or a missing member.
    ASSERT_TRUE(Json::Reader().parse(text, text + textLength, document));
    // The document carries its own result, 100 for success, apart from the 1 the call returns.
    EXPECT_EQ(document["Ret"].asInt(), 100);
    EXPECT_TRUE(document["SystemFunction"]["OtherFunction"].isObject());
    // The size given is 16 although the array is larger, so the document does not fit and the call
    // must refuse it.
    EXPECT_EQ(KOSTRA_GetDevConfig_JsonV2(handle, "SystemFunction", 1360, -1, text, 16, &textLength, 2000),
        KOSTRA_ERR_BAD_ARGUMENT);

    KOSTRA_Logout(handle);
    startDevice(options);
    EXPECT_EQ(port(), options.port);
    handle = login();
    // Starts at 0, so the 6 compared below can only come from the restarted device.
    int32_t kept = 0;
    EXPECT_EQ(
        KOSTRA_GetDevConfig(handle, 164, -1, reinterpret_cast<char*>(&kept), sizeof kept, &length, 2000), 1);
    EXPECT_EQ(kept, language);
    KOSTRA_Logout(handle);
    // Stops the running device first: it holds the port that the next one is given, and the
    // refusal below must come from the state path alone.
    m_simulator.reset();

    // A state path that is a file cannot hold the configuration: the
    // device refuses to start and says why.
    options.stateDir = (state / "device-x.json").string();
    // Clears whatever has this name, so that the stream below creates a plain file where the
    // device expects a folder.
    std::filesystem::remove(options.stateDir);
    {
        std::ofstream(options.stateDir) << "x";
    }
    devsim::Simulator refused(options, [](const std::string&) {});
    std::string error;
    EXPECT_FALSE(refused.start(error));
    // The text must name the state folder, which tells this refusal from one for another cause.
    EXPECT_NE(error.find("state folder"), std::string::npos) << error;
    std::filesystem::remove_all(root);
}

TEST_F(DeviceSdkTest, ClockAndRebootReachTheDevice)
{
    const int64_t handle = login();
    SDK_SYSTEM_TIME time{2024, 3, 1, 5, 12, 0, 0, 0};
    EXPECT_EQ(KOSTRA_SetSystemDateTime(handle, &time), 1);
    EXPECT_EQ(countEvents("time"), 1u);
    // An impossible month is turned down with 0 and a last error.
    time.month = 13;
    EXPECT_EQ(KOSTRA_SetSystemDateTime(handle, &time), 0);
    EXPECT_EQ(KOSTRA_GetLastError(), KOSTRA_ERR_BAD_ARGUMENT);

    ASSERT_EQ(KOSTRA_SetupAlarmChan(handle), 1);
    // Alarms carry the time of the device's clock, so year 2024 and month 3 in this one show that
    // the first setting took hold and the refused month 13 changed nothing.
    command("alarm 2 4 1");
    ASSERT_TRUE(waitUntil([&] { return !alarms().empty(); }));
    EXPECT_EQ(alarms().front().info.nYear, 2024);
    EXPECT_EQ(alarms().front().info.nMonth, 3);

    EXPECT_EQ(KOSTRA_ControlDVR(handle, KOSTRA_CONTROL_REBOOT, 2000), 1) << KOSTRA_GetLastError();
    EXPECT_EQ(countEvents("reboot"), 1u);
    // The reboot reaches the client as one lost link, and the login is still there to be logged
    // out.
    ASSERT_TRUE(waitUntil([&] { return disconnects().size() == 1; }));
    EXPECT_EQ(KOSTRA_Logout(handle), 1);
}

TEST_F(DeviceSdkTest, DevicesOfOneSimulatorTakeConsecutivePorts)
{
    auto options = defaultOptions();
    // The first of three ports: the devices listen on 34567, 34568 and 34569.
    options.port = 34567;
    options.count = 3;
    options.kind = devsim::DeviceKind::Recorder;
    options.channels = 4;
    startDevice(options);
    for (int i = 0; i < options.count; ++i) {
        KOSTRA_DEVICEINFO info{};
        int error = 0;
        const int64_t handle = KOSTRA_Login("127.0.0.1", 34567 + i, "admin", kPassword, &info, &error, 0);
        ASSERT_GT(handle, 0) << error;
        EXPECT_EQ(info.nDeviceType, KOSTRA_DEVICE_RECORDER);
        EXPECT_EQ(info.nDigitalChannels, 4);
        // Several devices from one simulator add their index to the serial, -0 to -2 here, where a
        // single device has the plain one.
        EXPECT_EQ(std::string(info.sSerialNumber), "TARNSIM0001-" + std::to_string(i));
        EXPECT_EQ(KOSTRA_Logout(handle), 1);
    }
}

// Gathers the answers to state queries as pairs of serial and state. The SDK calls record with the
// object as user pointer, possibly while the test polls size(), so both take the mutex. The object
// has to live until the last answer has come.
struct P2PAnswers {
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> states;
    static void record(const char* serial, int state, void* user)
    {
        auto* self = static_cast<P2PAnswers*>(user);
        std::lock_guard lock(self->mutex);
        self->states.emplace_back(serial, state);
    }
    std::size_t size()
    {
        std::lock_guard lock(mutex);
        return states.size();
    }
};

TEST_F(DeviceSdkTest, CloudSerialsAreResolvedByTheP2PServer)
{
    P2PAnswers unset;
    // Without a P2P server the query is still accepted, and the serial is answered as offline
    // through the callback.
    EXPECT_EQ(KOSTRA_QueryP2PState("TARNSIM0001", &P2PAnswers::record, &unset), 1);
    ASSERT_TRUE(waitUntil([&] { return unset.size() == 1; }));
    EXPECT_EQ(unset.states.front().second, KOSTRA_P2P_OFFLINE);

    const std::string server = "127.0.0.1:" + std::to_string(port());
    // The simulated device answers as the P2P server on its own port as well. The call takes no
    // login handle, so the setting belongs to the SDK as a whole.
    ASSERT_EQ(KOSTRA_UserData(KOSTRA_USERDATA_P2P_SERVER, server.c_str(), 0), 1);
    P2PAnswers answers;
    // An empty list is accepted and must bring no answer; an extra entry would break the exact
    // comparison below.
    EXPECT_EQ(KOSTRA_QueryP2PState("", &P2PAnswers::record, &answers), 1);
    // A repeated serial and a trailing semicolon add nothing: these three entries give two
    // answers.
    EXPECT_EQ(
        KOSTRA_QueryP2PState("TARNSIM0001;NOSUCHSERIAL;TARNSIM0001;", &P2PAnswers::record, &answers), 1);
    ASSERT_TRUE(waitUntil([&] { return answers.size() >= 2; }));
    // The wait ends at the second answer, so this pause lets a surplus one arrive and be noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::sort(answers.states.begin(), answers.states.end());
    EXPECT_EQ(answers.states,
        (std::vector<std::pair<std::string, int>>{
            {"NOSUCHSERIAL", KOSTRA_P2P_OFFLINE}, {"TARNSIM0001", KOSTRA_P2P_ONLINE}}));

    KOSTRA_DEVICEINFO info{};
    int error = 0;
    // With the cloud socket type the address argument holds the serial and the port is 0; where to
    // connect comes from the P2P server.
    const int64_t handle = KOSTRA_LoginEx_V2(
        "TARNSIM0001", 0, "admin", kPassword, &info, KOSTRA_LOGIN_NORMAL, &error, KOSTRA_SOCKET_CLOUD);
    EXPECT_GT(handle, 0) << error;
    EXPECT_EQ(KOSTRA_Logout(handle), 1);
    EXPECT_EQ(
        KOSTRA_LoginEx_V2("NOSUCHSERIAL", 0, "admin", kPassword, &info, 0, &error, KOSTRA_SOCKET_CLOUD), 0);
    EXPECT_EQ(error, KOSTRA_ERR_OFFLINE);
    EXPECT_STRNE(info.sCloudError, "");
}

// A recorder tells the firmware of the camera on each of its channels; a
// camera, a channel it lacks or another kind of version is not offered.
TEST_F(DeviceSdkTest, ARecorderTellsItsCamerasFirmware)
{
    const int64_t camera = login();
    ASSERT_GT(camera, 0);
    char text[832] = {};
    int length = 0;
    EXPECT_EQ(KOSTRA_GetUpgradeVersionV2(camera, 0, KOSTRA_VERSION_CAMERA, text, sizeof text, &length, 3000),
        KOSTRA_ERR_NOT_SUPPORTED);
    KOSTRA_Logout(camera);

    auto options = defaultOptions();
    options.kind = devsim::DeviceKind::Recorder;
    options.channels = 4;
    startDevice(options);
    const int64_t recorder = login();
    ASSERT_GT(recorder, 0);
    // Channels count from 0, so 3 is the last of four and 4, asked for below, is the first the
    // recorder lacks.
    ASSERT_EQ(
        KOSTRA_GetUpgradeVersionV2(recorder, 3, KOSTRA_VERSION_CAMERA, text, sizeof text, &length, 3000), 1);
    EXPECT_GT(length, 0);
    // The reported length leaves out the terminating zero, which must be there for strlen to
    // agree.
    EXPECT_EQ(std::strlen(text), static_cast<std::size_t>(length));
    EXPECT_EQ(
        KOSTRA_GetUpgradeVersionV2(recorder, 4, KOSTRA_VERSION_CAMERA, text, sizeof text, &length, 3000),
        KOSTRA_ERR_NOT_SUPPORTED);
    EXPECT_EQ(KOSTRA_GetUpgradeVersionV2(recorder, 0, 1, text, sizeof text, &length, 3000),
        KOSTRA_ERR_NOT_SUPPORTED);
    char small[4] = {};
    EXPECT_EQ(
        KOSTRA_GetUpgradeVersionV2(recorder, 0, KOSTRA_VERSION_CAMERA, small, sizeof small, &length, 3000),
        KOSTRA_ERR_BAD_ARGUMENT);
    KOSTRA_Logout(recorder);
}

} // namespace
} // namespace tarn::test

namespace tarn::test {
namespace {

// A log page whose items are no objects is refused whole as a protocol
// error (nothing of it reaches the caller's page), and the next search reads
// the device's log as usual.
TEST_F(DeviceSdkTest, ALogPageOfTheWrongShapeIsAProtocolError)
{
    const int64_t handle = login();
    // Puts an entry into the device's log, so the ordinary searches below have something to
    // return.
    command("log SaveConfig Config:1");
    const std::string canned = (folder() / "log-page.json").string();
    KOSTRA_LOG_QUERY query{};
    // The start stays all zero and the end lies far ahead, so the range takes in the entry just
    // logged.
    query.end.year = 2100;
    auto page = std::make_unique<KOSTRA_LOG_PAGE>();
    unsigned long returned = 0;
    // Three wrong shapes: a good object followed by a number, a list holding a string, and an
    // object in place of the list. The first would catch code that fills the caller's page item by
    // item before it has checked them all.
    for (const char* items : {R"([{"type":"SaveConfig"},1])", R"(["x"])", R"({"type":"SaveConfig"})"}) {
        SCOPED_TRACE(items);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the command names it to the device.
        std::ofstream(canned, std::ios::trunc) << R"({"ret":0,"items":)" << items << "}";
        command("reply log.find:head " + canned);
        // A count no search would give, so any write to the page by the failed call shows.
        page->nCount = -7;
        EXPECT_EQ(KOSTRA_FindDVRLog(
                      handle, &query, reinterpret_cast<char*>(page.get()), sizeof *page, 2000, &returned),
            0);
        EXPECT_EQ(KOSTRA_GetLastError(), KOSTRA_ERR_PROTOCOL);
        EXPECT_EQ(page->nCount, -7) << "the caller's page as it was";
        ASSERT_EQ(KOSTRA_FindDVRLog(
                      handle, &query, reinterpret_cast<char*>(page.get()), sizeof *page, 2000, &returned),
            1);
        EXPECT_GT(page->nCount, 0);
    }
    std::filesystem::remove(canned);
    // One for each shape: the second search of each round was answered from the log and not from
    // the prepared reply.
    EXPECT_EQ(countEvents("canned"), 3u);
    EXPECT_EQ(KOSTRA_Logout(handle), 1);
}

} // namespace
} // namespace tarn::test
