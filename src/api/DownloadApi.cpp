// Downloads of device recordings.

#include "TarnErrors.h"
#include "TarnPlayback.h"

#include "Global/DataCenter.h"
#include "Handler/PlaybackHandle.h"
#include "api/ApiSupport.h"
#include "api/RecordConversion.h"

#include <cstring>

namespace {

// The download folder with room for its terminator.
constexpr int kFolderBytes = 256;

bool downloadFolder(char (&folder)[kFolderBytes])
{
    const QByteArray path = CDataCenter::Instance()->path(DataPath::Download).toLocal8Bit();
    if (path.size() >= kFolderBytes - 1)
        return false;
    std::memcpy(folder, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

} // namespace

TARN_API int Tarn_Client_StartDownloadRecordFile(
    const tagTarn_RecordInfo* file, Tarn_PlayPosCallback onPos, void* user)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (file == nullptr)
        return TARN_CLIENT_OK;
    Series_Play_Info info;
    info.lDeviceID = file->DeviceID;
    info.nChannel = file->Channel;
    info.nWnd = -1;
    info.posCallback = onPos;
    info.posUser = user;
    info.fileList.append(tarn::api::downloadRecord(*file));
    char folder[kFolderBytes] = {};
    if (!downloadFolder(folder) || CPlaybackHandle::Instance()->StartNetSeriesDownLoad(info, folder) == 0)
        return TARN_CLIENT_ERROR_PARAM;
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_DownloadByTime(
    const Tarn_TimePlayParam* span, Tarn_PlayPosCallback onPos, void* user)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (span == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    Time_Play_Info info;
    info.lStartTime = static_cast<std::int64_t>(span->BeginTime);
    info.lEndTime = static_cast<std::int64_t>(span->EndTime);
    info.lDeviceID = span->DeviceID;
    info.nChannel = span->Channel;
    info.nWnd = -1;
    info.posCallback = onPos;
    info.posUser = user;
    char folder[kFolderBytes] = {};
    char name[sizeof span->Name + 1] = {};
    std::memcpy(name, span->Name, strnlen(span->Name, sizeof span->Name));
    if (!downloadFolder(folder) || CPlaybackHandle::Instance()->StartNetTimeDownLoad(info, folder, name) == 0)
        return TARN_CLIENT_ERROR_PARAM;
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_StopDownloadRecordFile(int id)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CPlaybackHandle::Instance()->StopNetSeriesDownLoad(id);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_StopDownloadRecordByTime(int id)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CPlaybackHandle::Instance()->StopNetTimeDownLoad(id);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_GetDownloadPath(char* buffer, int size)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (buffer == nullptr || size < 1)
        return TARN_CLIENT_ERROR_PARAM;
    const QByteArray path = CDataCenter::Instance()->path(DataPath::Download).toLocal8Bit();
    std::memcpy(buffer, path.constData(),
        std::min(static_cast<std::size_t>(size), static_cast<std::size_t>(path.size())));
    if (path.size() < size)
        buffer[path.size()] = '\0';
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_SetDownloadPath(const char* folder)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (folder == nullptr || std::strlen(folder) >= kFolderBytes - 1)
        return TARN_CLIENT_ERROR_PARAM;
    CDataCenter::Instance()->setPath(DataPath::Download, QString::fromLocal8Bit(folder));
    CDataCenter::Instance()->saveSettings();
    return TARN_CLIENT_OK;
}
