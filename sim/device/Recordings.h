#pragma once

// The recordings a simulated device keeps: per channel a run of files of the
// channel's source, back to back and ending when the device started, named
// with the kind markers of recorders ("[R]" regular, "[M]" motion, "[A]"
// alarm, "[H]" manual), and a few stored pictures. Their bytes are made on
// demand and are the same every time, so a test can compare a download with
// what the device holds.

#include "MediaFeed.h"
#include "RecordingReader.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tarn::devsim {

struct RecordedFile {
    int channel = 0;
    std::time_t start = 0;
    std::time_t end = 0;
    std::string name;        // unique on the device, at most 107 bytes
    std::uint64_t size = 0;  // bytes
    std::int64_t number = 0; // the file's number on the device
};

struct StoredPicture {
    std::time_t time = 0;
    std::string frame; // a picture frame of the framed stream: header and JPEG
};

class Recordings {
public:
    using FeedMaker = std::function<std::unique_ptr<MediaFeed>(std::string& error)>;

    // `perChannel` files of `seconds` each on every channel, the last ending at `endsAt`.
    Recordings(int channels, int perChannel, int seconds, std::time_t endsAt, FeedMaker makeFeed);

    // Files of a channel that overlap [start, end], ascending by start; a file
    // that ends exactly at `start` is left out. `kind` 0 takes every kind,
    // 1 to 4 one marker. At most `limit`.
    std::vector<RecordedFile> find(
        int channel, int kind, std::time_t start, std::time_t end, std::size_t limit);
    std::optional<RecordedFile> byName(const std::string& name);

    // The frames of one file, or of a channel's span from the key frame at or
    // before `start` up to `end`, made as they are read. The span's reader is
    // null with the reason when no file lies in it.
    std::unique_ptr<RecordingReader> read(const RecordedFile& file) const;
    std::unique_ptr<RecordingReader> readSpan(
        int channel, std::time_t start, std::time_t end, std::string& error);
    // The same frames all at once. Empty with the reason when the source fails.
    std::vector<RecordedFrame> frames(const RecordedFile& file, std::string& error);
    std::vector<RecordedFrame> span(int channel, std::time_t start, std::time_t end, std::string& error);
    static std::string join(const std::vector<RecordedFrame>& frames);

    std::vector<StoredPicture> pictures(int channel, std::time_t start, std::time_t end);

    int channels() const { return m_channels; }

private:
    struct Planned {
        RecordedFile file;
        int kind;
    };
    std::uint64_t sizeOf(const RecordedFile& file);

    const int m_channels;
    const int m_seconds;
    FeedMaker m_makeFeed;
    std::vector<std::vector<Planned>> m_files; // by channel, ascending
    std::mutex m_mutex;
    std::optional<std::uint64_t> m_fileSize; // every file holds as many frames
};

} // namespace tarn::devsim
