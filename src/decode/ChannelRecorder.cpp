#include "decode/ChannelRecorder.h"

#include "Global/Log.h"
#include "Global/WriteLogThread.h"
#include "decode/AviWriter.h"

#include "OrbelParser.h"
#include <FreeName.h>

#include <QDateTime>
#include <QDir>
#include <QString>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

namespace tarn::decode {

namespace {

constexpr unsigned long kParsePieceBytes = 65536;
constexpr std::size_t kPendingBytes = 1048576;

bool endsWith(const std::string& text, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// Creates the folder of `path` when missing (one level, as a recording's
// caller has made its parents).
bool makeFolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return true;
    const QString folder = QString::fromLocal8Bit(path.c_str(), static_cast<int>(slash));
    return QDir(folder).exists() || QDir().mkdir(folder);
}

void logWriteError(const std::string& path)
{
    CWriteLogThread::Instance()->AddErrorLog(
        QString("%1 recording %2: %3")
            .arg(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                QString::fromLocal8Bit(path.c_str()),
                QString::fromStdString(std::generic_category().message(errno))));
}

// Formats whose name follows the stream: an H.265 stream moves such a file
// to the ".h265" form. An ".mp4" name and a name chosen by the encode mode stay.
bool followsStream(RecordFormat format)
{
    return format != RecordFormat::Mp4 && format != RecordFormat::RawByEncodeMode;
}

// The codec a file's name promises: its name moves to the other form when
// the stream turns out to carry the other codec.
StreamCodec codecOfName(const std::string& path, RecordFormat format)
{
    if (!followsStream(format))
        return StreamCodec::Unknown;
    if (endsWith(path, "h265"))
        return StreamCodec::H265;
    return endsWith(path, "avi") || endsWith(path, "h264") ? StreamCodec::H264 : StreamCodec::Unknown;
}

} // namespace

std::string withH265Suffix(const std::string& path)
{
    if (endsWith(path, "avi"))
        return path.substr(0, path.size() - 3) + "h265";
    if (endsWith(path, "h264"))
        return path.substr(0, path.size() - 4) + "h265";
    return path;
}

ChannelRecorder::ChannelRecorder() = default;

ChannelRecorder::~ChannelRecorder()
{
    std::lock_guard lock(m_mutex);
    closeLocked();
}

bool ChannelRecorder::start(const std::string& path, RecordFormat format, bool callerNamesNextFile)
{
    std::lock_guard lock(m_mutex);
    if (m_file || m_avi || m_waiting)
        return false;
    m_format = format;
    m_codec = StreamCodec::Unknown;
    m_ownNextFile = !callerNamesNextFile;
    m_startPath = path;
    return openFile(path);
}

bool ChannelRecorder::openFile(const std::string& path)
{
    // The name must fit also in its ".h265" form: a cut name would be another file's.
    if (path.empty() || withH265Suffix(path).size() >= kRecordPathBytes || !makeFolderOf(path))
        return false;
    m_writeFailed = false;
    m_hasKeyFrame = false;
    m_pending.clear();
    m_pending.reserve(kPendingBytes);
    if (endsWith(path, "avi") && m_format == RecordFormat::Avi) {
        m_avi = aviConv_init(path.c_str());
        if (!m_avi)
            return false;
    } else if (!openRaw(path)) {
        return false;
    }
    std::snprintf(m_fileName, sizeof m_fileName, "%s", path.c_str());
    m_fileCodec = codecOfName(path, m_format);
    m_parser = ORBEL_Create(0);
    qCDebug(lcMedia) << "fopen  " << path.c_str() << "  "
                     << QDateTime::currentDateTime().toString("yyyyMMdd hh:mm:ss:zzz");
    return true;
}

bool ChannelRecorder::openRaw(const std::string& path)
{
    m_file.reset(std::fopen(path.c_str(), "ab"));
    return m_file != nullptr;
}

bool ChannelRecorder::stop(int* needH265Name, int encodeMode)
{
    std::lock_guard lock(m_mutex);
    if (needH265Name) {
        const bool byMode = m_format == RecordFormat::RawByEncodeMode;
        *needH265Name = (m_codec == StreamCodec::H265 && !(byMode && encodeMode == int(EncodeMode::H264)))
            || (m_codec == StreamCodec::H264 && byMode && encodeMode == int(EncodeMode::H265));
    }
    if (!m_file && !m_avi && !m_waiting)
        return false;
    closeLocked();
    return true;
}

void ChannelRecorder::closeLocked()
{
    endFile();
    m_waiting = false;
    m_held = {};
    m_heldBytes = 0;
    m_pending = {};
}

// Completes the file; the recording then waits for its next one.
void ChannelRecorder::endFile()
{
    flushPending();
    m_file.reset();
    if (m_avi) {
        aviConv_free(m_avi);
        m_avi = nullptr;
    }
    ORBEL_Destroy(m_parser);
    m_parser = nullptr;
    m_cutArmed = false;
    m_waiting = true;
    m_heldOverflow = false;
}

bool ChannelRecorder::isRecording() const
{
    std::lock_guard lock(m_mutex);
    return m_file || m_avi || m_waiting;
}

std::string ChannelRecorder::fileName() const
{
    std::lock_guard lock(m_mutex);
    return m_fileName;
}

bool ChannelRecorder::cutAtNextKeyFrame()
{
    std::lock_guard lock(m_mutex);
    if (!m_file && !m_avi)
        return m_waiting;
    if (m_parsed)
        m_cutArmed = true;
    else
        endFile(); // a stream the parser cannot read shows no key frame to wait for
    return true;
}

bool ChannelRecorder::waitsForNextFile() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting;
}

bool ChannelRecorder::streamIsH265() const
{
    std::lock_guard lock(m_mutex);
    return m_codec == StreamCodec::H265;
}

bool ChannelRecorder::continueIn(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    return continueLocked(path);
}

bool ChannelRecorder::continueLocked(const std::string& path)
{
    if (!m_waiting || !openFile(path))
        return false;
    m_waiting = false;
    std::vector<std::vector<unsigned char>> held = std::exchange(m_held, {});
    m_heldBytes = 0;
    for (const auto& packet : held) {
        if (m_waiting)
            hold(packet.data(), packet.size()); // the held packets end this file too
        else
            takeLocked(packet.data(), packet.size());
    }
    return true;
}

void ChannelRecorder::take(const unsigned char* data, unsigned long length, bool parsed)
{
    if (!data || length == 0)
        return;
    std::lock_guard lock(m_mutex);
    m_parsed = parsed;
    if (m_waiting)
        hold(data, length);
    else if (m_file || m_avi)
        takeLocked(data, length);
}

void ChannelRecorder::takeLocked(const unsigned char* data, unsigned long length)
{
    if (m_parsed && m_parser && parse(data, length)) {
        hold(data, length); // the packet opens the next file
        if (m_ownNextFile)
            continueOnOwn();
        return;
    }
    if (m_file)
        writePending(data, length);
}

// The next file after a codec change, for a caller that names none: the
// given name in the codec's form, or its first free "-2", "-3", ... under the
// one naming rule.
void ChannelRecorder::continueOnOwn()
{
    const std::string ended = m_fileName;
    if (!m_hasKeyFrame)
        std::remove(ended.c_str()); // it holds no picture
    const std::string named = m_codec == StreamCodec::H265 ? withH265Suffix(m_startPath) : m_startPath;
    const std::string next = wholefile::claimFreeName(named, wholefile::Claim::File, kRecordPathBytes);
    qCDebug(lcMedia) << "record goes on after a codec change in" << next.c_str();
    if (next.empty() || !continueLocked(next)) {
        wholefile::dropClaim(next, wholefile::Claim::File);
        logWriteError(next.empty() ? named : next);
    }
}

void ChannelRecorder::hold(const unsigned char* data, unsigned long length)
{
    if (m_heldBytes + length > kHeldBytes) {
        if (!m_heldOverflow)
            CWriteLogThread::Instance()->AddErrorLog(
                QString("%1 recording %2: its next file came late, packets were lost")
                    .arg(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                        QString::fromLocal8Bit(m_fileName)));
        m_heldOverflow = true;
        return;
    }
    m_held.emplace_back(data, data + length);
    m_heldBytes += length;
}

// Whether the file ends before this frame: a key frame that a cut waits
// for, or the first frame of a codec the file's name does not promise.
bool ChannelRecorder::endsBefore(const H264_FRAME_INFO& frame) const
{
    if (frame.nType != ORBEL_FRAME_VIDEO)
        return false;
    const auto codec = static_cast<StreamCodec>(frame.nEncodeType);
    if (m_fileCodec != StreamCodec::Unknown && codec != StreamCodec::Unknown && codec != m_fileCodec)
        return true;
    return m_cutArmed && m_hasKeyFrame && frame.nSubType == ORBEL_VIDEO_KEY_FRAME;
}

// Follows the codec and, for an AVI file, writes the frames of the packet.
// True when the file ended before a frame of the packet.
bool ChannelRecorder::parse(const unsigned char* data, unsigned long length)
{
    for (unsigned long at = 0; at < length; at += kParsePieceBytes) {
        ORBEL_InputData(m_parser, data + at, std::min(kParsePieceBytes, length - at));
        while (H264_FRAME_INFO* frame = ORBEL_GetNextFrame(m_parser)) {
            if (frame->nFrameLength == 0)
                continue;
            if (frame->nType == ORBEL_FRAME_VIDEO) {
                m_codec = static_cast<StreamCodec>(frame->nEncodeType);
                if (endsBefore(*frame)) {
                    qCDebug(lcMedia) << "record file ends before a key frame or a new codec:" << m_fileName;
                    endFile();
                    return true;
                }
                if (frame->nSubType == ORBEL_VIDEO_KEY_FRAME)
                    m_hasKeyFrame = true;
            }
            if (m_avi && m_codec == StreamCodec::H264 && frame->nType != ORBEL_FRAME_PICTURE)
                addFrameToAvi(*frame);
        }
    }
    return false;
}

void ChannelRecorder::addFrameToAvi(H264_FRAME_INFO& frame)
{
    // The writer refuses what comes before the first key frame itself, but
    // an audio frame before it still tells the writer the sound's format.
    aviConv_addFrame(m_avi, frame.pHeader, static_cast<int>(frame.nLength), &frame);
}

void ChannelRecorder::writePending(const unsigned char* data, unsigned long length)
{
    flushPending();
    if (length > kPendingBytes) {
        writeRaw(data, length); // larger than the pending room: straight through
        return;
    }
    m_pending.assign(data, data + length);
}

void ChannelRecorder::flushPending()
{
    if (m_pending.empty())
        return;
    writeRaw(m_pending.data(), m_pending.size());
    m_pending.clear();
}

// Each packet reaches the operating system as it is written, so a killed
// process loses nothing that was written.
void ChannelRecorder::writeRaw(const unsigned char* data, std::size_t length)
{
    if (!m_file)
        return;
    const bool ok = std::fwrite(data, 1, length, m_file.get()) == length && std::fflush(m_file.get()) == 0;
    if (!ok && !m_writeFailed)
        logWriteError(m_fileName);
    m_writeFailed = !ok;
}

} // namespace tarn::decode
