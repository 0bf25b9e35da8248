#pragma once

// Device configuration records, one per configuration type (the type
// numbers and their records are listed in docs/configuration.md). The host
// reads a configuration into a record and writes one back whole; the
// library copies records byte for byte between the host and the device.
//
// Opaque records
//   Most records are blocks of exactly their size with no field the library
//   reads: the device gives them their meaning. Treat them as bytes, keep
//   what you read and send it back changed only where the device's own
//   documentation says. Only the records further below name fields.
//
// Allocation
//   Records reach 3.9 MB: allocate them on the heap, zeroed
//   (Tarn_NewConfigRecord), never on a thread's stack. A record handed to a
//   read or write must stay valid until the library has answered.
//   The library releases the record after a write of these types, so it
//   must come from the allocation named: 348 and 349 (raw device
//   configuration bytes) and 370 (the PTZ flip document, a text) from new[]
//   of char; 357 (tagTarn_LostConetDevInfo) and 504 to 507
//   (tagTarn_ALL_Volume) from new. They are released whatever the outcome.
//
// Texts are zero-terminated local 8-bit text within their fields.

#include "TarnConfigBlocks.h"

#include <cstddef>
#include <cstdint>
#include <memory>

template <std::size_t Size> struct Tarn_OpaqueRecord {
    std::uint8_t bytes[Size];
};

// A zeroed record on the heap.
template <class Record> std::unique_ptr<Record> Tarn_NewConfigRecord() { return std::make_unique<Record>(); }

// Opaque records.
struct tagTarn_NetRTSPConfig : Tarn_OpaqueRecord<412> { }; // RTSP settings (net service 19)
struct tagTarn_DASSerConfig : Tarn_OpaqueRecord<264> { };  // DAS settings (net service 22)
struct tagTarn_NetEmailConfig : Tarn_OpaqueRecord<716> {
}; // e-mail settings (net service 3; 1006 sends a test mail)
struct tagTarn_FtpServerConfig : Tarn_OpaqueRecord<472> {
}; // FTP settings (net service 12; 1007 tests the server)
struct tagTarn_NetPPPoEConfig : Tarn_OpaqueRecord<212> { };           // PPPoE settings (net service 6)
struct tagTarn_NetIPFiliterConfig : Tarn_OpaqueRecord<516> { };       // IP filter (net service 0)
struct tagTarn_NetNTPConfig : Tarn_OpaqueRecord<216> { };             // NTP settings (net service 5)
struct tagTarn_NetARSPConfigAll : Tarn_OpaqueRecord<1720> { };        // ARSP settings (net service 8)
struct tagTarn_Net3GConfig : Tarn_OpaqueRecord<472> { };              // 3G settings (net service 9)
struct tagTarn_NetMoblieConfig : Tarn_OpaqueRecord<208> { };          // mobile monitoring (net service 10)
struct tagTarn_DHCP_WIFI_CONFIG_INFO : Tarn_OpaqueRecord<452> { };    // Wi-Fi settings (net service 13)
struct tagTarn_NetWifiDeviceAll : Tarn_OpaqueRecord<4484> { };        // the Wi-Fi networks a device sees
struct tagTarn_NetAlarmServerConfigAll : Tarn_OpaqueRecord<1380> { }; // alarm centre (net service 14)
struct tagTarn_NetPMSConfig : Tarn_OpaqueRecord<232> { };             // PMS settings (net service 29)
struct tagTarn_NetMultiMediaMsgConfig : Tarn_OpaqueRecord<140> {
}; // phone multimedia messages (net service 21)
struct tagTarn_NetVeskHeartbeatConfig : Tarn_OpaqueRecord<228> {
};                                                           // the maker's heartbeat service (net service 32)
struct tagTarn_NetGodEyeConfig : Tarn_OpaqueRecord<140> { }; // GodEye alarm platform (net service 24)
struct tagTarn_NetKeyBoardConfig : Tarn_OpaqueRecord<2104> { }; // network keyboard (net service 27)
struct tagTarn_NetLocalSdkNetPlatformConfig : Tarn_OpaqueRecord<144> {
};                                                                // local SDK net platform (net service 23)
struct tagTarn_NetVPNConfig : Tarn_OpaqueRecord<212> { };         // VPN settings (net service 26)
struct tagTarn_IPAddressV6 : Tarn_OpaqueRecord<168> { };          // IPv6 settings (net service 45)
struct tagTarn_NetPlatformCommonCfg : Tarn_OpaqueRecord<392> { }; // TUTK UID platform (net service 35)
struct tagTarn_DeviceStorageInfo : Tarn_OpaqueRecord<5608> {
}; // disks; a write runs a disk control operation
struct tagTarn_RecordSetting_Config : Tarn_OpaqueRecord<2736> { };   // record settings of a channel
struct tagTarn_RecordControl_Config : Tarn_OpaqueRecord<174084> { }; // record control of a channel
struct tagTarn_SnapshotConfig : Tarn_OpaqueRecord<1356> { };         // snapshot settings of a channel
struct tagTarn_EncodeMediaConfig : Tarn_OpaqueRecord<3917676> { };   // encode settings of a channel
struct tagTarn_PTZConfig : Tarn_OpaqueRecord<17428> { };             // PTZ settings
struct tagTarn_CoaxialCtrlInfo : Tarn_OpaqueRecord<80> {
}; // coaxial control of a channel (device configuration 339)
struct tagTarn_CameraParamConfig : Tarn_OpaqueRecord<103788> { };     // camera image parameters of a channel
struct tagTarn_ExceptionHandling : Tarn_OpaqueRecord<28496> { };      // exception (abnormal event) alarms
struct tagTarn_MotionDetectConfig : Tarn_OpaqueRecord<322768> { };    // motion detection of a channel
struct tagTarn_BlindDetectConfig : Tarn_OpaqueRecord<33800> { };      // blind detection of a channel
struct tagTarn_VideoLossDetectConfig : Tarn_OpaqueRecord<33796> { };  // video loss of a channel
struct tagTarn_AlarmInputConfig : Tarn_OpaqueRecord<198420> { };      // an alarm input of a channel
struct tagTarn_UserManageInfo : Tarn_OpaqueRecord<727732> { };        // the device's users, groups and rights
struct tagTarn_ConfigModifyUser : Tarn_OpaqueRecord<6664> { };        // a change of a device user
struct tagTarn_ConfigModifyGroup : Tarn_OpaqueRecord<6500> { };       // a change of a device user group
struct tagTarn_ConfigModifyPassword : Tarn_OpaqueRecord<288> { };     // a password change of a device user
struct tagTarn_DigitalChannelConfig : Tarn_OpaqueRecord<1239336> { }; // digital (IP) channels
struct tagTarn_Digital_RemoteChannelConfig : Tarn_OpaqueRecord<216> {
}; // remote channels of the digital channels
struct tagTarn_NetDevList : Tarn_OpaqueRecord<137220> {
}; // devices of one protocol found for the digital channels
struct tagTarn_NetworkCommon : Tarn_OpaqueRecord<400> {
}; // one device found for the digital channels, any protocol
inline constexpr std::size_t kTarnNetworkCommonCount = 180; // entries of an all-protocol search (72000 bytes)
struct tagTarn_IPSetConfig : Tarn_OpaqueRecord<400> {
}; // a new address for a device behind a digital channel
struct tagTarn_UARTConfig : Tarn_OpaqueRecord<3308> { };               // serial ports
struct tagTarn_UpgradeConfig : Tarn_OpaqueRecord<2988> { };            // upgrade settings
struct tagTarn_NetDecorderChnStatusAll : Tarn_OpaqueRecord<13696> { }; // a decoder's channel states
struct tagTarn_ChannelModeConfig : Tarn_OpaqueRecord<4832> { };        // channel modes
struct tagTarn_PlateDetectConfig : Tarn_OpaqueRecord<2744> { };        // number-plate detection of a channel
struct tagTarn_BlurCheckAlarm_Config : Tarn_OpaqueRecord<2596> { };    // blur check of a channel
struct tagTarn_FaceDetectConfig : Tarn_OpaqueRecord<18208> { };        // face detection of a channel
struct tagTarn_SafeQustion : Tarn_OpaqueRecord<4016> { };              // password safety questions
struct tagTarn_VideoAnalyseConfig : Tarn_OpaqueRecord<48224> { }; // intelligent video analysis of a channel
struct tagTarn_NetTransCommData : Tarn_OpaqueRecord<84> {
}; // transparent serial link (device configuration 188)
struct tagTarn_SnapScheduleConfig : Tarn_OpaqueRecord<591112> { };    // snapshot schedule of a channel
struct tagTarn_DVRMotionDetectConfig : Tarn_OpaqueRecord<196092> { }; // human detection of a channel
struct Tarn_LogStorage : Tarn_OpaqueRecord<2> { }; // log storage control (device configuration 340)
struct tagTarn_FaceMotionDetectConfig : Tarn_OpaqueRecord<33844> { }; // face-motion detection of a channel
struct tagTarn_PgsDetectAll : Tarn_OpaqueRecord<9216> { };      // parking guidance (device configuration 328)
struct tagTarn_CameraVersionAll : Tarn_OpaqueRecord<18432> { }; // camera versions of a channel
struct tarTarn_ChannelNames : Tarn_OpaqueRecord<4096> { };      // the device's channel names
struct Tarn_EBMSensorInfo : Tarn_OpaqueRecord<168> { };         // ballast sensor (device configuration 309)

// The device's capabilities: 243 flags, 0 or 1 (configuration type 0). A
// flag is named by a key of the device's capability list; the indices the
// library itself tests are named here.
inline constexpr std::size_t kTarnSystemFunctionFlagCount = 243;
enum Tarn_SystemFunctionFlag : std::size_t {
    Tarn_SysFunc_AlarmConfig = 16,
    Tarn_SysFunc_HumanDection = 34,
    Tarn_SysFunc_PEAInHumanPed = 39,
    Tarn_SysFunc_NetServiceFirst = 43, // flag 43 + n: net service n is offered
    Tarn_SysFunc_SupportFTPTest = 159,
    Tarn_SysFunc_SupportDeviceInfoNew = 182,
    Tarn_SysFunc_SupportSetVolume = 205,
    Tarn_SysFunc_SupportSetInVolume = 226,
    Tarn_SysFunc_SupportConnMulti = 232,
    Tarn_SysFunc_SupportExtRecord = 237,
};
struct tagTarn_SystemFunction {
    std::uint8_t flag[kTarnSystemFunctionFlagCount];
};
static_assert(sizeof(tagTarn_SystemFunction) == 243);

// System version information (type 1), with three device documents after
// the version block.
struct tagTarn_SysVersionInfo {
    std::uint8_t version[3096];
    tagTarn_MaxPreviewNum MaxPreviewNum;
    tagTarn_DeviceDesc DeviceDesc;
    tagTarn_DeviceClock DeviceClock; // read only: a write leaves the device's clock alone
};
static_assert(sizeof(tagTarn_SysVersionInfo) == 3532);
static_assert(offsetof(tagTarn_SysVersionInfo, MaxPreviewNum) == 3096);
static_assert(offsetof(tagTarn_SysVersionInfo, DeviceDesc) == 3232);
static_assert(offsetof(tagTarn_SysVersionInfo, DeviceClock) == 3504);

// Network settings (types 2 and 12); type 12 writes only the RTSP part.
struct tagTarn_NetworkConfig {
    std::uint8_t common[2608];
    tagTarn_NetRTSPConfig RTSP;
    std::uint8_t tail[4];
};
static_assert(sizeof(tagTarn_NetworkConfig) == 3024);
static_assert(offsetof(tagTarn_NetworkConfig, RTSP) == 2608);

// Cloud service settings (net service 25): 21 words.
struct tagTarn_VeskCloudConfig {
    std::uint32_t word[21];
};
static_assert(sizeof(tagTarn_VeskCloudConfig) == 84);

// UPnP settings (net service 11) and phone short messages (net service 20),
// both of 8-byte words.
struct tagTarn_NetUPNPConfig {
    std::uint64_t word[2];
};
static_assert(sizeof(tagTarn_NetUPNPConfig) == 16);
struct tagTarn_NetShortMsgConfig {
    std::uint64_t word[7];
};
static_assert(sizeof(tagTarn_NetShortMsgConfig) == 56);

// DDNS (type 8 reads both parts, writes the settings; type 10 registers
// the settings with the DDNS server).
struct tagTarn_DDNSServerConfig {
    std::uint32_t serverCount;
    std::uint8_t serverList[320];
    std::uint8_t settings[1680];
    std::uint8_t tail[44];
};
static_assert(sizeof(tagTarn_DDNSServerConfig) == 2048);
static_assert(offsetof(tagTarn_DDNSServerConfig, settings) == 324);

// The phone registrations to clear (type 25).
struct tagTarn_PhoneInfoNum {
    std::uint32_t number;
};
static_assert(sizeof(tagTarn_PhoneInfoNum) == 4);

// Which parts of the configuration to restore to defaults (type 41).
struct tagTarn_ResumeDefaultConfig {
    std::uint8_t restore[14];
};
static_assert(sizeof(tagTarn_ResumeDefaultConfig) == 14);

// General settings (type 40), with the device's general and location
// documents and its face-function switch at the front.
struct tagTarn_GeneralConfig {
    tagTarn_GeneralGeneral General;
    tagTarn_GeneralLocation Location;
    tagTarn_FunctionEnable FunctionEnable;
    std::uint8_t reserved0[3];
    std::uint8_t body[8748];
};
static_assert(sizeof(tagTarn_GeneralConfig) == 8956);
static_assert(offsetof(tagTarn_GeneralConfig, Location) == 92);
static_assert(offsetof(tagTarn_GeneralConfig, FunctionEnable) == 204);
static_assert(offsetof(tagTarn_GeneralConfig, body) == 208);

// Display (output mode) settings of a channel with the general settings as
// its tail (type 43).
struct tagTarn_OUTPUT_MODE_CONFIG_INFO {
    std::uint8_t display[1404712];
    tagTarn_GeneralConfig general;
    std::uint8_t tail[4];
};
static_assert(sizeof(tagTarn_OUTPUT_MODE_CONFIG_INFO) == 1413672);
static_assert(offsetof(tagTarn_OUTPUT_MODE_CONFIG_INFO, general) == 1404712);

// SPVMN platform settings (net service 28) with the device's SIP document
// at the end.
struct tagTarn_SPVMN_Config {
    std::uint8_t body[9068];
    tagTarn_SpvSip SpvSip;
};
static_assert(sizeof(tagTarn_SPVMN_Config) == 9136);
static_assert(offsetof(tagTarn_SPVMN_Config, SpvSip) == 9068);

// Auto-maintenance with the upgrade settings (type 70).
struct tagTarn_AutoMaintainConfigInfo {
    std::uint8_t maintain[96];
    tagTarn_UpgradeConfig upgrade;
};
static_assert(sizeof(tagTarn_AutoMaintainConfigInfo) == 3084);
static_assert(offsetof(tagTarn_AutoMaintainConfigInfo, upgrade) == 96);

inline constexpr std::size_t kTarnDeviceUserNameSize = 64;

// A device user (types 57, 62); a deletion sends only the name.
struct tagTarn_DeviceUserInfo {
    std::uint8_t body[6468];
    char name[kTarnDeviceUserNameSize];
    std::uint8_t tail[100];
};
static_assert(sizeof(tagTarn_DeviceUserInfo) == 6632);
static_assert(offsetof(tagTarn_DeviceUserInfo, name) == 6468);

// A device user group (types 58, 63); a deletion sends only the name.
struct tagTarn_UserGroupInfo {
    std::uint8_t head[36];
    char name[kTarnDeviceUserNameSize];
    std::uint8_t body[6368];
};
static_assert(sizeof(tagTarn_UserGroupInfo) == 6468);
static_assert(offsetof(tagTarn_UserGroupInfo, name) == 36);

inline constexpr std::size_t kTarnAlarmOutputCount = 64;

// Alarm outputs (types 53 and 343). Type 343 switches the output named by
// `output` between manual on (2) and the mode 1.
struct tagTarn_AlarmOutputConfig {
    std::uint8_t head[12];
    std::int32_t output;
    struct {
        std::int32_t mode;
        std::int32_t value;
    } entry[kTarnAlarmOutputCount];
};
static_assert(sizeof(tagTarn_AlarmOutputConfig) == 528);
static_assert(offsetof(tagTarn_AlarmOutputConfig, output) == 12);
static_assert(offsetof(tagTarn_AlarmOutputConfig, entry) == 16);

// Export and import of the device's configuration (types 71, 354, 365, 366).
struct tagTarn_DeviceImportAndExportConfig {
    std::uint32_t fileSize; // of the file to import
    std::uint8_t reserved0[4];
    char command[64]; // the camera command of type 354
    char path[65536]; // the local file of types 365 and 366
};
static_assert(sizeof(tagTarn_DeviceImportAndExportConfig) == 65608);
static_assert(offsetof(tagTarn_DeviceImportAndExportConfig, command) == 8);
static_assert(offsetof(tagTarn_DeviceImportAndExportConfig, path) == 72);

// Video colour of a channel (type 362): device configurations 94 and 84.
struct tagTarn_VideoColorConfig {
    std::uint8_t config94[84];
    std::uint8_t config84[120];
};
static_assert(sizeof(tagTarn_VideoColorConfig) == 204);

// Camera light of a channel (type 353): its white-light document first.
struct tagTarn_CameraLightConfig {
    tagTarn_WhiteLight WhiteLight;
    std::uint8_t tail[8];
};
static_assert(sizeof(tagTarn_CameraLightConfig) == 104);

// Car-shape detection of a channel (type 367): its detection document first.
struct tagTarn_CarShapeDetectConfig {
    tagTarn_CarShapeDetect CarShape;
    std::uint8_t body[193584];
};
static_assert(sizeof(tagTarn_CarShapeDetectConfig) == 196156);

// Decoder split control (two words, device configuration 235).
struct tagTarn_SplitControl {
    std::uint64_t word[2];
};
static_assert(sizeof(tagTarn_SplitControl) == 16);

inline constexpr std::size_t kTarnVolumeChannels = 64;

// Input and output volume of each channel (types 504 to 507).
struct tagTarn_ALL_Volume {
    std::uint8_t inputValid;
    std::uint8_t outputValid;
    std::uint8_t reserved0[2];
    tagTarn_VolumeEntry input[kTarnVolumeChannels];
    tagTarn_VolumeEntry output[kTarnVolumeChannels];
};
static_assert(sizeof(tagTarn_ALL_Volume) == 5124);
static_assert(offsetof(tagTarn_ALL_Volume, input) == 4);
static_assert(offsetof(tagTarn_ALL_Volume, output) == 2564);

inline constexpr std::size_t kTarnLostLogChannels = 64;
inline constexpr std::size_t kTarnLostLogTimes = 2048;

// Lost-connection log of the cameras behind a recorder (type 356).
struct tagTarn_LostConetLogInfoAll {
    std::uint8_t reserved0[4];
    std::int32_t total; // lost-connection times in all
    std::uint8_t enabled;
    std::uint8_t reserved1[3];
    struct {
        std::uint8_t reserved0[4];
        std::int32_t lostTimes;
        std::uint8_t reserved1[4];
        char ipAddr[32];
        char gatewayAddr[32];
        char macAddr[32];
    } channel[kTarnLostLogChannels];
    struct {
        std::uint8_t reserved0[4];
        char time[24];
    } slot[kTarnLostLogTimes];
};
static_assert(sizeof(tagTarn_LostConetLogInfoAll) == 64268);
static_assert(offsetof(tagTarn_LostConetLogInfoAll, channel) == 12);
static_assert(offsetof(tagTarn_LostConetLogInfoAll, slot) == 6924);

// The camera whose lost-connection log to clear (type 357).
struct tagTarn_LostConetDevInfo {
    char macAddr[32];
};

// The address a device pings to check its link (type 358); an empty text
// asks for the device's gateway, which comes back in it.
struct tagTarn_PingAddress {
    char address[128];
};

// Password recovery without a login (types 363, 364).
struct tagTarn_RestorePwdInfo {
    std::uint8_t readReply; // 1: read the device's reply back into `data`
    char address[35];       // IP address, or a cloud serial when it holds no "."
    std::uint16_t port;
    std::uint8_t reserved0[2];
    char operation[32];
    char* data; // the caller's buffer: parameters out, results back
};
static_assert(sizeof(tagTarn_RestorePwdInfo) == 80);
static_assert(offsetof(tagTarn_RestorePwdInfo, port) == 36);
static_assert(offsetof(tagTarn_RestorePwdInfo, operation) == 40);
static_assert(offsetof(tagTarn_RestorePwdInfo, data) == 72);

// A JSON request of the caller's own (type 368).
struct tagTarn_JsonV2Info {
    const char* request;
    char* reply;
    std::int32_t requestLength;
    std::int32_t replySize;
    std::int32_t command;
    char name[132];
};
static_assert(sizeof(tagTarn_JsonV2Info) == 160);
static_assert(offsetof(tagTarn_JsonV2Info, requestLength) == 16);
static_assert(offsetof(tagTarn_JsonV2Info, command) == 24);
static_assert(offsetof(tagTarn_JsonV2Info, name) == 28);

// Start and stop of a data upload (types 359, 360).
struct tagTarn_UploadDataConfig {
    std::uint8_t reserved0[4];
    char parameters[68];
    std::int64_t value1;
    std::int64_t value2;
};
static_assert(sizeof(tagTarn_UploadDataConfig) == 88);
static_assert(offsetof(tagTarn_UploadDataConfig, value1) == 72);
static_assert(offsetof(tagTarn_UploadDataConfig, value2) == 80);
