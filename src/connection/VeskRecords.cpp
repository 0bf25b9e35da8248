// Record queries, playback and download of device recordings.

#include "Global/Log.h"
#include "connection/KostraTimes.h"
#include "connection/RecordQueries.h"
#include "connection/VeskConnect.h"

#include "kostra.h"

#include <cstring>

namespace {

constexpr int kDownloadByTimeMode = 1;

// The SDK's file record of a file to play or download.
KOSTRA_FILE_DATA fileRecord(const TQ_RECORD_INFO& record)
{
    KOSTRA_FILE_DATA file{};
    file.ch = record.Channel;
    file.size = static_cast<uint32_t>(record.FileSize);
    const std::size_t length = strnlen(record.FilePath, sizeof record.FilePath);
    std::memcpy(file.sFileName, record.FilePath, std::min(length, sizeof file.sFileName - 1));
    file.stBeginTime = tarn::connection::sdkTime(static_cast<long>(record.StartTime));
    file.stEndTime = tarn::connection::sdkTime(static_cast<long>(record.EndTime));
    return file;
}

KOSTRA_FINDINFO spanRecord(int channel, long begin, long end, int stream)
{
    KOSTRA_FINDINFO span{};
    span.nChannel = channel;
    span.nStreamType = stream;
    span.startTime = tarn::connection::kostraTime(begin);
    span.endTime = tarn::connection::kostraTime(end);
    return span;
}

int control(long handle, KostraPlayBackAction action, long value)
{
    return KOSTRA_PlayBackControl(handle, action, value) ? 1 : 0;
}

} // namespace

tarn::connection::RecordQueries& CVeskConnect::records()
{
    std::call_once(
        m_recordsOnce, [this] { m_records = std::make_unique<tarn::connection::RecordQueries>(); });
    return *m_records;
}

void CVeskConnect::SetQueryCallBack(RecordQueryCallback callback) { records().setCallback(callback); }

int CVeskConnect::QueryRecrodFile(TQ_QUERY_RECORD condition, RecordQueryCallback callback, void* context)
{
    return records().queryOnRing(condition, callback, context);
}

int CVeskConnect::QueryRecordFile(TQ_QUERY_RECORD condition, void* context)
{
    return records().queryHere(condition, context);
}

long CVeskConnect::PlaybackByRecordFile(long login, int channel, TQ_RECORD_INFO* record,
    RecordPosCallback onPos, RecordDataCallback onData, void* user, void*)
{
    if (record == nullptr)
        return 0;
    const KOSTRA_FILE_DATA file = fileRecord(*record);
    const long handle = static_cast<long>(KOSTRA_PlayBackByName(login, &file, onPos, onData, user));
    qCDebug(lcDevice) << "CVeskConnect::PlaybackByRecordFile" << handle << login << channel << file.sFileName;
    return handle;
}

long CVeskConnect::DownLoadByRecordFile(
    long login, int, TQ_RECORD_INFO* record, const char* path, RecordPosCallback onPos, void* user)
{
    if (record == nullptr)
        return 0;
    const KOSTRA_FILE_DATA file = fileRecord(*record);
    return static_cast<long>(KOSTRA_GetFileByName(login, &file, path, onPos, user, 0));
}

long CVeskConnect::PlaybackByTime(long login, int channel, long begin, long end, RecordPosCallback onPos,
    RecordDataCallback onData, void* user, int stream, void*)
{
    const KOSTRA_FINDINFO span = spanRecord(channel, begin, end, stream);
    const long handle = static_cast<long>(KOSTRA_PlayBackByTimeEx(login, &span, onData, user, onPos, user));
    qCDebug(lcDevice) << "CVeskConnect::PlaybackByTime" << handle << " iD " << login << " Channel " << channel
                      << " stream " << stream;
    return handle;
}

long CVeskConnect::DownloadByTime(long login, int channel, long begin, long end, char* nameOut,
    const char* path, RecordPosCallback onPos, RecordDataCallback, void* user)
{
    KOSTRA_FINDINFO span = spanRecord(channel, begin, end, 0);
    const long handle
        = static_cast<long>(KOSTRA_GetFileByTime(login, &span, path, kDownloadByTimeMode, onPos, user, 0));
    if (nameOut && (handle == 0 || !KOSTRA_GetDownloadName(handle, nameOut, kDownloadNameBytes)))
        nameOut[0] = '\0';
    qCDebug(lcDevice) << "KOSTRA_GetFileByTime " << path;
    return handle;
}

int CVeskConnect::PausePlayback(long handle, long, long, bool pause)
{
    return control(handle, pause ? KOSTRA_PLAYBACK_PAUSE : KOSTRA_PLAYBACK_RESUME, 0);
}

int CVeskConnect::SeekPlayBack(long handle, long seconds, long, long, long)
{
    return control(handle, KOSTRA_PLAYBACK_SEEK, seconds);
}

int CVeskConnect::Fast(long handle, int, int level) { return control(handle, KOSTRA_PLAYBACK_FAST, level); }

int CVeskConnect::Slow(long handle, int, int level) { return control(handle, KOSTRA_PLAYBACK_SLOW, level); }

int CVeskConnect::StopPlayback(long handle, long, long)
{
    return handle == 0 ? 0 : (KOSTRA_StopPlayBack(handle) ? 1 : 0);
}

int CVeskConnect::StopDownLoad(long handle, long, long)
{
    return handle == 0 ? 0 : (KOSTRA_StopGetFile(handle) ? 1 : 0);
}

long CVeskConnect::GetPlayBackPos(long) { return 0; }
