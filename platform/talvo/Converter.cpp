#include "Converter.h"

#include "DataRecorder.h"
#include "FileSource.h"
#include "G711.h"
#include "MediaWriter.h"

#include <WholeFile.h>

#include <cstdio>
#include <vector>

namespace talvo {

namespace {

constexpr std::uint32_t kRecordedRate = 8000; // the files' sound is 8 kHz

class Conversion {
public:
    Conversion(FileSource& source, tarn::wholefile::WholeFile& out, Container container)
        : m_source(source)
        , m_out(out)
        , m_target(out.partPath())
        , m_container(container)
    {
    }

    bool run(TALVO_ProgressCallback progress, void* user, int& error)
    {
        return m_container == Container::Avi ? runAvi(progress, user, error) : runMp4(progress, user, error);
    }

private:
    // AVI files are written as the data recordings are, so that every AVI
    // file of the library has one layout.
    bool runAvi(TALVO_ProgressCallback progress, void* user, int& error)
    {
        auto recorder = DataRecorder::start(m_target, error);
        if (!recorder)
            return false;
        const auto total = static_cast<unsigned long>(m_source.videoFrames());
        unsigned long done = 0;
        QueuedFrame frame;
        while (m_source.next(frame)) {
            recorder->take(tarn::stream::Frame{frame.bytes.data(), frame.bytes.size(), frame.header});
            if (recorder->failed() || !m_out.pushToDisk()) {
                error = TALVO_ERR_WRITE;
                return false;
            }
            if (frame.isVideo() && progress != nullptr)
                progress(++done, total, user);
        }
        if (!recorder->hasPictures()) {
            error = TALVO_ERR_FORMAT; // no key frame: nothing to convert
            return false;
        }
        if (!recorder->stop()) {
            error = TALVO_ERR_WRITE;
            return false;
        }
        return true;
    }

    bool runMp4(TALVO_ProgressCallback progress, void* user, int& error)
    {
        const auto total = static_cast<unsigned long>(m_source.videoFrames());
        unsigned long done = 0;
        QueuedFrame frame;
        while (m_source.next(frame)) {
            if (!m_out.pushToDisk()) {
                error = TALVO_ERR_WRITE;
                return false;
            }
            if (frame.isVideo()) {
                if (!writeVideo(frame, error))
                    return false;
                ++done;
                if (progress != nullptr)
                    progress(done, total, user);
            } else if (m_writer && tsf_is_audio_kind(frame.header.kind)
                && tsf_sample_rate(frame.header.audioRate) == kRecordedRate
                && audioSamples(frame.header, frame.payload(), m_samples)
                && !m_writer->writeAudio(m_samples.data(), m_samples.size())) {
                error = TALVO_ERR_WRITE;
                return false;
            }
        }
        if (!m_writer) {
            error = TALVO_ERR_FORMAT; // no key frame: nothing to convert
            return false;
        }
        if (!m_writer->finish()) {
            error = TALVO_ERR_WRITE;
            return false;
        }
        return true;
    }

    bool writeVideo(const QueuedFrame& frame, int& error)
    {
        if (!m_writer) {
            if (!frame.isKeyFrame())
                return true; // a file starts at a key frame
            WriterOptions options;
            options.encodeType = frame.header.encodeType;
            options.width = frame.header.width;
            options.height = frame.header.height;
            options.frameRate = static_cast<int>(frame.frameRate);
            options.audio = m_source.hasAudio();
            options.startMs = frame.stampMs;
            m_encodeType = frame.header.encodeType;
            m_writer
                = MediaWriter::open(m_target, options, frame.payload(), frame.header.payloadLength, error);
            if (!m_writer)
                return false;
        }
        if (frame.header.encodeType != m_encodeType)
            return true; // one file holds one codec
        if (!m_writer->writeVideo(
                frame.payload(), frame.header.payloadLength, frame.isKeyFrame(), frame.stampMs)) {
            error = TALVO_ERR_WRITE;
            return false;
        }
        return true;
    }

    FileSource& m_source;
    // The writers fill the part file by name; what they write goes on to
    // the disk as the file grows, so that its final sync is short.
    tarn::wholefile::WholeFile& m_out;
    const std::string& m_target;
    Container m_container;
    std::unique_ptr<MediaWriter> m_writer;
    std::uint8_t m_encodeType = 0;
    std::vector<std::int16_t> m_samples;
};

} // namespace

bool convertFile(const std::string& source, const std::string& target, Container container,
    TALVO_ProgressCallback progress, void* user, int& error)
{
    auto file = openFileSource(source, error);
    if (!file)
        return false;
    // The writers fill a part file by name; only a whole conversion replaces
    // what was at the target.
    tarn::wholefile::WholeFile out(target);
    if (!out.open()) {
        error = TALVO_ERR_OPEN_FILE;
        return false;
    }
    if (!Conversion(*file, out, container).run(progress, user, error))
        return false;
    if (!out.commit()) {
        error = TALVO_ERR_WRITE;
        return false;
    }
    return true;
}

} // namespace talvo
