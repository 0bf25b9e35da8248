// Playback of recordings in playback windows.

#include "TarnErrors.h"
#include "TarnPlayback.h"

#include "Global/GlobalAppData.h"
#include "Handler/PlaybackHandle.h"
#include "api/ApiSupport.h"
#include "api/RecordConversion.h"

namespace {

CPlayWndInfo* playbackWindow(int window) { return CGlobalAppData::Instance()->GetPlaybackWndInfo(window); }

} // namespace

TARN_API int Tarn_Client_PlaybackByFile(int window, const tagTarn_RecordInfo* files, int count,
    long startTime, Tarn_PlayPosCallback onPos, void* user)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (files == nullptr || count < 1)
        return TARN_CLIENT_ERROR_PARAM;
    CPlayWndInfo* record = playbackWindow(window);
    if (record == nullptr)
        return TARN_CLIENT_ERROR_WINDOW_NOTEXIST;
    Series_Play_Info info;
    info.nPlayID = static_cast<std::uint32_t>(window);
    info.lDeviceID = files[0].DeviceID;
    info.nChannel = files[0].Channel;
    info.nWnd = window;
    info.hWnd = record->GetHWND();
    info.lStartTime = startTime;
    info.nListValue = files[count - 1].Provider;
    info.posCallback = onPos;
    info.posUser = user;
    for (int i = 0; i < count; ++i)
        info.fileList.append(tarn::api::playbackRecord(files[i]));
    if (files[0].Source == Tarn_RecordSource_Local)
        return CPlaybackHandle::Instance()->StartLocSeriesPlayback(info, true) ? TARN_CLIENT_OK
                                                                               : TARN_CLIENT_ERROR_PARAM;
    CPlaybackHandle::Instance()->StartNetSeriesPlayback(info);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_PlaybackByTime(
    int window, const Tarn_TimePlayParam* span, int, int, Tarn_PlayPosCallback onPos, void* user)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (span == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    CPlayWndInfo* record = playbackWindow(window);
    if (record == nullptr)
        return TARN_CLIENT_ERROR_WINDOW_NOTEXIST;
    Time_Play_Info info;
    info.nPlayID = static_cast<std::uint32_t>(window);
    info.nStreamValue = span->Stream;
    info.lStartTime = static_cast<std::int64_t>(span->BeginTime);
    info.lEndTime = static_cast<std::int64_t>(span->EndTime);
    info.lDeviceID = span->DeviceID;
    info.nChannel = span->Channel;
    info.nWnd = window;
    info.hWnd = record->GetHWND();
    info.posCallback = onPos;
    info.posUser = user;
    CPlaybackHandle::Instance()->StartNetTimePlayback(info, false);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_StopPlayback(int window)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CPlaybackHandle::Instance()->ClosePlaybackByWnd(window);
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_StopAllPlayback(void)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CPlaybackHandle::Instance()->StopMultiPlay();
    return TARN_CLIENT_OK;
}

TARN_API int Tarn_Client_PasuePlayback(int window)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CPlaybackHandle::Instance()->PausePlayback(window);
}

TARN_API int Tarn_Client_FastPlayback(int window)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CPlaybackHandle::Instance()->QuickPlayback(window);
}

TARN_API int Tarn_Client_SlowPlayback(int window)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CPlaybackHandle::Instance()->SlowPlayback(window);
}

TARN_API int Tarn_Client_SeekPlayback(int window, unsigned long permille)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CPlaybackHandle::Instance()->SeekPlayback(window, permille);
}

TARN_API int Tarn_Client_PlaybackNextFrame(int window)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CPlaybackHandle::Instance()->PlaybackNextFrame(window);
}

TARN_API int Tarn_Client_PlaybackPreFrame(int window)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CPlaybackHandle::Instance()->PlaybackPreFrame(window);
}

TARN_API int Tarn_Client_GetPlaybackStatus(int window, int* playType)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CPlaybackHandle::Instance()->GetPlaybackStatus(window, playType);
}

TARN_API int Tarn_Client_GetPlaySpeed(int window)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    const CPlayWndInfo* record = playbackWindow(window);
    return record ? record->GetPlaySpeed() : TARN_CLIENT_ERROR_NO_WINDOW;
}
