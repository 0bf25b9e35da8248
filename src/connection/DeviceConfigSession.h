#pragma once

// The configuration session of one device: thin typed operations that hand
// a record to the configuration library (which reaches the device through
// the callbacks this session registers) and translate its result.

#include "api/TarnConfigRecords.h"
#include "connection/ConfigSessionMembers.h"
#include "connection/SessionBase.h"

#include <QString>

#include <string>

// Registers the device's callbacks with the configuration library on
// construction and releases the library's state for the device on
// destruction (which waits for calls of that device still running on other
// threads). Holds no configuration, no buffer and no lock; its operations
// run on the caller's thread and block for the device's answers.
//
// Typed members: -1 for a null record; otherwise the library's result
// translated by CErrorParser (1 for success, else a negative client error;
// -3 from the callbacks when the device is not online, -2 when the data
// store lacks it). A read copies the library's record into the caller's
// whatever the result (a failed read leaves it zeroed).
class CDeviceConfigSession : public CSessionBase {
public:
    CDeviceConfigSession(const std::string& key, long devId, int channel, int second);
    ~CDeviceConfigSession();
    CDeviceConfigSession(const CDeviceConfigSession&) = delete;
    CDeviceConfigSession& operator=(const CDeviceConfigSession&) = delete;

    // Copies at most `len` bytes of `src` into `dst`, no terminator added
    // when the source is longer; always true.
    static bool UTFToMB(char* dst, const char* src, int len);

#define TARN_SESSION_DEVICE_MEMBER(get, set, Record, libraryGet, librarySet)                                 \
    int get(Record* record);                                                                                 \
    int set(Record* record);
    TARN_SESSION_DEVICE_RECORDS(TARN_SESSION_DEVICE_MEMBER)
#undef TARN_SESSION_DEVICE_MEMBER

#define TARN_SESSION_CHANNEL_MEMBER(get, set, Record, libraryGet, librarySet)                                \
    int get(int channel, Record* record);                                                                    \
    int set(int channel, Record* record);
    TARN_SESSION_CHANNEL_RECORDS(TARN_SESSION_CHANNEL_MEMBER)
#undef TARN_SESSION_CHANNEL_MEMBER

#define TARN_SESSION_READ_MEMBER(get, Record, ...) int get(Record* record);
#define TARN_SESSION_WRITE_MEMBER(set, Record, ...) int set(Record* record);
#define TARN_SESSION_PAIR_MEMBER(get, set, Record, ...)                                                      \
    int get(Record* record);                                                                                 \
    int set(Record* record);
    TARN_SESSION_DEVICE_READS(TARN_SESSION_READ_MEMBER)
    TARN_SESSION_DEVICE_WRITES(TARN_SESSION_WRITE_MEMBER)
    TARN_SESSION_NET_SERVICES(TARN_SESSION_PAIR_MEMBER)
    TARN_SESSION_NET_ACTIONS(TARN_SESSION_WRITE_MEMBER)
    TARN_SESSION_USER_CHANGES(TARN_SESSION_WRITE_MEMBER)
#undef TARN_SESSION_READ_MEMBER
#undef TARN_SESSION_WRITE_MEMBER
#undef TARN_SESSION_PAIR_MEMBER

    // Device configurations by number through the connection object: the
    // connection's translated result; 0 for a null record or a device the
    // data store or the connection factory lacks (-1 for the parking,
    // video-colour and coaxial members). A channel member takes the channel,
    // the others ignore it and ask the device for channel -1.
#define TARN_SESSION_BINARY_MEMBER(name, Record, ...) int name(int channel, Record* record);
    TARN_SESSION_BINARY_READS(TARN_SESSION_BINARY_MEMBER)
    TARN_SESSION_BINARY_WRITES(TARN_SESSION_BINARY_MEMBER)
#undef TARN_SESSION_BINARY_MEMBER
    // Video colour: device configuration 84 into bytes 84 to 203, then,
    // when that succeeded, 94 into bytes 0 to 83; the first failure wins.
    int GetDevVideoColor(int channel, tagTarn_VideoColorConfig* record);
    int SetDevVideoColor(int channel, tagTarn_VideoColorConfig* record);

    // The capability flags of a channel (-1: the device).
    int GetSysFunction(int channel, tagTarn_SystemFunction* record);
    // Encode settings and digital channels: the general settings are read
    // first (their result is not used), then the record.
    int GetEncodeConfig(int channel, tagTarn_EncodeMediaConfig* record);
    int SetEncodeConfig(int channel, tagTarn_EncodeMediaConfig* record);
    int GetDigitalChannelConfig(tagTarn_DigitalChannelConfig* record);
    int SetDigitalChannelConfig(tagTarn_DigitalChannelConfig* record);
    // PTZ settings: read for the device, written for a channel.
    int GetPTZConfig(tagTarn_PTZConfig* record);
    int SetPTZConfig(int channel, tagTarn_PTZConfig* record);
    // One alarm input of a channel; a library result of -1 is returned as is.
    int GetAlarmInputConfig(int channel, int input, tagTarn_AlarmInputConfig* record);
    int SetAlarmInputConfig(int channel, int input, tagTarn_AlarmInputConfig* record);
    // Which parts to restore, and the restore itself; a restore the library
    // answers with -4 (the device restarts its services) counts as done.
    int GetResumeDefaultConfig(tagTarn_ResumeDefaultConfig* record);
    int SetResumeDefaultConfig(tagTarn_ResumeDefaultConfig* record);
    // A password change; only the library's result is logged.
    int SetModifyPasswordInfo(tagTarn_ConfigModifyPassword* record);
    // Deletions send only the name, read within its field.
    int SetDeleteUserInfo(tagTarn_DeviceUserInfo* record);
    int SetDeleteGroupInfo(tagTarn_UserGroupInfo* record);
    // The Wi-Fi networks the device sees; the caller's record is the question.
    int SearchWifiDevices(tagTarn_NetWifiDeviceAll* record);
    // Devices that could become digital channels: of every protocol into the
    // found-device array (72000 bytes), or of one protocol into a list.
    int SearchDigitalChannelDevices(tagTarn_NetworkCommon* devices);
    int SearchDigitalChannelDevicesByProtocol(tagTarn_NetDevList* list, int protocol);
    // Bit-rate tables of 32 ints for an encode record; the library's result
    // untranslated. The frame-change form is -1 without record or format.
    int GetEncodeConfigBitRateValue(tagTarn_EncodeMediaConfig* record, int channel, int stream, int* table);
    int GetEncodeConfigFrameChanged(
        tagTarn_EncodeMediaConfig* record, int channel, const void* format, int stream, int* table);
    // The channel's motion-detect record when the channel offers human
    // detection without the perimeter rule; -1 otherwise, the record left alone.
    int GetDevRegion(int channel, tagTarn_MotionDetectConfig* record);
    // Switches the alarm output named by the record between manual on and
    // its mode 1; -25 when the device has no alarm configuration.
    int DeviceAlarmOut(tagTarn_AlarmOutputConfig* record);
    // The channel names, zeroed first.
    int GetChannelNameByDevice(tarTarn_ChannelNames* record);
    // The decoder's channel states; 0 when the data store lacks the device.
    int GetNetDecorderChnStatusConfig(tagTarn_NetDecorderChnStatusAll* record, tarTarn_ChannelNames* unused);
    // The OEM status block (device configuration 275) into the device
    // record, where the device offers it; 0 when the device record, the
    // capability or the connection object is missing.
    int GetOemDeviceStatusInfo();

    // The display settings, then the general settings into the record's
    // tail (the same device configurations that type 40 reads); the first
    // failure is the result and the second read does not run after it.
    int GetEncodeOutputModecConfig(int channel, tagTarn_OUTPUT_MODE_CONFIG_INFO* record);
    int SetEncodeOutputModeConfig(int channel, tagTarn_OUTPUT_MODE_CONFIG_INFO* record);
    // The DDNS server list, then the DDNS settings; the first failure is the
    // result. The write stores the settings only.
    int GetNetDDNSConfig(tagTarn_DDNSServerConfig* record);
    int SetNetDDNSConfig(tagTarn_DDNSServerConfig* record);
    // The general settings: a binary part and the device's JSON documents
    // "General.General", "General.Location" and "Ability.FunctionEnable".
    // A write the device declines (no function document to change) is -1.
    int GetSystemConfig(tagTarn_GeneralConfig* record);
    int SetSystemConfig(tagTarn_GeneralConfig* record);
    // The disks as the device reports them; the caller's record is written
    // only when the read succeeded.
    int GetStorageInfo(tagTarn_DeviceStorageInfo* record);
    // A disk operation: the device may take up to five minutes to answer.
    int SetDiskCtlInfo(tagTarn_DeviceStorageInfo* record);
    // The upgrade settings, which type 70 reads into its record from byte 96.
    int GetUpgradeConfig(tagTarn_UpgradeConfig* record);

    // ----- Operations that talk to the device in JSON or move files -----
    // Results: the SDK's (1 or more for success) unless said otherwise; -1
    // for a missing record argument, a device the data store lacks or a
    // reply that does not parse.

    // File-transfer callbacks, on the SDK's callback thread, once per transfer:
    // (login, result: 1 taken, 2 refused with the device's code, 3 broken, code, detail, user)
    using FileSentCallback = void (*)(long login, int result, int code, char* detail, void* user);
    // (login, channel, bytes written, result: 100 done or a negative SDK code, user)
    using FileReceivedCallback = void (*)(long login, int channel, int bytes, int result, void* user);

    // Password recovery without a login: the device is addressed by the
    // record's address (a cloud serial when it holds no ".") and port. With
    // the record's read flag set, the answer is written into its data buffer
    // by operation (texts of "GetRandomUser" and "GetDevInfo" at most
    // kRecoveryTextBytes with their terminator), and a check's result is the
    // device's "Ret" (100 taken). Nothing the recovery carries is logged.
    static constexpr std::size_t kRecoveryTextBytes = 256;
    int GetRestorePwdInfo(tagTarn_RestorePwdInfo* record);
    int SetRestorePwdInfo(tagTarn_RestorePwdInfo* record);

    // Announces the application folder's "customAlarmVoice.pcm" (created
    // empty when absent) and sends it: 1 when the transfer started and
    // `progress` will follow; -1 unopenable, -2 empty, -3 announcement
    // refused, else the SDK's negative error. `data` is not read; a non-zero
    // `selector` names the channel.
    int SetDevFileData(
        char* data, unsigned long selector, int channel, FileSentCallback progress, void* user);
    // Configuration files: kind 2 (whole device) or 5 and 6 (one channel)
    // read out into `path`; kind 1 (whole device) or 4 (one channel) of
    // `size` bytes sent from `path`. 1 when the transfer started and the
    // callback will follow, 0 for another kind, else a negative code: no
    // transfer started and no callback comes.
    int GetLocalExportConfig(int kind, int channel, char* path, FileReceivedCallback progress, void* user);
    int SetLocalImportConfig(
        int kind, int channel, char* path, int size, FileSentCallback progress, void* user);

    // A command text (from byte 8 of the record) to the camera behind a recorder's channel.
    int NvrIPCControl(int channel, tagTarn_DeviceImportAndExportConfig* record);
    // The address the device pings to check its link; an empty one asks
    // for the device's gateway, which comes back in `address` (128 bytes).
    int setDevPingAddress(int channel, char* address);
    // The caller's own JSON request and reply buffer; a result above 0
    // unchanged, the rest translated. -3 for "OPSensorGet" on a camera that
    // has no second lens.
    int GetJsonConfigByJsonV2(int channel, tagTarn_JsonV2Info* record);
    int SetJsonConfigByJsonV2(int channel, tagTarn_JsonV2Info* record);
    // The volume of a camera with one analogue channel and no digital one
    // (else -1), in the first input and output entries, as its capability
    // flags offer them (neither: -1). A read gives 100 plus the output's left
    // volume, or -1, or the device's code negated; a write the last result.
    int GetDevVolume(int channel, tagTarn_ALL_Volume* record);
    int SetDeviceVolume(tagTarn_ALL_Volume* record);
    // Classes a channel's camera by how PTZ commands flip and mirror its
    // picture and keeps the outcome in the device record's flip and mirror
    // flags: 0, or -1 without a device record.
    int GetPtzFlipConfig(int channel);
    // Sends the camera's PTZ document: 0 once it is stored (its flip and
    // mirror values become the channel's flags), else the negative result.
    int SetPtzFlipConfig(int channel, QString document);
    // The cameras' lost-connection log of a recorder: 1, or -1 when it cannot
    // be read; entries beyond the record's 64 channels and 2048 times are
    // dropped, texts cut within their fields.
    int GetLostConetLogInfo(tagTarn_LostConetLogInfoAll* record);
    int SetLostConetLogInfo(tagTarn_LostConetLogInfoAll* record);
    int ResetLostConetLogInfo(tagTarn_LostConetDevInfo* record);
    // 1 or 0 (the SDK's), -1 without a device record. The parameters are not logged.
    int startUploadDataConfig(int channel, tagTarn_UploadDataConfig* record);
    int stopUploadDataConfig(int channel, tagTarn_UploadDataConfig* record);

private:
    // The configuration library files a device under its id.
    unsigned long deviceKey() const { return static_cast<unsigned long>(devId); }
};
