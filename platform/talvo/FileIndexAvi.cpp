// Reads AVI files chunk by chunk, as far as they go: a recording cut off by a
// crash has no index and perhaps no header, and its last chunk may be short.
#include "FileIndex.h"

#include "Timeline.h"

#include <array>
#include <cctype>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

namespace talvo {

namespace {

using FourCc = std::array<char, 4>;

// Also the number of leading bytes that must all be zero before a file without a RIFF header is
// taken for a device recording.
constexpr std::uint64_t kDeviceMoviStart = 2048; // where the device recordings' chunks begin
constexpr std::size_t kKeyProbeBytes = 4096;     // enough for the parameter sets before a slice
constexpr std::uint8_t kDeviceKeyMark[4] = {0, 0, 0, 0xFD};
constexpr std::size_t kDeviceKeyPrefix = 8; // the mark and the key frame's second

// One chunk head as found in the file. The size is what the file claims, so a caller compares it
// with the end of its range where that matters; dataAt is the file offset just past the 8-byte
// head.
struct Chunk {
    FourCc id{};
    std::uint32_t size = 0;
    std::uint64_t dataAt = 0;
};

// Filled by the header readers and then read by AviScanner. The defaults stand when a header is
// absent or gives no usable value.
struct AviInfo {
    std::uint8_t encodeType = TSF_ENCODE_H264;
    std::uint32_t frameRate = StreamTimeline::kDefaultFrameRate;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int64_t startMs = 0; // from the creation date, when there is one
    std::uint64_t moviBegin = 0;
    std::uint64_t moviEnd = 0;
};

bool is(const FourCc& id, const char* text) { return std::memcmp(id.data(), text, 4) == 0; }

bool readAt(std::FILE* f, std::uint64_t at, void* out, std::size_t n)
{
    return fseeko(f, static_cast<off_t>(at), SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}

// Empty when fewer than 8 bytes can be read at `at`. Neither the id nor the size is checked here.
std::optional<Chunk> readChunk(std::FILE* f, std::uint64_t at)
{
    std::uint8_t head[8];
    if (!readAt(f, at, head, sizeof head))
        return std::nullopt;
    Chunk c;
    std::memcpy(c.id.data(), head, 4);
    c.size = tsf_get_le32(head + 4);
    c.dataAt = at + 8;
    return c;
}

// Four letters, digits or spaces. This is how real chunks are told from padding, zeros and the
// middle of a payload.
bool looksLikeId(const FourCc& id)
{
    for (char ch : id) {
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != ' ')
            return false;
    }
    return true;
}

std::uint64_t fileSize(std::FILE* f)
{
    fseeko(f, 0, SEEK_END);
    return static_cast<std::uint64_t>(ftello(f));
}

// An unlisted code counts as H.264, so a new H.265 spelling has to be added to the list.
std::uint8_t encodeTypeOf(const FourCc& compression)
{
    static const char* const hevc[] = {"HEVC", "H265", "hev1", "hvc1", "hevc", "h265"};
    for (const char* name : hevc) {
        if (is(compression, name))
            return TSF_ENCODE_H265;
    }
    return TSF_ENCODE_H264;
}

// "2026-12-29T05:21:37Z" and the like, as the recorder writes its start.
std::int64_t parseCreationDate(const std::string& text)
{
    // All six fields must parse, otherwise the result is 0, the same as having no date. Whatever
    // follows the seconds is ignored.
    std::tm tm{};
    if (sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
            &tm.tm_min, &tm.tm_sec)
        != 6)
        return 0;
    // struct tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11. timegm
    // takes the fields as UTC, whatever the local time zone.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<std::int64_t>(timegm(&tm)) * 1000;
}

// Calls `visit` for each chunk of a list, the padding of standard AVI
// included.
template <class Visit> void forEachChunk(std::FILE* f, std::uint64_t at, std::uint64_t end, Visit&& visit)
{
    while (at + 8 <= end) {
        const auto c = readChunk(f, at);
        if (!c)
            return;
        visit(*c);
        // A chunk of 5 bytes with its head at 100 has data at 108 and is followed by a pad byte at
        // 113, so the next head is at 114. Each step moves at least 8 bytes, so the loop ends even
        // on zero sizes.
        at = c->dataAt + c->size + (c->size & 1);
    }
}

// The strf chunk has no stream type of its own, so `video` carries the answer over from the strh
// before it. An audio stream's strh sets it back to false, which keeps its strf from being read as
// a picture format.
void readStreamHeaders(std::FILE* f, std::uint64_t at, std::uint64_t end, AviInfo& info)
{
    bool video = false;
    forEachChunk(f, at, end, [&](const Chunk& c) {
        if (is(c.id, "strh")) {
            FourCc type{};
            std::uint8_t rate[8];
            video = readAt(f, c.dataAt, type.data(), 4) && is(type, "vids");
            // Scale and rate are neighbouring 32-bit fields 20 bytes into strh; frames per second
            // is rate divided by scale.
            if (video && readAt(f, c.dataAt + 20, rate, sizeof rate)) {
                const std::uint32_t scale = tsf_get_le32(rate);
                const std::uint32_t perSecond = tsf_get_le32(rate + 4);
                // The test on scale comes first because the divisions after it need it. The rate
                // is rounded to the nearest whole number: 30000 over 1001 gives (30000 + 500) /
                // 1001 = 30, where plain division would give 29.
                if (scale != 0 && perSecond / scale > 0 && perSecond / scale <= TSF_MAX_FRAME_RATE)
                    info.frameRate = (perSecond + scale / 2) / scale;
            }
        } else if (is(c.id, "strf") && video) {
            FourCc compression{};
            // The compression code lies 16 bytes into the bitmap header that strf holds for video.
            if (readAt(f, c.dataAt + 16, compression.data(), 4))
                info.encodeType = encodeTypeOf(compression);
        }
    });
}

void readHeaderList(std::FILE* f, std::uint64_t at, std::uint64_t end, AviInfo& info)
{
    forEachChunk(f, at, end, [&](const Chunk& c) {
        FourCc type{};
        if (is(c.id, "avih")) {
            std::uint8_t avih[40];
            if (readAt(f, c.dataAt, avih, sizeof avih)) {
                info.width = tsf_get_le32(avih + 32);
                info.height = tsf_get_le32(avih + 36);
            }
        } else if (is(c.id, "LIST") && readAt(f, c.dataAt, type.data(), 4) && is(type, "strl")) {
            // The list's data begins with its 4-byte type, so its first chunk starts 4 bytes
            // further on.
            readStreamHeaders(f, c.dataAt + 4, c.dataAt + c.size, info);
        }
    });
}

void readInfoList(std::FILE* f, std::uint64_t at, std::uint64_t end, AviInfo& info)
{
    forEachChunk(f, at, end, [&](const Chunk& c) {
        // The limit keeps a damaged size from asking for a huge string; a date needs far less.
        if (is(c.id, "ICRD") && c.size < 64) {
            std::string text(c.size, '\0');
            if (readAt(f, c.dataAt, text.data(), text.size()))
                info.startMs = parseCreationDate(text);
        }
    });
}

// The top level of a RIFF file up to the movi list.
bool readRiff(std::FILE* f, std::uint64_t size, AviInfo& info)
{
    // Skips "RIFF", the file size and "AVI ", 4 bytes each.
    std::uint64_t at = 12;
    while (at + 12 <= size) {
        const auto c = readChunk(f, at);
        FourCc type{};
        if (!c)
            return false;
        if (is(c->id, "LIST") && readAt(f, c->dataAt, type.data(), 4)) {
            // A list may claim more than the file holds, so its end is clamped to the file size.
            const std::uint64_t end = std::min<std::uint64_t>(c->dataAt + c->size, size);
            if (is(type, "movi")) {
                info.moviBegin = c->dataAt + 4;
                // A recording killed before its end has a movi size of 0 or too small.
                info.moviEnd = c->size > 4 && end > info.moviBegin ? end : size;
                // The walk stops here, so hdrl and INFO lists count only when they come before
                // movi.
                return true;
            }
            if (is(type, "hdrl"))
                readHeaderList(f, c->dataAt + 4, end, info);
            else if (is(type, "INFO"))
                readInfoList(f, c->dataAt + 4, end, info);
        }
        at = c->dataAt + c->size + (c->size & 1);
    }
    return false;
}

// Parameter sets count as well as key pictures, since they precede the slice and may be all the
// probe reaches. For H.265 these are types 16 to 21 and 32 to 34, for H.264 types 5 and 7. The
// header byte 0x67 gives 0x67 & 0x1F = 7, a key in H.264.
bool isKeyNal(std::uint8_t encodeType, std::uint8_t nalHeader)
{
    if (encodeType == TSF_ENCODE_H265) {
        const int type = (nalHeader >> 1) & 0x3F;
        return (type >= 16 && type <= 21) || (type >= 32 && type <= 34);
    }
    const int type = nalHeader & 0x1F;
    return type == 5 || type == 7;
}

bool startsKeyFrame(const std::uint8_t* p, std::size_t n, std::uint8_t encodeType)
{
    // A 4-byte start code is found too: its last three bytes are 0, 0, 1. The bound keeps the NAL
    // header p[i + 3] inside the buffer, and fewer than 4 bytes give false.
    for (std::size_t i = 0; i + 3 < n; ++i) {
        if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1 && isKeyNal(encodeType, p[i + 3]))
            return true;
    }
    return false;
}

// Turns the chunks of a movi range into index entries in file order. It borrows the file, the info
// and the index, which must outlive it. The chunk counters and the clock run through the whole
// scan, so one scanner serves one file.
class AviScanner {
public:
    AviScanner(std::FILE* f, const AviInfo& info, FileIndex& index)
        : m_file(f)
        , m_info(info)
        , m_index(index)
    {
    }

    void scan(std::uint64_t at, std::uint64_t end)
    {
        while (at + 8 <= end) {
            const auto c = readChunk(m_file, at);
            if (!c || c->dataAt + c->size > end)
                return; // a chunk cut off: the file ends here
            FourCc type{};
            if (is(c->id, "LIST")) {
                // Some files group their chunks in "rec " lists. The recursion shares the members,
                // so frame numbers and times run on across the groups.
                if (readAt(m_file, c->dataAt, type.data(), 4) && is(type, "rec "))
                    scan(c->dataAt + 4, c->dataAt + c->size);
            } else if (c->id[2] == 'd' && (c->id[3] == 'c' || c->id[3] == 'b')) {
                // Ids such as 00dc and 00db are video, 01wb is sound. The stream number in the
                // first two characters is not looked at; other chunks are stepped over by their
                // size.
                addVideo(*c);
            } else if (c->id[2] == 'w' && c->id[3] == 'b') {
                addAudio(*c);
            }
            at = next(*c, end);
        }
    }

private:
    // Standard AVI pads odd chunks; the device recordings do not.
    std::uint64_t next(const Chunk& c, std::uint64_t end) const
    {
        // An odd chunk ending at 113 is followed by a head at 113 or at 114. If the four bytes at
        // 113 look like an id there is no padding; a zero pad byte fails that test, so the scan
        // goes on at 114.
        const std::uint64_t after = c.dataAt + c.size;
        if ((c.size & 1) == 0 || after + 4 > end)
            return after;
        FourCc id{};
        return readAt(m_file, after, id.data(), 4) && looksLikeId(id) ? after : after + 1;
    }

    void addVideo(const Chunk& c)
    {
        // Counted before any return, so chunks that yield no entry still take up their place in
        // time.
        const std::int64_t chunkNumber = m_videoChunks++;
        if (c.size == 0)
            return; // a frame the recorder had nothing for: it keeps the time
        std::array<std::uint8_t, kKeyProbeBytes> probe{};
        const std::size_t n = std::min<std::size_t>(c.size, probe.size());
        if (!readAt(m_file, c.dataAt, probe.data(), n))
            return;
        IndexEntry entry;
        entry.offset = c.dataAt;
        entry.header.encodeType = m_info.encodeType;
        std::uint32_t skip = 0;
        bool key = false;
        // The device's mark settles that this is a key frame, without a look at the NAL units. The
        // four bytes after it hold the time in seconds, and from the first mark on the timeline
        // dates all later video.
        if (n >= kDeviceKeyPrefix && std::memcmp(probe.data(), kDeviceKeyMark, 4) == 0) {
            key = true;
            skip = kDeviceKeyPrefix;
            m_deviceTime = true;
            m_timeHeader.timeSec = tsf_get_le32(probe.data() + 4);
        } else {
            TsfHeader side{};
            if (n >= TSF_SHORT_HEADER && tsf_read_header(probe.data(), n, &side) == 1
                && side.kind == TSF_KIND_SIDE_DATA)
                skip = side.headerLength + side.payloadLength; // side data the device put in front
            // The skip comes from a length in the data and may pass the probe's end, so it is
            // clamped to the bytes read.
            key = startsKeyFrame(probe.data() + std::min<std::size_t>(skip, n),
                n - std::min<std::size_t>(skip, n), m_info.encodeType);
        }
        // Only a prefix and no picture: no entry. Past this test the subtraction for payloadLength
        // cannot wrap.
        if (skip >= c.size)
            return;
        entry.offset += skip;
        entry.header.kind = key ? TSF_KIND_KEY_FRAME : TSF_KIND_VIDEO;
        // The entry describes the frame as the framed stream would, with the long header for key
        // frames and the short one for others. The header itself is not in the AVI file; offset
        // points at the payload.
        entry.header.headerLength = key ? TSF_LONG_HEADER : TSF_SHORT_HEADER;
        entry.header.payloadLength = c.size - skip;
        entry.header.frameRate = static_cast<std::uint8_t>(m_info.frameRate);
        entry.header.width = static_cast<std::uint16_t>(m_info.width);
        entry.header.height = static_cast<std::uint16_t>(m_info.height);
        if (m_deviceTime) {
            // Device recordings date their key frames; a frame the recorder
            // skipped still counts.
            TsfHeader skipped{};
            skipped.kind = TSF_KIND_VIDEO;
            // Brings the timeline up to this chunk. If chunks 5 and 6 gave no entry and this is 7,
            // two plain video frames are stamped first, then this one, and m_datedChunks becomes
            // 8.
            for (; m_datedChunks < chunkNumber; ++m_datedChunks)
                m_timeline.stamp(skipped);
            m_timeHeader.kind = entry.header.kind;
            m_timeHeader.frameRate = static_cast<std::uint8_t>(m_info.frameRate);
            // m_timeHeader still holds the seconds of the last marked frame; kind and rate are
            // this frame's own.
            entry.stampMs = m_timeline.stamp(m_timeHeader);
            ++m_datedChunks;
        } else {
            // Without device times the place in the file gives the time: at 25 frames per second
            // chunk 10 lies 10 * 1000 / 25 = 400 ms after the start. Multiplying first keeps the
            // milliseconds.
            entry.stampMs = m_info.startMs + chunkNumber * 1000 / m_info.frameRate;
        }
        entry.header.timeSec = static_cast<std::uint32_t>(entry.stampMs / 1000);
        entry.frameRate = m_info.frameRate;
        // `video` holds positions in `entries`, so it takes the size before the entry is added.
        m_index.video.push_back(m_index.entries.size());
        m_index.entries.push_back(entry);
    }

    // Sound is entered as 16-bit PCM at 8000 Hz; the stream's own format chunk is not consulted.
    // It takes the stamp of the entry before it, or the start time when it comes first.
    void addAudio(const Chunk& c)
    {
        if (c.size == 0)
            return;
        IndexEntry entry;
        entry.offset = c.dataAt;
        entry.header.kind = TSF_KIND_AUDIO;
        entry.header.headerLength = TSF_SHORT_HEADER;
        entry.header.audioCodec = TSF_AUDIO_PCM;
        entry.header.audioRate = TSF_RATE_8000;
        entry.header.payloadLength = c.size;
        entry.pcm16 = true;
        entry.stampMs = m_index.entries.empty() ? m_info.startMs : m_index.entries.back().stampMs;
        m_index.entries.push_back(entry);
    }

    std::FILE* m_file;
    const AviInfo& m_info;
    FileIndex& m_index;
    std::int64_t m_videoChunks = 0;
    bool m_deviceTime = false;
    TsfHeader m_timeHeader{};
    StreamTimeline m_timeline;
    // Chunks the timeline has stamped so far, skipped ones included; it trails m_videoChunks until
    // the next dated frame.
    std::int64_t m_datedChunks = 0;
};

// Zeros alone could be any blank file, so a plausible chunk id must also stand where the device's
// chunks begin.
bool headerNeverWritten(std::FILE* f, std::uint64_t size)
{
    if (size < kDeviceMoviStart + 8)
        return false;
    std::array<std::uint8_t, kDeviceMoviStart> head{};
    if (!readAt(f, 0, head.data(), head.size()))
        return false;
    for (std::uint8_t b : head) {
        if (b != 0)
            return false;
    }
    const auto c = readChunk(f, kDeviceMoviStart);
    return c && looksLikeId(c->id);
}

// A recording cut off by a crash has chunks beyond the movi size its header
// last gave, and no index after them.
bool chunksGoOnPastMovi(std::FILE* f, std::uint64_t size, const AviInfo& info)
{
    if (info.moviEnd + 8 > size)
        return false;
    const auto c = readChunk(f, info.moviEnd);
    // An idx1 chunk right after movi means the recording was closed properly, so the size in its
    // header holds.
    return c && !is(c->id, "idx1") && looksLikeId(c->id);
}

} // namespace

// False also when chunks were found but no video. The index may then already hold sound entries,
// so a caller that goes on to another format must clear it first.
bool indexAviFile(std::FILE* file, FileIndex& index)
{
    const std::uint64_t size = fileSize(file);
    AviInfo info;
    std::uint8_t riff[12];
    if (readAt(file, 0, riff, sizeof riff) && std::memcmp(riff, "RIFF", 4) == 0
        && std::memcmp(riff + 8, "AVI ", 4) == 0) {
        if (!readRiff(file, size, info))
            return false;
        // The size in the header is out of date here, so the scan runs to the end of the file and
        // stops at the first incomplete chunk.
        if (chunksGoOnPastMovi(file, size, info))
            info.moviEnd = size;
    } else if (headerNeverWritten(file, size)) {
        info.moviBegin = kDeviceMoviStart;
        info.moviEnd = size;
    } else {
        return false;
    }
    AviScanner(file, info, index).scan(info.moviBegin, info.moviEnd);
    return !index.video.empty();
}

} // namespace talvo
