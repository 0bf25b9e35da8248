// Recorded files of the simulated device through the SDK: search, download,
// playback and its controls, stored pictures.

#include "DeviceSdkFixture.h"
#include "Recordings.h"
#include "SmallDisk.h"
#include "StreamFormat.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tarn::test {
namespace {

namespace fs = std::filesystem;

// Runs recorded files through the SDK's search, download, playback and picture calls and compares
// the results with what the device model itself renders. DeviceRecordsTest restarts the simulated
// device with a known number of recordings and logs in; a search then supplies the file entries
// that the other calls take. Callbacks arrive on other threads and collect into Received under its
// mutex, while the tests poll that state with waitUntil. Expected bytes come from a second
// Recordings object built from the times the search gave. The last test uses Recordings directly,
// without SDK or login. This line registers the mount environment before main runs; GoogleTest
// takes ownership of it.
const auto* const kOwnMounts = ::testing::AddGlobalTestEnvironment(new OwnMounts);

// Length of each recording unless a test asks for another; replica() relies on it too.
constexpr int kSeconds = 2;
// The "done" value that closes a playback, all bits set, so it cannot be mistaken for a byte
// count.
constexpr unsigned long kEndMark = static_cast<unsigned long>(-1);

// Reads the fields as local time, the counterpart of timeOf. struct tm counts years from 1900 and
// months from 0, so March 2024 becomes 124 and 2. With tm_isdst at -1, mktime works out daylight
// saving itself; a fixed 0 would shift summer times by an hour.
std::time_t secondsOf(const SDK_SYSTEM_TIME& t)
{
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Fills the fields by position, so their order must stay year, month, day, hour, minute, second.
KOSTRA_TIME timeOf(std::time_t seconds)
{
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Fields other than the two times stay zero. A download by time writes the name it chose into the
// same structure, so callers keep it in a variable.
KOSTRA_FINDINFO spanOf(std::time_t start, std::time_t end)
{
    KOSTRA_FINDINFO span{};
    span.startTime = timeOf(start);
    span.endTime = timeOf(end);
    return span;
}

// Opened as binary and read whole. A file that cannot be opened gives an empty string, which then
// fails the comparison with real content.
std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What a transfer's callbacks delivered.
struct Received {
    std::mutex mutex;
    std::vector<std::string> frames;
    std::vector<std::pair<unsigned long, unsigned long>> progress; // total, done
    std::chrono::steady_clock::time_point firstAt, lastAt;

    // Runs on an SDK thread, with the Received object as its user pointer. The bytes are copied,
    // so the frames outlast the callback. The object itself must live until the transfer is
    // stopped.
    static void data(int64_t, unsigned long, unsigned char* bytes, unsigned long length, void* user)
    {
        auto* self = static_cast<Received*>(user);
        std::lock_guard lock(self->mutex);
        const auto now = std::chrono::steady_clock::now();
        if (self->frames.empty())
            self->firstAt = now;
        self->lastAt = now;
        self->frames.emplace_back(reinterpret_cast<const char*>(bytes), length);
    }
    static void pos(int64_t, unsigned long total, unsigned long done, void* user)
    {
        auto* self = static_cast<Received*>(user);
        std::lock_guard lock(self->mutex);
        self->progress.emplace_back(total, done);
    }
    std::size_t frameCount()
    {
        std::lock_guard lock(mutex);
        return frames.size();
    }
    // Looks at the last report only. Downloads pass the file size as the mark, playback passes
    // kEndMark.
    bool ended(unsigned long mark)
    {
        std::lock_guard lock(mutex);
        return !progress.empty() && progress.back().second == mark;
    }
};

// Gives each test a logged-in device with five recordings of two seconds; a test that needs others
// calls startWith again.
class DeviceRecordsTest : public DeviceSdkTest {
protected:
    void SetUp() override
    {
        DeviceSdkTest::SetUp();
        startWith(5);
    }
    // Restarting replaces the device, so a new login is needed and m_login is overwritten. Entries
    // found before the restart belong to the old device.
    void startWith(int recordings, int seconds = kSeconds)
    {
        devsim::Options options = defaultOptions();
        options.recordings = recordings;
        options.recordingSeconds = seconds;
        startDevice(options);
        m_login = login();
        ASSERT_GT(m_login, 0);
    }

    std::vector<KOSTRA_FILE_DATA> find(std::time_t start, std::time_t end)
    {
        KOSTRA_FINDINFO condition = spanOf(start, end);
        // The call takes the buffer size in bytes, not in records. Room for 100 is more than the
        // 64 a search returns, so the limit seen in the tests is not the buffer's.
        std::vector<KOSTRA_FILE_DATA> files(100);
        int count = -1;
        EXPECT_EQ(KOSTRA_FindFile(m_login, &condition, files.data(),
                      static_cast<int>(files.size() * sizeof(KOSTRA_FILE_DATA)), &count, 5000),
            1);
        // If the call fails and leaves the count at -1, the result is empty; cast directly, -1
        // would become an enormous size.
        files.resize(static_cast<std::size_t>(std::max(count, 0)));
        return files;
    }

    // The extra minute keeps a recording that ends about now inside the span.
    std::vector<KOSTRA_FILE_DATA> all() { return find(0, std::time(nullptr) + 60); }

    // The device's recordings as the device renders them, from the times the search gave.
    devsim::Recordings replica(const std::vector<KOSTRA_FILE_DATA>& files)
    {
        // Works backwards from the end of the last file, so the list must be non-empty, complete
        // and made of recordings of kSeconds. The bytes can match only while the picture source
        // and its size are the same as the device's.
        return devsim::Recordings(1, static_cast<int>(files.size()), kSeconds,
            secondsOf(files.back().stEndTime),
            [](std::string& error) { return devsim::makeTestPatternFeed(640, 360, error); });
    }

    int64_t m_login = 0;
};

TEST_F(DeviceRecordsTest, SearchGivesAtMost64AscendingFilesAndSkipsOneEndingAtItsStart)
{
    // 130 recordings need three searches: 64, 64 and 2.
    startWith(130);
    const auto first = all();
    ASSERT_EQ(first.size(), 64u);
    // Each file starts the second the previous one ends, which lets the end of one page serve as
    // the start of the next.
    for (std::size_t i = 1; i < first.size(); ++i)
        EXPECT_EQ(secondsOf(first[i].stBeginTime), secondsOf(first[i - 1].stEndTime));
    EXPECT_GT(first[0].size, 0u);
    EXPECT_NE(std::string(first[0].sFileName).find("[R]"), std::string::npos);
    EXPECT_NE(std::string(first[1].sFileName).find("[M]"), std::string::npos);

    // The last file of the first page ends exactly at this start. It must not come again, or
    // paging would repeat one file per page.
    const auto next = find(secondsOf(first.back().stEndTime), std::time(nullptr) + 60);
    ASSERT_EQ(next.size(), 64u);
    EXPECT_EQ(secondsOf(next[0].stBeginTime), secondsOf(first.back().stEndTime));
    const auto last = find(secondsOf(next.back().stEndTime), std::time(nullptr) + 60);
    EXPECT_EQ(last.size(), 2u);
    // An empty result from the end of the last file is how a caller paging through learns that it
    // is done.
    EXPECT_TRUE(find(secondsOf(last.back().stEndTime), std::time(nullptr) + 60).empty());
}

TEST_F(DeviceRecordsTest, DownloadByFileGivesTheDeviceBytesUnderItsNameOnlyWhenComplete)
{
    const auto files = all();
    ASSERT_EQ(files.size(), 5u);
    Received received;
    const fs::path target = folder() / "one.h264";
    const int64_t handle
        = KOSTRA_GetFileByName(m_login, &files[1], target.c_str(), Received::pos, &received, 0);
    ASSERT_GT(handle, 0);
    // Complete means that the last report's done count equals the size the search gave.
    ASSERT_TRUE(waitUntil([&] { return received.ended(files[1].size); }));
    // Stopping a finished download still succeeds, because the handle lives until it is stopped.
    EXPECT_EQ(KOSTRA_StopGetFile(handle), 1);
    {
        std::lock_guard lock(received.mutex);
        EXPECT_GT(received.progress.size(), 1u);
        for (const auto& [total, done] : received.progress)
            EXPECT_EQ(total, files[1].size);
    }
    // The comparison is against frames rendered afresh, so lost, repeated or reordered data would
    // show, which a check of the size alone could miss.
    auto device = replica(files);
    std::string error;
    const auto expected = devsim::Recordings::join(device.frames(*device.byName(files[1].sFileName), error));
    EXPECT_EQ(fileBytes(target), expected);
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
}

// On a full disk the part file goes, nothing is reported complete, and the
// file of the last download stays byte for byte.
TEST_F(DeviceRecordsTest, ADownloadThatMeetsAFullDiskKeepsTheLastFile)
{
    SmallDisk disk(QString::fromStdString((folder() / "disk").string()));
    TARN_REQUIRE_SMALL_DISK(disk);
    const auto files = all();
    ASSERT_EQ(files.size(), 5u);
    const QByteArray old = "the last download\n";
    // The old file has to be written before the disk is filled, as there would be no room for it
    // afterwards.
    ASSERT_TRUE(disk.put("one.h264", old));
    disk.fill();
    Received received;
    const std::string target = disk.path("one.h264").toStdString();
    const int64_t handle
        = KOSTRA_GetFileByName(m_login, &files[1], target.c_str(), Received::pos, &received, 0);
    ASSERT_GT(handle, 0);
    EXPECT_TRUE(waitUntil([&] { return !fs::exists(target + ".part"); }));
    KOSTRA_StopGetFile(handle);
    // No report may reach the full size, since a caller would take that as success.
    EXPECT_FALSE(received.ended(files[1].size));
    expectOnlyOldFile(disk, "one.h264", old);
}

TEST_F(DeviceRecordsTest, DownloadByTimeIsNamedByChannelAndTimesAndHoldsTheSpan)
{
    const auto files = all();
    const std::time_t start = secondsOf(files[1].stBeginTime);
    const std::time_t end = secondsOf(files[3].stEndTime);
    // Covers files 1 to 3, which is six seconds of recording.
    KOSTRA_FINDINFO span = spanOf(start, end);
    Received received;
    // The target is a folder here; the SDK picks the file name and returns it in span.szFileName.
    const std::string target = folder().string();
    const int64_t handle
        = KOSTRA_GetFileByTime(m_login, &span, target.c_str(), 1, Received::pos, &received, 0);
    ASSERT_GT(handle, 0);
    const std::string name = span.szFileName;
    EXPECT_EQ(name.rfind("ch01_", 0), 0u) << name;
    EXPECT_EQ(name.size(), 39u);
    // No data callback was given, only one for progress, so the frame count must stay zero.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(folder() / name) && received.frameCount() == 0; }));
    // The final report can come after the file has its name. The size of a span is not known
    // beforehand, so total and done are compared with each other.
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard lock(received.mutex);
        return !received.progress.empty()
            && received.progress.back().first == received.progress.back().second;
    }));
    KOSTRA_StopGetFile(handle);
    auto device = replica(files);
    std::string error;
    EXPECT_EQ(fileBytes(folder() / name), devsim::Recordings::join(device.span(0, start, end, error)));
}

TEST_F(DeviceRecordsTest, StoppedOrCutOffDownloadsLeaveNothingBehind)
{
    // One long recording makes it likely that the stop or the drop lands in the middle of the
    // transfer.
    startWith(1, 60);
    const auto files = all();
    ASSERT_EQ(files.size(), 1u);
    for (const bool dropLink : {false, true}) {
        Received received;
        const fs::path target = folder() / (dropLink ? "dropped.h264" : "stopped.h264");
        const int64_t handle
            = KOSTRA_GetFileByName(m_login, &files[0], target.c_str(), Received::pos, &received, 0);
        ASSERT_GT(handle, 0);
        if (dropLink) {
            command("drop");
            // Waits until the SDK has noticed the lost link, so the stop below acts on a download
            // that was already cut off.
            ASSERT_TRUE(waitUntil([&] { return !disconnects().empty(); }));
        }
        EXPECT_EQ(KOSTRA_StopGetFile(handle), 1);
        // Only a complete file has the name.
        if (fs::exists(target)) {
            // The transfer may still have won the race; then the file is allowed, but only at its
            // full size.
            EXPECT_EQ(fs::file_size(target), files[0].size);
        }
        EXPECT_FALSE(fs::exists(target.string() + ".part"));
    }
}

TEST_F(DeviceRecordsTest, PlaybackComesAtItsPaceAndEndsWithOneEndMark)
{
    const auto files = all();
    Received received;
    const auto started = std::chrono::steady_clock::now();
    const int64_t play = KOSTRA_PlayBackByName(m_login, &files[0], Received::pos, Received::data, &received);
    ASSERT_GT(play, 0);
    ASSERT_TRUE(waitUntil([&] { return received.ended(kEndMark); }));
    // A two-second file must take at least 1800 ms. The tenth of slack allows for the last frame
    // being sent before the full time has passed.
    EXPECT_GE(
        std::chrono::steady_clock::now() - started, std::chrono::milliseconds(kSeconds * 1000 * 9 / 10));
    EXPECT_EQ(KOSTRA_StopPlayBack(play), 1);
    // The first stop ended the handle, so a second one is refused.
    EXPECT_EQ(KOSTRA_StopPlayBack(play), 0);
    std::lock_guard lock(received.mutex);
    // Playback sends no progress on the way: its one report carries the file size as total and the
    // end mark as done.
    EXPECT_EQ(received.progress.size(), 1u);
    EXPECT_EQ(received.progress[0].first, files[0].size);
    std::size_t bytes = 0;
    for (const auto& frame : received.frames)
        bytes += frame.size();
    EXPECT_EQ(bytes, files[0].size);
}

TEST_F(DeviceRecordsTest, PauseHoldsTheFramesAndSeekGoesOnFromAKeyFrameOfTheTarget)
{
    const auto files = all();
    const std::time_t start = secondsOf(files[0].stBeginTime);
    KOSTRA_FINDINFO span = spanOf(start, secondsOf(files[4].stEndTime));
    Received received;
    // Each callback has its own user pointer here, data first and position second; both point to
    // the same object.
    const int64_t play
        = KOSTRA_PlayBackByTimeEx(m_login, &span, Received::data, &received, Received::pos, &received);
    ASSERT_GT(play, 0);
    ASSERT_TRUE(waitUntil([&] { return received.frameCount() > 5; }));
    ASSERT_EQ(KOSTRA_PlayBackControl(play, KOSTRA_PLAYBACK_PAUSE, 0), 1);
    // Frames already under way when the pause is accepted get time to arrive before the count is
    // taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::size_t paused = received.frameCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(received.frameCount(), paused);

    // The position is in seconds from the start of the span. With two-second files, 6 is the start
    // of files[3] and leaves four of the ten seconds. Seek and speed are set during the pause, so
    // the first frame after it already comes from the target.
    ASSERT_EQ(KOSTRA_PlayBackControl(play, KOSTRA_PLAYBACK_SEEK, 6), 1);
    ASSERT_EQ(KOSTRA_PlayBackControl(play, KOSTRA_PLAYBACK_FAST, 2), 1);
    ASSERT_EQ(KOSTRA_PlayBackControl(play, KOSTRA_PLAYBACK_RESUME, 0), 1);
    ASSERT_TRUE(waitUntil([&] { return received.frameCount() > paused; }));
    {
        std::lock_guard lock(received.mutex);
        TsfHeader header{};
        // The count at the pause is also the index of the first frame that arrived after it.
        const std::string& first = received.frames[paused];
        ASSERT_EQ(tsf_read_header(reinterpret_cast<const uint8_t*>(first.data()), first.size(), &header), 1);
        EXPECT_EQ(header.kind, TSF_KIND_KEY_FRAME);
        EXPECT_EQ(header.timeSec, static_cast<uint32_t>(start + 6));
    }
    // Four times as fast: the last four seconds come in about one.
    const auto resumed = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitUntil([&] { return received.ended(kEndMark); }));
    // Four seconds at normal pace would break this limit, so it shows that the speed change took
    // effect.
    EXPECT_LT(std::chrono::steady_clock::now() - resumed, std::chrono::milliseconds(2500));
    EXPECT_EQ(KOSTRA_StopPlayBack(play), 1);
}

TEST_F(DeviceRecordsTest, PictureSearchDeliversOnePictureFrameEachAndClosingKeepsTheLogin)
{
    struct Pictures {
        std::mutex mutex;
        std::vector<std::string> frames;
        int total = 0;
        static void receive(unsigned char* data, unsigned long length, int total, void* user)
        {
            auto* self = static_cast<Pictures*>(user);
            std::lock_guard lock(self->mutex);
            self->frames.emplace_back(reinterpret_cast<const char*>(data), length);
            self->total = total;
        }
    } pictures;
    const auto files = all();
    KOSTRA_PIC_CONDITION condition{};
    condition.nKind = KOSTRA_PICTURES_STORED;
    condition.nSelect = KOSTRA_PICTURES_ANY;
    const KOSTRA_TIME from = timeOf(secondsOf(files[0].stBeginTime));
    const KOSTRA_TIME to = timeOf(std::time(nullptr));
    // The two time types differ by a fourth field, which timeOf does not supply and which is left
    // at zero.
    condition.start = {from.dwYear, from.dwMonth, from.dwDay, 0, from.dwHour, from.dwMinute, from.dwSecond};
    condition.end = {to.dwYear, to.dwMonth, to.dwDay, 0, to.dwHour, to.dwMinute, to.dwSecond};
    // The return value is the number of pictures; the pictures themselves come through the
    // callback, so their arrival is waited for separately.
    EXPECT_EQ(KOSTRA_GetNetPicV2(m_login, &condition, Pictures::receive, &pictures), 3);
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard lock(pictures.mutex);
        return pictures.frames.size() == 3;
    }));
    for (const auto& frame : pictures.frames) {
        TsfHeader header{};
        ASSERT_EQ(tsf_read_header(reinterpret_cast<const uint8_t*>(frame.data()), frame.size(), &header), 1);
        EXPECT_EQ(header.kind, TSF_KIND_PICTURE);
        EXPECT_EQ(static_cast<unsigned char>(frame[header.headerLength]), 0xFF); // JPEG start of image
    }
    // The login handle is passed here, yet it stays usable, as the search on the next line shows.
    EXPECT_EQ(KOSTRA_CloseHandle(m_login), 1);
    EXPECT_EQ(all().size(), 5u);

    // A span of no length finds no picture, and the call must not return a positive count.
    condition.start = condition.end;
    EXPECT_LE(KOSTRA_GetNetPicV2(m_login, &condition, Pictures::receive, &pictures), 0);
}

// The device makes a span's frames as it sends them. Held against the frames
// of its files laid end to end: from the key frame at or before the start,
// up to the end, counted from the first frame kept.
TEST(DeviceRecordingReader, ASpanIsTheFilesEndToEndFromTheKeyFrameBeforeItsStart)
{
    // A fixed end time makes every run render the same files: three of two seconds, the first
    // starting at last - 6.
    const std::time_t last = 1700000000;
    devsim::Recordings device(1, 3, kSeconds, last,
        [](std::string& error) { return devsim::makeTestPatternFeed(320, 180, error); });
    const auto files = device.find(0, 0, 0, last, 3);
    ASSERT_EQ(files.size(), 3u);
    std::vector<devsim::RecordedFrame> laid;
    std::string error;
    for (const auto& file : files)
        for (auto& frame : device.frames(file, error)) {
            // Offsets within a file start from that file's own beginning. Adding the distance
            // between the starts puts all files on one time line; the second file is shifted by
            // 2000000 microseconds.
            frame.offsetUs += static_cast<std::int64_t>(file.start - files[0].start) * 1000000;
            laid.push_back(std::move(frame));
        }
    ASSERT_FALSE(laid.empty()) << error;

    const std::time_t first = files[0].start;
    const struct {
        std::time_t start, end;
    } spans[]
        = {{first + 1, first + 3}, {first + kSeconds, last}, {first - 5, first + 1}, {first + 5, last + 9}};
    // In seconds from the first file, the spans are 1 to 3, 2 to 6, -5 to 1 and 5 to 15: a start
    // inside a file, a start on a file boundary, a start before the first recording and an end
    // after the last.
    for (const auto& span : spans) {
        const std::int64_t from = static_cast<std::int64_t>(span.start - first) * 1000000;
        const std::int64_t to = static_cast<std::int64_t>(span.end - first) * 1000000;
        // Stays at the first frame when the span starts earlier than the recordings, since no
        // offset is then at or below the negative start.
        std::size_t begin = 0;
        for (std::size_t i = 0; i < laid.size() && laid[i].offsetUs <= from; ++i)
            if (laid[i].key)
                begin = i;
        std::vector<std::pair<std::string, std::int64_t>> expected;
        // The end is exclusive. Offsets are counted from the chosen key frame, not from the
        // requested start.
        for (std::size_t i = begin; i < laid.size() && laid[i].offsetUs < to; ++i)
            expected.emplace_back(laid[i].bytes, laid[i].offsetUs - laid[begin].offsetUs);

        const auto reader = device.readSpan(0, span.start, span.end, error);
        ASSERT_TRUE(reader);
        std::vector<std::pair<std::string, std::int64_t>> got;
        for (devsim::RecordedFrame frame; reader->next(frame);)
            got.emplace_back(frame.bytes, frame.offsetUs);
        EXPECT_TRUE(got == expected) << "span " << span.start - first << " to " << span.end - first << ": "
                                     << got.size() << " frames, " << expected.size() << " expected";
        std::uint64_t bytes = 0;
        for (const auto& [frame, offset] : expected)
            bytes += frame.size();
        // Counting uses a fresh reader because the first has been read to its end. The announced
        // size must equal the bytes that are really delivered.
        EXPECT_EQ(device.readSpan(0, span.start, span.end, error)->countBytes(), bytes);
    }
    // A span with no recording in it gives no reader at all.
    EXPECT_FALSE(device.readSpan(0, last + 1, last + 5, error));
}

} // namespace
} // namespace tarn::test
