#include "DataRecorder.h"

#include "FileRemoval.h"
#include "G711.h"
#include "Talvo.h"

#include <cstdio>

namespace talvo {

std::unique_ptr<DataRecorder> DataRecorder::start(const std::string& path, int& error)
{
    // The writer opens the file only at the first key frame; a name that
    // cannot be created fails here, not later.
    std::FILE* probe = std::fopen(path.c_str(), "wb");
    if (probe == nullptr) {
        error = TALVO_ERR_OPEN_FILE;
        return nullptr;
    }
    std::fclose(probe);
    return std::unique_ptr<DataRecorder>(new DataRecorder(path));
}

bool DataRecorder::decodeAudio(const tarn::stream::Frame& frame)
{
    constexpr std::uint32_t kRecordedRate = 8000; // the file's sound is 8 kHz
    return tsf_sample_rate(frame.header.audioRate) == kRecordedRate
        && audioSamples(frame.header, frame.payload(), m_samples);
}

void DataRecorder::check(bool ok)
{
    if (!ok && m_state == State::Writing) {
        m_state = State::Failed;
        m_writer->finish();
    }
}

void DataRecorder::openWriter()
{
    WriterOptions options;
    options.container = Container::Avi;
    options.encodeType = m_keyHeader.encodeType;
    options.width = m_keyHeader.width;
    options.height = m_keyHeader.height;
    options.frameRate = m_keyHeader.frameRate;
    options.audio = !m_heldAudio.empty();
    options.startMs = m_keyStampMs;
    int error = TALVO_OK;
    m_writer = MediaWriter::open(
        m_path, options, m_keyFrame.data() + m_keyHeader.headerLength, m_keyHeader.payloadLength, error);
    m_state = m_writer ? State::Writing : State::Failed;
    if (!m_writer)
        return;
    check(m_writer->writeVideo(
        m_keyFrame.data() + m_keyHeader.headerLength, m_keyHeader.payloadLength, true, m_keyStampMs));
    if (m_state == State::Writing)
        check(m_writer->writeAudio(m_heldAudio.data(), m_heldAudio.size()));
    m_keyFrame.clear();
    m_heldAudio.clear();
}

void DataRecorder::writeVideo(const tarn::stream::Frame& frame, std::int64_t stampMs)
{
    if (frame.header.encodeType != m_keyHeader.encodeType)
        return; // one file holds one codec
    if (frame.isKeyFrame())
        check(m_writer->flush());
    if (m_state == State::Writing)
        check(m_writer->writeVideo(frame.payload(), frame.header.payloadLength, frame.isKeyFrame(), stampMs));
}

void DataRecorder::take(const tarn::stream::Frame& frame, std::int64_t stampMs)
{
    switch (m_state) {
    case State::WaitingForKeyFrame:
        if (frame.isKeyFrame()) {
            m_keyFrame.assign(frame.data, frame.data + frame.length);
            m_keyHeader = frame.header;
            m_keyStampMs = stampMs;
            m_state = State::HoldingKeyFrame;
        }
        return;
    case State::HoldingKeyFrame:
        if (frame.isAudio()) {
            if (decodeAudio(frame))
                m_heldAudio.insert(m_heldAudio.end(), m_samples.begin(), m_samples.end());
            return;
        }
        if (!frame.isVideo())
            return;
        openWriter();
        if (m_state == State::Writing)
            writeVideo(frame, stampMs);
        return;
    case State::Writing:
        if (frame.isVideo())
            writeVideo(frame, stampMs);
        else if (frame.isAudio() && decodeAudio(frame))
            check(m_writer->writeAudio(m_samples.data(), m_samples.size()));
        return;
    case State::Failed:
        return;
    }
}

bool DataRecorder::stop()
{
    if (m_state == State::HoldingKeyFrame)
        openWriter();
    switch (m_state) {
    case State::WaitingForKeyFrame:
        removeWrittenFile(m_path); // nothing to keep
        return true;
    case State::Writing:
        return m_writer->finish();
    default:
        return false;
    }
}

} // namespace talvo
