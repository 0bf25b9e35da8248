#pragma once

// The typed members of CDeviceConfigSession that follow the plain pattern:
// the record goes through a private copy to one operation of the
// configuration library and the library's result comes back translated.
// One line each, in lists by kind; the members that do more are written out
// in the DeviceConfigSession*.cpp file of their duty.

#include "Praxen.h"

// Records of the whole device: X(read, write, record, library read, library
// write), the members read(record) and write(record).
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
        Praxen_SaveImportConfigInfo)                                                                         \
    X(GetAlarmOutputConfig, SetAlarmOutputConfig, tagTarn_AlarmOutputConfig, Praxen_GetAlarmOutConfigInfo,   \
        Praxen_SaveAlarmOutConfigInfo)

// Records of the whole device that go one way only: get(record) / set(record).
#define TARN_SESSION_DEVICE_READS(X)                                                                         \
    X(GetUserManagerConfig, tagTarn_UserManageInfo, Praxen_GetUserManagerConfigInfo)                         \
    X(GetDigRemoteChannelConfig, tagTarn_Digital_RemoteChannelConfig, Praxen_GetDigRemoteChannelInfo)
#define TARN_SESSION_DEVICE_WRITES(X)                                                                        \
    X(SetDigitalChannelDeviceIP, tagTarn_IPSetConfig, Praxen_ModifyDeviceCommNetInfo)

// Net services (the library's selector is the service number):
// read(record), write(record).
#define TARN_SESSION_NET_SERVICES(X)                                                                         \
    X(GetNetIPFiliterConfig, SetNetIPFiliterConfig, tagTarn_NetIPFiliterConfig, 0)                           \
    X(GetNetEmailConfig, SetNetEmailConfig, tagTarn_NetEmailConfig, 3)                                       \
    X(GetNetNTPConfig, SetNetNTPConfig, tagTarn_NetNTPConfig, 5)                                             \
    X(GetNetPPOEConfig, SetNetPPOEConfig, tagTarn_NetPPPoEConfig, 6)                                         \
    X(GetNetARSPConfig, SetNetARSPConfig, tagTarn_NetARSPConfigAll, 8)                                       \
    X(GetNetN3GConfig, SetNet3GConfig, tagTarn_Net3GConfig, 9)                                               \
    X(GetNetMobileConfig, SetNetMobileConfig, tagTarn_NetMoblieConfig, 10)                                   \
    X(GetNetUPNPConfig, SetNetUPNPConfig, tagTarn_NetUPNPConfig, 11)                                         \
    X(GetNetFTPConfig, SetNetFTPConfig, tagTarn_FtpServerConfig, 12)                                         \
    X(GetNetWIFIConfig, SetNetWIFIConfig, tagTarn_DHCP_WIFI_CONFIG_INFO, 13)                                 \
    X(GetNetAlarmCenterConfig, SetNetAlarmCenterConfig, tagTarn_NetAlarmServerConfigAll, 14)                 \
    X(GetNetRTSPConfig, SetNetRTSPConfig, tagTarn_NetRTSPConfig, 19)                                         \
    X(GetNetPhoneConfig, SetNetPhoneConfig, tagTarn_NetShortMsgConfig, 20)                                   \
    X(GetNetPhoneMultiMediaMsg, SetNetPhoneMultiMediaMsg, tagTarn_NetMultiMediaMsgConfig, 21)                \
    X(GetNetDASConfig, SetNetDASConfig, tagTarn_DASSerConfig, 22)                                            \
    X(GetNetLocalSdkNetPlatformConfig, SetNetLocalSdkNetPlatformConfig,                                      \
        tagTarn_NetLocalSdkNetPlatformConfig, 23)                                                            \
    X(GetNetGodEyeConfig, SetNetGodEyeConfig, tagTarn_NetGodEyeConfig, 24)                                   \
    X(GetNetCloudConfig, SetNetCloudConfig, tagTarn_VeskCloudConfig, 25)                                     \
    X(GetNetVPNConfig, SetNetVPNConfig, tagTarn_NetVPNConfig, 26)                                            \
    X(GetNetKeyBoardConfig, SetNetKeyBoardConfig, tagTarn_NetKeyBoardConfig, 27)                             \
    X(GetNetSPVMNConfig, SetNetSPVMNConfig, tagTarn_SPVMN_Config, 28)                                        \
    X(GetNetPMSConfig, SetNetPMSConfig, tagTarn_NetPMSConfig, 29)                                            \
    X(GetNetVeskHeartbeatConfig, SetNetVeskHeartbeatConfig, tagTarn_NetVeskHeartbeatConfig, 32)              \
    X(GetNeTUTKUUIDConfig, SetNeTUTKUUIDConfig, tagTarn_NetPlatformCommonCfg, 35)                            \
    X(GetNetIpv6Config, SetNetIpv6Config, tagTarn_IPAddressV6, 45)

// Net-service actions, written only: set(record). A test sends the
// settings to be tried without storing them.
#define TARN_SESSION_NET_ACTIONS(X)                                                                          \
    X(ClearPMSPhoneInfoNum, tagTarn_PhoneInfoNum, 1005)                                                      \
    X(SetNetEmailTestConfig, tagTarn_NetEmailConfig, 1006)                                                   \
    X(SetNetFTPTestConfig, tagTarn_FtpServerConfig, 1007)

// Device configurations by number through the connection object:
// X(member, record, configuration, per channel). A channel member sends the
// caller's channel, a device member channel -1.
#define TARN_SESSION_BINARY_READS(X)                                                                         \
    X(GetNetTransCommData, tagTarn_NetTransCommData, 188, false)                                             \
    X(GetPgsDetectConfig, tagTarn_PgsDetectAll, 328, false)                                                  \
    X(GetLogStorage, Tarn_LogStorage, 340, false)                                                            \
    X(GetBallastStatus, Tarn_EBMSensorInfo, 309, false)
#define TARN_SESSION_BINARY_WRITES(X)                                                                        \
    X(SetNetTransCommData, tagTarn_NetTransCommData, 188, false)                                             \
    X(SetPgsDetectConfig, tagTarn_PgsDetectAll, 328, false)                                                  \
    X(SetDecodeSplitCtrl, tagTarn_SplitControl, 235, false)                                                  \
    X(SetCoaxialConfig, tagTarn_CoaxialCtrlInfo, 339, true)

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
        Praxen_GetBlurCheckAlarmConfigInfo, Praxen_SaveBlurCheckAlarmConfigInfo)                             \
    X(GetCameraLight, SetCameraLight, tagTarn_CameraLightConfig, Praxen_GetCameraLightInfo,                  \
        Praxen_SaveCameraLightInfo)

// Users and groups: the library takes a copy of the record by value.
#define TARN_SESSION_USER_CHANGES(X)                                                                         \
    X(SetAddUserInfo, tagTarn_DeviceUserInfo, PRAXEN_USER_INFO, Praxen_AddUserInfo)                          \
    X(SetAddGroupInfo, tagTarn_UserGroupInfo, PRAXEN_GROUP_INFO, Praxen_AddGroupInfo)                        \
    X(SetModifyUserInfo, tagTarn_ConfigModifyUser, PRAXEN_MODIFY_USER, Praxen_ModifyUserInfo)                \
    X(SetModifyGroupInfo, tagTarn_ConfigModifyGroup, PRAXEN_MODIFY_GROUP, Praxen_ModifyGroupInfo)
