#pragma once

// A decode channel's own recording: every packet of the stream it plays goes
// into a file, as the framed stream, or (for a name ending in "avi" and an
// H.264 stream) as an AVI file through the AVI writer. A recording that
// turns out to carry H.265 where its name promised H.264 continues as a
// framed ".h265" file of the same name. docs/recording-formats.md lists what
// each record format holds.
//
// Threads: take() runs on the device SDK's data thread, the other calls on
// the logic modules' threads; one mutex guards everything, and no call
// blocks beyond its own file writes.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct H264_FRAME_INFO;

namespace tarn::decode {

// The record formats of `Local/RecordFormat`.
enum class RecordFormat : int { Avi = 0, Mp4 = 1, Raw = 2, RawByEncodeMode = 3 };
// `Local/EncodeMode` values that decide the name of a format-3 recording.
enum class EncodeMode : int { H264 = 1, H265 = 2 };
// Encode types of the stream parser.
enum class StreamCodec : int { Unknown = -1, H264 = 2, H265 = 5 };

inline constexpr std::size_t kRecordPathBytes = 256; // with its terminator

// The player's data recordings of a decode channel: each writes its own
// file, and all may run at once.
enum class DataRecord : int { Manual = 0, Alarm = 1, Plan = 2 };
inline constexpr std::size_t kDataRecords = 3;

class ChannelRecorder {
public:
    ChannelRecorder();
    ~ChannelRecorder();
    ChannelRecorder(const ChannelRecorder&) = delete;
    ChannelRecorder& operator=(const ChannelRecorder&) = delete;

    // Starts recording into `path` (its folder is created, one level) in the
    // record format `format`. False, with nothing opened, when a recording
    // runs already, the path does not fit 255 bytes, or the folder or the
    // file cannot be made.
    bool start(const std::string& path, RecordFormat format);
    // Ends the recording: the packet still pending is written, an AVI file
    // is finished. `needH265Name` (may be null) receives whether a caller
    // that names files by the stream must use the ".h265" form; `encodeMode`
    // is the setting read at the stop. False when nothing was recording.
    bool stop(int* needH265Name, int encodeMode);
    bool isRecording() const;
    // The running recording's path, or the last one's after the stop.
    std::string fileName() const;

    // One packet of the stream, as it arrived. `parsed` says whether the
    // stream parser understands the vendor's stream, which an AVI file and
    // the switch to ".h265" need.
    void take(const unsigned char* data, unsigned long length, bool parsed);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void parse(const unsigned char* data, unsigned long length);
    void addFrameToAvi(H264_FRAME_INFO& frame);
    void writePending(const unsigned char* data, unsigned long length);
    void flushPending();
    void writeRaw(const unsigned char* data, std::size_t length);
    bool openRaw(const std::string& path);
    void switchToH265();
    void closeLocked();

    mutable std::mutex m_mutex;
    std::unique_ptr<std::FILE, FileCloser> m_file; // the framed stream; null for an AVI file
    void* m_avi = nullptr;                         // the AVI writer's context
    void* m_parser = nullptr;
    RecordFormat m_format = RecordFormat::Avi;
    StreamCodec m_codec = StreamCodec::Unknown;
    bool m_writeFailed = false;
    char m_fileName[kRecordPathBytes] = {};
    // The last packet, written when the next one arrives or at the stop.
    std::vector<unsigned char> m_pending;
};

// The path with the suffix after its last '.' replaced by "h265"; the path
// itself when it names no such suffix.
std::string withH265Suffix(const std::string& path);

} // namespace tarn::decode
