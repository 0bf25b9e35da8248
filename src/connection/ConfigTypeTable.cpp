#include "ConfigTypeTable.h"

#include "TarnConfigRecords.h"

#include <algorithm>
#include <array>

namespace tarn::config {

namespace {

using enum ConfigOp;

constexpr bool kChannel = true;
constexpr std::string_view kOperationNames[] = {"",
#define TARN_CONFIG_OP_NAME(name) #name,
    TARN_CONFIG_OPERATIONS(TARN_CONFIG_OP_NAME)
#undef TARN_CONFIG_OP_NAME
};

constexpr ConfigAccess op(ConfigOp o, bool perChannel = false, SizeRule size = SizeRule::Record)
{
    return {o, perChannel, size};
}
constexpr ConfigAccess unchecked(ConfigOp o, bool perChannel = false)
{
    return op(o, perChannel, SizeRule::Unchecked);
}
constexpr ConfigAccess callerSized(ConfigOp o, bool perChannel = false)
{
    return op(o, perChannel, SizeRule::CallerSize);
}
// A read whose record size the caller chooses: its answer reports the
// declared size.
constexpr ConfigAccess callerChosen(ConfigAccess access)
{
    access.callerChoosesSize = true;
    return access;
}
constexpr ConfigAccess none{};

#define REC(T) #T, sizeof(T)
#define NO_RECORD "", 0

// The configuration types. A row's size is its record's, so the two cannot
// disagree; the tests hold the sizes to the numbers devices and hosts use.
constexpr ConfigTypeDescriptor kTypes[] = {
    {0, 0, REC(tagTarn_SystemFunction), op(GetSysFunction, kChannel), none},
    {1, 1, REC(tagTarn_SysVersionInfo), op(GetSystemVersionInfo), op(SetSystemVersionInfo)},
    {2, 2, REC(tagTarn_NetworkConfig), op(GetNetTCPIPConfig), op(SetNetTCPIPConfig)},
    {3, 3, REC(tagTarn_DASSerConfig), unchecked(GetNetDASConfig), op(SetNetDASConfig)},
    {4, 4, REC(tagTarn_VeskCloudConfig), op(GetNetCloudConfig), op(SetNetCloudConfig)},
    {5, 5, REC(tagTarn_NetEmailConfig), op(GetNetEmailConfig), op(SetNetEmailConfig)},
    {6, 6, REC(tagTarn_NetEmailConfig), none, op(SetNetEmailTestConfig)},
    {7, 7, REC(tagTarn_FtpServerConfig), op(GetNetFTPConfig), op(SetNetFTPConfig)},
    {8, 8, REC(tagTarn_DDNSServerConfig), op(GetNetDDNSConfig), op(SetNetDDNSConfig)},
    {9, 9, NO_RECORD, callerSized(DeviceConfigRead), none, Release::None, Special::None, 266},
    {10, 10, REC(tagTarn_DDNSServerConfig), none, op(DdnsRegistration), Release::None,
        Special::DdnsRegistration, 229},
    {11, 11, REC(tagTarn_NetPPPoEConfig), op(GetNetPPOEConfig), op(SetNetPPOEConfig)},
    {12, 12, REC(tagTarn_NetworkConfig), op(GetNetTCPIPConfig), op(SetNetRTSPConfig)},
    {13, 13, REC(tagTarn_NetIPFiliterConfig), op(GetNetIPFiliterConfig), op(SetNetIPFiliterConfig)},
    {16, 16, REC(tagTarn_NetNTPConfig), op(GetNetNTPConfig), op(SetNetNTPConfig)},
    {17, 17, REC(tagTarn_NetARSPConfigAll), op(GetNetARSPConfig), op(SetNetARSPConfig)},
    {18, 18, REC(tagTarn_Net3GConfig), op(GetNetN3GConfig), op(SetNet3GConfig)},
    {19, 19, REC(tagTarn_NetMoblieConfig), op(GetNetMobileConfig), op(SetNetMobileConfig)},
    {20, 20, REC(tagTarn_NetUPNPConfig), op(GetNetUPNPConfig), op(SetNetUPNPConfig)},
    {21, 21, REC(tagTarn_DHCP_WIFI_CONFIG_INFO), op(GetNetWIFIConfig), op(SetNetWIFIConfig)},
    {type::kWifiDevices, type::kWifiDevices, REC(tagTarn_NetWifiDeviceAll), op(SearchWifiDevices), none},
    {23, 23, REC(tagTarn_NetAlarmServerConfigAll), op(GetNetAlarmCenterConfig), op(SetNetAlarmCenterConfig)},
    {24, 24, REC(tagTarn_NetPMSConfig), op(GetNetPMSConfig), op(SetNetPMSConfig)},
    {25, 25, REC(tagTarn_PhoneInfoNum), none, op(ClearPMSPhoneInfoNum)},
    {26, 26, REC(tagTarn_NetShortMsgConfig), op(GetNetPhoneConfig), op(SetNetPhoneConfig)},
    {27, 27, REC(tagTarn_NetMultiMediaMsgConfig), op(GetNetPhoneMultiMediaMsg), op(SetNetPhoneMultiMediaMsg)},
    {28, 28, REC(tagTarn_NetVeskHeartbeatConfig), op(GetNetVeskHeartbeatConfig),
        op(SetNetVeskHeartbeatConfig)},
    {29, 29, REC(tagTarn_NetGodEyeConfig), op(GetNetGodEyeConfig), op(SetNetGodEyeConfig)},
    {30, 30, REC(tagTarn_NetKeyBoardConfig), op(GetNetKeyBoardConfig), op(SetNetKeyBoardConfig)},
    {31, 31, REC(tagTarn_NetLocalSdkNetPlatformConfig), op(GetNetLocalSdkNetPlatformConfig),
        op(SetNetLocalSdkNetPlatformConfig)},
    {32, 32, REC(tagTarn_SPVMN_Config), op(GetNetSPVMNConfig), op(SetNetSPVMNConfig)},
    {33, 33, REC(tagTarn_NetVPNConfig), op(GetNetVPNConfig), op(SetNetVPNConfig)},
    {34, 34, REC(tagTarn_IPAddressV6), op(GetNetIpv6Config), op(SetNetIpv6Config)},
    {35, 35, REC(tagTarn_NetPlatformCommonCfg), op(GetNeTUTKUUIDConfig), op(SetNeTUTKUUIDConfig)},
    {36, 36, REC(tagTarn_DeviceStorageInfo), op(GetStorageInfo), op(SetDiskCtlInfo)},
    {37, 37, REC(tagTarn_RecordSetting_Config), op(GetRecordSettingInfo, kChannel),
        op(SetRecordSettingInfo, kChannel)},
    {38, 38, REC(tagTarn_RecordControl_Config), op(GetRecordControlInfo, kChannel),
        op(SetRecordControlInfo, kChannel)},
    {39, 39, REC(tagTarn_SnapshotConfig), op(GetSnapshotConfig, kChannel), op(SetSnapshotConfig, kChannel)},
    {40, 40, REC(tagTarn_GeneralConfig), op(GetSystemConfig), op(SetSystemConfig)},
    {41, 41, REC(tagTarn_ResumeDefaultConfig), op(GetResumeDefaultConfig), op(SetResumeDefaultConfig)},
    {42, 42, REC(tagTarn_EncodeMediaConfig), op(GetEncodeConfig, kChannel), op(SetEncodeConfig, kChannel),
        Release::None, Special::BitRateTables},
    {43, 43, REC(tagTarn_OUTPUT_MODE_CONFIG_INFO), op(GetEncodeOutputModecConfig, kChannel),
        op(SetEncodeOutputModeConfig, kChannel)},
    {44, 44, REC(tagTarn_EncodeMediaConfig), op(GetEncodeConfig, kChannel), op(SetEncodeConfig, kChannel)},
    {45, 45, REC(tagTarn_PTZConfig), op(GetPTZConfig), op(SetPTZConfig, kChannel)},
    {46, 46, REC(tagTarn_CoaxialCtrlInfo), none, op(SetCoaxialConfig, kChannel)},
    {47, 47, REC(tagTarn_CameraParamConfig), op(GetCameraParamConfig, kChannel),
        op(SetCameraConfig, kChannel)},
    {48, 48, REC(tagTarn_ExceptionHandling), op(GetExceptionHandling), op(SetExceptionHandling)},
    {49, 49, REC(tagTarn_MotionDetectConfig), op(GetAlarmMotionDetectConfig, kChannel),
        op(SetAlarmMotionDetectConfig, kChannel)},
    {50, 50, REC(tagTarn_BlindDetectConfig), op(GetAlarmBlindDetectConfig, kChannel),
        op(SetAlarmBlindDetectConfig, kChannel)},
    {51, 51, REC(tagTarn_VideoLossDetectConfig), op(GetAlarmVideoLossDetectConfig, kChannel),
        op(SetAlarmVideoLossDetectConfig, kChannel)},
    {52, 52, REC(tagTarn_AlarmInputConfig), op(GetAlarmInputConfig, kChannel),
        op(SetAlarmInputConfig, kChannel), Release::None, Special::AlarmInput},
    {53, 53, REC(tagTarn_AlarmOutputConfig), op(GetAlarmOutputConfig, kChannel),
        op(SetAlarmOutputConfig, kChannel)},
    {type::kEncodeBitRate, type::kEncodeBitRate, REC(tagTarn_EncodeMediaConfig),
        callerSized(GetEncodeConfigBitRateValue, kChannel), none, Release::None, Special::BitRateValue},
    {type::kEncodeFrameChange, type::kEncodeFrameChange, REC(tagTarn_EncodeMediaConfig),
        callerChosen(callerSized(GetEncodeConfigFrameChanged, kChannel)), none, Release::None,
        Special::FrameChangeValue},
    {56, 56, REC(tagTarn_UserManageInfo), op(GetUserManagerConfig), none},
    {57, 57, REC(tagTarn_DeviceUserInfo), none, op(SetAddUserInfo)},
    {58, 58, REC(tagTarn_UserGroupInfo), none, op(SetAddGroupInfo)},
    {59, 59, REC(tagTarn_ConfigModifyUser), none, op(SetModifyUserInfo)},
    {60, 60, REC(tagTarn_ConfigModifyGroup), none, op(SetModifyGroupInfo)},
    {61, 61, REC(tagTarn_ConfigModifyPassword), none, op(SetModifyPasswordInfo)},
    {62, 62, REC(tagTarn_DeviceUserInfo), none, op(SetDeleteUserInfo)},
    {63, 63, REC(tagTarn_UserGroupInfo), none, op(SetDeleteGroupInfo)},
    {64, 64, REC(tagTarn_UserManageInfo), op(GetUserManagerConfig), none},
    {type::kDigitalChannel, type::kDigitalChannel, REC(tagTarn_DigitalChannelConfig),
        op(GetDigitalChannelConfig), op(SetDigitalChannelConfig)},
    {66, 66, REC(tagTarn_Digital_RemoteChannelConfig), op(GetDigRemoteChannelConfig), none},
    // The search writes straight into the caller's buffer, whose size the
    // protocol decides (a list of one protocol, or the found-device array).
    {67, 67, REC(tagTarn_NetDevList), callerSized(SearchDigitalChannelDevices), none, Release::None,
        Special::ProtocolSearch},
    {68, 68, REC(tagTarn_IPSetConfig), none, op(SetDigitalChannelDeviceIP)},
    {69, 69, REC(tagTarn_UARTConfig), op(GetUartConfig), op(SetUartConfig)},
    {70, 70, REC(tagTarn_AutoMaintainConfigInfo), op(GetAutoMaintainConfig), op(SetAutoMaintainConfig)},
    {71, 71, REC(tagTarn_DeviceImportAndExportConfig), op(GetExportConfig), op(SetImportConfig)},
    {72, 72, REC(tagTarn_NetDecorderChnStatusAll), op(GetNetDecorderChnStatusConfig), none},
    {73, 73, REC(tagTarn_ChannelModeConfig), op(GetChannelModeConfig), op(SetChannelModeConfig)},
    {74, 74, REC(tagTarn_PlateDetectConfig), op(GetPlateDetectConfig, kChannel),
        op(SetPlateDetectConfig, kChannel)},
    {75, 75, REC(tagTarn_BlurCheckAlarm_Config), op(GetBlurCheckAlarmConfig, kChannel),
        op(SetBlurCheckAlarmConfig, kChannel)},
    {76, 76, REC(tagTarn_FaceDetectConfig), op(GetFaceDetectConfig, kChannel),
        op(SetFaceDetectConfig, kChannel)},
    {77, 77, REC(tagTarn_SafeQustion), op(GetUserManagerSafeQuestionConfig),
        op(SaveUserManagerSafeQuestionConfig)},
    {78, 78, REC(tagTarn_VideoAnalyseConfig), op(GetAlarmVideoIntelligentAnalyseConfig, kChannel),
        op(SetAlarmVideoIntelligentAnalyseConfig, kChannel)},
    {93, 93, NO_RECORD, none, callerSized(DeviceConfigWrite, kChannel), Release::None, Special::None, 93},
    {188, 188, REC(tagTarn_NetTransCommData), op(GetNetTransCommData), op(SetNetTransCommData)},
    {252, 252, REC(tagTarn_SnapScheduleConfig), op(GetSnapScheduleConfig, kChannel),
        op(SetSnapScheduleConfig, kChannel)},
    {302, 302, REC(tagTarn_DVRMotionDetectConfig), op(GetHumanMotionDetectConfig, kChannel),
        op(SetHumanMotionDetectConfig, kChannel)},
    {340, 340, REC(Tarn_LogStorage), op(GetLogStorage), callerSized(DeviceConfigWrite, kChannel),
        Release::None, Special::None, 340},
    {343, 343, REC(tagTarn_AlarmOutputConfig), none, op(DeviceAlarmOut)},
    {344, 344, REC(tagTarn_FaceMotionDetectConfig), op(GetFaceMotionDetectConfig, kChannel),
        op(SetFaceMotionDetectConfig, kChannel)},
    {345, 345, REC(tagTarn_PgsDetectAll), op(GetPgsDetectConfig, kChannel), op(SetPgsDetectConfig, kChannel)},
    {346, 346, NO_RECORD, none, callerSized(SetDevFileData, kChannel), Release::None, Special::FileUpload},
    {347, 347, REC(tagTarn_FtpServerConfig), none, op(SetNetFTPTestConfig)},
    {348, 348, NO_RECORD, none, callerSized(DeviceConfigWrite, kChannel), Release::Array, Special::None, 96},
    {349, 349, NO_RECORD, none, callerSized(DeviceConfigWrite, kChannel), Release::Array, Special::None, 115},
    {350, 350, REC(tagTarn_CameraVersionAll), op(GetCameraVersion, kChannel), op(SetCameraVersion, kChannel)},
    {351, 352, REC(tagTarn_CameraParamConfig), op(GetCameraParamConfig, kChannel),
        op(SetCameraConfig, kChannel)},
    {353, 353, REC(tagTarn_CameraLightConfig), op(GetCameraLight, kChannel), op(SetCameraLight, kChannel)},
    {354, 354, REC(tagTarn_DeviceImportAndExportConfig), none, op(NvrIPCControl, kChannel)},
    {356, 356, REC(tagTarn_LostConetLogInfoAll), op(GetLostConetLogInfo), op(SetLostConetLogInfo)},
    {357, 357, REC(tagTarn_LostConetDevInfo), none, op(ResetLostConetLogInfo), Release::Object},
    {358, 358, REC(tagTarn_PingAddress), none, op(setDevPingAddress, kChannel)},
    {359, 360, REC(tagTarn_UploadDataConfig), callerChosen(unchecked(startUploadDataConfig, kChannel)),
        op(stopUploadDataConfig, kChannel)},
    {361, 361, NO_RECORD, op(NotSupported, false, SizeRule::NoRecord), none, Release::None, Special::Refused},
    {362, 362, REC(tagTarn_VideoColorConfig), unchecked(GetDevVideoColor, kChannel),
        op(SetDevVideoColor, kChannel)},
    {363, 363, REC(tagTarn_RestorePwdInfo), callerChosen(unchecked(GetRestorePwdInfo)), none},
    {364, 364, REC(tagTarn_RestorePwdInfo), none, op(SetRestorePwdInfo)},
    {365, 365, REC(tagTarn_DeviceImportAndExportConfig),
        callerChosen(unchecked(GetLocalExportConfig, kChannel)), none, Release::None, Special::FileExport},
    {366, 366, REC(tagTarn_DeviceImportAndExportConfig), none, op(SetLocalImportConfig, kChannel),
        Release::None, Special::FileImport},
    {367, 367, REC(tagTarn_CarShapeDetectConfig), op(GetCarShapeDetectConfig, kChannel),
        op(SetCarShapeDetectConfig, kChannel)},
    {type::kJsonRequest, type::kJsonRequest, REC(tagTarn_JsonV2Info),
        callerChosen(unchecked(GetJsonConfigByJsonV2, kChannel)), op(SetJsonConfigByJsonV2, kChannel),
        Release::None, Special::JsonReply},
    {369, 369, NO_RECORD, op(GetPtzFlipConfig, kChannel, SizeRule::NoRecord), none},
    {370, 370, NO_RECORD, none, callerSized(SetPtzFlipConfig, kChannel), Release::Array},
    {500, 503, REC(tagTarn_MotionDetectConfig), op(GetDevRegion, kChannel), none},
    {504, 507, REC(tagTarn_ALL_Volume), op(GetDevVolume, kChannel), op(SetDeviceVolume), Release::Object},
};

#undef REC
#undef NO_RECORD

constexpr bool rowsOrdered()
{
    for (std::size_t i = 0; i < std::size(kTypes); ++i) {
        if (kTypes[i].first > kTypes[i].last)
            return false;
        if (i > 0 && kTypes[i - 1].last >= kTypes[i].first)
            return false;
    }
    return true;
}
static_assert(rowsOrdered(), "configuration type rows must be ordered and must not overlap");
static_assert(std::size(kOperationNames) == static_cast<std::size_t>(SetDeviceVolume) + 1);

} // namespace

std::string_view operationName(ConfigOp o) { return kOperationNames[static_cast<std::size_t>(o)]; }

std::span<const ConfigTypeDescriptor> configTypes() { return kTypes; }

const ConfigTypeDescriptor* findConfigType(int type)
{
    const auto* row = std::lower_bound(std::begin(kTypes), std::end(kTypes), type,
        [](const ConfigTypeDescriptor& d, int wanted) { return d.last < wanted; });
    if (row == std::end(kTypes) || type < row->first)
        return nullptr;
    return row;
}

std::size_t configTypeCount()
{
    std::size_t count = 0;
    for (const auto& row : kTypes)
        count += static_cast<std::size_t>(row.last - row.first + 1);
    return count;
}

} // namespace tarn::config
