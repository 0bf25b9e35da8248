#include "AviWriter.h"

#include "AviFile.h"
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
constexpr std::size_t kKeyHeaderBytes = 16;  // of a key frame in the device stream
constexpr std::size_t kShortHeaderBytes = 8; // of other video and audio frames
constexpr std::size_t kKeyTimeAt = 8;        // the key frame's four bytes kept in its chunk
constexpr std::size_t kSideDataBytes = 128;  // side data kept for the next video frame, less one
constexpr std::uint32_t kDefaultFrameRate = 25;
constexpr std::uint32_t kDefaultSampleRate = 8000; // G.711's, for a frame that names no rate
constexpr std::uint8_t kSideDataMark[4] = {0x00, 0x00, 0x01, 0xF9};
constexpr std::uint8_t kKeyFramePrefix[4] = {0x00, 0x00, 0x00, 0xFD};
constexpr int kAudioPcm = 7;
constexpr int kAudioUlaw = 10;
constexpr int kSizeUnit = 8;

// Width, height (in pixels) and frames per second from a key frame's header.
void readKeyHeader(const std::uint8_t* h, StreamCounts& counts)
{
    const std::uint32_t fps = h[5] & 0x1F;
    counts.frameRate = fps != 0 ? fps : kDefaultFrameRate;
    counts.width = ((((h[4] >> 4) & 0x03u) << 8) | h[6]) * kSizeUnit;
    counts.height = ((((h[4] >> 6) & 0x03u) << 8) | h[7]) * kSizeUnit;
}

void logError(const std::string& path, const std::string& error)
{
    CWriteLogThread::Instance()->AddErrorLog(
        QString("%1 AVI recording %2: %3")
            .arg(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                QString::fromLocal8Bit(path.c_str()), QString::fromLocal8Bit(error.c_str())));
}

class AviRecording {
public:
    explicit AviRecording(std::unique_ptr<AviFile> file)
        : m_file(std::move(file))
    {
    }

    int addFrame(const std::uint8_t* data, std::size_t length, const H264_FRAME_INFO& frame);
    int finish();

private:
    int addAudio(const std::uint8_t* data, std::size_t length, const H264_FRAME_INFO& frame);
    int addKeyFrame(const std::uint8_t* data, std::size_t length);
    int addOtherFrame(const std::uint8_t* data, std::size_t length, bool video);
    void keepSideData(const std::uint8_t* data, std::size_t length);
    int written(bool ok, const std::string& error, bool video);
    void refreshHeader(bool video);
    void logFailure(const std::string& error);

    std::unique_ptr<AviFile> m_file;
    StreamCounts m_counts;
    bool m_hasVideo = false;
    bool m_waitForKeyFrame = true;
    bool m_failing = false;
    bool m_headerWritten = false;
    bool m_headerHasAudio = false;
    std::uint32_t m_framesSinceHeader = 0;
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
    if (m_waitForKeyFrame && !(frame.nType == ORBEL_FRAME_VIDEO && frame.nSubType == ORBEL_VIDEO_KEY_FRAME))
        return -1;
    if (frame.nType == ORBEL_FRAME_VIDEO && frame.nSubType == ORBEL_VIDEO_KEY_FRAME)
        return addKeyFrame(data, length);
    return addOtherFrame(data, length, frame.nType == ORBEL_FRAME_VIDEO);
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
    m_counts.hasAudio = true;
    m_counts.sampleRate = frame.nSamplesPerSecond > 0 ? static_cast<std::uint32_t>(frame.nSamplesPerSecond)
                                                      : kDefaultSampleRate;
    if (!m_hasVideo)
        return -1;
    const std::uint8_t* payload = data + kShortHeaderBytes;
    const std::size_t bytes = length - kShortHeaderBytes;
    std::vector<iovec> pieces;
    std::size_t samples = 0;
    if (frame.nEncodeType == kAudioPcm) {
        samples = bytes / 2;
        pieces.push_back({const_cast<std::uint8_t*>(payload), 2 * samples});
    } else {
        samples = bytes;
        m_pcm.resize(2 * samples);
        int decoded = 0;
        auto* in = const_cast<std::uint8_t*>(payload);
        auto* out = reinterpret_cast<char*>(m_pcm.data());
        const int count = static_cast<int>(samples);
        (frame.nEncodeType == kAudioUlaw ? g711u_Decode : g711a_Decode)(in, out, count, &decoded);
        pieces.push_back({m_pcm.data(), m_pcm.size()});
    }
    std::string error;
    const bool ok = m_file->appendChunk("01wb", 0, std::move(pieces), error);
    if (ok)
        m_counts.audioSamples += static_cast<std::uint32_t>(samples);
    return written(ok, error, false);
}

int AviRecording::addKeyFrame(const std::uint8_t* data, std::size_t length)
{
    StreamCounts next = m_counts;
    readKeyHeader(data, next);
    std::uint8_t prefix[8];
    std::memcpy(prefix, kKeyFramePrefix, 4);
    std::memcpy(prefix + 4, data + kKeyTimeAt, 4);
    std::string error;
    const bool ok = m_file->appendChunk("00dc", kIndexKeyFrame,
        {{prefix, sizeof prefix},
            {const_cast<std::uint8_t*>(data + kKeyHeaderBytes), length - kKeyHeaderBytes}},
        error);
    if (ok) {
        m_counts = next;
        ++m_counts.videoFrames;
        m_hasVideo = true;
        m_waitForKeyFrame = false;
    } else {
        m_waitForKeyFrame = true;
    }
    return written(ok, error, true);
}

int AviRecording::addOtherFrame(const std::uint8_t* data, std::size_t length, bool video)
{
    const std::size_t skip = video ? kShortHeaderBytes : 0;
    std::string error;
    const bool ok = m_file->appendChunk("00dc", 0,
        {{m_side.data(), m_sideLength}, {const_cast<std::uint8_t*>(data + skip), length - skip}}, error);
    if (ok) {
        m_sideLength = 0;
        if (video)
            ++m_counts.videoFrames;
    } else if (video) {
        m_waitForKeyFrame = true; // the frames up to the next key frame refer to the lost one
    }
    return written(ok, error, video);
}

int AviRecording::written(bool ok, const std::string& error, bool video)
{
    if (!ok) {
        logFailure(error);
        return -1;
    }
    m_failing = false;
    refreshHeader(video);
    return 0;
}

// The header follows the file once a second of video, and at once when a
// stream appears, so that a recording cut off by a crash keeps all but its
// last moments.
void AviRecording::refreshHeader(bool video)
{
    if (video)
        ++m_framesSinceHeader;
    const bool streamAppeared = !m_headerWritten || m_counts.hasAudio != m_headerHasAudio;
    if (!streamAppeared && m_framesSinceHeader < m_counts.frameRate)
        return;
    std::string error;
    if (!m_file->writeProvisionalHeader(m_counts, error)) {
        logFailure(error);
        return;
    }
    m_framesSinceHeader = 0;
    m_headerWritten = true;
    m_headerHasAudio = m_counts.hasAudio;
}

void AviRecording::logFailure(const std::string& error)
{
    if (m_failing)
        return;
    m_failing = true;
    logError(m_file->path(), error);
}

int AviRecording::finish()
{
    if (!m_hasVideo)
        return -1;
    std::string error;
    if (!m_file->finish(m_counts, error)) {
        m_failing = false;
        logFailure(error);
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
    auto file = AviFile::create(path, error);
    if (!file) {
        logError(path, error);
        return nullptr;
    }
    return new AviRecording(std::move(file));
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
