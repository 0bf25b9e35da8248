#include "AviWriter.h"

#include "AviRecorder.h"
#include "G711.h"
#include "Global/WriteLogThread.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstring>
#include <vector>

using namespace tarn::avi;

namespace {

constexpr int kMinFrameLength = 17;
constexpr std::size_t kKeyHeaderBytes = 16;        // of a key frame in the device stream
constexpr std::size_t kShortHeaderBytes = 8;       // of other video and audio frames
constexpr std::size_t kKeyTimeAt = 8;              // the key frame's second, kept in its chunk
constexpr std::size_t kSideDataBytes = 128;        // side data kept for the next video frame, less one
constexpr std::uint32_t kDefaultSampleRate = 8000; // G.711's, for a frame that names no rate
constexpr std::uint8_t kSideDataMark[4] = {0x00, 0x00, 0x01, 0xF9};
constexpr int kAudioPcm = 7;
constexpr int kAudioUlaw = 10;
constexpr int kEncodeH265 = 5;
constexpr int kSizeUnit = 8;

// Codec, width, height (in pixels) and frames per second from a key frame's header.
PictureFormat readKeyHeader(const std::uint8_t* h, int encodeType)
{
    PictureFormat f;
    f.codec = encodeType == kEncodeH265 ? VideoCodec::H265 : VideoCodec::H264;
    f.frameRate = h[5] & 0x1F;
    f.width = ((((h[4] >> 4) & 0x03u) << 8) | h[6]) * kSizeUnit;
    f.height = ((((h[4] >> 6) & 0x03u) << 8) | h[7]) * kSizeUnit;
    return f;
}

std::uint32_t le32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void logError(const std::string& path, const std::string& error)
{
    CWriteLogThread::Instance()->AddErrorLog(
        QString("%1 AVI recording %2: %3")
            .arg(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                QString::fromLocal8Bit(path.c_str()), QString::fromLocal8Bit(error.c_str())));
}

// The device stream's frames, as the parser delivers them, for the shared
// AVI recorder: side data is carried into the next video frame and G.711
// sound is decoded to 16-bit samples.
class AviRecording {
public:
    explicit AviRecording(std::unique_ptr<AviRecorder> avi)
        : m_avi(std::move(avi))
    {
    }

    int addFrame(const std::uint8_t* data, std::size_t length, const H264_FRAME_INFO& frame);
    int finish();

private:
    int addAudio(const std::uint8_t* data, std::size_t length, const H264_FRAME_INFO& frame);
    void keepSideData(const std::uint8_t* data, std::size_t length);
    int result(AviRecorder::Result r);

    std::unique_ptr<AviRecorder> m_avi;
    bool m_failing = false;
    std::vector<std::uint8_t> m_pcm;
    std::array<std::uint8_t, kSideDataBytes> m_side{};
    std::size_t m_sideLength = 0;
};

int AviRecording::addFrame(const std::uint8_t* data, std::size_t length, const H264_FRAME_INFO& frame)
{
    if (std::memcmp(data, kSideDataMark, sizeof kSideDataMark) == 0) {
        keepSideData(data, length);
        return 0;
    }
    if (frame.nType == ORBEL_FRAME_AUDIO)
        return addAudio(data, length, frame);
    const bool video = frame.nType == ORBEL_FRAME_VIDEO;
    if (video && frame.nSubType == ORBEL_VIDEO_KEY_FRAME) {
        return result(m_avi->addKeyFrame(readKeyHeader(data, frame.nEncodeType), le32(data + kKeyTimeAt),
            {data + kKeyHeaderBytes, length - kKeyHeaderBytes}));
    }
    const std::size_t skip = video ? kShortHeaderBytes : 0;
    const AviRecorder::Result r
        = m_avi->addVideoChunk({m_side.data(), m_sideLength}, {data + skip, length - skip}, video);
    if (r == AviRecorder::Result::Written)
        m_sideLength = 0;
    return result(r);
}

void AviRecording::keepSideData(const std::uint8_t* data, std::size_t length)
{
    if (m_sideLength + length < kSideDataBytes) {
        std::memcpy(m_side.data() + m_sideLength, data, length);
        m_sideLength += length;
    } else {
        m_sideLength = 0;
    }
}

int AviRecording::addAudio(const std::uint8_t* data, std::size_t length, const H264_FRAME_INFO& frame)
{
    const std::uint32_t rate = frame.nSamplesPerSecond > 0
        ? static_cast<std::uint32_t>(frame.nSamplesPerSecond)
        : kDefaultSampleRate;
    const std::uint8_t* payload = data + kShortHeaderBytes;
    const std::size_t bytes = length - kShortHeaderBytes;
    if (frame.nEncodeType == kAudioPcm)
        return result(m_avi->addSound({payload, bytes}, rate));
    m_pcm.resize(2 * bytes);
    int decoded = 0;
    (frame.nEncodeType == kAudioUlaw ? g711u_Decode : g711a_Decode)(const_cast<std::uint8_t*>(payload),
        reinterpret_cast<char*>(m_pcm.data()), static_cast<int>(bytes), &decoded);
    return result(m_avi->addSound({m_pcm.data(), m_pcm.size()}, rate));
}

int AviRecording::result(AviRecorder::Result r)
{
    switch (r) {
    case AviRecorder::Result::Written:
        m_failing = false;
        return 0;
    case AviRecorder::Result::Refused:
        return -1;
    case AviRecorder::Result::Failed:
        if (!m_failing) // one line for a run of failures
            logError(m_avi->path(), m_avi->error());
        m_failing = true;
        return -1;
    }
    return -1;
}

int AviRecording::finish()
{
    if (!m_avi->hasVideo())
        return -1;
    if (!m_avi->finish()) {
        logError(m_avi->path(), m_avi->error());
        return -1;
    }
    return 0;
}

} // namespace

void* aviConv_init(const char* path)
{
    if (path == nullptr)
        return nullptr;
    std::string error;
    auto avi = AviRecorder::create(path, error);
    if (!avi) {
        logError(path, error);
        return nullptr;
    }
    return new AviRecording(std::move(avi));
}

int aviConv_addFrame(void* context, unsigned char* data, int length, H264_FRAME_INFO* frame)
{
    if (context == nullptr || data == nullptr || frame == nullptr || length < kMinFrameLength)
        return -1;
    return static_cast<AviRecording*>(context)->addFrame(data, static_cast<std::size_t>(length), *frame);
}

int aviConv_free(void* context)
{
    if (context == nullptr)
        return -1;
    std::unique_ptr<AviRecording> recording(static_cast<AviRecording*>(context));
    return recording->finish();
}
