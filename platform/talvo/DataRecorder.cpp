/*
 * Routes stream frames into an AVI writer and decides where one file ends and the next begins.
 * Video passes through takeVideo(), which may close the file and refuse a key frame; sound is
 * decoded to PCM first. A null m_avi means the recording is between files until continueIn()
 * supplies the next writer. m_failed is never cleared, so one write error ends the whole
 * recording.
 */
#include "DataRecorder.h"

#include "FileRemoval.h"
#include "G711.h"
#include "Talvo.h"
#include "VideoDecoder.h"

namespace talvo {

namespace {

constexpr std::uint32_t kRecordedRate = 8000; // the file's sound is 8 kHz

tarn::avi::ByteSpan payloadOf(const tarn::stream::Frame& frame)
{
    return {frame.payload(), frame.header.payloadLength};
}

bool sameKeyHeader(const TsfHeader& a, const TsfHeader& b)
{
    return a.encodeType == b.encodeType && a.width == b.width && a.height == b.height;
}

} // namespace

std::unique_ptr<tarn::avi::AviRecorder> DataRecorder::createFile(const std::string& path)
{
    std::string why;
    return tarn::avi::AviRecorder::create(path, why);
}

std::unique_ptr<DataRecorder> DataRecorder::start(const std::string& path, int& error)
{
    auto avi = createFile(path);
    if (!avi) {
        error = TALVO_ERR_OPEN_FILE;
        return nullptr;
    }
    return std::unique_ptr<DataRecorder>(new DataRecorder(path, std::move(avi)));
}

void DataRecorder::check(tarn::avi::AviRecorder::Result result)
{
    if (result == tarn::avi::AviRecorder::Result::Failed)
        m_failed = true;
}

tarn::avi::PictureFormat DataRecorder::pictureFormat(const tarn::stream::Frame& keyFrame)
{
    const TsfHeader& h = keyFrame.header;
    // Probing is repeated only when the codec or header size changes, or after endFile() has
    // zeroed the width.
    if (m_width == 0 || !sameKeyHeader(h, m_probedHeader)) {
        m_width = h.width;
        m_height = h.height;
        probePictureSize(h.encodeType, keyFrame.payload(), h.payloadLength, m_width, m_height);
        m_probedHeader = h;
    }
    tarn::avi::PictureFormat format;
    format.codec
        = h.encodeType == TSF_ENCODE_H265 ? tarn::avi::VideoCodec::H265 : tarn::avi::VideoCodec::H264;
    format.frameRate = h.frameRate;
    format.width = static_cast<std::uint32_t>(m_width);
    format.height = static_cast<std::uint32_t>(m_height);
    return format;
}

bool DataRecorder::takeVideo(const tarn::stream::Frame& frame)
{
    // Without video in the file there is nothing to cut, so the first key frame never ends a file.
    if (frame.isKeyFrame() && m_avi->hasVideo() && (m_cutArmed || frame.header.encodeType != m_encodeType)) {
        endFile();
        return false;
    }
    if (frame.isKeyFrame() && m_encodeType == 0)
        m_encodeType = frame.header.encodeType;
    // Drops what comes before the first key frame, and delta frames of another codec, which the
    // file's pictures could not precede.
    if (m_encodeType == 0 || frame.header.encodeType != m_encodeType)
        return true;
    if (frame.isKeyFrame())
        check(m_avi->addKeyFrame(pictureFormat(frame), frame.header.timeSec, payloadOf(frame)));
    else
        check(m_avi->addVideoChunk({}, payloadOf(frame)));
    return true;
}

void DataRecorder::endFile()
{
    if (!m_avi->finish())
        m_failed = true;
    m_avi.reset();
    m_cutArmed = false;
    // Zero lets the next file take its codec from its own first key frame.
    m_encodeType = 0;
    m_width = 0;
    m_probedHeader = {};
}

void DataRecorder::continueIn(const std::string& path, std::unique_ptr<tarn::avi::AviRecorder> file)
{
    m_path = path;
    m_avi = std::move(file);
}

void DataRecorder::takeSound(const tarn::stream::Frame& frame)
{
    // Sound at another rate is skipped, not resampled.
    if (tsf_sample_rate(frame.header.audioRate) != kRecordedRate
        || !audioSamples(frame.header, frame.payload(), m_samples))
        return;
    check(m_avi->addSound(
        {reinterpret_cast<const std::uint8_t*>(m_samples.data()), m_samples.size() * sizeof(std::int16_t)},
        kRecordedRate));
}

bool DataRecorder::take(const tarn::stream::Frame& frame)
{
    // Between files frames are dropped yet reported as taken, so continueIn() must come before the
    // refused key frame is offered again.
    if (m_failed || !m_avi)
        return true;
    if (frame.isVideo())
        return takeVideo(frame);
    if (frame.isAudio())
        takeSound(frame);
    return true;
}

bool DataRecorder::stop()
{
    if (!m_avi)
        return !m_failed; // the file ended and was completed
    if (!m_avi->hasVideo()) {
        m_avi.reset();
        removeWrittenFile(m_path); // nothing to keep
        return !m_failed;
    }
    // finish() runs even after a failed write, so that the file is still completed; the earlier
    // error decides the result all the same.
    const bool finished = m_avi->finish();
    return finished && !m_failed;
}

} // namespace talvo
