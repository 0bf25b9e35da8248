// Talk and the device log through the library's connection, against a
// simulated device that plays back what it hears.

#include "DeviceLinkFixture.h"
#include "api/TarnErrors.h"
#include "connection/DeviceLogRecords.h"
#include "connection/SocketInterFace.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tarn::test {
namespace {

// An A-law audio frame of the framed stream: 8-byte header, then the samples.
std::string alawFrame(std::size_t samples, char fill)
{
    std::string frame = {0, 0, 1, static_cast<char>(0xFA), 14, 2, static_cast<char>(samples & 0xFF),
        static_cast<char>(samples >> 8)};
    frame.append(samples, fill);
    return frame;
}

struct Heard {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> frames;

    static void onAudio(long, char* data, unsigned long length, char, void* user)
    {
        auto* heard = static_cast<Heard*>(user);
        std::lock_guard lock(heard->mutex);
        heard->frames.emplace_back(data, length);
        heard->changed.notify_all();
    }
    bool waitForCount(std::size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return frames.size() >= count; });
    }
    std::size_t count()
    {
        std::lock_guard lock(mutex);
        return frames.size();
    }
};

class DeviceTalkTest : public DeviceLinkTest {
protected:
    long login()
    {
        Tarn_DeviceInfo device = deviceRecord();
        Tarn_DeviceInfo out = device;
        return connection().ConnectDevice(device, &out);
    }

    // The device's log from the start, of every kind, over all time.
    std::vector<tagTarn_DeviceLogItem> readLog(
        long handle, std::uint32_t position = 0, long* result = nullptr)
    {
        tagTarn_LogQuery query{};
        query.nPosition = position;
        query.stStart = {2000, 1, 1, 0, 0, 0, 0, 0};
        query.stEnd = {2100, 12, 31, 0, 23, 59, 59, 0};
        auto page = std::make_unique<tagTarn_DeviceLogPage>();
        unsigned long returned = 0;
        const long code = connection().QueryDeviceLogInfo(
            handle, &query, reinterpret_cast<char*>(page.get()), sizeof *page, &returned);
        if (result)
            *result = code;
        if (code != TARN_CLIENT_OK)
            return {};
        EXPECT_EQ(returned, sizeof page->nCount + page->nCount * sizeof(tagTarn_DeviceLogItem));
        return {page->items, page->items + page->nCount};
    }
};

TEST_F(DeviceTalkTest, TheDevicePlaysBackWhatItHearsUntilTheTalkStops)
{
    const long handle = login();
    ASSERT_GT(handle, 0);
    Heard heard;
    const long talk = connection().StartTalk(handle, nullptr, &Heard::onAudio, &heard);
    ASSERT_GT(talk, 0);
    EXPECT_TRUE(waitForEvent("talk", "\"channel\":-1"));
    // One talk at a time: a second one is refused while the first runs.
    EXPECT_EQ(connection().StartTalk(handle, nullptr, &Heard::onAudio, &heard), 0);

    const std::string frame = alawFrame(480, '\x55');
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(connection().SendTalkData(talk, const_cast<char*>(frame.data()), frame.size()), 1);
    ASSERT_TRUE(heard.waitForCount(3));
    EXPECT_EQ(heard.frames.front(), frame);
    EXPECT_TRUE(waitForEvent("talk-audio", "\"codec\":14"));

    // Bytes that are not one audio frame are not played back.
    char garbage[] = "not audio";
    EXPECT_EQ(connection().SendTalkData(talk, garbage, sizeof garbage), 1);
    EXPECT_EQ(connection().StopTalk(talk, 0), 1);
    EXPECT_TRUE(waitForEvent("talk-end", "\"packets\":3"));
    EXPECT_TRUE(waitForEvent("talk-end", "\"refused\":1"));
    EXPECT_EQ(heard.count(), 3u);
    EXPECT_EQ(connection().SendTalkData(talk, const_cast<char*>(frame.data()), frame.size()), 0);
    EXPECT_EQ(connection().StopTalk(talk, 0), 1) << "a stale handle is stopped";

    // After the stop a new talk may start; a logout ends it with the login.
    const long again = connection().StartTalk(handle, nullptr, &Heard::onAudio, &heard);
    ASSERT_GT(again, 0);
    EXPECT_EQ(connection().DisconnectDevice(handle), 1);
    EXPECT_EQ(connection().SendTalkData(again, const_cast<char*>(frame.data()), frame.size()), 0);
}

TEST_F(DeviceTalkTest, ARecorderTalksWithTheCameraOnAChannel)
{
    devsim::Options options = deviceOptions();
    options.kind = devsim::DeviceKind::Recorder;
    options.channels = 4;
    startDevice(std::move(options));
    const long handle = login();
    ASSERT_GT(handle, 0);
    Heard heard;
    EXPECT_EQ(connection().StartTalkIpc(handle, 4, nullptr, &Heard::onAudio, &heard), 0);
    const long talk = connection().StartTalkIpc(handle, 2, nullptr, &Heard::onAudio, &heard);
    ASSERT_GT(talk, 0);
    EXPECT_TRUE(waitForEvent("talk", "\"channel\":2"));
    EXPECT_EQ(connection().StopTalk(talk, 0), 1);
}

TEST_F(DeviceTalkTest, ACameraHasNoChannelsToTalkTo)
{
    const long handle = login();
    ASSERT_GT(handle, 0);
    Heard heard;
    EXPECT_EQ(connection().StartTalkIpc(handle, 0, nullptr, &Heard::onAudio, &heard), 0);
    EXPECT_EQ(connection().StartTalk(handle + 1, nullptr, &Heard::onAudio, &heard), 0);
}

TEST_F(DeviceTalkTest, TheLogIsReadPageByPageAndClearingEmptiesIt)
{
    const long handle = login();
    ASSERT_GT(handle, 0);
    std::vector<tagTarn_DeviceLogItem> items = readLog(handle);
    ASSERT_FALSE(items.empty());
    EXPECT_STREQ(items.front().szType, "LogIn");
    EXPECT_STREQ(items.front().szUser, "admin");

    for (int i = 0; i < 200; ++i)
        command("log Record Manual," + std::to_string(i));
    items = readLog(handle);
    ASSERT_EQ(items.size(), 128u);
    const std::vector<tagTarn_DeviceLogItem> next
        = readLog(handle, static_cast<std::uint32_t>(items.back().nPosition + 1));
    ASSERT_FALSE(next.empty());
    EXPECT_LT(next.size(), 128u);
    EXPECT_EQ(next.front().nPosition, items.back().nPosition + 1);
    EXPECT_STREQ(next.back().szData, "Manual,199");

    // A text longer than its field arrives cut within it.
    command("log Record " + std::string(100, 'x'));
    const std::vector<tagTarn_DeviceLogItem> last
        = readLog(handle, static_cast<std::uint32_t>(next.back().nPosition + 1));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(std::strlen(last.front().szData), sizeof last.front().szData - 1);

    ASSERT_EQ(connection().ClearDevLog(handle), 1);
    items = readLog(handle);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_STREQ(items.front().szType, "ClearLog");
}

TEST_F(DeviceTalkTest, AFailedLogQueryGivesItsError)
{
    const long handle = login();
    ASSERT_GT(handle, 0);
    long result = 0;
    command("fail log.find -10000");
    EXPECT_TRUE(readLog(handle, 0, &result).empty());
    EXPECT_EQ(result, TARN_CLIENT_ERROR_NOT_SUPPORT);
    readLog(handle + 1, 0, &result);
    EXPECT_EQ(result, TARN_CLIENT_ERROR_NOT_LOGIN);
    tagTarn_DeviceLogPage page{};
    EXPECT_EQ(connection().QueryDeviceLogInfo(
                  handle, nullptr, reinterpret_cast<char*>(&page), sizeof page, nullptr),
        TARN_CLIENT_ERROR_PARAM);
}

} // namespace
} // namespace tarn::test
