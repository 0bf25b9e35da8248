/*
 * Opens a recorded file by trying the AVI index first and then, if allowed, the framed stream's.
 * Either way the result is one list of entries, which a single source class plays by reading each
 * payload from disk on demand. Seeking only moves the cursor in that list. The cursor and the
 * count of video frames before it must move together, since frame numbers are taken from the
 * count.
 */
#include "FileSource.h"

#include "FileIndex.h"
#include "Talvo.h"

#include <algorithm>
#include <cstring>

namespace talvo {

namespace {

// Plays a file through its index: each frame is read when its turn comes.
class IndexedFileSource final : public FileSource {
public:
    IndexedFileSource(FilePtr file, FileIndex index, std::uint64_t size)
        : m_file(std::move(file))
        , m_index(std::move(index))
        , m_size(size)
    {
    }

    bool next(QueuedFrame& out) override
    {
        while (m_cursor < m_index.entries.size()) {
            const IndexEntry& entry = m_index.entries[m_cursor++];
            // Counted before the read, so a frame that cannot be read is passed over without
            // shifting the numbers of later ones.
            if (entry.header.kind == TSF_KIND_KEY_FRAME || entry.header.kind == TSF_KIND_VIDEO)
                ++m_videoPosition;
            if (read(entry, out)) {
                m_position = entry.offset + entry.header.payloadLength;
                // The count already includes this frame, so the first video frame gets 1 - 1 = 0.
                // Sound gets -1.
                out.fileIndex = entry.header.kind == TSF_KIND_KEY_FRAME || entry.header.kind == TSF_KIND_VIDEO
                    ? static_cast<std::int64_t>(m_videoPosition - 1)
                    : -1;
                return true;
            }
        }
        return false;
    }

    std::size_t videoFrames() const override { return m_index.video.size(); }
    bool hasAudio() const override
    {
        return std::any_of(m_index.entries.begin(), m_index.entries.end(),
            [](const IndexEntry& e) { return tsf_is_audio_kind(e.header.kind) != 0; });
    }

    std::size_t seekKeyFrameBefore(std::size_t index) override
    {
        if (m_index.video.empty()) {
            m_cursor = 0;
            m_videoPosition = 0;
            return 0;
        }
        // An index past the end means the last video frame. The empty case has returned above, so
        // size() - 1 cannot wrap.
        index = std::min(index, m_index.video.size() - 1);
        // Stops at 0 even when that frame is no key frame, so a file without any plays from its
        // first video frame.
        while (index > 0 && m_index.entries[m_index.video[index]].header.kind != TSF_KIND_KEY_FRAME)
            --index;
        m_cursor = m_index.video[index];
        m_videoPosition = index;
        return index;
    }

    std::int64_t stampOf(std::size_t index) const override
    {
        return index < m_index.video.size() ? m_index.entries[m_index.video[index]].stampMs : 0;
    }

    std::uint64_t position() const override { return m_position; }
    std::uint64_t size() const override { return m_size; }

private:
    // Builds the frame as the framed stream has it, header first. The header is written from the
    // entry because an AVI file has none; entry.offset points at the payload in both formats.
    bool read(const IndexEntry& entry, QueuedFrame& out)
    {
        const std::size_t headerLength = entry.header.headerLength;
        out.bytes.resize(headerLength + entry.header.payloadLength);
        // The buffer may be reused, so a header that could not be written is zeroed to leave no
        // old bytes in it.
        if (tsf_write_header(out.bytes.data(), &entry.header) != headerLength)
            std::memset(out.bytes.data(), 0, headerLength);
        // A short read fails the whole frame, and next() goes on to the following entry.
        if (fseeko(m_file.get(), static_cast<off_t>(entry.offset), SEEK_SET) != 0
            || std::fread(out.bytes.data() + headerLength, 1, entry.header.payloadLength, m_file.get())
                != entry.header.payloadLength)
            return false;
        out.header = entry.header;
        out.stampMs = entry.stampMs;
        out.frameRate = entry.frameRate;
        return true;
    }

    FilePtr m_file;
    FileIndex m_index;
    std::uint64_t m_size;
    std::uint64_t m_position = 0;
    std::size_t m_cursor = 0;        // next entry
    std::size_t m_videoPosition = 0; // video frames before m_cursor
};

std::unique_ptr<FileSource> open(const std::string& path, bool aviOnly, int& error)
{
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = TALVO_ERR_OPEN_FILE;
        return nullptr;
    }
    FileIndex index;
    if (!indexAviFile(file.get(), index)) {
        // The failed AVI attempt may have left entries behind, which would mix with those of the
        // stream.
        index = FileIndex{};
        if (aviOnly || !indexStreamFile(file.get(), index)) {
            error = TALVO_ERR_FORMAT;
            return nullptr;
        }
    }
    // Taken before the call below, which moves `file` away.
    const std::uint64_t size = fileBytes(file.get());
    return std::make_unique<IndexedFileSource>(std::move(file), std::move(index), size);
}

} // namespace

std::unique_ptr<FileSource> openFileSource(const std::string& path, int& error)
{
    return open(path, false, error);
}

std::unique_ptr<FileSource> openAviSource(const std::string& path, int& error)
{
    return open(path, true, error);
}

} // namespace talvo
