#include "AviHeader.h"

#include <cstring>

namespace tarn::avi {

namespace {

constexpr std::uint32_t kMaxBytesPerSec = 50000;
constexpr std::uint32_t kFlags = 0x910; // has index, interleaved, trust chunk type
constexpr std::uint32_t kSuggestedBufferSize = 1048576;
constexpr std::uint32_t kRateScale = 1000;
constexpr std::uint32_t kNtscFrameRate = 30;
constexpr std::uint32_t kNtscRate = 29970;
constexpr std::uint32_t kQualityDefault = 0xFFFFFFFF;
constexpr std::uint32_t kAudioSuggestedBufferSize = 960;
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kSampleBytes = 2; // every sample written is 16-bit mono
constexpr std::uint32_t kMicroSecPerSec = 1000000;

FourCc tag(const char (&text)[5])
{
    FourCc out;
    std::memcpy(out.c, text, 4);
    return out;
}

template <class Record> std::uint32_t dataSize() { return sizeof(Record); }

std::uint32_t sizeFrom(std::size_t begin, std::size_t end) { return static_cast<std::uint32_t>(end - begin); }

FourCc codecTag(VideoCodec codec) { return tag(codec == VideoCodec::H265 ? "HEVC" : "H264"); }

VideoHeaders videoHeaders(const StreamCounts& c, std::uint32_t riffSize, std::size_t hdrlEnd)
{
    VideoHeaders h{};
    h.riff = {tag("RIFF"), riffSize, tag("AVI ")};
    h.hdrl = {tag("LIST"), sizeFrom(offsetof(VideoHeaders, hdrl.type), hdrlEnd), tag("hdrl")};
    h.avihChunk = {tag("avih"), dataSize<MainHeader>()};
    h.avih.microSecPerFrame = kMicroSecPerSec / c.frameRate;
    h.avih.maxBytesPerSec = kMaxBytesPerSec;
    h.avih.flags = kFlags;
    h.avih.totalFrames = c.videoFrames;
    h.avih.streams = c.hasAudio ? 2 : 1;
    h.avih.suggestedBufferSize = kSuggestedBufferSize;
    h.avih.width = c.width;
    h.avih.height = c.height;
    h.strl = {tag("LIST"), sizeFrom(offsetof(VideoHeaders, strl.type), sizeof(VideoHeaders)), tag("strl")};
    h.strhChunk = {tag("strh"), dataSize<StreamHeader>()};
    h.strh.type = tag("vids");
    h.strh.handler = codecTag(c.codec);
    h.strh.scale = kRateScale;
    h.strh.rate = c.frameRate == kNtscFrameRate ? kNtscRate : c.frameRate * kRateScale;
    h.strh.length = c.videoFrames;
    h.strh.suggestedBufferSize = kSuggestedBufferSize;
    h.strh.quality = kQualityDefault;
    h.strh.frameRight = static_cast<std::int16_t>(c.width);
    h.strh.frameBottom = static_cast<std::int16_t>(c.height);
    h.strfChunk = {tag("strf"), dataSize<BitmapInfo>()};
    h.strf.size = dataSize<BitmapInfo>();
    h.strf.width = static_cast<std::int32_t>(c.width);
    h.strf.height = static_cast<std::int32_t>(c.height);
    h.strf.planes = 1;
    h.strf.bitCount = 24;
    h.strf.compression = codecTag(c.codec);
    h.strf.sizeImage = c.width * c.height * 3;
    return h;
}

AudioHeaders audioHeaders(const StreamCounts& c)
{
    AudioHeaders h{};
    h.strl = {tag("LIST"), sizeFrom(offsetof(AudioHeaders, strl.type), sizeof(AudioHeaders)), tag("strl")};
    h.strhChunk = {tag("strh"), dataSize<StreamHeader>()};
    h.strh.type = tag("auds");
    h.strh.handler = {{1, 0, 0, 0}};
    h.strh.scale = kSampleBytes;
    h.strh.rate = c.sampleRate * kSampleBytes;
    h.strh.length = c.audioSamples;
    h.strh.suggestedBufferSize = kAudioSuggestedBufferSize;
    h.strh.quality = kQualityDefault;
    h.strh.sampleSize = kSampleBytes;
    h.strfChunk = {tag("strf"), dataSize<WaveFormat>()};
    h.strf = {kPcmFormat, 1, c.sampleRate, c.sampleRate * kSampleBytes, kSampleBytes, 8 * kSampleBytes};
    return h;
}

template <class Record> void put(HeaderImage& image, std::size_t at, const Record& record)
{
    std::memcpy(image.data() + at, &record, sizeof record);
}

} // namespace

HeaderImage headerImage(const StreamCounts& counts, std::uint32_t riffSize, std::uint32_t moviEnd)
{
    HeaderImage image{};
    const std::size_t hdrlEnd = sizeof(VideoHeaders) + (counts.hasAudio ? sizeof(AudioHeaders) : 0);
    put(image, 0, videoHeaders(counts, riffSize, hdrlEnd));
    if (counts.hasAudio)
        put(image, sizeof(VideoHeaders), audioHeaders(counts));
    put(image, hdrlEnd, ChunkHeader{tag("JUNK"), sizeFrom(hdrlEnd + sizeof(ChunkHeader), kMoviListAt)});
    put(image, kMoviListAt, ListHeader{tag("LIST"), sizeFrom(kMoviListAt + 8, moviEnd), tag("movi")});
    return image;
}

} // namespace tarn::avi
