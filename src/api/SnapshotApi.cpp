// Snapshots of windows and cameras, and their folder.
#include "TarnSnapshot.h"

#include "Global/DataCenter.h"
#include "Global/PlayWndInfo.h"
#include "Handler/MonitorHandle.h"
#include "Handler/PlaybackHandle.h"
#include "TarnErrors.h"
#include "api/ApiSupport.h"

#include <algorithm>
#include <cstring>

int Tarn_Client_CaptureByWnd(int window, int, const char* path)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    if (window >= tarn::wnd::kPlaybackFirst)
        return CPlaybackHandle::Instance()->CapturePicture(window, path) ? 1 : 0;
    return CMonitorHandle::Instance()->CaptureByWnd(window, path) ? 1 : 0;
}

int Tarn_Client_CaptureByChannel(long device, int channel, int, const char* path, int userValue)
{
    const tarn::api::Call call;
    if (!call)
        return tarn::api::kNotStarted;
    return CMonitorHandle::Instance()->CaptureByChannel(device, channel, path, userValue)
        ? 1
        : TARN_CLIENT_ERROR_PARAM;
}

int Tarn_Client_SetCapturePath(const char* folder, int type)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (folder == nullptr)
        return TARN_CLIENT_ERROR_PARAM;
    CDataCenter& data = *CDataCenter::Instance();
    data.setPath(DataPath::Capture, QString::fromLocal8Bit(folder));
    data.setCaptureType(type);
    data.saveSettings();
    return 1;
}

int Tarn_Client_GetCapturePath(char* buffer, int size)
{
    const tarn::api::Call call(tarn::api::Needs::NotStopping);
    if (!call)
        return tarn::api::kNotStarted;
    if (buffer == nullptr || size < 1)
        return TARN_CLIENT_ERROR_PARAM;
    const QByteArray folder = CDataCenter::Instance()->path(DataPath::Capture).toLocal8Bit();
    const auto length = std::min<std::size_t>(static_cast<std::size_t>(size), folder.size() + 1U);
    std::memcpy(buffer, folder.constData(), length); // the terminator comes along when it fits
    return 1;
}
