#include "SystemFunctionTable.h"
#include "JsonRead.h"

#include "TarnConfigRecords.h"

#include <cstring>

namespace tarn::config {

namespace {

constexpr SystemFunctionKey kKeys[] = {
    {"DoubleStream", "EncodeFunction"},                  // 0
    {"CombineStream", "EncodeFunction"},                 // 1
    {"SnapStream", "EncodeFunction"},                    // 2
    {"WaterMark", "EncodeFunction"},                     // 3
    {"IFrameRange", "EncodeFunction"},                   // 4
    {"LowBitRate", "EncodeFunction"},                    // 5
    {"SmartH264", "EncodeFunction"},                     // 6
    {"IntelligentEncode", "EncodeFunction"},             // 7
    {"SmartH264Plus", "EncodeFunction"},                 // 8
    {"SmartH264V2", "EncodeFunction"},                   // 9
    {"CustomChnDAMode", "EncodeFunction"},               // 10
    {"SmartEncodeDigital", "EncodeFunction"},            // 11
    {"MultiChannel", "EncodeFunction"},                  // 12
    {"MotionDetect", "AlarmFunction"},                   // 13
    {"BlindDetect", "AlarmFunction"},                    // 14
    {"LossDetect", "AlarmFunction"},                     // 15
    {"AlarmConfig", "AlarmFunction"},                    // 16
    {"NetAlarm", "AlarmFunction"},                       // 17
    {"NetIpConflict", "AlarmFunction"},                  // 18
    {"NetAbort", "AlarmFunction"},                       // 19
    {"StorageNotExist", "AlarmFunction"},                // 20
    {"StorageLowSpace", "AlarmFunction"},                // 21
    {"StorageFailure", "AlarmFunction"},                 // 22
    {"VideoAnalyze", "AlarmFunction"},                   // 23
    {"NetAbortExtend", "AlarmFunction"},                 // 24
    {"IPCAlarm", "AlarmFunction"},                       // 25
    {"Consumer433Alarm", "AlarmFunction"},               // 26
    {"ConsumerRemote", "AlarmFunction"},                 // 27
    {"SerialAlarm", "AlarmFunction"},                    // 28
    {"NewVideoAnalyze", "AlarmFunction"},                // 29
    {"PIRAlarm", "AlarmFunction"},                       // 30
    {"BlurCheck", "AlarmFunction"},                      // 31
    {"433Alarm", "AlarmFunction"},                       // 32
    {"PIRDetect", "AlarmFunction"},                      // 33
    {"HumanDection", "AlarmFunction"},                   // 34
    {"HumanDectionDVR", "AlarmFunction"},                // 35
    {"HumanDectionNVR", "AlarmFunction"},                // 36
    {"NewVideoAnalyze_digit", "AlarmFunction"},          // 37
    {"HumanDectionNVRNew", "AlarmFunction"},             // 38
    {"PEAInHumanPed", "AlarmFunction"},                  // 39
    {"FaceDetect", "AlarmFunction"},                     // 40
    {"HumanDVRSupportLevel", "AlarmFunction"},           // 41
    {"LightContrl", "AlarmFunction"},                    // 42
    {"NetIPFilter", "NetServerFunction"},                // 43
    {"NetDHCP", "NetServerFunction"},                    // 44
    {"NetDDNS", "NetServerFunction"},                    // 45
    {"NetEmail", "NetServerFunction"},                   // 46
    {"NetMutliCast", "NetServerFunction"},               // 47
    {"NetNTP", "NetServerFunction"},                     // 48
    {"NetPPPoE", "NetServerFunction"},                   // 49
    {"NetDNS", "NetServerFunction"},                     // 50
    {"NetARSP", "NetServerFunction"},                    // 51
    {"Net3G", "NetServerFunction"},                      // 52
    {"NetMobile", "NetServerFunction"},                  // 53
    {"NetUPNP", "NetServerFunction"},                    // 54
    {"NetFTP", "NetServerFunction"},                     // 55
    {"NetWifi", "NetServerFunction"},                    // 56
    {"NetAlarmCenter", "NetServerFunction"},             // 57
    {"NetPlatMega", "NetServerFunction"},                // 58
    {"NetPlatXingWang", "NetServerFunction"},            // 59
    {"NetPlatShiSou", "NetServerFunction"},              // 60
    {"NetPlatVVEye", "NetServerFunction"},               // 61
    {"NetRTSP", "NetServerFunction"},                    // 62
    {"NetPhoneShortMsg", "NetServerFunction"},           // 63
    {"NetPhoneMultimediaMsg", "NetServerFunction"},      // 64
    {"NetDAS", "NetServerFunction"},                     // 65
    {"NetLocalSdkPlatform", "NetServerFunction"},        // 66
    {"NetGodEyeAlarm", "NetServerFunction"},             // 67
    {"NetNat", "NetServerFunction"},                     // 68
    {"NetVPN", "NetServerFunction"},                     // 69
    {"NetKeyboard", "NetServerFunction"},                // 70
    {"NetSPVMN", "NetServerFunction"},                   // 71
    {"NetPMS", "NetServerFunction"},                     // 72
    {"NetKaiCong", "NetServerFunction"},                 // 73
    {"MACProtocol", "NetServerFunction"},                // 74
    {"VeskHeartBeat", "NetServerFunction"},              // 75
    {"MonitorPlatform", "NetServerFunction"},            // 76
    {"NetAnJuP2P", "NetServerFunction"},                 // 77
    {"NetTUTKIOTC", "NetServerFunction"},                // 78
    {"NetBaiduCloud", "NetServerFunction"},              // 79
    {"NetMobileWatch", "NetServerFunction"},             // 80
    {"NetBjlThy", "NetServerFunction"},                  // 81
    {"NetOpenVPN", "NetServerFunction"},                 // 82
    {"NATProtocol", "NetServerFunction"},                // 83
    {"PlatFormGBeyes", "NetServerFunction"},             // 84
    {"NetGlobalEyes", "NetServerFunction"},              // 85
    {"NetDataLink", "NetServerFunction"},                // 86
    {"NetWifiMode", "NetServerFunction"},                // 87
    {"NetIPv6", "NetServerFunction"},                    // 88
    {"NetPMSV2", "NetServerFunction"},                   // 89
    {"Net4G", "NetServerFunction"},                      // 90
    {"NetSPVMNSIP", "NetServerFunction"},                // 91
    {"RTMP", "NetServerFunction"},                       // 92
    {"IPAdaptive", "NetServerFunction"},                 // 93
    {"OnvifPwdCheckout", "NetServerFunction"},           // 94
    {"SerialTrans", "NetServerFunction"},                // 95
    {"DualEthernet", "NetServerFunction"},               // 96
    {"NetMidDAS", "NetServerFunction"},                  // 97
    {"NetEmailTLS", "NetServerFunction"},                // 98
    {"NetGa1400", "NetServerFunction"},                  // 99
    {"Tour", "PreviewFunction"},                         // 100
    {"GUISet", "PreviewFunction"},                       // 101
    {"CommRS485", "CommFunction"},                       // 102
    {"CommRS232", "CommFunction"},                       // 103
    {"NoSupportChinese", "InputMethod"},                 // 104
    {"NoBeepTipShow", "TipShow"},                        // 105
    {"NoFTPTipShow", "TipShow"},                         // 106
    {"NoEmailTipShow", "TipShow"},                       // 107
    {"NoDiskManagerButtonShow", "TipShow"},              // 108
    {"StatusExchange", "MobileDVR"},                     // 109
    {"DelaySet", "MobileDVR"},                           // 110
    {"CarPlateSet", "MobileDVR"},                        // 111
    {"GpsTiming", "MobileDVR"},                          // 112
    {"DVRBootType", "MobileDVR"},                        // 113
    {"DownLoadPause", "OtherFunction"},                  // 114
    {"USBsupportRecord", "OtherFunction"},               // 115
    {"SDsupportRecord", "OtherFunction"},                // 116
    {"SupportOnvifClient", "OtherFunction"},             // 117
    {"SupportNetLocalSearch", "OtherFunction"},          // 118
    {"SupportMaxPlayback", "OtherFunction"},             // 119
    {"SupportNVR", "OtherFunction"},                     // 120
    {"SupportC7Platform", "OtherFunction"},              // 121
    {"SupportMailTest", "OtherFunction"},                // 122
    {"SupportOSDInfo", "OtherFunction"},                 // 123
    {"HideDigital", "OtherFunction"},                    // 124
    {"NotSupportAH", "OtherFunction"},                   // 125
    {"NotSupportAV", "OtherFunction"},                   // 126
    {"SupportBT", "OtherFunction"},                      // 127
    {"NotSupportTalk", "OtherFunction"},                 // 128
    {"AlterDigitalName", "OtherFunction"},               // 129
    {"SupportShowConnectStatus", "OtherFunction"},       // 130
    {"SupportPlayBackExactSeek", "OtherFunction"},       // 131
    {"TitleAndStateUpload", "OtherFunction"},            // 132
    {"NOHDDRECORD", "OtherFunction"},                    // 133
    {"MusicFilePlay", "OtherFunction"},                  // 134
    {"SupportSetDigIP", "OtherFunction"},                // 135
    {"SupportShowProductType", "OtherFunction"},         // 136
    {"SupportCamareStyle", "OtherFunction"},             // 137
    {"Supportonviftitle", "OtherFunction"},              // 138
    {"SupportDimenCode", "OtherFunction"},               // 139
    {"SupportStorageNAS", "OtherFunction"},              // 140
    {"ShowFalseCheckTime", "OtherFunction"},             // 141
    {"SupportTimeZone", "OtherFunction"},                // 142
    {"ShowAlarmLevelRegion", "OtherFunction"},           // 143
    {"SupportPOS", "OtherFunction"},                     // 144
    {"HddLowSpaceUseMB", "OtherFunction"},               // 145
    {"SupportCustomOemInfo", "OtherFunction"},           // 146
    {"SupportDigitalEncode", "OtherFunction"},           // 147
    {"SupportResumePtzState", "OtherFunction"},          // 148
    {"SupportSnapCfg", "OtherFunction"},                 // 149
    {"SupportAbnormitySendMail", "OtherFunction"},       // 150
    {"SupportDigitalPre", "OtherFunction"},              // 151
    {"SupportWriteLog", "OtherFunction"},                // 152
    {"SuppportChangeOnvifPort", "OtherFunction"},        // 153
    {"SupportCommDataUpload", "OtherFunction"},          // 154
    {"SupportTextPassword", "OtherFunction"},            // 155
    {"SupportCloudUpgrade", "OtherFunction"},            // 156
    {"SupportUserProgram", "OtherFunction"},             // 157
    {"SupportModifyFrontcfg", "OtherFunction"},          // 158
    {"SupportFTPTest", "OtherFunction"},                 // 159
    {"SupportPtzIdleState", "OtherFunction"},            // 160
    {"SupportImpRecord", "OtherFunction"},               // 161
    {"SupportCameraMotorCtrl", "OtherFunction"},         // 162
    {"SupportEncodeAddBeep", "OtherFunction"},           // 163
    {"SupportFishEye", "OtherFunction"},                 // 164
    {"SupportSPVMNNasServer", "OtherFunction"},          // 165
    {"SupportSmallChnTitleFont", "OtherFunction"},       // 166
    {"SupportCfgCloudupgrade", "OtherFunction"},         // 167
    {"SupportStorageFailReboot", "OtherFunction"},       // 168
    {"SupportSplitControl", "OtherFunction"},            // 169
    {"SupportRTSPClient", "OtherFunction"},              // 170
    {"SupportLowLuxMode", "OtherFunction"},              // 171
    {"SupportSwitchResolution", "OtherFunction"},        // 172
    {"SupportSlowMotion", "OtherFunction"},              // 173
    {"SupportCorridorMode", "OtherFunction"},            // 174
    {"SupportWIFINVR", "OtherFunction"},                 // 175
    {"SupportSnapSchedule", "OtherFunction"},            // 176
    {"SupportPWDSafety", "OtherFunction"},               // 177
    {"SupportPlateDetect", "OtherFunction"},             // 178
    {"SupportBreviary", "OtherFunction"},                // 179
    {"SupportIntelligentPlayBack", "OtherFunction"},     // 180
    {"SupportFaceDetect", "OtherFunction"},              // 181
    {"SupportDeviceInfoNew", "OtherFunction"},           // 182
    {"SupportBallCameraTrackDetect", "OtherFunction"},   // 183
    {"SpecialNight", "OtherFunction"},                   // 184
    {"SupportSetHardwareAbility", "OtherFunction"},      // 185
    {"SupportSafetyEmail", "OtherFunction"},             // 186
    {"SupportSensorAbilitySetting", "OtherFunction"},    // 187
    {"SupportAlarmVoiceTips", "OtherFunction"},          // 188
    {"SupportAlarmLinkLight", "OtherFunction"},          // 189
    {"SupportSetRtcTime", "OtherFunction"},              // 190
    {"SupportAudioFormat", "OtherFunction"},             // 191
    {"SupportSoftPhotosensitive", "OtherFunction"},      // 192
    {"SupportCloudUpgradeIPC", "OtherFunction"},         // 193
    {"SupportFileUpgradeIPC", "OtherFunction"},          // 194
    {"SupportParkingGuide", "OtherFunction"},            // 195
    {"SupportLimitNetLoginUsers", "OtherFunction"},      // 196
    {"SupportCoaxialParamCtrl", "OtherFunction"},        // 197
    {"SupportShowH265X", "OtherFunction"},               // 198
    {"SupportLogStorageCtrl", "OtherFunction"},          // 199
    {"SupportAdminContactInfo", "OtherFunction"},        // 200
    {"SupportWarnWeakPWD", "OtherFunction"},             // 201
    {"SupportStringChangedXPOE", "OtherFunction"},       // 202
    {"SupportAlarmVoiceTipsType", "OtherFunction"},      // 203
    {"SupportAcrossIPCTalk", "OtherFunction"},           // 204
    {"SupportSetVolume", "OtherFunction"},               // 205
    {"SupportFaceDetectV2", "OtherFunction"},            // 206
    {"SupportFaceksHumanDetect", "OtherFunction"},       // 207
    {"SupportFacekshttpcommunication", "OtherFunction"}, // 208
    {"SupportFaceRecognition", "OtherFunction"},         // 209
    {"SupportCustomizeLpRect", "OtherFunction"},         // 210
    {"NoSupportSafetyQuestion", "OtherFunction"},        // 211
    {"SupportSysRemoteCtrl", "OtherFunction"},           // 212
    {"SupportAlarmVoiceTipInterval", "OtherFunction"},   // 213
    {"SupportSnapshotConfigV2", "OtherFunction"},        // 214
    {"SupportEncodeLock", "OtherFunction"},              // 215
    {"SupportHideNormalDLMode", "OtherFunction"},        // 216
    {"SupportExtPlayBack", "OtherFunction"},             // 217
    {"SupportExportIPCLog", "OtherFunction"},            // 218
    {"SupportShowIPCParam", "OtherFunction"},            // 219
    {"SupportMultiTransData", "OtherFunction"},          // 220
    {"SupportCustomLocalAlarmAudio", "OtherFunction"},   // 221
    {"SupportTargetDetect", "OtherFunction"},            // 222
    {"SupportSmartAppFaceDetect", "OtherFunction"},      // 223
    {"SupportSmartAppHumanDetect", "OtherFunction"},     // 224
    {"SupportNetDetect", "OtherFunction"},               // 225
    {"SupportSetInVolume", "OtherFunction"},             // 226
    {"SupportAIBox", "OtherFunction"},                   // 227
    {"SupportRestoreConfigV2", "OtherFunction"},         // 228
    {"CarShapeDetection", "AlarmFunction"},              // 229
    {"SupportAutoCreateDestory", "OtherFunction"},       // 230
    {"SupportDoubleLightBoxCamera", "OtherFunction"},    // 231
    {"SupportConnMulti", "OtherFunction"},               // 232
    {"ScreenTip", "AlarmFunction"},                      // 233
    {"NetSPVStreamType", "NetServerFunction"},           // 234
    {"SupportListCameraDayLightModes", "OtherFunction"}, // 235
    {"SupportLocalAlarmVoiceTip", "OtherFunction"},      // 236
    {"SupportExtRecord", ""},                            // 237
    {"EncodeImgSize", "EncodeFunction"},                 // 238
    {"SupportHideHumanDetectRule", "AlarmFunction"},     // 239
    {"NoSyncCompression", "EncodeFunction"},             // 240
    {"SupportAutoCreateDestory", "OtherFunction"},       // 241
    {"SupportIOTOperateWithServer", "OtherFunction"},    // 242
};
static_assert(std::size(kKeys) == kTarnSystemFunctionFlagCount);

constexpr std::string_view kConnMulti = "SupportConnMulti";

const Json::Value* memberOf(const Json::Value& object, std::string_view key)
{
    return object.isObject() ? object.find(key.data(), key.data() + key.size()) : nullptr;
}

} // namespace

std::span<const SystemFunctionKey> systemFunctionKeys() { return kKeys; }

bool readSystemFunction(const Json::Value& capabilities, std::uint8_t* flags)
{
    if (!capabilities.isObject())
        return false;
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        if (i == Tarn_SysFunc_SupportExtRecord)
            continue;
        const Json::Value* section = memberOf(capabilities, kKeys[i].section);
        if (section != nullptr && !section->isObject())
            return false;
        const Json::Value* value = section != nullptr ? memberOf(*section, kKeys[i].key) : nullptr;
        if (value == nullptr) {
            flags[i] = kKeys[i].key == kConnMulti ? 1 : 0;
            continue;
        }
        const auto set = value->isBool() || value->isInt() ? tarn::json::toFlag(*value) : std::nullopt;
        if (!set)
            return false;
        flags[i] = *set ? 1 : 0;
    }
    return true;
}

void applyExtRecord(int readResult, std::int32_t value, std::uint8_t* flags)
{
    if (readResult < 1)
        return;
    flags[Tarn_SysFunc_SupportExtRecord] = (value == 1 || value == 2) ? 1 : 0;
}

} // namespace tarn::config
