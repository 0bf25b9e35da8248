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
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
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

constexpr long kDevice = 1; // the first device a store gives out
constexpr int kPlaybackWindow = 256;
constexpr int kConfigType = 165;
constexpr int kConfigBytes = 1 << 19;
constexpr unsigned long kSamples = 320;
constexpr long kFarFuture = 4102444800; // 2100-01-01
const QString kDeviceName = QStringLiteral("camera");

// What the calls work on: records, buffers, files and a window that a
// running library would act on, so that a row gives its answer because the
// library does not run, not because its arguments are empty.
struct Work {
    explicit Work(const QString& root)
        : base(root.toStdString())
        , buffer(kConfigBytes)
        , other(kConfigBytes)
        , folderBuffer(kConfigBytes)
    {
        std::strncpy(folderBuffer.data(), base.c_str(), folderBuffer.size() - 1);
        plan.Enable = true;
        plan.bDaysWeek = 1;
        recordSettings.PackageTime = 10;
        span.DeviceID = kDevice;
        span.EndTime = kFarFuture;
        record.DeviceID = kDevice;
        std::strcpy(record.Name, "ch01_clip.h264");
        std::strcpy(device.Name, "camera");
        std::strcpy(tourGroup.Name, "tour");
        std::strcpy(layout.Name, "layout");
    }
    char* text() { return buffer.data(); }
    char* second() { return other.data(); }
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(buffer.data()); }
    const char* folder() const { return base.c_str(); }
    char* folderText() { return folderBuffer.data(); }
    QString path(const char* name) const { return QString::fromStdString(base + "/" + name); }
    const char* file(const char* name) { return names.emplace_back(base + "/" + name).c_str(); }
    static void audio(unsigned char*, unsigned long, void*) { }
    static void logItem(tagTarn_LogInfo*, int, void*) { }

    std::string base;
    std::deque<std::string> names;
    std::vector<char> buffer;
    std::vector<char> other;
    std::vector<char> folderBuffer;
    int number = 0;
    int second_number = 0;
    int count = 0;
    long id = 0;
    std::array<long, 1> devices{kDevice};
    int colour[4] = {50, 50, 50, 50};
    QWidget window;
    Tarn_DeviceGroupInfo groups[4] = {};
    Tarn_DeviceInfo deviceList[4] = {};
    Tarn_DeviceInfo device{};
    Tarn_LanDeviceInfo lanDevice{};
    tagTarn_RecordInfo record{};
    tagTarn_RecordInfo records[4] = {};
    Tarn_TimePlayParam span{};
    RecordSettings recordSettings{};
    RecordPlanUnit plan{};
    AlarmSettings alarm{};
    Tarn_TourGroupInfo tourGroup{};
    tagTarn_ProjectInfo project{};
    tagTarn_ViewProjectInfo layout{};
    Tarn_UserInfo user{};
};

// Arguments that a running library would act on (a device of the store, a
// window, records, files of `folder`); a mode outside its range where one
// would ask a server.
std::vector<Call> everyFunction(const QString& folder)
{
    QString reply;
    const auto w = std::make_shared<Work>(folder);
    return {
        // Cloud HTTP and the update check.
        {"Tarn_Client_HttpGet", [=]() mutable { return Tarn_Client_HttpGet({}, reply, -1); }, 1},
        {"Tarn_Client_HttpGetV2",
            [=]() mutable { return Tarn_Client_HttpGetV2({}, {}, reply, -1, nullptr, nullptr); }, 1},
        {"Tarn_Client_HttpPost", [=]() mutable { return Tarn_Client_HttpPost({}, {}, reply, -1); }, 1},
        {"Tarn_Client_CheckAppUpdate", [=] { return Tarn_Client_CheckAppUpdate(nullptr); }, -1},
        // Device control and talk.
        {"Tarn_Client_DeviceLoginOrLogout", [=] { return Tarn_Client_DeviceLoginOrLogout(kDevice, true); },
            kRefused},
        {"Tarn_Client_DeviceReconnect", [=] { return Tarn_Client_DeviceReconnect(kDevice); }, kRefused},
        {"Tarn_Client_SendPTZCommand", [=] { return Tarn_Client_SendPTZCommand(0, 1, 4, 0); }, kRefused},
        {"Tarn_Client_RebootDevice", [=] { return Tarn_Client_RebootDevice(kDevice); }, kRefused},
        {"Tarn_Client_SycDeviceTime", [=] { return Tarn_Client_SycDeviceTime(kDevice); }, kRefused},
        {"Tarn_Client_ClearDevLog", [=] { return Tarn_Client_ClearDevLog(kDeviceName); }, kRefused},
        {"Tarn_Client_SendPTZCtrl", [=] { return Tarn_Client_SendPTZCtrl(kDevice, 0, 1, 4, 0); }, kRefused},
        {"Tarn_Client_StartTalk", [=] { return Tarn_Client_StartTalk(kDevice, 0); }, kRefused},
        {"Tarn_Client_StopTalk", [=] { return Tarn_Client_StopTalk(kDevice, 0); }, kRefused},
        {"Tarn_CLient_OpenAudioRecord",
            [=] { return Tarn_CLient_OpenAudioRecord(&Work::audio, 16, 8000, 320, 0, w.get(), 0); },
            kRefused},
        {"Tarn_CLient_CloseAudioRecord", [=] { return Tarn_CLient_CloseAudioRecord(0); }, kRefused},
        {"Tarn_CLient_InputAudioData", [=] { return Tarn_CLient_InputAudioData(0, w->bytes(), kSamples); },
            kRefused},
        {"Tarn_Client_OpenTalk", [=] { return Tarn_Client_OpenTalk(0, true); }, kRefused},
        // Device configuration, logs and upgrades.
        {"Tarn_Client_GetDeviceConfig",
            [=] { return Tarn_Client_GetDeviceConfig(kDevice, 0, kConfigType, w->text(), kConfigBytes, 0); },
            kRefused},
        {"Tarn_Client_SetDeviceConfig",
            [=] { return Tarn_Client_SetDeviceConfig(kDevice, 0, kConfigType, w->text(), kConfigBytes); },
            kRefused},
        {"Tarn_Client_GetDeviceConfig_V2",
            [=] {
                return Tarn_Client_GetDeviceConfig_V2(kDevice, 0, kConfigType, w->text(), kConfigBytes, 0);
            },
            kRefused},
        {"Tarn_Client_SetDeviceConfig_V2",
            [=] { return Tarn_Client_SetDeviceConfig_V2(kDevice, 0, kConfigType, w->text(), kConfigBytes); },
            kRefused},
        {"Tarn_Client_GetDeviceEncodeConfigBitRateValue",
            [=] {
                return Tarn_Client_GetDeviceEncodeConfigBitRateValue(kDevice, 0, w->text(), 0, 0, &w->number);
            },
            kRefused},
        {"Tarn_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged",
            [=] {
                return Tarn_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(
                    kDevice, 0, w->text(), 0, w->second(), 25, &w->number);
            },
            kRefused},
        {"Tarn_Client_GetChannelName", [=] { return Tarn_Client_GetChannelName(kDevice, w->text()); },
            kRefused},
        {"Tarn_Client_GetDecoderStatus", [=] { return Tarn_Client_GetDecoderStatus(kDevice, w->text()); },
            kRefused},
        {"Tarn_Client_GetOemDeviceStatusInfo", [=] { return Tarn_Client_GetOemDeviceStatusInfo(kDevice); },
            kRefused},
        {"Tarn_Client_GetDeviceConfigByFunction",
            [=] {
                return Tarn_Client_GetDeviceConfigByFunction(
                    kDevice, 0, 0, w->text(), kConfigBytes, 0, "LPR");
            },
            kRefused},
        {"Tarn_Client_SetDeviceConfigByFunction",
            [=] {
                return Tarn_Client_SetDeviceConfigByFunction(
                    kDevice, 0, 0, w->text(), kConfigBytes, 0, "LPR");
            },
            kRefused},
        {"Tarn_Client_SetFishEyeMode", [=] { return Tarn_Client_SetFishEyeMode(kDevice, 0, 1); }, kRefused},
        {"Tarn_Client_DevGetConfig",
            [=] { return Tarn_Client_DevGetConfig(0, kConfigType, w->text(), kConfigBytes); }, kRefused},
        {"Tarn_Client_DevSetConfig",
            [=] { return Tarn_Client_DevSetConfig(0, kConfigType, w->text(), kConfigBytes); }, kRefused},
        {"Tarn_Client_QueryDeviceLogInfo",
            [=] { return Tarn_Client_QueryDeviceLogInfo(kDeviceName, 0, 0, 0, kFarFuture, 0); }, kRefused},
        {"Tarn_Client_ExportDeviceLogInfo",
            [=] {
                return Tarn_Client_ExportDeviceLogInfo(
                    kDeviceName, 0, 0, 0, kFarFuture, reinterpret_cast<void*>(&Work::logItem), w.get());
            },
            kRefused},
        {"Tarn_Client_StartDeviceUpgrade",
            [=] { return Tarn_Client_StartDeviceUpgrade(kDevice, w->file("firmware.bin"), 0, 0); }, kRefused},
        {"Tarn_Client_StartDeviceBatchUpgrade",
            [=] {
                return Tarn_Client_StartDeviceBatchUpgrade(w->file("firmware.bin"), 0, &w->devices[0], 1);
            },
            kRefused},
        {"Tarn_Client_StartCheckDevLink", [=] { return Tarn_Client_StartCheckDevLink(); }, kRefused},
        // The device list and groups: the store alone.
        {"Tarn_Client_GetGroupList", [=] { return Tarn_Client_GetGroupList(w->groups, &(w->count = 4)); }, 1},
        {"Tarn_Client_AddGroup", [=] { return static_cast<int>(Tarn_Client_AddGroup("group")); }, -1},
        {"Tarn_Client_EditGroup", [=] { return Tarn_Client_EditGroup(1, "renamed"); }, 0},
        {"Tarn_Client_RemoveGroup", [=] { return Tarn_Client_RemoveGroup(1); }, 0},
        {"Tarn_Client_GetGroupInfo", [=] { return Tarn_Client_GetGroupInfo(1, &w->groups[0]); }, 0},
        {"Tarn_Client_GetGroupInfoByName",
            [=] { return Tarn_Client_GetGroupInfoByName("group", &w->groups[0]); }, 0},
        {"Tarn_Client_GetLocalDeviceList",
            [=] { return Tarn_Client_GetLocalDeviceList(0, w->deviceList, &(w->count = 4)); }, 0},
        {"Tarn_Client_GetDeviceInfo", [=] { return Tarn_Client_GetDeviceInfo(kDevice, &w->device); }, -2},
        {"Tarn_Client_GetDeviceByID",
            [=] { return Tarn_Client_GetDeviceByID("serial_00:12:31:00:00:0a", &w->device); }, 0},
        {"Tarn_Client_GetDeviceByIP", [=] { return Tarn_Client_GetDeviceByIP("127.0.0.1", &w->device); }, 0},
        {"Tarn_Client_GetDeviceByCloudID",
            [=] { return Tarn_Client_GetDeviceByCloudID("cloud-serial", 2, &w->device); }, 0},
        {"Tarn_Client_GetFirstDevice", [=] { return Tarn_Client_GetFirstDevice(&w->device); }, 0},
        {"Tarn_Client_GetNextDevice", [=] { return Tarn_Client_GetNextDevice(&w->device); }, 0},
        {"Tarn_Client_IsFinishReadLocalDevInfo", [=] { return Tarn_Client_IsFinishReadLocalDevInfo(); }, 0},
        // No user's device list to read or to add to.
        {"Tarn_Client_ExportDevicesDB", [=] { return Tarn_Client_ExportDevicesDB(folder); }, -1},
        {"Tarn_Client_ImportDevicesDB", [=] { return Tarn_Client_ImportDevicesDB(folder); }, -1},
        // Adding, changing and removing devices.
        {"Tarn_Client_AddDeviceByIP",
            [=] {
                return static_cast<int>(Tarn_Client_AddDeviceByIP(
                    "127.0.0.1", 34567, "admin", "secret", 0, "camera", 0, 1, 0, 0));
            },
            kRefused},
        {"Tarn_Client_AddDeviceByID",
            [=] {
                return static_cast<int>(
                    Tarn_Client_AddDeviceByID("cloud-serial", "admin", "secret", 0, "cloud", 0, 0));
            },
            kRefused},
        {"Tarn_Client_AddDeviceByUUID",
            [=] {
                return static_cast<int>(
                    Tarn_Client_AddDeviceByUUID("uuid-1", "admin", "secret", 0, "uuid", 0));
            },
            kRefused},
        {"Tarn_Client_EditDevice", [=] { return Tarn_Client_EditDevice(kDevice, &w->device); }, kRefused},
        {"Tarn_Client_EditDeviceByID",
            [=] { return Tarn_Client_EditDeviceByID("cloud-serial", "admin", "other", "renamed"); },
            kRefused},
        {"Tarn_Client_RemoveDevice", [=] { return Tarn_Client_RemoveDevice(kDevice); }, kRefused},
        {"Tarn_Client_RemoveDeviceByID", [=] { return Tarn_Client_RemoveDeviceByID("cloud-serial"); },
            kRefused},
        {"Tarn_Client_RemoveAllDevice", [=] { return Tarn_Client_RemoveAllDevice(); }, kRefused},
        // Start-up, capabilities and the stubs.
        {"Tarn_Client_SetVideoDataEndCallback",
            [=] { return none([=] { Tarn_Client_SetVideoDataEndCallback(nullptr); }); }, 0},
        {"Tarn_Client_GetVendorCap", [=] { return Tarn_Client_GetVendorCap(); }, 1},
        {"Tarn_Client_GetPlatformCap", [=] { return Tarn_Client_GetPlatformCap(); }, 3},
        {"ParseCloudError", [=] { return ParseCloudError(0); }, -1},
        {"Tarn_Client_StartAlarmLink", [=] { return Tarn_Client_StartAlarmLink(); }, 1},
        {"Tarn_Client_StopAlarmLink", [=] { return Tarn_Client_StopAlarmLink(); }, 1},
        {"Tarn_Client_UploadAlarm", [=] { return Tarn_Client_UploadAlarm(); }, 1},
        {"Tarn_Client_StopAlarmRecord", [=] { return Tarn_Client_StopAlarmRecord(); }, 1},
        {"Tarn_Client_RegisterAllCallback", [=] { return Tarn_Client_RegisterAllCallback(); }, 1},
        {"Tarn_Client_SetLimitCloudFunction", [=] { return Tarn_Client_SetLimitCloudFunction(); }, 1},
        {"Tarn_Client_SetBindCloudState", [=] { return Tarn_Client_SetBindCloudState(); }, 1},
        {"Tarn_Client_RemoveGroupByName", [=] { return Tarn_Client_RemoveGroupByName(); }, 0},
        {"Tarn_Client_QureyLocalRecordByWnd", [=] { return Tarn_Client_QureyLocalRecordByWnd(); }, 0},
        {"Tarn_Client_QureyDeviceRecordByWnd", [=] { return Tarn_Client_QureyDeviceRecordByWnd(); }, 0},
        {"Tarn_Client_GetAlarmArmConfig", [=] { return Tarn_Client_GetAlarmArmConfig(); }, 0},
        {"Tarn_Client_SetAlarmArmConfig", [=] { return Tarn_Client_SetAlarmArmConfig(); }, 0},
        {"Tarn_Client_AddRecordPlanDevice", [=] { return Tarn_Client_AddRecordPlanDevice(); }, 0},
        {"Tarn_Client_GetAllRecordPlanDevices", [=] { return Tarn_Client_GetAllRecordPlanDevices(); }, 0},
        {"Tarn_Client_AddRecordPlanTime", [=] { return Tarn_Client_AddRecordPlanTime(); }, 0},
        {"Tarn_Client_RemoveRecordPlanTime", [=] { return Tarn_Client_RemoveRecordPlanTime(); }, 0},
        {"Tarn_Client_GetRecordPlanTimeByIDandChannel",
            [=] { return Tarn_Client_GetRecordPlanTimeByIDandChannel(); }, 0},
        {"Tarn_Client_TestIP", [=] { return Tarn_Client_TestIP(); }, 0},
        {"Tarn_Client_WriteLocalLogInfo", [=] { return Tarn_Client_WriteLocalLogInfo(); }, 0},
        {"Tarn_Client_SaveCaptureInfo", [=] { return Tarn_Client_SaveCaptureInfo(); }, -25},
        {"Tarn_Client_QueryCaptureInfo", [=] { return Tarn_Client_QueryCaptureInfo(); }, -25},
        {"Tarn_Client_AddDeviceToUser", [=] { return Tarn_Client_AddDeviceToUser(); }, -25},
        {"Tarn_Client_RemoveDeviceFromUser", [=] { return Tarn_Client_RemoveDeviceFromUser(); }, -25},
        {"Tarn_Client_GetCloudDeviceList", [=] { return Tarn_Client_GetCloudDeviceList(); }, -25},
        {"Tarn_Client_QureyDeviceRecordByChannel",
            [=] {
                return Tarn_Client_QureyDeviceRecordByChannel(
                    kDevice, 0, 0, kFarFuture, 0, w->records, &(w->number = 4));
            },
            0},
        // The LAN: the search and its table work alone, changes of address need the library.
        {"Tarn_Client_SearchDevice", [=] { return Tarn_Client_SearchDevice(nullptr, nullptr, false, 0, 0); },
            0},
        {"Tarn_Client_SearchWifiDevices",
            [=] { return Tarn_Client_SearchWifiDevices(kDevice, 0, w->text()); }, kRefused},
        {"Tarn_Client_GetLanDeviceInfo",
            [=] { return Tarn_Client_GetLanDeviceInfo("serial_00:12:31:00:00:0a", &w->lanDevice); }, 0},
        {"Tarn_Client_ModifyIPWithoutLogin",
            [=] {
                return Tarn_Client_ModifyIPWithoutLogin(
                    nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
            },
            0},
        {"Tarn_Client_ModifyDeviceIP", [=] { return Tarn_Client_ModifyDeviceIP(kDevice, w->text()); },
            kRefused},
        {"Tarn_Client_GetAutoGetAddress", [=] { return Tarn_Client_GetAutoGetAddress(kDevice, w->text()); },
            kRefused},
        {"Tarn_Client_EnableAutoModDeviceIP", [=] { return Tarn_Client_EnableAutoModDeviceIP(false); },
            kRefused},
        {"Tarn_Client_SetAutoModifyIP", [=] { return Tarn_Client_SetAutoModifyIP(0); }, 1},
        // Record search, playback, download and conversion.
        {"Tarn_Client_QueryDeviceRecord",
            [=] { return Tarn_Client_QueryDeviceRecord(kDevice, 0, 0, kFarFuture, 0, 1, 0); }, kRefused},
        {"Tarn_Client_PlaybackByFile",
            [=] { return Tarn_Client_PlaybackByFile(kPlaybackWindow, &w->record, 1, 0, nullptr, nullptr); },
            kRefused},
        {"Tarn_Client_PlaybackByTime",
            [=] { return Tarn_Client_PlaybackByTime(kPlaybackWindow, &w->span, 0, 0, nullptr, nullptr); },
            kRefused},
        {"Tarn_Client_StopPlayback", [=] { return Tarn_Client_StopPlayback(kPlaybackWindow); }, kRefused},
        {"Tarn_Client_StopAllPlayback", [=] { return Tarn_Client_StopAllPlayback(); }, kRefused},
        {"Tarn_Client_PasuePlayback", [=] { return Tarn_Client_PasuePlayback(kPlaybackWindow); }, kRefused},
        {"Tarn_Client_FastPlayback", [=] { return Tarn_Client_FastPlayback(kPlaybackWindow); }, kRefused},
        {"Tarn_Client_SlowPlayback", [=] { return Tarn_Client_SlowPlayback(kPlaybackWindow); }, kRefused},
        {"Tarn_Client_SeekPlayback", [=] { return Tarn_Client_SeekPlayback(kPlaybackWindow, 500); },
            kRefused},
        {"Tarn_Client_PlaybackNextFrame", [=] { return Tarn_Client_PlaybackNextFrame(kPlaybackWindow); },
            kRefused},
        {"Tarn_Client_PlaybackPreFrame", [=] { return Tarn_Client_PlaybackPreFrame(kPlaybackWindow); },
            kRefused},
        {"Tarn_Client_GetPlaybackStatus",
            [=] { return Tarn_Client_GetPlaybackStatus(kPlaybackWindow, &w->number); }, kRefused},
        {"Tarn_Client_GetPlaySpeed", [=] { return Tarn_Client_GetPlaySpeed(kPlaybackWindow); }, kRefused},
        {"Tarn_Client_StartDownloadRecordFile",
            [=] { return Tarn_Client_StartDownloadRecordFile(&w->record, nullptr, nullptr); }, kRefused},
        {"Tarn_Client_DownloadByTime", [=] { return Tarn_Client_DownloadByTime(&w->span, nullptr, nullptr); },
            kRefused},
        {"Tarn_Client_StopDownloadRecordFile", [=] { return Tarn_Client_StopDownloadRecordFile(1); },
            kRefused},
        {"Tarn_Client_StopDownloadRecordByTime", [=] { return Tarn_Client_StopDownloadRecordByTime(1); },
            kRefused},
        {"Tarn_Client_GetDownloadPath", [=] { return Tarn_Client_GetDownloadPath(w->text(), kConfigBytes); },
            1},
        {"Tarn_Client_SetDownloadPath", [=] { return Tarn_Client_SetDownloadPath(w->folder()); }, 1},
        {"Tarn_Client_ChangedRecordFormatFromH264ToAVI",
            [=] {
                return Tarn_Client_ChangedRecordFormatFromH264ToAVI(
                    w->path("clip.h264"), w->path("clip.avi"), 0);
            },
            kRefused},
        {"Tarn_Client_ChangedRecordFormatFromH264ToMp4",
            [=] {
                return Tarn_Client_ChangedRecordFormatFromH264ToMp4(
                    w->path("clip.h264"), w->path("clip.mp4"), 0);
            },
            kRefused},
        {"Tarn_Client_GetRecordFormat", [=] { return Tarn_Client_GetRecordFormat(w->path("clip.h264")); },
            -1},
        // Live windows, sound, colour and rendering.
        {"Tarn_Client_CreatePlayWindow",
            [=] { return Tarn_Client_CreatePlayWindow(0, &w->window, Tarn_Window_Live); }, 0},
        {"Tarn_Client_StartPreview", [=] { return Tarn_Client_StartPreview(kDevice, 0, 0, 0, 0); }, kRefused},
        {"Tarn_Client_StopPreviewByWnd", [=] { return Tarn_Client_StopPreviewByWnd(0, 0); }, kRefused},
        {"Tarn_Client_StopPreview", [=] { return Tarn_Client_StopPreview(0, 0); }, kRefused},
        {"Tarn_Client_StartPreviewAll", [=] { return Tarn_Client_StartPreviewAll(0); }, kRefused},
        {"Tarn_Client_IsWindowPlaying", [=] { return Tarn_Client_IsWindowPlaying(0); }, kNo},
        {"Tarn_Client_GetPlayStatus", [=] { return Tarn_Client_GetPlayStatus(0, &w->number); }, kRefused},
        {"Tarn_Client_GetWndChannelInfo",
            [=] { return Tarn_Client_GetWndChannelInfo(0, &w->id, &w->number); }, kRefused},
        {"Tarn_Client_DisplayRegion",
            [=] { return Tarn_Client_DisplayRegion(0, QPoint(0, 0), QPoint(10, 10), 100, 100, true); }, kNo},
        {"Tarn_Client_GetVideoSize",
            [=] { return Tarn_Client_GetVideoSize(0, &w->number, &w->second_number); }, kNo},
        {"Tarn_Client_AlarmDraw", [=] { return Tarn_Client_AlarmDraw(0); }, kRefused},
        {"Tarn_Client_OpenSound", [=] { return Tarn_Client_OpenSound(0); }, kRefused},
        {"Tarn_Client_CloseSound", [=] { return Tarn_Client_CloseSound(0); }, kRefused},
        {"Tarn_Client_isSounding", [=] { return Tarn_Client_isSounding(0); }, kNo},
        {"Tarn_Client_GetColorInfo", [=] { return Tarn_Client_GetColorInfo(0, w->colour); }, kRefused},
        {"Tarn_Client_SetColorInfo", [=] { return Tarn_Client_SetColorInfo(0, w->colour); }, kRefused},
        {"Tarn_Client_SetPlayRenderStatus", [=] { return Tarn_Client_SetPlayRenderStatus(0, 3, 1); },
            kRefused},
        {"Tarn_Client_SetFluencylevel", [=] { return Tarn_Client_SetFluencylevel(2); }, kRefused},
        {"Tarn_Client_IsSupportOpenGL", [=] { return Tarn_Client_IsSupportOpenGL(); }, kNo},
        // Recording and its settings.
        {"Tarn_Client_StartManualRecord", [=] { return Tarn_Client_StartManualRecord(0, 0, w->folder()); },
            kRefused},
        {"Tarn_Client_StopManualRecord", [=] { return Tarn_Client_StopManualRecord(0); }, kRefused},
        {"Tarn_Client_isRecording", [=] { return Tarn_Client_isRecording(0); }, kNo},
        {"Tarn_Client_StartDevAlarmRecord",
            [=] { return Tarn_Client_StartDevAlarmRecord(kDevice, 0, 1, 0, kFarFuture, 0); }, kRefused},
        {"Tarn_Client_StopDevAlarmRecord", [=] { return Tarn_Client_StopDevAlarmRecord(kDevice, 0, 1, 0); },
            kRefused},
        {"Tarn_Client_StartAlarmRecord",
            [=] { return Tarn_Client_StartAlarmRecord(kDevice, 0, 1, 0, kFarFuture); }, kRefused},
        {"Tarn_Client_StopAllRecord", [=] { return Tarn_Client_StopAllRecord(); }, kRefused},
        {"Tarn_Client_SetRecordSettings", [=] { return Tarn_Client_SetRecordSettings(&w->recordSettings); },
            1},
        {"Tarn_Client_GetRecordSettings", [=] { return Tarn_Client_GetRecordSettings(&w->recordSettings); },
            1},
        {"Tarn_Client_SetRecordPlan", [=] { return Tarn_Client_SetRecordPlan(&w->plan); }, -1},
        {"Tarn_Client_GetRecordPlan", [=] { return Tarn_Client_GetRecordPlan(0, &w->plan); }, -1},
        {"Tarn_Client_RecordPath", [=] { return Tarn_Client_RecordPath(w->folderText(), true); }, 1},
        {"Tarn_Client_AlarmRecordPath", [=] { return Tarn_Client_AlarmRecordPath(w->folderText(), true); },
            1},
        {"Tarn_Client_QureyLocalRecordByChannel",
            [=] {
                return Tarn_Client_QureyLocalRecordByChannel(
                    kDevice, 0, 0, kFarFuture, 0, w->records, &(w->number = 4));
            },
            0},
        {"Tarn_Client_SetAlarmSettings", [=] { return Tarn_Client_SetAlarmSettings(0, &w->alarm); },
            kRefused},
        {"Tarn_Client_GetAlarmSettings", [=] { return Tarn_Client_GetAlarmSettings(0, &w->alarm); },
            kRefused},
        {"Tarn_Client_GetDeviceAlarmSettingConfig",
            [=] { return Tarn_Client_GetDeviceAlarmSettingConfig(kDevice, 0, &w->alarm); }, kRefused},
        {"Tarn_Client_SetDeviceAlarmSettingConfig",
            [=] { return Tarn_Client_SetDeviceAlarmSettingConfig(kDevice, 0, &w->alarm); }, kRefused},
        // Snapshots.
        {"Tarn_Client_CaptureByWnd", [=] { return Tarn_Client_CaptureByWnd(0, 0, w->file("window.jpg")); },
            kRefused},
        {"Tarn_Client_CaptureByChannel",
            [=] { return Tarn_Client_CaptureByChannel(kDevice, 0, 0, w->file("channel.jpg"), 0); }, kRefused},
        {"Tarn_Client_SetCapturePath", [=] { return Tarn_Client_SetCapturePath(w->folder(), 0); }, 1},
        {"Tarn_Client_GetCapturePath", [=] { return Tarn_Client_GetCapturePath(w->text(), kConfigBytes); },
            1},
        // Tours and view layouts: the stores work alone, running a tour needs the library.
        {"Tarn_Client_StartTour", [=] { return Tarn_Client_StartTour(0, 1); }, kRefused},
        {"Tarn_Client_StopTour", [=] { return Tarn_Client_StopTour(); }, kRefused},
        {"Tarn_Client_IsTouring", [=] { return Tarn_Client_IsTouring(); }, kNo},
        {"Tarn_Client_IsAlarmLinking", [=] { return Tarn_Client_IsAlarmLinking(); }, kNo},
        {"Tarn_Client_GetFirstTourGroup", [=] { return Tarn_Client_GetFirstTourGroup(&w->tourGroup); }, -2},
        {"Tarn_Client_GetNextTourGroup", [=] { return Tarn_Client_GetNextTourGroup(&w->tourGroup); }, -2},
        {"Tarn_Client_GetTourGroup", [=] { return Tarn_Client_GetTourGroup(1, &w->tourGroup); }, 0},
        {"Tarn_Client_AppendTourGroup", [=] { return Tarn_Client_AppendTourGroup(&w->tourGroup); }, 0},
        {"Tarn_Client_EditTourGroup", [=] { return Tarn_Client_EditTourGroup(1, &w->tourGroup); }, 0},
        {"Tarn_Client_RemoveTourGroup", [=] { return Tarn_Client_RemoveTourGroup(1); }, 0},
        {"Tarn_Client_GetTourGroupCount", [=] { return Tarn_Client_GetTourGroupCount(); }, 0},
        {"Tarn_Client_GetTourProjectsCount", [=] { return Tarn_Client_GetTourProjectsCount(); }, 0},
        {"Tarn_Client_GetTourProjectsCountByGroupID",
            [=] { return Tarn_Client_GetTourProjectsCountByGroupID(1); }, 0},
        {"Tarn_Client_GetFirstTourProject", [=] { return Tarn_Client_GetFirstTourProject(&w->project); }, -2},
        {"Tarn_Client_GetNextTourProject", [=] { return Tarn_Client_GetNextTourProject(&w->project); }, -2},
        {"Tarn_Client_GetTourProject", [=] { return Tarn_Client_GetTourProject(0, &w->project); }, 0},
        {"Tarn_Client_AppendTourProject", [=] { return Tarn_Client_AppendTourProject(&w->project); }, 0},
        {"Tarn_Client_EditTourProject", [=] { return Tarn_Client_EditTourProject(0, &w->project); }, 0},
        {"Tarn_Client_RemoveTourProject", [=] { return Tarn_Client_RemoveTourProject(0); }, 0},
        {"Tarn_Client_CreateViewProject",
            [=] { return Tarn_Client_CreateViewProject("layout", "layouts", 0, 4); }, -23},
        {"Tarn_Client_GetFirstViewProject", [=] { return Tarn_Client_GetFirstViewProject(&w->layout); }, -2},
        {"Tarn_Client_GetNextViewProject", [=] { return Tarn_Client_GetNextViewProject(&w->layout); }, -2},
        {"Tarn_Client_GetViewProject", [=] { return Tarn_Client_GetViewProject(1, &w->layout); }, 0},
        {"Tarn_Client_RemoveViewProject", [=] { return Tarn_Client_RemoveViewProject(1); }, 0},
        // Users.
        {"Tarn_Client_UserLogin",
            [=] { return Tarn_Client_UserLogin("admin", "", Tarn_Login_Local, nullptr); }, kRefused},
        {"Tarn_Client_GetLoginedUser", [=] { return Tarn_Client_GetLoginedUser(&w->user); }, 1},
        {"Tarn_Client_GetFirstUser", [=] { return Tarn_Client_GetFirstUser(&w->user); }, 1},
        {"Tarn_Client_GetNextUser", [=] { return Tarn_Client_GetNextUser(&w->user); }, 0},
        {"Tarn_Client_AddUser", [=] { return Tarn_Client_AddUser("keeper", "User-Pass-1", 1); }, 1},
        {"Tarn_Client_RemoveUser", [=] { return Tarn_Client_RemoveUser("keeper"); }, 1},
        {"Tarn_Client_EditUser", [=] { return Tarn_Client_EditUser("keeper", "warden", "User-Pass-2", 1); },
            -8},
        {"Tarn_Client_GetUserPower", [=] { return Tarn_Client_GetUserPower(1); }, 0},
        {"Tarn_Client_CheckUserExist", [=] { return Tarn_Client_CheckUserExist("admin"); }, 1},
        // Cipher helpers.
        {"AES_Init", [=] { return none([=] { AES_Init(nullptr); }); }, 0},
        {"AES_Encrypt", [=] { return none([=] { AES_Encrypt(nullptr, nullptr, 0); }); }, 0},
        {"AES_Decrypt", [=] { return none([=] { AES_Decrypt(nullptr, nullptr, 0); }); }, 0},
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
