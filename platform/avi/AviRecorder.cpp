#include "AviRecorder.h"

#include "AviFile.h"

#include <cstring>

namespace tarn::avi {

namespace {

constexpr std::uint32_t kDefaultFrameRate = 25;
constexpr std::uint8_t kKeyFrameMark[4] = {0x00, 0x00, 0x00, 0xFD};
constexpr std::size_t kSampleBytes = 2;

iovec piece(ByteSpan b) { return {const_cast<std::uint8_t*>(b.data), b.length}; }

} // namespace

std::unique_ptr<AviRecorder> AviRecorder::create(const std::string& path, std::string& error)
{
    auto file = AviFile::create(path, error);
    if (!file)
        return nullptr;
    return std::unique_ptr<AviRecorder>(new AviRecorder(std::move(file)));
}

AviRecorder::AviRecorder(std::unique_ptr<AviFile> file)
    : m_file(std::move(file))
{
}

AviRecorder::~AviRecorder() = default;

const std::string& AviRecorder::path() const { return m_file->path(); }

std::uint64_t AviRecorder::fileBytes() const { return m_file ? m_file->end() : 0; }

AviRecorder::Result AviRecorder::addKeyFrame(
    const PictureFormat& format, std::uint32_t timeSec, ByteSpan annexB)
{
    StreamCounts next = m_counts;
    next.codec = format.codec;
    next.frameRate = format.frameRate != 0 ? format.frameRate : kDefaultFrameRate;
    next.width = format.width;
    next.height = format.height;
    // A target that cannot seek keeps the header it gets before the first chunk.
    if (!m_hasVideo && !m_file->writeProvisionalHeader(next, m_error))
        return Result::Failed;
    std::uint8_t mark[sizeof kKeyFrameMark + sizeof timeSec];
    std::memcpy(mark, kKeyFrameMark, sizeof kKeyFrameMark);
    std::memcpy(mark + sizeof kKeyFrameMark, &timeSec, sizeof timeSec); // little-endian, as the records
    const bool ok
        = m_file->appendChunk("00dc", kIndexKeyFrame, {{mark, sizeof mark}, piece(annexB)}, m_error);
    if (!ok) {
        m_waitForKeyFrame = true;
        return written(false, true);
    }
    m_counts = next;
    ++m_counts.videoFrames;
    m_hasVideo = true;
    m_waitForKeyFrame = false;
    return written(true, true);
}

AviRecorder::Result AviRecorder::addVideoChunk(ByteSpan prefix, ByteSpan payload, bool countsAsPicture)
{
    if (m_waitForKeyFrame)
        return Result::Refused;
    const bool ok = m_file->appendChunk("00dc", 0, {piece(prefix), piece(payload)}, m_error);
    if (ok)
        ++m_counts.videoFrames;
    else if (countsAsPicture)
        m_waitForKeyFrame = true; // the pictures up to the next key frame refer to the lost one
    return written(ok, true);
}

AviRecorder::Result AviRecorder::addSound(ByteSpan pcm16, std::uint32_t sampleRate)
{
    m_counts.hasAudio = true;
    m_counts.sampleRate = sampleRate;
    if (!m_hasVideo)
        return Result::Refused;
    const std::size_t samples = pcm16.length / kSampleBytes;
    const bool ok = m_file->appendChunk(
        "01wb", 0, {{const_cast<std::uint8_t*>(pcm16.data), samples * kSampleBytes}}, m_error);
    if (ok)
        m_counts.audioSamples += static_cast<std::uint32_t>(samples);
    return written(ok, false);
}

AviRecorder::Result AviRecorder::written(bool ok, bool video)
{
    if (!ok)
        return Result::Failed;
    if (video)
        ++m_framesSinceHeader;
    const bool streamAppeared = !m_headerWritten || m_counts.hasAudio != m_headerHasAudio;
    if (!streamAppeared && m_framesSinceHeader < m_counts.frameRate)
        return Result::Written;
    if (!m_file->writeProvisionalHeader(m_counts, m_error))
        return Result::Failed; // the chunk is in the file; the header catches up at the next refresh
    m_framesSinceHeader = 0;
    m_headerWritten = true;
    m_headerHasAudio = m_counts.hasAudio;
    return Result::Written;
}

bool AviRecorder::finish()
{
    if (!m_hasVideo) {
        m_error = "no key frame was recorded";
        return false;
    }
    return m_file->finish(m_counts, m_error);
}

} // namespace tarn::avi
