#pragma once

// A decode channel's own recording: every packet of the stream it plays goes
// into a file, as the framed stream, or (for a name ending in "avi" and an
// H.264 stream) as an AVI file through the AVI writer.
// docs/recording-formats.md lists what each record format holds.
//
// A recording runs on from one file into the next without losing a picture:
// a cut (cutAtNextKeyFrame) ends the file just before the next video key
// frame, and a stream whose codec no longer matches the file's name (H.265
// in an ".avi" or ".h264" file, H.264 in an ".h265" one) ends it before its
// first frame of the new codec. The file ended is complete; the packets from
// there on are held (up to kHeldBytes) until the caller names the next file
// (continueIn), which receives them first.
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
    // file cannot be made. Unless `callerNamesNextFile`, a codec change goes
    // on at once in a file named for the codec beside the given one (a file
    // that ended before its first picture is removed): for a caller that
    // never calls continueIn.
    bool start(const std::string& path, RecordFormat format, bool callerNamesNextFile);
    // Ends the recording: the packet still pending is written, an AVI file
    // is finished; packets held for a next file are dropped. `needH265Name` (may be null) receives whether a
    // caller that names files by the stream must use the ".h265" form; `encodeMode` is the setting read at
    // the stop. False when nothing was recording.
    bool stop(int* needH265Name, int encodeMode);
    bool isRecording() const;
    // The running recording's path, or the last one's after the stop or
    // while the recording waits for its next file.
    std::string fileName() const;

    // The file ends at the next video key frame, once it holds one; the
    // recording then waits for its next file. False when nothing records.
    bool cutAtNextKeyFrame();
    // The file has ended (a cut or a codec change): continueIn must name the next.
    bool waitsForNextFile() const;
    // Whether the stream is H.265: a name that follows the stream takes the
    // ".h265" form (withH265Suffix).
    bool streamIsH265() const;
    // Opens the next file of a recording that waits for it, as start() opens
    // one, and writes the held packets into it. False, still waiting, when
    // the file cannot be made; stop() then ends the recording.
    bool continueIn(const std::string& path);

    // One packet of the stream, as it arrived. `parsed` says whether the
    // stream parser understands the vendor's stream, which an AVI file and
    // the switch to ".h265" need.
    void take(const unsigned char* data, unsigned long length, bool parsed);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool openFile(const std::string& path);
    bool continueLocked(const std::string& path);
    void continueOnOwn();
    void takeLocked(const unsigned char* data, unsigned long length);
    bool parse(const unsigned char* data, unsigned long length);
    bool endsBefore(const H264_FRAME_INFO& frame) const;
    void endFile();
    void hold(const unsigned char* data, unsigned long length);
    void addFrameToAvi(H264_FRAME_INFO& frame);
    void writePending(const unsigned char* data, unsigned long length);
    void flushPending();
    void writeRaw(const unsigned char* data, std::size_t length);
    bool openRaw(const std::string& path);
    void closeLocked();

    mutable std::mutex m_mutex;
    std::unique_ptr<std::FILE, FileCloser> m_file; // the framed stream; null for an AVI file
    void* m_avi = nullptr;                         // the AVI writer's context
    void* m_parser = nullptr;
    RecordFormat m_format = RecordFormat::Avi;
    StreamCodec m_codec = StreamCodec::Unknown;
    StreamCodec m_fileCodec = StreamCodec::Unknown; // the codec the name promises; Unknown: any
    bool m_parsed = false;                          // the stream parser understands the vendor's stream
    bool m_ownNextFile = false;                     // a codec change opens the next file without the caller
    std::string m_startPath;
    bool m_hasKeyFrame = false; // the file holds a video key frame
    bool m_cutArmed = false;
    bool m_waiting = false;
    bool m_heldOverflow = false;
    bool m_writeFailed = false;
    char m_fileName[kRecordPathBytes] = {};
    // The last packet, written when the next one arrives or at the stop.
    std::vector<unsigned char> m_pending;
    // Packets that arrived since the file ended, for the next file.
    std::vector<std::vector<unsigned char>> m_held;
    std::size_t m_heldBytes = 0;
};

// What a recording holds for its next file at most: a few seconds of a
// high-rate stream, enough for the caller's next look (once a second).
inline constexpr std::size_t kHeldBytes = 8u << 20;

// The path with the suffix after its last '.' replaced by "h265"; the path
// itself when it names no such suffix.
std::string withH265Suffix(const std::string& path);

} // namespace tarn::decode
