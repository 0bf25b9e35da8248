#pragma once

// The configuration session of one device: thin typed operations that hand
// a record to the configuration library (which reaches the device through
// the callbacks this session registers) and translate its result.

#include "api/TarnConfigRecords.h"
#include "connection/ConfigSessionMembers.h"
#include "connection/SessionBase.h"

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
    // 1 or 0 (the SDK's), -1 without a device record. The parameters are not logged.
    int startUploadDataConfig(int channel, tagTarn_UploadDataConfig* record);
    int stopUploadDataConfig(int channel, tagTarn_UploadDataConfig* record);

private:
    // The configuration library files a device under its id.
    unsigned long deviceKey() const { return static_cast<unsigned long>(devId); }
};
