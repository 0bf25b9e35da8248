#pragma once

// Device and device-group records as the host exchanges them with the
// library. Both cross the exported interface by value and by pointer, so
// their layouts are fixed: the static_asserts below hold them to it.
//
// Texts are zero-terminated local 8-bit text; a text that fills its whole
// field has no terminator, so readers bound every read by the field's size.

#include <cstddef>
#include <cstdint>

// Size of the status block that every cached device record owns. The device
// configuration session keeps the device's status information there.
inline constexpr std::size_t kTarnDeviceStatusBlockSize = 232;

// TCP port and login user name of a new device record.
inline constexpr std::int32_t kTarnDefaultDevicePort = 34567;
inline constexpr const char* kTarnDefaultDeviceUser = "admin";
inline constexpr std::int32_t kTarnDefaultDeviceType = 2;

// Who made a device; selects the connection that serves it. The device SDK
// serves the maker's own devices (0, 8, 9, 10); other vendors get no
// connection object.
enum tagTarn_DeviceVendor : std::int32_t {
    Tarn_Vendor_Own = 0,
    Tarn_Vendor_Decoder1 = 1, // accepted by the decode channels only
    Tarn_Vendor_Decoder5 = 5,
    Tarn_Vendor_Decoder6 = 6,
    Tarn_Vendor_Other = 7, // another maker's devices
    Tarn_Vendor_Own8 = 8,
    Tarn_Vendor_Own9 = 9,   // marked in the login request
    Tarn_Vendor_Own10 = 10, // marked in the login request; its results are not translated
};

// The kind of a device as its login reports it.
enum tagTarn_DeviceType : std::int32_t {
    Tarn_DeviceRecorder = 0,
    Tarn_DeviceCamera = 2,
};

// How a device is reached.
enum Tarn_DeviceLoginType : std::int32_t {
    Tarn_LoginByCloudSerialOnLan = -1, // added by cloud serial and also found on the local network
    Tarn_LoginByAddress = 0,
    Tarn_LoginByCloudSerial = 2, // reached through P2P: its P2P state is queried instead of a ping
    Tarn_LoginByUuid = 4,
    Tarn_LoginByIPv6Address = 5, // added by an address that holds a colon
};

// The device list holds at most this many devices.
inline constexpr int kTarnMaxDevices = 1000;

struct Tarn_DeviceInfo {
    std::int64_t ID;      // assigned by the device store
    std::int64_t GroupID; // the device's group; group 0 always exists
    char Name[64];
    char Address[64]; // IP address or host name, ASCII
    char UserName[64];
    char Password[64]; // clear text in memory; only its encrypted form is stored
    char MAC[32];
    char CloudID[64];       // cloud serial number
    std::int32_t LoginFlag; // written by the device login
    std::int32_t Port;
    std::int32_t AnalogChan;
    std::int32_t DigitalChan;
    std::int32_t ExtraChan; // a further count reported at login, not stored
    std::int32_t AlarmChan;
    std::int32_t LastError;      // 1 after a successful login, else the last login's negative client error
    std::int32_t LoginType;      // Tarn_DeviceLoginType
    std::int32_t AlarmInputChan; // 102 also selects the special login kind
    std::int32_t reserved0;
    std::int64_t LoginID; // device SDK login handle; 0 or less: not logged in
    std::int32_t DeviceType;
    std::int32_t Vendor;        // tagTarn_DeviceVendor
    std::int32_t SocketKind;    // SDK login mode, written by the device login (2 or 6)
    std::int32_t FromCloudList; // 1: taken from a cloud account's device list
    std::int64_t SubLoginID[2]; // further logins of the live view, logged out with the device
    std::int64_t UpgradeLoginID;
    std::int32_t SupportNetDetect;
    std::int32_t SupportMultiLensJoin;
    std::int32_t SupportGunBallTwoSensorCamera;
    std::int32_t reserved1;
    std::int64_t SupportMultiLensLinkageSplitScreen;
    std::int64_t SupportMultiLensSplicingWfsRecordStream;
    unsigned char* StatusBlock; // kTarnDeviceStatusBlockSize bytes, owned by the cached record
    char LoginReply[64];        // a text of the device's login reply
    std::uint8_t SupportScaleTwoLens;
    std::uint8_t reserved2[63];
    std::uint8_t PtzFlip[64];          // per channel
    std::uint8_t PtzMirror[64];        // per channel
    std::uint8_t IpcTalk[64];          // per channel: the channel supports IPC talk
    std::uint8_t SupportAcrossIPCTalk; // and at least one channel supports IPC talk
    std::uint8_t NewPtzControl;        // the device answers the newer PTZ control command
    std::uint8_t SupportSysRemoteCtrl;
    std::uint8_t SupportCoaxialParamCtrl;
    std::int32_t UseCount; // raised by each login attempt, lowered by a removal
    std::uint8_t Removed;  // 1 once the record has left the device list; it stays readable
    std::uint8_t reserved3[7];
};

static_assert(sizeof(Tarn_DeviceInfo) == 832);
static_assert(offsetof(Tarn_DeviceInfo, Name) == 16);
static_assert(offsetof(Tarn_DeviceInfo, Address) == 80);
static_assert(offsetof(Tarn_DeviceInfo, UserName) == 144);
static_assert(offsetof(Tarn_DeviceInfo, Password) == 208);
static_assert(offsetof(Tarn_DeviceInfo, MAC) == 272);
static_assert(offsetof(Tarn_DeviceInfo, CloudID) == 304);
static_assert(offsetof(Tarn_DeviceInfo, LoginFlag) == 368);
static_assert(offsetof(Tarn_DeviceInfo, Port) == 372);
static_assert(offsetof(Tarn_DeviceInfo, ExtraChan) == 384);
static_assert(offsetof(Tarn_DeviceInfo, AlarmChan) == 388);
static_assert(offsetof(Tarn_DeviceInfo, LastError) == 392);
static_assert(offsetof(Tarn_DeviceInfo, LoginType) == 396);
static_assert(offsetof(Tarn_DeviceInfo, AlarmInputChan) == 400);
static_assert(offsetof(Tarn_DeviceInfo, LoginID) == 408);
static_assert(offsetof(Tarn_DeviceInfo, DeviceType) == 416);
static_assert(offsetof(Tarn_DeviceInfo, Vendor) == 420);
static_assert(offsetof(Tarn_DeviceInfo, SocketKind) == 424);
static_assert(offsetof(Tarn_DeviceInfo, FromCloudList) == 428);
static_assert(offsetof(Tarn_DeviceInfo, SubLoginID) == 432);
static_assert(offsetof(Tarn_DeviceInfo, UpgradeLoginID) == 448);
static_assert(offsetof(Tarn_DeviceInfo, SupportNetDetect) == 456);
static_assert(offsetof(Tarn_DeviceInfo, SupportMultiLensLinkageSplitScreen) == 472);
static_assert(offsetof(Tarn_DeviceInfo, SupportMultiLensSplicingWfsRecordStream) == 480);
static_assert(offsetof(Tarn_DeviceInfo, StatusBlock) == 488);
static_assert(offsetof(Tarn_DeviceInfo, LoginReply) == 496);
static_assert(offsetof(Tarn_DeviceInfo, SupportScaleTwoLens) == 560);
static_assert(offsetof(Tarn_DeviceInfo, PtzFlip) == 624);
static_assert(offsetof(Tarn_DeviceInfo, PtzMirror) == 688);
static_assert(offsetof(Tarn_DeviceInfo, IpcTalk) == 752);
static_assert(offsetof(Tarn_DeviceInfo, SupportAcrossIPCTalk) == 816);
static_assert(offsetof(Tarn_DeviceInfo, SupportCoaxialParamCtrl) == 819);
static_assert(offsetof(Tarn_DeviceInfo, UseCount) == 820);
static_assert(offsetof(Tarn_DeviceInfo, Removed) == 824);

// A new device record: port 34567, user "admin", device type 2, use counter
// 1, every other byte 0.
inline Tarn_DeviceInfo Tarn_NewDeviceInfo()
{
    Tarn_DeviceInfo device{};
    device.Port = kTarnDefaultDevicePort;
    for (std::size_t i = 0; kTarnDefaultDeviceUser[i] != '\0'; ++i)
        device.UserName[i] = kTarnDefaultDeviceUser[i];
    device.DeviceType = kTarnDefaultDeviceType;
    device.UseCount = 1;
    return device;
}

// A device group. Group 0, "Default Group", exists for every user and is
// never stored.
struct Tarn_DeviceGroupInfo {
    std::int64_t ID;
    char Name[64];
};

static_assert(sizeof(Tarn_DeviceGroupInfo) == 72);
static_assert(offsetof(Tarn_DeviceGroupInfo, Name) == 8);

inline constexpr std::int64_t kTarnDefaultGroupId = 0;
inline constexpr const char* kTarnDefaultGroupName = "Default Group";
