#include "OrbelParser.h"

#include "FrameSplitter.h"

#include <cstddef>
#include <new>

static_assert(sizeof(H264_FRAME_INFO) == 72);
static_assert(offsetof(H264_FRAME_INFO, nLength) == 8);
static_assert(offsetof(H264_FRAME_INFO, nFrameLength) == 16);
static_assert(offsetof(H264_FRAME_INFO, nType) == 32);
static_assert(offsetof(H264_FRAME_INFO, nSubType) == 36);

namespace {

using tarn::stream::Frame;
using tarn::stream::FrameSplitter;

// What a frame inherits from the key frame before it.
struct VideoContext {
    std::int32_t frameRate = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t timeSec = 0;
};

struct Parser {
    FrameSplitter splitter;
    VideoContext video;
    H264_FRAME_INFO record{};
};

void describeVideo(const Frame& frame, VideoContext& video, H264_FRAME_INFO& record)
{
    const TsfHeader& h = frame.header;
    if (frame.isKeyFrame()) {
        video = VideoContext{h.frameRate, h.width, h.height, h.timeSec};
    }
    record.nType = ORBEL_FRAME_VIDEO;
    record.nSubType = frame.isKeyFrame() ? ORBEL_VIDEO_KEY_FRAME : ORBEL_VIDEO_OTHER_FRAME;
    record.nEncodeType = h.encodeType;
    record.nFrameRate = video.frameRate;
    record.nWidth = video.width;
    record.nHeight = video.height;
    record.nTimeStamp = video.timeSec;
}

constexpr std::int32_t kDecodedBitsPerSample = 16;

void describe(const Frame& frame, VideoContext& video, H264_FRAME_INFO& record)
{
    record = H264_FRAME_INFO{};
    record.pHeader = const_cast<unsigned char*>(frame.data);
    record.nLength = frame.length;
    record.nFrameLength = frame.header.payloadLength;
    record.pContent = const_cast<unsigned char*>(frame.payload());
    const TsfHeader& h = frame.header;
    if (frame.isVideo()) {
        describeVideo(frame, video, record);
    } else if (frame.isAudio()) {
        record.nType = ORBEL_FRAME_AUDIO;
        record.nSubType = h.audioCodec;
        record.nEncodeType = h.audioCodec;
        record.nBitsPerSample = kDecodedBitsPerSample;
        record.nSamplesPerSecond = static_cast<std::int32_t>(tsf_sample_rate(h.audioRate));
        record.nTimeStamp = video.timeSec;
    } else if (h.kind == TSF_KIND_PICTURE) {
        record.nType = ORBEL_FRAME_PICTURE;
        record.nTimeStamp = h.timeSec;
    } else {
        record.nType = ORBEL_FRAME_OTHER;
        record.nSubType = h.sideType;
        record.nTimeStamp = video.timeSec;
    }
}

} // namespace

ORBEL_HANDLE ORBEL_Create(int) { return new (std::nothrow) Parser; }

int ORBEL_InputData(ORBEL_HANDLE handle, const unsigned char* data, unsigned long length)
{
    auto* parser = static_cast<Parser*>(handle);
    if (parser == nullptr || data == nullptr)
        return 0;
    try {
        return parser->splitter.append(data, length) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

H264_FRAME_INFO* ORBEL_GetNextFrame(ORBEL_HANDLE handle)
{
    auto* parser = static_cast<Parser*>(handle);
    if (parser == nullptr)
        return nullptr;
    const auto frame = parser->splitter.next();
    if (!frame)
        return nullptr;
    describe(*frame, parser->video, parser->record);
    return &parser->record;
}

int ORBEL_Destroy(ORBEL_HANDLE handle)
{
    delete static_cast<Parser*>(handle);
    return 1;
}
