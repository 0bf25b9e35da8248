// Every exported function called by a host that has not started the library,
// or has stopped it: nothing crashes, and a call that needs the running
// library gives -1 (0 from a yes/no question) and does nothing.
#include "TarnClient.h"
#include "TestEnvironment.h"
#include "cloud/Aes128.h"

#include <QFile>
#include <QPoint>
#include <QString>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// What a call that needs the running library gives while it does not run.
constexpr int kRefused = -1;
constexpr int kNo = 0;

struct Call {
    const char* name;
    std::function<int()> run;
    int expected; // before Tarn_Client_Init and after Tarn_Client_UnInit
};

// A host calls a void function for its effect; the table counts it as 0.
int none(const std::function<void()>& run)
{
    run();
    return 0;
}

// Zero and null arguments throughout; a mode outside its range where zero
// would ask a server, and `folder` where an empty one would name the root.
std::vector<Call> everyFunction(const QString& folder)
{
    QString reply;
    return {
        // Cloud HTTP and the update check.
        {"Tarn_Client_HttpGet", [=]() mutable { return Tarn_Client_HttpGet({}, reply, -1); }, 1},
        {"Tarn_Client_HttpGetV2",
            [=]() mutable { return Tarn_Client_HttpGetV2({}, {}, reply, -1, nullptr, nullptr); }, 1},
        {"Tarn_Client_HttpPost", [=]() mutable { return Tarn_Client_HttpPost({}, {}, reply, -1); }, 1},
        {"Tarn_Client_CheckAppUpdate", [] { return Tarn_Client_CheckAppUpdate(nullptr); }, -1},
        // Device control and talk.
        {"Tarn_Client_DeviceLoginOrLogout", [] { return Tarn_Client_DeviceLoginOrLogout(0, false); },
            kRefused},
        {"Tarn_Client_DeviceReconnect", [] { return Tarn_Client_DeviceReconnect(0); }, kRefused},
        {"Tarn_Client_SendPTZCommand", [] { return Tarn_Client_SendPTZCommand(0, 0, 0, 0); }, kRefused},
        {"Tarn_Client_RebootDevice", [] { return Tarn_Client_RebootDevice(0); }, kRefused},
        {"Tarn_Client_SycDeviceTime", [] { return Tarn_Client_SycDeviceTime(0); }, kRefused},
        {"Tarn_Client_ClearDevLog", [] { return Tarn_Client_ClearDevLog({}); }, kRefused},
        {"Tarn_Client_SendPTZCtrl", [] { return Tarn_Client_SendPTZCtrl(0, 0, 0, 0, 0); }, kRefused},
        {"Tarn_Client_StartTalk", [] { return Tarn_Client_StartTalk(0, 0); }, kRefused},
        {"Tarn_Client_StopTalk", [] { return Tarn_Client_StopTalk(0, 0); }, kRefused},
        {"Tarn_CLient_OpenAudioRecord",
            [] { return Tarn_CLient_OpenAudioRecord(nullptr, 0, 0, 0, 0, nullptr, 0); }, kRefused},
        {"Tarn_CLient_CloseAudioRecord", [] { return Tarn_CLient_CloseAudioRecord(0); }, kRefused},
        {"Tarn_CLient_InputAudioData", [] { return Tarn_CLient_InputAudioData(0, nullptr, 0); }, kRefused},
        {"Tarn_Client_OpenTalk", [] { return Tarn_Client_OpenTalk(0, false); }, kRefused},
        // Device configuration, logs and upgrades.
        {"Tarn_Client_GetDeviceConfig", [] { return Tarn_Client_GetDeviceConfig(0, 0, 0, nullptr, 0, 0); },
            kRefused},
        {"Tarn_Client_SetDeviceConfig", [] { return Tarn_Client_SetDeviceConfig(0, 0, 0, nullptr, 0); },
            kRefused},
        {"Tarn_Client_GetDeviceConfig_V2",
            [] { return Tarn_Client_GetDeviceConfig_V2(0, 0, 0, nullptr, 0, 0); }, kRefused},
        {"Tarn_Client_SetDeviceConfig_V2", [] { return Tarn_Client_SetDeviceConfig_V2(0, 0, 0, nullptr, 0); },
            kRefused},
        {"Tarn_Client_GetDeviceEncodeConfigBitRateValue",
            [] { return Tarn_Client_GetDeviceEncodeConfigBitRateValue(0, 0, nullptr, 0, 0, nullptr); },
            kRefused},
        {"Tarn_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged",
            [] {
                return Tarn_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(
                    0, 0, nullptr, 0, nullptr, 0, nullptr);
            },
            kRefused},
        {"Tarn_Client_GetChannelName", [] { return Tarn_Client_GetChannelName(0, nullptr); }, kRefused},
        {"Tarn_Client_GetDecoderStatus", [] { return Tarn_Client_GetDecoderStatus(0, nullptr); }, kRefused},
        {"Tarn_Client_GetOemDeviceStatusInfo", [] { return Tarn_Client_GetOemDeviceStatusInfo(0); },
            kRefused},
        {"Tarn_Client_GetDeviceConfigByFunction",
            [] { return Tarn_Client_GetDeviceConfigByFunction(0, 0, 0, nullptr, 0, 0, nullptr); }, kRefused},
        {"Tarn_Client_SetDeviceConfigByFunction",
            [] { return Tarn_Client_SetDeviceConfigByFunction(0, 0, 0, nullptr, 0, 0, nullptr); }, kRefused},
        {"Tarn_Client_SetFishEyeMode", [] { return Tarn_Client_SetFishEyeMode(0, 0, 0); }, kRefused},
        {"Tarn_Client_DevGetConfig", [] { return Tarn_Client_DevGetConfig(0, 0, nullptr, 0); }, kRefused},
        {"Tarn_Client_DevSetConfig", [] { return Tarn_Client_DevSetConfig(0, 0, nullptr, 0); }, kRefused},
        {"Tarn_Client_QueryDeviceLogInfo", [] { return Tarn_Client_QueryDeviceLogInfo({}, 0, 0, 0, 0, 0); },
            kRefused},
        {"Tarn_Client_ExportDeviceLogInfo",
            [] { return Tarn_Client_ExportDeviceLogInfo({}, 0, 0, 0, 0, nullptr, nullptr); }, kRefused},
        {"Tarn_Client_StartDeviceUpgrade", [] { return Tarn_Client_StartDeviceUpgrade(0, nullptr, 0, 0); },
            kRefused},
        {"Tarn_Client_StartDeviceBatchUpgrade",
            [] { return Tarn_Client_StartDeviceBatchUpgrade(nullptr, 0, nullptr, 0); }, kRefused},
        {"Tarn_Client_StartCheckDevLink", [] { return Tarn_Client_StartCheckDevLink(); }, kRefused},
        // The device list and groups: the store alone.
        {"Tarn_Client_GetGroupList", [] { return Tarn_Client_GetGroupList(nullptr, nullptr); }, -1},
        {"Tarn_Client_AddGroup", [] { return static_cast<int>(Tarn_Client_AddGroup(nullptr)); }, -1},
        {"Tarn_Client_EditGroup", [] { return Tarn_Client_EditGroup(0, nullptr); }, -1},
        {"Tarn_Client_RemoveGroup", [] { return Tarn_Client_RemoveGroup(0); }, 0},
        {"Tarn_Client_GetGroupInfo", [] { return Tarn_Client_GetGroupInfo(0, nullptr); }, 0},
        {"Tarn_Client_GetGroupInfoByName", [] { return Tarn_Client_GetGroupInfoByName(nullptr, nullptr); },
            0},
        {"Tarn_Client_GetLocalDeviceList", [] { return Tarn_Client_GetLocalDeviceList(0, nullptr, nullptr); },
            -1},
        {"Tarn_Client_GetDeviceInfo", [] { return Tarn_Client_GetDeviceInfo(0, nullptr); }, -1},
        {"Tarn_Client_GetDeviceByID", [] { return Tarn_Client_GetDeviceByID(nullptr, nullptr); }, 0},
        {"Tarn_Client_GetDeviceByIP", [] { return Tarn_Client_GetDeviceByIP(nullptr, nullptr); }, 0},
        {"Tarn_Client_GetDeviceByCloudID", [] { return Tarn_Client_GetDeviceByCloudID(nullptr, 0, nullptr); },
            0},
        {"Tarn_Client_GetFirstDevice", [] { return Tarn_Client_GetFirstDevice(nullptr); }, 0},
        {"Tarn_Client_GetNextDevice", [] { return Tarn_Client_GetNextDevice(nullptr); }, 0},
        {"Tarn_Client_IsFinishReadLocalDevInfo", [] { return Tarn_Client_IsFinishReadLocalDevInfo(); }, 0},
        // No user's device list to read or to add to.
        {"Tarn_Client_ExportDevicesDB", [=] { return Tarn_Client_ExportDevicesDB(folder); }, -1},
        {"Tarn_Client_ImportDevicesDB", [=] { return Tarn_Client_ImportDevicesDB(folder); }, -1},
        // Adding, changing and removing devices.
        {"Tarn_Client_AddDeviceByIP",
            [] {
                return static_cast<int>(
                    Tarn_Client_AddDeviceByIP(nullptr, 0, nullptr, nullptr, 0, nullptr, 0, 0, 0, 0));
            },
            kRefused},
        {"Tarn_Client_AddDeviceByID",
            [] {
                return static_cast<int>(
                    Tarn_Client_AddDeviceByID(nullptr, nullptr, nullptr, 0, nullptr, 0, 0));
            },
            kRefused},
        {"Tarn_Client_AddDeviceByUUID",
            [] {
                return static_cast<int>(
                    Tarn_Client_AddDeviceByUUID(nullptr, nullptr, nullptr, 0, nullptr, 0));
            },
            kRefused},
        {"Tarn_Client_EditDevice", [] { return Tarn_Client_EditDevice(0, nullptr); }, kRefused},
        {"Tarn_Client_EditDeviceByID",
            [] { return Tarn_Client_EditDeviceByID(nullptr, nullptr, nullptr, nullptr); }, kRefused},
        {"Tarn_Client_RemoveDevice", [] { return Tarn_Client_RemoveDevice(0); }, kRefused},
        {"Tarn_Client_RemoveDeviceByID", [] { return Tarn_Client_RemoveDeviceByID(nullptr); }, kRefused},
        {"Tarn_Client_RemoveAllDevice", [] { return Tarn_Client_RemoveAllDevice(); }, kRefused},
        // Start-up, capabilities and the stubs.
        {"Tarn_Client_SetVideoDataEndCallback",
            [] { return none([] { Tarn_Client_SetVideoDataEndCallback(nullptr); }); }, 0},
        {"Tarn_Client_GetVendorCap", [] { return Tarn_Client_GetVendorCap(); }, 1},
        {"Tarn_Client_GetPlatformCap", [] { return Tarn_Client_GetPlatformCap(); }, 3},
        {"ParseCloudError", [] { return ParseCloudError(0); }, -1},
        {"Tarn_Client_StartAlarmLink", [] { return Tarn_Client_StartAlarmLink(); }, 1},
        {"Tarn_Client_StopAlarmLink", [] { return Tarn_Client_StopAlarmLink(); }, 1},
        {"Tarn_Client_UploadAlarm", [] { return Tarn_Client_UploadAlarm(); }, 1},
        {"Tarn_Client_StopAlarmRecord", [] { return Tarn_Client_StopAlarmRecord(); }, 1},
        {"Tarn_Client_RegisterAllCallback", [] { return Tarn_Client_RegisterAllCallback(); }, 1},
        {"Tarn_Client_SetLimitCloudFunction", [] { return Tarn_Client_SetLimitCloudFunction(); }, 1},
        {"Tarn_Client_SetBindCloudState", [] { return Tarn_Client_SetBindCloudState(); }, 1},
        {"Tarn_Client_RemoveGroupByName", [] { return Tarn_Client_RemoveGroupByName(); }, 0},
        {"Tarn_Client_QureyLocalRecordByWnd", [] { return Tarn_Client_QureyLocalRecordByWnd(); }, 0},
        {"Tarn_Client_QureyDeviceRecordByWnd", [] { return Tarn_Client_QureyDeviceRecordByWnd(); }, 0},
        {"Tarn_Client_GetAlarmArmConfig", [] { return Tarn_Client_GetAlarmArmConfig(); }, 0},
        {"Tarn_Client_SetAlarmArmConfig", [] { return Tarn_Client_SetAlarmArmConfig(); }, 0},
        {"Tarn_Client_AddRecordPlanDevice", [] { return Tarn_Client_AddRecordPlanDevice(); }, 0},
        {"Tarn_Client_GetAllRecordPlanDevices", [] { return Tarn_Client_GetAllRecordPlanDevices(); }, 0},
        {"Tarn_Client_AddRecordPlanTime", [] { return Tarn_Client_AddRecordPlanTime(); }, 0},
        {"Tarn_Client_RemoveRecordPlanTime", [] { return Tarn_Client_RemoveRecordPlanTime(); }, 0},
        {"Tarn_Client_GetRecordPlanTimeByIDandChannel",
            [] { return Tarn_Client_GetRecordPlanTimeByIDandChannel(); }, 0},
        {"Tarn_Client_TestIP", [] { return Tarn_Client_TestIP(); }, 0},
        {"Tarn_Client_WriteLocalLogInfo", [] { return Tarn_Client_WriteLocalLogInfo(); }, 0},
        {"Tarn_Client_SaveCaptureInfo", [] { return Tarn_Client_SaveCaptureInfo(); }, -25},
        {"Tarn_Client_QueryCaptureInfo", [] { return Tarn_Client_QueryCaptureInfo(); }, -25},
        {"Tarn_Client_AddDeviceToUser", [] { return Tarn_Client_AddDeviceToUser(); }, -25},
        {"Tarn_Client_RemoveDeviceFromUser", [] { return Tarn_Client_RemoveDeviceFromUser(); }, -25},
        {"Tarn_Client_GetCloudDeviceList", [] { return Tarn_Client_GetCloudDeviceList(); }, -25},
        {"Tarn_Client_QureyDeviceRecordByChannel",
            [] { return Tarn_Client_QureyDeviceRecordByChannel(0, 0, 0, 0, 0, nullptr, nullptr); }, -1},
        // The LAN: the search and its table work alone, changes of address need the library.
        {"Tarn_Client_SearchDevice", [] { return Tarn_Client_SearchDevice(nullptr, nullptr, false, 0, 0); },
            0},
        {"Tarn_Client_SearchWifiDevices", [] { return Tarn_Client_SearchWifiDevices(0, 0, nullptr); },
            kRefused},
        {"Tarn_Client_GetLanDeviceInfo", [] { return Tarn_Client_GetLanDeviceInfo({}, nullptr); }, -1},
        {"Tarn_Client_ModifyIPWithoutLogin",
            [] {
                return Tarn_Client_ModifyIPWithoutLogin(
                    nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
            },
            0},
        {"Tarn_Client_ModifyDeviceIP", [] { return Tarn_Client_ModifyDeviceIP(0, nullptr); }, kRefused},
        {"Tarn_Client_GetAutoGetAddress", [] { return Tarn_Client_GetAutoGetAddress(0, nullptr); }, kRefused},
        {"Tarn_Client_EnableAutoModDeviceIP", [] { return Tarn_Client_EnableAutoModDeviceIP(false); },
            kRefused},
        {"Tarn_Client_SetAutoModifyIP", [] { return Tarn_Client_SetAutoModifyIP(0); }, 1},
        // Record search, playback, download and conversion.
        {"Tarn_Client_QueryDeviceRecord", [] { return Tarn_Client_QueryDeviceRecord(0, 0, 0, 0, 0, 0, 0); },
            kRefused},
        {"Tarn_Client_PlaybackByFile",
            [] { return Tarn_Client_PlaybackByFile(0, nullptr, 0, 0, nullptr, nullptr); }, kRefused},
        {"Tarn_Client_PlaybackByTime",
            [] { return Tarn_Client_PlaybackByTime(0, nullptr, 0, 0, nullptr, nullptr); }, kRefused},
        {"Tarn_Client_StopPlayback", [] { return Tarn_Client_StopPlayback(0); }, kRefused},
        {"Tarn_Client_StopAllPlayback", [] { return Tarn_Client_StopAllPlayback(); }, kRefused},
        {"Tarn_Client_PasuePlayback", [] { return Tarn_Client_PasuePlayback(0); }, kRefused},
        {"Tarn_Client_FastPlayback", [] { return Tarn_Client_FastPlayback(0); }, kRefused},
        {"Tarn_Client_SlowPlayback", [] { return Tarn_Client_SlowPlayback(0); }, kRefused},
        {"Tarn_Client_SeekPlayback", [] { return Tarn_Client_SeekPlayback(0, 0); }, kRefused},
        {"Tarn_Client_PlaybackNextFrame", [] { return Tarn_Client_PlaybackNextFrame(0); }, kRefused},
        {"Tarn_Client_PlaybackPreFrame", [] { return Tarn_Client_PlaybackPreFrame(0); }, kRefused},
        {"Tarn_Client_GetPlaybackStatus", [] { return Tarn_Client_GetPlaybackStatus(0, nullptr); }, kRefused},
        {"Tarn_Client_GetPlaySpeed", [] { return Tarn_Client_GetPlaySpeed(0); }, kRefused},
        {"Tarn_Client_StartDownloadRecordFile",
            [] { return Tarn_Client_StartDownloadRecordFile(nullptr, nullptr, nullptr); }, kRefused},
        {"Tarn_Client_DownloadByTime", [] { return Tarn_Client_DownloadByTime(nullptr, nullptr, nullptr); },
            kRefused},
        {"Tarn_Client_StopDownloadRecordFile", [] { return Tarn_Client_StopDownloadRecordFile(0); },
            kRefused},
        {"Tarn_Client_StopDownloadRecordByTime", [] { return Tarn_Client_StopDownloadRecordByTime(0); },
            kRefused},
        {"Tarn_Client_GetDownloadPath", [] { return Tarn_Client_GetDownloadPath(nullptr, 0); }, -1},
        {"Tarn_Client_SetDownloadPath", [] { return Tarn_Client_SetDownloadPath(nullptr); }, -1},
        {"Tarn_Client_ChangedRecordFormatFromH264ToAVI",
            [] { return Tarn_Client_ChangedRecordFormatFromH264ToAVI({}, {}, 0); }, kRefused},
        {"Tarn_Client_ChangedRecordFormatFromH264ToMp4",
            [] { return Tarn_Client_ChangedRecordFormatFromH264ToMp4({}, {}, 0); }, kRefused},
        {"Tarn_Client_GetRecordFormat", [] { return Tarn_Client_GetRecordFormat({}); }, -1},
        // Live windows, sound, colour and rendering.
        {"Tarn_Client_CreatePlayWindow", [] { return Tarn_Client_CreatePlayWindow(0, nullptr, 0); }, 0},
        {"Tarn_Client_StartPreview", [] { return Tarn_Client_StartPreview(0, 0, 0, 0, 0); }, kRefused},
        {"Tarn_Client_StopPreviewByWnd", [] { return Tarn_Client_StopPreviewByWnd(0, 0); }, kRefused},
        {"Tarn_Client_StopPreview", [] { return Tarn_Client_StopPreview(0, 0); }, kRefused},
        {"Tarn_Client_StartPreviewAll", [] { return Tarn_Client_StartPreviewAll(0); }, kRefused},
        {"Tarn_Client_IsWindowPlaying", [] { return Tarn_Client_IsWindowPlaying(0); }, kNo},
        {"Tarn_Client_GetPlayStatus", [] { return Tarn_Client_GetPlayStatus(0, nullptr); }, kRefused},
        {"Tarn_Client_GetWndChannelInfo", [] { return Tarn_Client_GetWndChannelInfo(0, nullptr, nullptr); },
            kRefused},
        {"Tarn_Client_DisplayRegion",
            [] { return Tarn_Client_DisplayRegion(0, QPoint(), QPoint(), 0, 0, false); }, kNo},
        {"Tarn_Client_GetVideoSize", [] { return Tarn_Client_GetVideoSize(0, nullptr, nullptr); }, kNo},
        {"Tarn_Client_AlarmDraw", [] { return Tarn_Client_AlarmDraw(0); }, kRefused},
        {"Tarn_Client_OpenSound", [] { return Tarn_Client_OpenSound(-1); }, kRefused},
        {"Tarn_Client_CloseSound", [] { return Tarn_Client_CloseSound(-1); }, kRefused},
        {"Tarn_Client_isSounding", [] { return Tarn_Client_isSounding(0); }, kNo},
        {"Tarn_Client_GetColorInfo", [] { return Tarn_Client_GetColorInfo(0, nullptr); }, kRefused},
        {"Tarn_Client_SetColorInfo", [] { return Tarn_Client_SetColorInfo(0, nullptr); }, kRefused},
        {"Tarn_Client_SetPlayRenderStatus", [] { return Tarn_Client_SetPlayRenderStatus(0, 0, 0); },
            kRefused},
        {"Tarn_Client_SetFluencylevel", [] { return Tarn_Client_SetFluencylevel(0); }, kRefused},
        {"Tarn_Client_IsSupportOpenGL", [] { return Tarn_Client_IsSupportOpenGL(); }, kNo},
        // Recording and its settings.
        {"Tarn_Client_StartManualRecord", [] { return Tarn_Client_StartManualRecord(0, 0, nullptr); },
            kRefused},
        {"Tarn_Client_StopManualRecord", [] { return Tarn_Client_StopManualRecord(0); }, kRefused},
        {"Tarn_Client_isRecording", [] { return Tarn_Client_isRecording(0); }, kNo},
        {"Tarn_Client_StartDevAlarmRecord", [] { return Tarn_Client_StartDevAlarmRecord(0, 0, 0, 0, 0, 0); },
            kRefused},
        {"Tarn_Client_StopDevAlarmRecord", [] { return Tarn_Client_StopDevAlarmRecord(0, 0, 0, 0); },
            kRefused},
        {"Tarn_Client_StartAlarmRecord", [] { return Tarn_Client_StartAlarmRecord(0, 0, 0, 0, 0); },
            kRefused},
        {"Tarn_Client_StopAllRecord", [] { return Tarn_Client_StopAllRecord(); }, kRefused},
        {"Tarn_Client_SetRecordSettings", [] { return Tarn_Client_SetRecordSettings(nullptr); }, -1},
        {"Tarn_Client_GetRecordSettings", [] { return Tarn_Client_GetRecordSettings(nullptr); }, 0},
        {"Tarn_Client_SetRecordPlan", [] { return Tarn_Client_SetRecordPlan(nullptr); }, -1},
        {"Tarn_Client_GetRecordPlan", [] { return Tarn_Client_GetRecordPlan(0, nullptr); }, -1},
        {"Tarn_Client_RecordPath", [] { return Tarn_Client_RecordPath(nullptr, false); }, 0},
        {"Tarn_Client_AlarmRecordPath", [] { return Tarn_Client_AlarmRecordPath(nullptr, false); }, 0},
        {"Tarn_Client_QureyLocalRecordByChannel",
            [] { return Tarn_Client_QureyLocalRecordByChannel(0, 0, 0, 0, 0, nullptr, nullptr); }, -1},
        {"Tarn_Client_SetAlarmSettings", [] { return Tarn_Client_SetAlarmSettings(0, nullptr); }, kRefused},
        {"Tarn_Client_GetAlarmSettings", [] { return Tarn_Client_GetAlarmSettings(0, nullptr); }, kRefused},
        {"Tarn_Client_GetDeviceAlarmSettingConfig",
            [] { return Tarn_Client_GetDeviceAlarmSettingConfig(0, 0, nullptr); }, kRefused},
        {"Tarn_Client_SetDeviceAlarmSettingConfig",
            [] { return Tarn_Client_SetDeviceAlarmSettingConfig(0, 0, nullptr); }, kRefused},
        // Snapshots.
        {"Tarn_Client_CaptureByWnd", [] { return Tarn_Client_CaptureByWnd(0, 0, nullptr); }, kRefused},
        {"Tarn_Client_CaptureByChannel", [] { return Tarn_Client_CaptureByChannel(0, 0, 0, nullptr, 0); },
            kRefused},
        {"Tarn_Client_SetCapturePath", [] { return Tarn_Client_SetCapturePath(nullptr, 0); }, -1},
        {"Tarn_Client_GetCapturePath", [] { return Tarn_Client_GetCapturePath(nullptr, 0); }, -1},
        // Tours and view layouts: the stores work alone, running a tour needs the library.
        {"Tarn_Client_StartTour", [] { return Tarn_Client_StartTour(0, 0); }, kRefused},
        {"Tarn_Client_StopTour", [] { return Tarn_Client_StopTour(); }, kRefused},
        {"Tarn_Client_IsTouring", [] { return Tarn_Client_IsTouring(); }, kNo},
        {"Tarn_Client_IsAlarmLinking", [] { return Tarn_Client_IsAlarmLinking(); }, kNo},
        {"Tarn_Client_GetFirstTourGroup", [] { return Tarn_Client_GetFirstTourGroup(nullptr); }, -1},
        {"Tarn_Client_GetNextTourGroup", [] { return Tarn_Client_GetNextTourGroup(nullptr); }, -1},
        {"Tarn_Client_GetTourGroup", [] { return Tarn_Client_GetTourGroup(0, nullptr); }, -1},
        {"Tarn_Client_AppendTourGroup", [] { return Tarn_Client_AppendTourGroup(nullptr); }, 0},
        {"Tarn_Client_EditTourGroup", [] { return Tarn_Client_EditTourGroup(0, nullptr); }, 0},
        {"Tarn_Client_RemoveTourGroup", [] { return Tarn_Client_RemoveTourGroup(0); }, 0},
        {"Tarn_Client_GetTourGroupCount", [] { return Tarn_Client_GetTourGroupCount(); }, 0},
        {"Tarn_Client_GetTourProjectsCount", [] { return Tarn_Client_GetTourProjectsCount(); }, 0},
        {"Tarn_Client_GetTourProjectsCountByGroupID",
            [] { return Tarn_Client_GetTourProjectsCountByGroupID(0); }, 0},
        {"Tarn_Client_GetFirstTourProject", [] { return Tarn_Client_GetFirstTourProject(nullptr); }, -1},
        {"Tarn_Client_GetNextTourProject", [] { return Tarn_Client_GetNextTourProject(nullptr); }, -1},
        {"Tarn_Client_GetTourProject", [] { return Tarn_Client_GetTourProject(0, nullptr); }, -1},
        {"Tarn_Client_AppendTourProject", [] { return Tarn_Client_AppendTourProject(nullptr); }, 0},
        {"Tarn_Client_EditTourProject", [] { return Tarn_Client_EditTourProject(0, nullptr); }, 0},
        {"Tarn_Client_RemoveTourProject", [] { return Tarn_Client_RemoveTourProject(0); }, 0},
        {"Tarn_Client_CreateViewProject",
            [] { return Tarn_Client_CreateViewProject(nullptr, nullptr, 0, 0); }, -1},
        {"Tarn_Client_GetFirstViewProject", [] { return Tarn_Client_GetFirstViewProject(nullptr); }, -1},
        {"Tarn_Client_GetNextViewProject", [] { return Tarn_Client_GetNextViewProject(nullptr); }, -1},
        {"Tarn_Client_GetViewProject", [] { return Tarn_Client_GetViewProject(0, nullptr); }, -1},
        {"Tarn_Client_RemoveViewProject", [] { return Tarn_Client_RemoveViewProject(0); }, 0},
        // Users.
        {"Tarn_Client_UserLogin", [] { return Tarn_Client_UserLogin(nullptr, nullptr, 0, nullptr); },
            kRefused},
        {"Tarn_Client_GetLoginedUser", [] { return Tarn_Client_GetLoginedUser(nullptr); }, -1},
        {"Tarn_Client_GetFirstUser", [] { return Tarn_Client_GetFirstUser(nullptr); }, 0},
        {"Tarn_Client_GetNextUser", [] { return Tarn_Client_GetNextUser(nullptr); }, 0},
        {"Tarn_Client_AddUser", [] { return Tarn_Client_AddUser(nullptr, nullptr, 0); }, -1},
        {"Tarn_Client_RemoveUser", [] { return Tarn_Client_RemoveUser(nullptr); }, -1},
        {"Tarn_Client_EditUser", [] { return Tarn_Client_EditUser(nullptr, nullptr, nullptr, 0); }, -1},
        {"Tarn_Client_GetUserPower", [] { return Tarn_Client_GetUserPower(0); }, 0},
        {"Tarn_Client_CheckUserExist", [] { return Tarn_Client_CheckUserExist(nullptr); }, 0},
        // Cipher helpers.
        {"AES_Init", [] { return none([] { AES_Init(nullptr); }); }, 0},
        {"AES_Encrypt", [] { return none([] { AES_Encrypt(nullptr, nullptr, 0); }); }, 0},
        {"AES_Decrypt", [] { return none([] { AES_Decrypt(nullptr, nullptr, 0); }); }, 0},
    };
}

// The flat functions the shared library exports, from its list.
std::set<std::string> exportedFunctions()
{
    std::set<std::string> names;
    QFile list(QStringLiteral(TARN_EXPORTED_SYMBOLS));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return names;
    QTextStream lines(&list);
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.startsWith(QLatin1String("Tarn_")) || line.startsWith(QLatin1String("AES_"))
            || line == QLatin1String("ParseCloudError"))
            names.insert(line.toStdString());
    }
    return names;
}

void expectEveryCallAnswers(const std::vector<Call>& calls, const char* when)
{
    for (const Call& call : calls)
        EXPECT_EQ(call.run(), call.expected) << call.name << " " << when;
}

} // namespace

class NotStarted : public tarn::test::AppDirTest { };

TEST_F(NotStarted, TheTableHoldsEveryExportedFunction)
{
    std::set<std::string> listed = exportedFunctions();
    const auto tarnFunctions = std::count_if(
        listed.begin(), listed.end(), [](const std::string& name) { return name.rfind("Tarn_", 0) == 0; });
    ASSERT_EQ(tarnFunctions, 194) << "and the helpers ParseCloudError and AES_*";
    std::set<std::string> called = {"Tarn_Client_Init", "Tarn_Client_UnInit"};
    for (const Call& call : everyFunction(appDir()))
        EXPECT_TRUE(called.insert(call.name).second) << call.name << " twice";
    EXPECT_EQ(called, listed);
}

TEST_F(NotStarted, EveryFunctionAnswersBeforeTheStartAndAfterTheStop)
{
    const std::vector<Call> calls = everyFunction(appDir());
    expectEveryCallAnswers(calls, "before Tarn_Client_Init");
    ASSERT_EQ(Tarn_Client_Init(nullptr, nullptr, nullptr, TarnClientType_Arden), 0);
    ASSERT_EQ(Tarn_Client_UnInit(), 0);
    expectEveryCallAnswers(calls, "after Tarn_Client_UnInit");
}
