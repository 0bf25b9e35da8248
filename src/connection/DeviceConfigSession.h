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

private:
    // The configuration library files a device under its id.
    unsigned long deviceKey() const { return static_cast<unsigned long>(devId); }
};
