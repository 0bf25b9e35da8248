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
    , m_block(kReadBlock)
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
        const std::size_t n = std::fread(m_block.data(), 1, m_block.size(), m_file);
        if (n == 0)
            return false;
        if (!m_splitter.append(m_block.data(), n)) {
            m_splitter.reset(); // only garbage can fill the splitter: no frame exceeds the caps
            m_splitter.append(m_block.data(), n);
        }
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
