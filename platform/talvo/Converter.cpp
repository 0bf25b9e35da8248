#include "Converter.h"

#include "DataRecorder.h"
#include "FileIndex.h"
#include "FileSource.h"
#include "G711.h"
#include "MediaWriter.h"

#include <WholeFile.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace talvo {

namespace {

constexpr std::uint32_t kRecordedRate = 8000; // the files' sound is 8 kHz

// A frame of the source as the conversion takes it.
struct SourceFrame {
    tarn::stream::Frame frame;
    std::int64_t stampMs = 0;
    std::uint32_t frameRate = 0;
};

// The frames of a source in file order, and how far into the file they
// reach. A frame stays valid until the next call.
class FrameFeed {
public:
    virtual ~FrameFeed() = default;
    virtual bool next(SourceFrame& out) = 0;
    virtual std::uint64_t position() const = 0;
};

// A file read through its index: AVI files, whose chunks are found by their
// headers without reading the video, and any file an MP4 target is made
// from, which must know before its first picture whether it has sound.
class IndexedFeed final : public FrameFeed {
public:
    explicit IndexedFeed(FileSource& source)
        : m_source(source)
    {
    }

    bool next(SourceFrame& out) override
    {
        if (!m_source.next(m_frame))
            return false;
        out.frame = tarn::stream::Frame{m_frame.bytes.data(), m_frame.bytes.size(), m_frame.header};
        out.stampMs = m_frame.stampMs;
        out.frameRate = m_frame.frameRate;
        return true;
    }
    std::uint64_t position() const override { return m_source.position(); }

private:
    FileSource& m_source;
    QueuedFrame m_frame;
};

// A framed stream read once, front to back, as it is converted.
class StreamFeed final : public FrameFeed {
public:
    explicit StreamFeed(FilePtr file)
        : m_file(std::move(file))
        , m_reader(m_file.get())
    {
    }

    bool next(SourceFrame& out) override
    {
        if (!m_reader.next(out.frame))
            return false;
        out.stampMs = m_reader.stampMs();
        out.frameRate = m_reader.frameRate();
        return true;
    }
    std::uint64_t position() const override { return m_reader.frameEnd(); }

private:
    FilePtr m_file;
    StreamFileReader m_reader;
};

// Progress in bytes of the source: after every video frame, how far into the
// file the conversion has come, and the whole size once the target is
// complete.
class Progress {
public:
    Progress(TALVO_ProgressCallback callback, void* user, std::uint64_t total)
        : m_callback(callback)
        , m_user(user)
        , m_total(static_cast<unsigned long>(total))
    {
    }
    void at(std::uint64_t position) const
    {
        if (m_callback != nullptr)
            m_callback(std::min(static_cast<unsigned long>(position), m_total), m_total, m_user);
    }
    void done() const { at(m_total); }

private:
    TALVO_ProgressCallback m_callback;
    void* m_user;
    unsigned long m_total;
};

class Conversion {
public:
    Conversion(FrameFeed& feed, const std::string& target, Container container, bool hasAudio)
        : m_feed(feed)
        , m_out(target)
        , m_container(container)
        , m_hasAudio(hasAudio)
    {
    }

    // The target is opened at the source's first frame: a file without any
    // fails as the wrong format, whatever the target.
    bool run(const Progress& progress, int& error)
    {
        SourceFrame frame;
        while (m_feed.next(frame)) {
            if (!m_out.isOpen() && !openTarget(error))
                return false;
            if (!take(frame, error))
                return false;
            if (!m_out.pushToDisk(writtenBytes())) {
                error = TALVO_ERR_WRITE;
                return false;
            }
            if (frame.frame.isVideo())
                progress.at(m_feed.position());
        }
        if (!finish(error))
            return false;
        if (!m_out.commit()) {
            error = TALVO_ERR_WRITE;
            return false;
        }
        progress.done();
        return true;
    }

private:
    // The writers fill the part file by name; what they write goes on to the
    // disk as the file grows, so that its final sync is short, and only a
    // whole conversion replaces what was at the target.
    bool openTarget(int& error)
    {
        if (!m_out.open()) {
            error = TALVO_ERR_OPEN_FILE;
            return false;
        }
        // AVI files are written as the data recordings are, so that every
        // AVI file of the library has one layout.
        if (m_container == Container::Avi && !(m_recorder = DataRecorder::start(m_out.partPath(), error)))
            return false;
        return true;
    }

    bool take(const SourceFrame& frame, int& error)
    {
        if (m_recorder) {
            m_recorder->take(frame.frame);
            if (m_recorder->failed()) {
                error = TALVO_ERR_WRITE;
                return false;
            }
            return true;
        }
        const tarn::stream::Frame& f = frame.frame;
        if (f.isVideo())
            return writeVideo(frame, error);
        if (m_writer && f.isAudio() && tsf_sample_rate(f.header.audioRate) == kRecordedRate
            && audioSamples(f.header, f.payload(), m_samples)
            && !m_writer->writeAudio(m_samples.data(), m_samples.size())) {
            error = TALVO_ERR_WRITE;
            return false;
        }
        return true;
    }

    bool writeVideo(const SourceFrame& frame, int& error)
    {
        const tarn::stream::Frame& f = frame.frame;
        if (!m_writer) {
            if (!f.isKeyFrame())
                return true; // a file starts at a key frame
            WriterOptions options;
            options.encodeType = f.header.encodeType;
            options.width = f.header.width;
            options.height = f.header.height;
            options.frameRate = static_cast<int>(frame.frameRate);
            options.audio = m_hasAudio;
            options.startMs = frame.stampMs;
            m_encodeType = f.header.encodeType;
            m_writer
                = MediaWriter::open(m_out.partPath(), options, f.payload(), f.header.payloadLength, error);
            if (!m_writer)
                return false;
        }
        if (f.header.encodeType != m_encodeType)
            return true; // one file holds one codec
        if (!m_writer->writeVideo(f.payload(), f.header.payloadLength, f.isKeyFrame(), frame.stampMs)) {
            error = TALVO_ERR_WRITE;
            return false;
        }
        return true;
    }

    std::uint64_t writtenBytes() const
    {
        if (m_recorder)
            return m_recorder->fileBytes();
        return m_writer ? m_writer->fileBytes() : 0;
    }

    bool finish(int& error)
    {
        const bool pictures = m_recorder ? m_recorder->hasPictures() : m_writer != nullptr;
        if (!pictures) {
            error = TALVO_ERR_FORMAT; // no key frame: nothing to convert
            return false;
        }
        const bool finished = m_recorder ? m_recorder->stop() : m_writer->finish();
        // The writers close the part file and remove their side files before
        // it is synced and takes its name.
        m_recorder.reset();
        m_writer.reset();
        if (!finished) {
            error = TALVO_ERR_WRITE;
            return false;
        }
        return true;
    }

    FrameFeed& m_feed;
    tarn::wholefile::WholeFile m_out;
    Container m_container;
    bool m_hasAudio;
    std::unique_ptr<DataRecorder> m_recorder; // AVI
    std::unique_ptr<MediaWriter> m_writer;    // MP4, from the first key frame on
    std::uint8_t m_encodeType = 0;
    std::vector<std::int16_t> m_samples;
};

} // namespace

bool convertFile(const std::string& source, const std::string& target, Container container,
    TALVO_ProgressCallback progress, void* user, int& error)
{
    auto indexed = container == Container::Mp4 ? openFileSource(source, error) : openAviSource(source, error);
    if (indexed) {
        IndexedFeed feed(*indexed);
        return Conversion(feed, target, container, indexed->hasAudio())
            .run(Progress(progress, user, indexed->size()), error);
    }
    if (container == Container::Mp4 || error != TALVO_ERR_FORMAT)
        return false;
    FilePtr file(std::fopen(source.c_str(), "rb"));
    if (!file) {
        error = TALVO_ERR_OPEN_FILE;
        return false;
    }
    const std::uint64_t size = fileBytes(file.get());
    StreamFeed feed(std::move(file));
    return Conversion(feed, target, container, false).run(Progress(progress, user, size), error);
}

} // namespace talvo
