#include "decode/ChannelRecorder.h"

#include "Global/Log.h"
#include "Global/WriteLogThread.h"
#include "decode/AviWriter.h"

#include "OrbelParser.h"
#include <FreeName.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstring>
#include <system_error>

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

bool ChannelRecorder::start(const std::string& path, RecordFormat format)
{
    std::lock_guard lock(m_mutex);
    // The name must fit also after an H.265 stream renames the file: a cut
    // name would be another file's.
    if (m_file || m_avi || path.empty() || withH265Suffix(path).size() >= kRecordPathBytes
        || !makeFolderOf(path))
        return false;
    m_format = format;
    m_codec = StreamCodec::Unknown;
    m_writeFailed = false;
    m_pending.clear();
    m_pending.reserve(kPendingBytes);
    if (endsWith(path, "avi") && format == RecordFormat::Avi) {
        m_avi = aviConv_init(path.c_str());
        if (!m_avi)
            return false;
    } else if (!openRaw(path)) {
        return false;
    }
    std::snprintf(m_fileName, sizeof m_fileName, "%s", path.c_str());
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
    if (!m_file && !m_avi)
        return false;
    closeLocked();
    return true;
}

void ChannelRecorder::closeLocked()
{
    flushPending();
    m_file.reset();
    if (m_avi) {
        aviConv_free(m_avi);
        m_avi = nullptr;
    }
    ORBEL_Destroy(m_parser);
    m_parser = nullptr;
    m_pending = {};
}

bool ChannelRecorder::isRecording() const
{
    std::lock_guard lock(m_mutex);
    return m_file || m_avi;
}

std::string ChannelRecorder::fileName() const
{
    std::lock_guard lock(m_mutex);
    return m_fileName;
}

void ChannelRecorder::take(const unsigned char* data, unsigned long length, bool parsed)
{
    if (!data || length == 0)
        return;
    std::lock_guard lock(m_mutex);
    if (!m_file && !m_avi)
        return;
    if (parsed && m_parser)
        parse(data, length);
    const bool needsSwitch
        = m_codec == StreamCodec::H265 && followsStream(m_format) && withH265Suffix(m_fileName) != m_fileName;
    if (needsSwitch)
        switchToH265();
    if (m_file)
        writePending(data, length);
}

// Follows the codec and, for an AVI file, writes the frames of the packet.
void ChannelRecorder::parse(const unsigned char* data, unsigned long length)
{
    for (unsigned long at = 0; at < length; at += kParsePieceBytes) {
        ORBEL_InputData(m_parser, data + at, std::min(kParsePieceBytes, length - at));
        while (H264_FRAME_INFO* frame = ORBEL_GetNextFrame(m_parser)) {
            if (frame->nFrameLength == 0)
                continue;
            if (frame->nType == ORBEL_FRAME_VIDEO)
                m_codec = static_cast<StreamCodec>(frame->nEncodeType);
            if (m_avi && m_codec == StreamCodec::H264 && frame->nType != ORBEL_FRAME_PICTURE)
                addFrameToAvi(*frame);
        }
    }
}

void ChannelRecorder::addFrameToAvi(H264_FRAME_INFO& frame)
{
    // The writer refuses what comes before the first key frame itself, but
    // an audio frame before it still tells the writer the sound's format.
    aviConv_addFrame(m_avi, frame.pHeader, static_cast<int>(frame.nLength), &frame);
}

// An AVI file, or a framed file named for H.264, of an H.265 stream: what was
// written before the codec was known goes with the old file.
void ChannelRecorder::switchToH265()
{
    const std::string old = m_fileName;
    // Another recording may have the ".h265" name: it is claimed as any new file.
    const std::string next
        = wholefile::claimFreeName(withH265Suffix(old), wholefile::Claim::File, kRecordPathBytes);
    m_file.reset();
    if (m_avi) {
        aviConv_free(m_avi);
        m_avi = nullptr;
    }
    std::remove(old.c_str());
    qCDebug(lcMedia) << "record switched to" << next.c_str();
    if (openRaw(next))
        std::snprintf(m_fileName, sizeof m_fileName, "%s", next.c_str());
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
