#include "DeviceAvi.h"

#include <QFile>

#include <cstring>

namespace tarn::test {

namespace {

constexpr std::size_t kHeaderBytes = 2048;
constexpr std::size_t kMoviListAt = 2036;

void put32(Bytes& b, std::size_t at, std::uint32_t v) { tsf_put_le32(b.data() + at, v); }

void putTag(Bytes& b, std::size_t at, const char* tag) { std::memcpy(b.data() + at, tag, 4); }

struct IndexEntry {
    char id[5];
    std::uint32_t flags;
    std::uint32_t offset;
    std::uint32_t length;
};

Bytes header(const Clip& clip, std::uint32_t frames, std::uint32_t moviEnd, std::uint32_t indexSize)
{
    const auto& s = clip.spec;
    Bytes h(kHeaderBytes, 0);
    putTag(h, 0, "RIFF");
    put32(h, 4, indexSize + moviEnd);
    putTag(h, 8, "AVI ");
    putTag(h, 12, "LIST");
    put32(h, 16, 192);
    putTag(h, 20, "hdrl");
    putTag(h, 24, "avih");
    put32(h, 28, 56);
    put32(h, 32, 1000000 / static_cast<std::uint32_t>(s.frameRate));
    put32(h, 44, 0x910);
    put32(h, 48, frames);
    put32(h, 56, 1);
    put32(h, 64, static_cast<std::uint32_t>(s.width));
    put32(h, 68, static_cast<std::uint32_t>(s.height));
    putTag(h, 88, "LIST");
    put32(h, 92, 116);
    putTag(h, 96, "strl");
    putTag(h, 100, "strh");
    put32(h, 104, 56);
    putTag(h, 108, "vids");
    putTag(h, 112, "H264");
    put32(h, 128, 1000);
    put32(h, 132, static_cast<std::uint32_t>(s.frameRate) * 1000);
    put32(h, 140, frames);
    putTag(h, 164, "strf");
    put32(h, 168, 40);
    put32(h, 172, 40);
    put32(h, 176, static_cast<std::uint32_t>(s.width));
    put32(h, 180, static_cast<std::uint32_t>(s.height));
    putTag(h, 188, "H264");
    putTag(h, 212, "JUNK");
    put32(h, 216, 1816);
    putTag(h, kMoviListAt, "LIST");
    put32(h, kMoviListAt + 4, moviEnd - 2044);
    putTag(h, kMoviListAt + 8, "movi");
    return h;
}

} // namespace

bool writeDeviceAvi(const Clip& clip, const QString& path, bool complete)
{
    Bytes chunks;
    std::vector<IndexEntry> index;
    std::size_t from = 0;
    std::uint32_t offset = 4;
    for (std::size_t i = 0; i < clip.videoFrameEnds.size(); ++i) {
        TsfHeader h{};
        tsf_read_header(clip.stream.data() + from, clip.videoFrameEnds[i] - from, &h);
        const std::uint8_t* payload = clip.stream.data() + from + h.headerLength;
        Bytes data;
        if (h.kind == TSF_KIND_KEY_FRAME) {
            data = {0, 0, 0, 0xFD, 0, 0, 0, 0};
            tsf_put_le32(data.data() + 4, h.timeSec);
        }
        data.insert(data.end(), payload, payload + h.payloadLength);
        Bytes chunk(8);
        std::memcpy(chunk.data(), "00dc", 4);
        tsf_put_le32(chunk.data() + 4, static_cast<std::uint32_t>(data.size()));
        appendBytes(chunks, chunk.data(), chunk.size());
        appendBytes(chunks, data.data(), data.size()); // no padding
        index.push_back({"00dc", h.kind == TSF_KIND_KEY_FRAME ? 0x10u : 0u, offset,
            static_cast<std::uint32_t>(data.size())});
        offset += static_cast<std::uint32_t>(data.size()) + 8;
        // Skip the audio frames that follow in the stream.
        from = clip.videoFrameEnds[i];
        TsfHeader next{};
        while (from < clip.stream.size()
            && tsf_read_header(clip.stream.data() + from, clip.stream.size() - from, &next) == 1
            && next.kind != TSF_KIND_KEY_FRAME && next.kind != TSF_KIND_VIDEO)
            from += next.headerLength + next.payloadLength;
    }
    Bytes file;
    std::uint32_t end = static_cast<std::uint32_t>(kHeaderBytes + chunks.size());
    if (end % 2 != 0) {
        chunks.push_back(0);
        ++end;
    }
    const auto indexSize = static_cast<std::uint32_t>(16 * index.size());
    file = complete ? header(clip, static_cast<std::uint32_t>(index.size()), end, indexSize)
                    : Bytes(kHeaderBytes, 0);
    appendBytes(file, chunks.data(), chunks.size());
    if (complete) {
        Bytes idx(8 + indexSize, 0);
        std::memcpy(idx.data(), "idx1", 4);
        tsf_put_le32(idx.data() + 4, indexSize);
        for (std::size_t i = 0; i < index.size(); ++i) {
            std::memcpy(idx.data() + 8 + 16 * i, index[i].id, 4);
            tsf_put_le32(idx.data() + 12 + 16 * i, index[i].flags);
            tsf_put_le32(idx.data() + 16 + 16 * i, index[i].offset);
            tsf_put_le32(idx.data() + 20 + 16 * i, index[i].length);
        }
        appendBytes(file, idx.data(), idx.size());
        file.resize(file.size() + 16, 0);
    }
    QFile out(path);
    return out.open(QIODevice::WriteOnly)
        && out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()))
        == static_cast<qint64>(file.size());
}

} // namespace tarn::test
