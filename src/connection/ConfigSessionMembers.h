#pragma once

// The typed members of CDeviceConfigSession that follow the plain pattern:
// the record goes through a private copy to one operation of the
// configuration library and the library's result comes back translated.
// X(read, write, record, library read, library write), one line each; the
// members that do more are written out in DeviceConfigSession.cpp.

#include "Praxen.h"

// Records of the whole device: read(record), write(record).
#define TARN_SESSION_DEVICE_RECORDS(X)                                                                       \
    X(GetNetTCPIPConfig, SetNetTCPIPConfig, tagTarn_NetworkConfig, Praxen_GetNetCommonConfigInfo,            \
        Praxen_SaveNetCommonConfigInfo)                                                                      \
    X(GetSystemVersionInfo, SetSystemVersionInfo, tagTarn_SysVersionInfo, Praxen_GetSystemVirsionInfo,       \
        Praxen_SetSystemVirsionInfo)                                                                         \
    X(GetExceptionHandling, SetExceptionHandling, tagTarn_ExceptionHandling,                                 \
        Praxen_GetAbnormalAlarmConfigInfo, Praxen_SaveAbnormalAlarmConfigInfo)                               \
    X(GetUserManagerSafeQuestionConfig, SaveUserManagerSafeQuestionConfig, tagTarn_SafeQustion,              \
        Praxen_GetUserManagerSafeQuestion, Praxen_SaveUserManagerSafeQuestion)                               \
    X(GetUartConfig, SetUartConfig, tagTarn_UARTConfig, Praxen_GetUartConfigInfo, Praxen_SaveUartConfigInfo) \
    X(GetChannelModeConfig, SetChannelModeConfig, tagTarn_ChannelModeConfig,                                 \
        Praxen_GetChannelModeConfigInfo, Praxen_SaveChannelModeConfigInfo)                                   \
    X(GetAutoMaintainConfig, SetAutoMaintainConfig, tagTarn_AutoMaintainConfigInfo,                          \
        Praxen_GetAutoMaintainConfigInfo, Praxen_SaveAutoMaintainConfigInfo)                                 \
    X(GetExportConfig, SetImportConfig, tagTarn_DeviceImportAndExportConfig, Praxen_GetExportConfigInfo,     \
        Praxen_SaveImportConfigInfo)

// Records of one channel: read(channel, record), write(channel, record).
#define TARN_SESSION_CHANNEL_RECORDS(X)                                                                      \
    X(GetRecordSettingInfo, SetRecordSettingInfo, tagTarn_RecordSetting_Config, Praxen_GetRecordConfigInfo,  \
        Praxen_SaveRecordConfigInfo)                                                                         \
    X(GetRecordControlInfo, SetRecordControlInfo, tagTarn_RecordControl_Config, Praxen_GetRecordControlInfo, \
        Praxen_SaveRecordControlInfo)                                                                        \
    X(GetSnapshotConfig, SetSnapshotConfig, tagTarn_SnapshotConfig, Praxen_GetSnapshotConfigInfo,            \
        Praxen_SaveSnapshotConfigInfo)                                                                       \
    X(GetSnapScheduleConfig, SetSnapScheduleConfig, tagTarn_SnapScheduleConfig,                              \
        Praxen_GetSnapScheduleConfigInfo, Praxen_SaveSnapScheduleConfigInfo)                                 \
    X(GetCameraParamConfig, SetCameraConfig, tagTarn_CameraParamConfig, Praxen_GetCameraParamInfo,           \
        Praxen_SaveCameraParamInfo)                                                                          \
    X(GetCameraVersion, SetCameraVersion, tagTarn_CameraVersionAll, Praxen_GetCameraVersionInfo,             \
        Praxen_SaveCameraVersionInfo)                                                                        \
    X(GetAlarmMotionDetectConfig, SetAlarmMotionDetectConfig, tagTarn_MotionDetectConfig,                    \
        Praxen_GetMotionAlarmConfigInfo, Praxen_SaveMotionAlarmConfigInfo)                                   \
    X(GetAlarmVideoIntelligentAnalyseConfig, SetAlarmVideoIntelligentAnalyseConfig,                          \
        tagTarn_VideoAnalyseConfig, Praxen_GetVideoAnalyseAlarmConfigInfo,                                   \
        Praxen_SaveVideoAnalyseAlarmConfigInfo)                                                              \
    X(GetHumanMotionDetectConfig, SetHumanMotionDetectConfig, tagTarn_DVRMotionDetectConfig,                 \
        Praxen_GetHumanMotionAlarmConfigInfo, Praxen_SaveHumanMotionAlarmConfigInfo)                         \
    X(GetCarShapeDetectConfig, SetCarShapeDetectConfig, tagTarn_CarShapeDetectConfig,                        \
        Praxen_GetCarShapeAlarmConfigInfo, Praxen_SaveCarShapeAlarmConfigInfo)                               \
    X(GetAlarmBlindDetectConfig, SetAlarmBlindDetectConfig, tagTarn_BlindDetectConfig,                       \
        Praxen_GetShelterAlarmConfigInfo, Praxen_SaveShelterAlarmConfigInfo)                                 \
    X(GetAlarmVideoLossDetectConfig, SetAlarmVideoLossDetectConfig, tagTarn_VideoLossDetectConfig,           \
        Praxen_GetVideoLossAlarmConfigInfo, Praxen_SaveVideoLossAlarmConfigInfo)                             \
    X(GetPlateDetectConfig, SetPlateDetectConfig, tagTarn_PlateDetectConfig,                                 \
        Praxen_GetPlateCheckAlarmConfigInfo, Praxen_SavePlateCheckAlarmConfigInfo)                           \
    X(GetFaceDetectConfig, SetFaceDetectConfig, tagTarn_FaceDetectConfig,                                    \
        Praxen_GetFaceCheckAlarmConfigInfo, Praxen_SaveFaceCheckAlarmConfigInfo)                             \
    X(GetFaceMotionDetectConfig, SetFaceMotionDetectConfig, tagTarn_FaceMotionDetectConfig,                  \
        Praxen_GetFaceMotionCheckAlarmConfigInfo, Praxen_SaveFaceMotionCheckAlarmConfigInfo)                 \
    X(GetBlurCheckAlarmConfig, SetBlurCheckAlarmConfig, tagTarn_BlurCheckAlarm_Config,                       \
        Praxen_GetBlurCheckAlarmConfigInfo, Praxen_SaveBlurCheckAlarmConfigInfo)
