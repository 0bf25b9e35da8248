/*
 * Plans a fixed list of files per channel in the constructor and answers queries from it, while
 * the bytes are made when a file or span is read. Frames come through a RecordingReader, built by
 * read() for one file and by readSpan() for the files a span touches; frames() and span() drain
 * such a reader into a list. The plan doesn't change after construction, so lookups take no lock.
 * The mutex guards just the file size, which is counted once and then kept.
 */
#include "Recordings.h"

#include "FrameBytes.h"
#include "PictureEncoder.h"
#include "StreamFormat.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tarn::devsim {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1000000;
// Pictures kept per channel, one at the start of each of the first files.
constexpr int kPicturesPerChannel = 3;

struct Marker {
    int kind;
    const char* text;
};
// The order files of a channel take turns in.
constexpr std::array<Marker, 4> kMarkers{{{3, "[R]"}, {2, "[M]"}, {1, "[A]"}, {4, "[H]"}}};

std::tm localOf(std::time_t time)
{
    std::tm local{};
    ::localtime_r(&time, &local);
    return local;
}

std::string dayText(std::time_t time)
{
    const std::tm local = localOf(time);
    char text[48];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string clockText(std::time_t time)
{
    const std::tm local = localOf(time);
    char text[48];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// The first file of channel 0 may read /idea0/2024-01-02/ch1/10.00.00-10.01.00[R][1].h264. The
// number keeps names apart when local time repeats an hour.
std::string fileName(int channel, std::time_t start, std::time_t end, const char* marker, std::int64_t number)
{
    return "/idea0/" + dayText(start) + "/ch" + std::to_string(channel + 1) + "/" + clockText(start) + "-"
        + clockText(end) + marker + "[" + std::to_string(number) + "].h264";
}

} // namespace

Recordings::Recordings(int channels, int perChannel, int seconds, std::time_t endsAt, FeedMaker makeFeed)
    : m_channels(channels)
    , m_seconds(std::max(seconds, 1))
    , m_makeFeed(std::move(makeFeed))
    , m_files(static_cast<std::size_t>(channels))
{
    // Numbers run on across channels: with 4 files each, channel 1 begins at 5.
    std::int64_t number = 0;
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < perChannel; ++i) {
            // With 4 files of 60 seconds the first starts 240 seconds before endsAt and the last
            // 60, so one file's end is the next one's start. find() relies on this ascending
            // order.
            const std::time_t start = endsAt - static_cast<std::time_t>(perChannel - i) * m_seconds;
            const Marker& marker = kMarkers[static_cast<std::size_t>(i) % kMarkers.size()];
            RecordedFile file{channel, start, start + m_seconds, {}, 0, ++number};
            file.name = fileName(channel, file.start, file.end, marker.text, file.number);
            m_files[static_cast<std::size_t>(channel)].push_back({file, marker.kind});
        }
}

std::vector<RecordedFile> Recordings::find(
    int channel, int kind, std::time_t start, std::time_t end, std::size_t limit)
{
    std::vector<RecordedFile> found;
    if (channel < 0 || channel >= m_channels)
        return found;
    for (const auto& planned : m_files[static_cast<std::size_t>(channel)]) {
        const RecordedFile& file = planned.file;
        // The files ascend by start, so nothing after the first late one can match. A file that
        // starts exactly at end still counts: with files at 0, 60 and 120, a search from 60 to 120
        // returns the last two.
        if (found.size() >= limit || file.start > end)
            break;
        if (file.end <= start || (kind != 0 && kind != planned.kind))
            continue;
        found.push_back(file);
        found.back().size = sizeOf(file);
    }
    return found;
}

std::optional<RecordedFile> Recordings::byName(const std::string& name)
{
    for (const auto& channel : m_files)
        for (const auto& planned : channel)
            if (planned.file.name == name) {
                RecordedFile file = planned.file;
                file.size = sizeOf(file);
                return file;
            }
    return std::nullopt;
}

std::unique_ptr<RecordingReader> Recordings::read(const RecordedFile& file) const
{
    return std::make_unique<RecordingReader>(
        m_makeFeed, std::vector<RecordingReader::Piece>{{file.start, file.end}}, RecordingReader::Window{});
}

std::unique_ptr<RecordingReader> Recordings::readSpan(
    int channel, std::time_t start, std::time_t end, std::string& error)
{
    // Every channel has as many files as the first, so this limit never cuts the span short. A bad
    // channel comes back from find() as an empty list.
    const auto files = find(channel, 0, start, end, m_files.empty() ? 0 : m_files[0].size());
    if (files.empty()) {
        error = "no recording in the span";
        return nullptr;
    }
    std::vector<RecordingReader::Piece> pieces;
    pieces.reserve(files.size());
    for (const auto& file : files)
        pieces.push_back({file.start, file.end});
    // Window offsets count from the first file found: if it starts at 1000, a span from 1030 to
    // 1090 becomes 30000000 to 90000000 microseconds.
    const std::time_t first = files.front().start;
    // From the key frame at or before the start, so the first picture decodes.
    const RecordingReader::Window window{static_cast<std::int64_t>(start - first) * kMicrosPerSecond,
        static_cast<std::int64_t>(end - first) * kMicrosPerSecond, true};
    return std::make_unique<RecordingReader>(m_makeFeed, std::move(pieces), window);
}

namespace {

std::vector<RecordedFrame> readAll(RecordingReader* reader, std::string& error)
{
    std::vector<RecordedFrame> frames;
    // No reader means that readSpan() has already set the reason.
    if (!reader)
        return frames;
    for (RecordedFrame frame; reader->next(frame);)
        frames.push_back(std::move(frame));
    if (!reader->error().empty())
        error = reader->error();
    return frames;
}

} // namespace

std::uint64_t Recordings::sizeOf(const RecordedFile& file)
{
    std::lock_guard lock(m_mutex);
    // Files share one length and one source, so one count serves them all. The lock is held while
    // counting, so callers at the same moment don't repeat the work. A count of 0 is not kept, and
    // the next call tries again.
    if (!m_fileSize) {
        const std::uint64_t size = read(file)->countBytes();
        if (size == 0)
            return 0;
        m_fileSize = size;
    }
    return *m_fileSize;
}

std::vector<RecordedFrame> Recordings::frames(const RecordedFile& file, std::string& error)
{
    return readAll(read(file).get(), error);
}

std::vector<RecordedFrame> Recordings::span(
    int channel, std::time_t start, std::time_t end, std::string& error)
{
    return readAll(readSpan(channel, start, end, error).get(), error);
}

std::string Recordings::join(const std::vector<RecordedFrame>& frames)
{
    std::string bytes;
    for (const auto& frame : frames)
        bytes += frame.bytes;
    return bytes;
}

std::vector<StoredPicture> Recordings::pictures(int channel, std::time_t start, std::time_t end)
{
    std::vector<StoredPicture> found;
    if (channel < 0 || channel >= m_channels)
        return found;
    const auto& files = m_files[static_cast<std::size_t>(channel)];
    for (std::size_t i = 0; i < files.size() && i < static_cast<std::size_t>(kPicturesPerChannel); ++i) {
        const std::time_t time = files[i].file.start;
        if (time < start || time > end)
            continue;
        // Without a JPEG or a header the picture is left out, so a frame in the result has both
        // parts.
        const std::string& jpeg = storedJpeg();
        std::uint8_t header[TSF_LONG_HEADER];
        if (jpeg.empty()
            || tsf_write_picture_header(
                   header, static_cast<std::uint32_t>(time), static_cast<std::uint32_t>(jpeg.size()))
                == 0)
            continue;
        found.push_back({time, std::string(reinterpret_cast<const char*>(header), sizeof header) + jpeg});
    }
    return found;
}

} // namespace tarn::devsim
