/*
 * Walks an AVI file's tree of lists and chunks, collecting header fields, movi chunks and problems
 * into one report. The walk recurses into lists and hands the other chunks on by their name and
 * parent list. Checks that need the whole file, such as frame counts against the headers, run
 * after the walk. Most problems are noted and the walk goes on; it leaves a list early only where
 * the next chunk can no longer be located.
 */
#include "RiffWalker.h"

#include <cstring>
#include <map>

namespace tarn::test {

namespace {

constexpr std::uint32_t kKeyFlag = 0x10;

// Does no bounds check, so the caller must know that four bytes are there. The top byte is widened
// to unsigned before the shift, as bytes from 0x80 up would overflow an int.
std::uint32_t le32(const QByteArray& b, std::uint64_t at)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(b.constData()) + at;
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t le16(const QByteArray& b, std::uint64_t at)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(b.constData()) + at;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::string fourcc(const QByteArray& b, std::uint64_t at) { return std::string(b.constData() + at, 4); }

// Good for one run() on one file, since the report and the stream state build up and are not
// reset.
class Walker {
public:
    Walker(const QByteArray& file, bool indexExpected)
        : m_file(file)
        , m_indexExpected(indexExpected)
    {
    }

    RiffReport run()
    {
        const auto size = static_cast<std::uint64_t>(m_file.size());
        if (size < 12 || fourcc(m_file, 0) != "RIFF" || fourcc(m_file, 8) != "AVI ") {
            problem("no RIFF AVI header");
            return m_report;
        }
        // The size field does not count the first 8 bytes: a value of 1000 puts the end at 1008.
        // An end past the file is pulled back so that the walk stays inside the data.
        std::uint64_t end = 8 + static_cast<std::uint64_t>(le32(m_file, 4));
        if (end > size) {
            problem("RIFF size runs past the file end");
            end = size;
        }
        m_report.trailingBytes = size - end;
        if (m_indexExpected && m_report.trailingBytes != 16)
            problem("expected 16 trailing zero bytes after the RIFF chunk");
        for (std::uint64_t i = end; i < size && m_indexExpected; ++i) {
            if (m_file[static_cast<int>(i)] != 0) {
                problem("trailing bytes are not zero");
                break;
            }
        }
        // The children start after "RIFF", the size and "AVI ", 12 bytes in. checkCounts() has to
        // follow, because it compares totals the walk gathers.
        walkList(12, end, "AVI ", 0);
        checkCounts();
        if (m_indexExpected && !m_report.hasIndex)
            problem("no idx1");
        return m_report;
    }

private:
    void problem(std::string text) { m_report.problems.push_back(std::move(text)); }

    // The children of a list (or of the RIFF chunk) from `at` to `end`.
    void walkList(std::uint64_t at, std::uint64_t end, const std::string& type, std::uint64_t moviAt)
    {
        while (at < end) {
            if (at + 8 > end) {
                problem("a chunk header is cut off in " + type + " at " + std::to_string(at));
                return;
            }
            const std::string id = fourcc(m_file, at);
            const std::uint32_t size = le32(m_file, at + 4);
            const std::uint64_t dataAt = at + 8;
            // Chunks are padded to an even length that their size leaves out: 5 data bytes at 108
            // put the next chunk at 114. The sums are 64-bit, so a huge size field cannot wrap
            // round and pass the check below.
            const std::uint64_t after = dataAt + size + (size & 1);
            if (dataAt + size > end) {
                problem(id + " at " + std::to_string(at) + " runs past its parent " + type);
                return;
            }
            if ((size & 1) != 0) {
                if (after > end)
                    problem(id + " at " + std::to_string(at) + " has no room for its pad byte");
                else if (m_file[static_cast<int>(dataAt + size)] != 0)
                    problem(id + " at " + std::to_string(at) + " has a pad byte that is not zero");
            }
            if (id == "LIST" || id == "RIFF") {
                if (size < 4) {
                    problem("a list shorter than its type at " + std::to_string(at));
                } else {
                    const std::string listType = fourcc(m_file, dataAt);
                    // The list's children begin behind its four-byte type. For movi the position
                    // of that type is passed down as the base of the chunk offsets; other lists
                    // pass 0, which goes unused.
                    walkList(dataAt + 4, dataAt + size, listType, listType == "movi" ? dataAt : 0);
                    if (listType == "strl")
                        ++m_strlLists;
                }
            } else {
                chunk(id, at, size, type, moviAt);
            }
            at = after;
        }
    }

    void chunk(const std::string& id, std::uint64_t at, std::uint32_t size, const std::string& parent,
        std::uint64_t moviAt)
    {
        const std::uint64_t d = at + 8;
        if (parent == "movi") {
            // The offset counts from the movi type, as the index does, so the first chunk of the
            // list has offset 4. The data is kept without its pad byte.
            m_report.chunks.push_back({id, static_cast<std::uint32_t>(at - moviAt), size,
                m_file.mid(static_cast<int>(d), static_cast<int>(size))});
        } else if (id == "avih") {
            expectSize(id, size, 56);
            m_report.microSecPerFrame = le32(m_file, d);
            m_report.totalFrames = le32(m_file, d + 16);
            m_report.streams = le32(m_file, d + 24);
            m_report.width = le32(m_file, d + 32);
            m_report.height = le32(m_file, d + 36);
        } else if (id == "strh") {
            expectSize(id, size, 56);
            // Remembered for the strf that follows, which does not itself say whether it describes
            // video or audio.
            m_streamType = fourcc(m_file, d);
            const bool video = m_streamType == "vids";
            (video ? m_report.videoScale : m_report.audioScale) = le32(m_file, d + 20);
            (video ? m_report.videoRate : m_report.audioRate) = le32(m_file, d + 24);
            (video ? m_report.videoLength : m_report.audioLength) = le32(m_file, d + 32);
        } else if (id == "strf" && m_streamType == "auds") {
            expectSize(id, size, 16);
            m_report.samplesPerSec = le32(m_file, d + 4);
            m_report.avgBytesPerSec = le32(m_file, d + 8);
            m_report.blockAlign = le16(m_file, d + 12);
            if (le16(m_file, d + 14) != 16)
                problem("audio is not 16-bit");
        } else if (id == "strf") {
            expectSize(id, size, 40);
        } else if (id == "idx1") {
            index(d, size);
        } else if (id != "JUNK") {
            problem("unexpected chunk " + id + " in " + parent);
        }
    }

    void expectSize(const std::string& id, std::uint32_t size, std::uint32_t expected)
    {
        if (size != expected)
            problem(id + " has size " + std::to_string(size));
    }

    void index(std::uint64_t at, std::uint32_t size)
    {
        m_report.hasIndex = true;
        if (size % 16 != 0)
            problem("idx1 size is not a multiple of 16");
        const std::uint32_t entries = size / 16;
        // Compares with the chunks collected so far, so idx1 has to come after movi. The loop
        // below stops at the shorter of the two.
        if (entries != m_report.chunks.size())
            problem("idx1 has " + std::to_string(entries) + " entries for "
                + std::to_string(m_report.chunks.size()) + " chunks");
        for (std::uint32_t i = 0; i < entries && i < m_report.chunks.size(); ++i) {
            // An entry is 16 bytes: the chunk's id, flags, offset and size, four bytes each.
            const std::uint64_t e = at + 16 * static_cast<std::uint64_t>(i);
            const MoviChunk& c = m_report.chunks[i];
            // The explicit length is needed because the pattern starts with zero bytes, where a C
            // string would end.
            const bool key = c.data.startsWith(QByteArray("\0\0\0\xFD", 4));
            const std::uint32_t flags = le32(m_file, e + 4);
            if (fourcc(m_file, e) != c.id || le32(m_file, e + 8) != c.offset
                || le32(m_file, e + 12) != c.size) {
                problem("idx1 entry " + std::to_string(i) + " does not name its chunk");
                // One missing entry shifts all later ones, so the first mismatch is reported and
                // the rest are skipped.
                return;
            }
            // The key flag must be set on key pictures in "00dc" and on nothing else; a further
            // bit, as in 0x11, is a problem too.
            if ((flags == kKeyFlag) != (c.id == "00dc" && key) || (flags & ~kKeyFlag) != 0)
                problem("idx1 entry " + std::to_string(i) + " has flags " + std::to_string(flags));
        }
    }

    void checkCounts()
    {
        std::map<std::string, std::uint64_t> count;
        std::uint64_t audioBytes = 0;
        for (const auto& c : m_report.chunks) {
            ++count[c.id];
            if (c.id == "01wb")
                audioBytes += c.size;
        }
        // A missing id reads as 0 from the map, so a file without pictures must have 0 in both
        // headers.
        if (m_report.totalFrames != count["00dc"] || m_report.videoLength != count["00dc"])
            problem("the header counts " + std::to_string(m_report.totalFrames) + " video frames for "
                + std::to_string(count["00dc"]) + " chunks");
        if (m_report.streams != m_strlLists)
            problem("avih counts " + std::to_string(m_report.streams) + " streams");
        if (count["01wb"] > 0 && m_strlLists < 2)
            problem("audio chunks without an audio stream");
        if (m_strlLists == 2) {
            // Two bytes make one mono sample: 320 bytes of audio must be counted as 160.
            if (m_report.audioLength != audioBytes / 2)
                problem("the audio header counts " + std::to_string(m_report.audioLength) + " samples for "
                    + std::to_string(audioBytes / 2));
            // At 8000 samples a second this asks for 16000 bytes a second, a scale of 2 and a rate
            // of 16000, so that rate over scale gives 8000 again.
            if (m_report.blockAlign != 2 || m_report.avgBytesPerSec != 2 * m_report.samplesPerSec
                || m_report.audioScale != 2 || m_report.audioRate != m_report.avgBytesPerSec)
                problem("the audio rates do not fit 16-bit mono samples");
        }
        // Also catches an absent avih or video strh, as both fields start at 0.
        if (m_report.videoScale == 0 || m_report.microSecPerFrame == 0)
            problem("no frame rate");
    }

    // Held by reference, so the file's bytes must outlive the walker.
    const QByteArray& m_file;
    bool m_indexExpected;
    RiffReport m_report;
    std::string m_streamType;
    std::uint32_t m_strlLists = 0;
};

} // namespace

RiffReport walkRiff(const QByteArray& file, bool indexExpected) { return Walker(file, indexExpected).run(); }

std::string problemsOf(const RiffReport& report)
{
    std::string out;
    for (const auto& p : report.problems)
        out += p + "\n";
    return out;
}

} // namespace tarn::test
