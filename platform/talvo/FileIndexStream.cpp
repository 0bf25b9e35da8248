#include "FileIndex.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace talvo {

namespace {
constexpr std::size_t kReadBlock = 1 << 20;
}

std::uint64_t fileBytes(std::FILE* file)
{
    struct stat st { };
    return ::fstat(fileno(file), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

StreamFileReader::StreamFileReader(std::FILE* file)
    : m_file(file)
{
    std::rewind(file);
    // Read front to back once: a larger read-ahead keeps the disk ahead.
    ::posix_fadvise(fileno(file), 0, 0, POSIX_FADV_SEQUENTIAL);
}

bool StreamFileReader::next(tarn::stream::Frame& frame)
{
    for (;;) {
        if (auto found = m_splitter.next()) {
            frame = *found;
            m_frameEnd = m_appended - m_splitter.pendingBytes();
            m_stampMs = m_timeline.stamp(frame.header);
            return true;
        }
        // Read straight into the splitter: the bytes are copied once, by the kernel.
        std::uint8_t* room = m_splitter.reserve(kReadBlock);
        if (room == nullptr) {
            m_splitter.reset(); // only garbage can fill the splitter: no frame exceeds the caps
            room = m_splitter.reserve(kReadBlock);
        }
        const std::size_t n = room != nullptr ? std::fread(room, 1, kReadBlock, m_file) : 0;
        m_splitter.commit(n);
        if (n == 0)
            return false;
        m_appended += n;
    }
}

bool indexStreamFile(std::FILE* file, FileIndex& index)
{
    StreamFileReader reader(file);
    tarn::stream::Frame frame;
    while (reader.next(frame)) {
        IndexEntry entry;
        entry.offset = reader.frameEnd() - frame.length + frame.header.headerLength;
        entry.header = frame.header;
        entry.stampMs = reader.stampMs();
        entry.frameRate = reader.frameRate();
        if (frame.isVideo())
            index.video.push_back(index.entries.size());
        index.entries.push_back(entry);
    }
    return !index.video.empty();
}

} // namespace talvo
