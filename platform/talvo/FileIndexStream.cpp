#include "FileIndex.h"

#include "FrameSplitter.h"
#include "Timeline.h"

namespace talvo {

namespace {
constexpr std::size_t kReadBlock = 1 << 20;
}

bool indexStreamFile(std::FILE* file, FileIndex& index)
{
    tarn::stream::FrameSplitter splitter;
    StreamTimeline timeline;
    std::vector<std::uint8_t> block(kReadBlock);
    std::uint64_t appended = 0;
    std::rewind(file);
    for (;;) {
        const std::size_t n = std::fread(block.data(), 1, block.size(), file);
        if (n == 0)
            break;
        if (!splitter.append(block.data(), n)) {
            splitter.reset(); // only garbage can fill the splitter: no frame exceeds the caps
            splitter.append(block.data(), n);
        }
        appended += n;
        while (auto frame = splitter.next()) {
            const std::uint64_t end = appended - splitter.pendingBytes();
            IndexEntry entry;
            entry.offset = end - frame->length + frame->header.headerLength;
            entry.header = frame->header;
            entry.stampMs = timeline.stamp(frame->header);
            entry.frameRate = timeline.frameRate();
            if (frame->isVideo())
                index.video.push_back(index.entries.size());
            index.entries.push_back(entry);
        }
    }
    return !index.video.empty();
}

} // namespace talvo
