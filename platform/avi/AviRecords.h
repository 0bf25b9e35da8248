#pragma once

// The records of a recording's AVI file as they lie on disk, little-endian.
// The header occupies the first 2,048 bytes; docs/recording-formats.md shows
// the layout.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace tarn::avi {

static_assert(std::endian::native == std::endian::little, "the records are written as they lie in memory");

struct FourCc {
    char c[4];
};

struct ChunkHeader {
    FourCc id;
    std::uint32_t size;
};

struct ListHeader {
    FourCc id; // "RIFF" or "LIST"
    std::uint32_t size;
    FourCc type;
};

struct MainHeader {
    std::uint32_t microSecPerFrame;
    std::uint32_t maxBytesPerSec;
    std::uint32_t paddingGranularity;
    std::uint32_t flags;
    std::uint32_t totalFrames;
    std::uint32_t initialFrames;
    std::uint32_t streams;
    std::uint32_t suggestedBufferSize;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t reserved[4];
};

struct StreamHeader {
    FourCc type;
    FourCc handler;
    std::uint32_t flags;
    std::uint16_t priority;
    std::uint16_t language;
    std::uint32_t initialFrames;
    std::uint32_t scale;
    std::uint32_t rate;
    std::uint32_t start;
    std::uint32_t length;
    std::uint32_t suggestedBufferSize;
    std::uint32_t quality;
    std::uint32_t sampleSize;
    std::int16_t frameLeft;
    std::int16_t frameTop;
    std::int16_t frameRight;
    std::int16_t frameBottom;
};

struct BitmapInfo {
    std::uint32_t size;
    std::int32_t width;
    std::int32_t height;
    std::uint16_t planes;
    std::uint16_t bitCount;
    FourCc compression;
    std::uint32_t sizeImage;
    std::uint32_t reserved[4];
};

struct WaveFormat {
    std::uint16_t formatTag;
    std::uint16_t channels;
    std::uint32_t samplesPerSec;
    std::uint32_t avgBytesPerSec;
    std::uint16_t blockAlign;
    std::uint16_t bitsPerSample;
};

// From the file start up to the end of the video stream's list.
struct VideoHeaders {
    ListHeader riff;
    ListHeader hdrl;
    ChunkHeader avihChunk;
    MainHeader avih;
    ListHeader strl;
    ChunkHeader strhChunk;
    StreamHeader strh;
    ChunkHeader strfChunk;
    BitmapInfo strf;
};

// The audio stream's list, right after the video's.
struct AudioHeaders {
    ListHeader strl;
    ChunkHeader strhChunk;
    StreamHeader strh;
    ChunkHeader strfChunk;
    WaveFormat strf;
};

struct IndexEntry {
    FourCc id;
    std::uint32_t flags;  // kIndexKeyFrame or 0
    std::uint32_t offset; // of the chunk, from the "movi" fourcc
    std::uint32_t length; // of the chunk's data, without its pad byte
};

static_assert(sizeof(ChunkHeader) == 8 && sizeof(ListHeader) == 12);
static_assert(sizeof(MainHeader) == 56 && sizeof(StreamHeader) == 56);
static_assert(sizeof(BitmapInfo) == 40 && sizeof(WaveFormat) == 16);
static_assert(sizeof(IndexEntry) == 16);
static_assert(offsetof(VideoHeaders, avih) == 32 && offsetof(VideoHeaders, strl) == 88);
static_assert(offsetof(VideoHeaders, strh) == 108 && offsetof(VideoHeaders, strf) == 172);
static_assert(sizeof(VideoHeaders) == 212 && sizeof(AudioHeaders) == 100);
static_assert(offsetof(AudioHeaders, strh) == 232 - 212 && offsetof(AudioHeaders, strf) == 296 - 212);

constexpr std::size_t kHeaderBytes = 2048;                             // the chunks start here
constexpr std::size_t kMoviListAt = kHeaderBytes - sizeof(ListHeader); // 2,036
constexpr std::uint32_t kFirstChunkOffset = 4;                         // after the "movi" fourcc
constexpr std::uint32_t kIndexKeyFrame = 0x10;
constexpr std::size_t kTrailerBytes = 16; // zero bytes after the index

} // namespace tarn::avi
