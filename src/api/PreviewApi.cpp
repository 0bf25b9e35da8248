// Live windows: binding, opening and closing, sound, colour, rendering and fluency.
#include "TarnPreview.h"

#include "ApiSupport.h"
#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "Handler/MonitorHandle.h"
#include "Handler/PlaybackHandle.h"
#include "TarnErrors.h"
#include "decode/DecodeManager.h"

#include <algorithm>

namespace {

constexpr int kLiveSubType = kReconnectOnLinkLoss;

CMonitorHandle& liveView() { return *CMonitorHandle::Instance(); }

CPlayWndInfo* liveWindow(int window) { return CGlobalAppData::Instance()->GetPlayWndInfo(window); }

bool isLiveNumber(int window) { return window < tarn::wnd::kPlaybackFirst; }

// The live windows in number order.
std::vector<CPlayWndInfo*> liveWindows()
{
    std::vector<CPlayWndInfo*> windows;
    CGlobalAppData& app = *CGlobalAppData::Instance();
    for (CPlayWndInfo* info = app.GetFirstPlayWndInfo(); info != nullptr; info = app.GetNextPlayWndInfo())
        windows.push_back(info);
    return windows;
}

// Switches the sound of one window, or of every live one whose flag is not
// yet `on` for a negative number; the flag follows what was sent. A live
// window the host created above 255 is still the live handler's.
void switchSound(int window, bool on)
{
    const auto apply = [on](CPlayWndInfo& info, bool live) {
        const int number = info.GetWndNo();
        bool sent = false;
        if (live)
            sent = on ? liveView().OpenAudio(number) : liveView().CloseAudio(number);
        else
            sent = (on ? CPlaybackHandle::Instance()->OpenAudio(number)
                       : CPlaybackHandle::Instance()->CloseAudio(number))
                != 0;
        info.SetAudioSwitch(on ? sent : !sent);
    };
    if (window < 0) {
        for (CPlayWndInfo* info : liveWindows()) {
            if (info->IsAudioSwitch() != on)
                apply(*info, true);
        }
    } else if (CPlayWndInfo* info = isLiveNumber(window)
            ? liveWindow(window)
            : CGlobalAppData::Instance()->GetPlaybackWndInfo(window)) {
        apply(*info, isLiveNumber(window));
    }
}

} // namespace

int Tarn_Client_CreatePlayWindow(int window, void* handle, int kind)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    CGlobalAppData& app = *CGlobalAppData::Instance();
    if (kind == Tarn_Window_Live)
        app.SetPlayWndHWnd(handle, window);
    else if (kind == Tarn_Window_Playback)
        app.SetPlayBackWndHWnd(handle, window);
    return 0;
}

int Tarn_Client_StartPreview(long device, int window, int channel, int stream, int keep)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    liveView().OpenVideo(device, channel, window, stream, kLiveSubType, true, false, keep == 0, 0);
    return 1;
}

int Tarn_Client_StopPreviewByWnd(int window, int userSource)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    liveView().CloseVideobyWnd(window, false, userSource);
    return 1;
}

int Tarn_Client_StopPreview(int device, int channel)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    liveView().CloseVideo(static_cast<long>(device), channel);
    return 1;
}

int Tarn_Client_StartPreviewAll(int stream)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    const std::vector<Tarn_DeviceInfo> devices = CDataCenter::Instance()->devices();
    const std::vector<CPlayWndInfo*> windows = liveWindows();
    const std::size_t pairs = std::min(devices.size(), windows.size());
    for (std::size_t i = 0; i < pairs; ++i)
        liveView().OpenVideo(static_cast<long>(devices[i].ID), 0, windows[i]->GetWndNo(), stream,
            kLiveSubType, true, false, true, 0);
    return 1;
}

int Tarn_Client_IsWindowPlaying(int window)
{
    const tarn::api::Call call;
    if (!call)
        return 0;
    const CPlayWndInfo* info = liveWindow(window);
    return info != nullptr && (info->GetPlayType() != EnumPlayType::Idle || info->GetSubType() != 0) ? 1 : 0;
}

int Tarn_Client_GetPlayStatus(int window, int* playType)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (playType == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    const CPlayWndInfo* info = liveWindow(window);
    if (info == nullptr || info->GetPlayType() == EnumPlayType::Idle)
        return TARN_CLIENT_ERROR_NO_WINDOW;
    *playType = static_cast<int>(info->GetPlayType());
    return static_cast<int>(info->GetStatus());
}

int Tarn_Client_GetWndChannelInfo(int window, long* device, int* channel)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (device == nullptr || channel == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    const CPlayWndInfo* info = liveWindow(window);
    if (info == nullptr)
        return TARN_CLIENT_ERROR_WINDOW_NOTEXIST;
    *device = static_cast<long>(info->GetDeviceID());
    *channel = info->GetChannel();
    return info->GetStatus() != EnumPlayStatus::Idle ? 1 : 0;
}

int Tarn_Client_DisplayRegion(int window, QPoint from, QPoint to, int width, int height, bool on)
{
    const tarn::api::Call call;
    if (!call)
        return 0;
    const bool shown = isLiveNumber(window)
        ? liveView().DisplayRegion(window, from, to, width, height, on)
        : CPlaybackHandle::Instance()->DisplayRegion(window, from, to, width, height, on);
    return shown ? 1 : 0;
}

int Tarn_Client_GetVideoSize(int window, int* width, int* height)
{
    const tarn::api::Call call;
    if (!call)
        return 0;
    if (width == nullptr || height == nullptr)
        return 0;
    const bool known = isLiveNumber(window)
        ? liveView().GetVideoSize(window, width, height)
        : CPlaybackHandle::Instance()->GetVideoSize(window, width, height);
    return known ? 1 : 0;
}

int Tarn_Client_AlarmDraw(int window)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    CDecodeManager::Instance()->GetDecodeChannel(window);
    return 0;
}

int Tarn_Client_OpenSound(int window)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    switchSound(window, true);
    return 1;
}

int Tarn_Client_CloseSound(int window)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    switchSound(window, false);
    return 1;
}

int Tarn_Client_isSounding(int window)
{
    const tarn::api::Call call;
    if (!call)
        return 0;
    const CPlayWndInfo* info
        = isLiveNumber(window) ? liveWindow(window) : CGlobalAppData::Instance()->GetPlaybackWndInfo(window);
    return info != nullptr && info->IsAudioSwitch() ? 1 : 0;
}

int Tarn_Client_GetColorInfo(int window, int values[4])
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (values != nullptr)
        liveView().getColor(window, values[0], values[1], values[2], values[3]);
    return 0;
}

int Tarn_Client_SetColorInfo(int window, const int values[4])
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (values != nullptr)
        liveView().SetColor(window, values[0], values[1], values[2], values[3]);
    return 0;
}

int Tarn_Client_SetPlayRenderStatus(int window, int endWindow, int on)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    liveView().SetRenderStatus(window, endWindow, on != 0);
    return 1;
}

int Tarn_Client_SetFluencylevel(int level)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return liveView().SetFluencyLevel(level);
}

int Tarn_Client_IsSupportOpenGL(void)
{
    const tarn::api::Call call;
    return call ? liveView().IsSupportOpenGL() : 0;
}
