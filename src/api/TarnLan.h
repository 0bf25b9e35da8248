#pragma once

// Records of the LAN device search and of the address change without a
// login. They cross the exported interface (the search results, the request
// of an address change) and the boundary to the LAN protocol and the device
// SDK's own search, so their layouts are fixed: the static_asserts below hold
// them to it.
//
// Texts are zero-terminated local 8-bit text. The LAN protocol always
// terminates the texts it writes; a text that the device SDK's search fills
// may fill its whole field, so readers bound every read by the field's size.

#include "TarnDevice.h"
#include "TarnLanDevice.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// An IPv4 address, the first octet first (network order).
struct Tarn_IPAddress {
    std::uint8_t c[4];
};
static_assert(sizeof(Tarn_IPAddress) == 4);

// How a device delivers live streams (`MonMode`).
enum Tarn_LanMonMode : std::int32_t {
    Tarn_LanMonTcp = 0,
    Tarn_LanMonUdp = 1,
    Tarn_LanMonMulticast = 2,
    Tarn_LanMonOther = 3,
};

// One device found by a search, as the LAN protocol and the device SDK's own
// search deliver it. Zero-filled but for what the answer carried.
struct tagTarn_NetworkCommon_V2 {
    char HostName[64];
    Tarn_IPAddress HostIP;
    Tarn_IPAddress Submask;
    Tarn_IPAddress GateWay;
    char SdkInfo1[32]; // filled only by the device SDK's own search
    char SdkInfo2[40]; // filled only by the device SDK's own search
    char DefaultUser[8];
    char DefaultPassword[10];
    char SdkInfo3[42]; // filled only by the device SDK's own search
    std::int32_t HttpPort;
    std::int32_t TCPPort;
    std::int32_t SSLPort;
    std::int32_t UDPPort;
    std::int32_t TCPMaxConn;
    std::int32_t MonMode; // Tarn_LanMonMode
    std::int32_t MaxBps;
    std::int32_t ExtraValue; // not filled by the LAN protocol
    std::uint8_t UseHSDownLoad;
    char MAC[32];
    char SN[32];
    std::uint8_t fill0[3];
    std::int32_t ChannelNum;
    std::int32_t DeviceType;
    char Version[128];
    Tarn_LanTime BuildDate;
    char OtherFunction[50];
    std::uint8_t NetConnectState;
    std::uint8_t fill1[9];
};
static_assert(sizeof(tagTarn_NetworkCommon_V2) == 536);
static_assert(offsetof(tagTarn_NetworkCommon_V2, HostIP) == 64);
static_assert(offsetof(tagTarn_NetworkCommon_V2, SdkInfo1) == 76);
static_assert(offsetof(tagTarn_NetworkCommon_V2, SdkInfo2) == 108);
static_assert(offsetof(tagTarn_NetworkCommon_V2, DefaultUser) == 148);
static_assert(offsetof(tagTarn_NetworkCommon_V2, DefaultPassword) == 156);
static_assert(offsetof(tagTarn_NetworkCommon_V2, SdkInfo3) == 166);
static_assert(offsetof(tagTarn_NetworkCommon_V2, HttpPort) == 208);
static_assert(offsetof(tagTarn_NetworkCommon_V2, ExtraValue) == 236);
static_assert(offsetof(tagTarn_NetworkCommon_V2, UseHSDownLoad) == 240);
static_assert(offsetof(tagTarn_NetworkCommon_V2, MAC) == 241);
static_assert(offsetof(tagTarn_NetworkCommon_V2, SN) == 273);
static_assert(offsetof(tagTarn_NetworkCommon_V2, ChannelNum) == 308);
static_assert(offsetof(tagTarn_NetworkCommon_V2, DeviceType) == 312);
static_assert(offsetof(tagTarn_NetworkCommon_V2, Version) == 316);
static_assert(offsetof(tagTarn_NetworkCommon_V2, BuildDate) == 444);
static_assert(offsetof(tagTarn_NetworkCommon_V2, OtherFunction) == 476);
static_assert(offsetof(tagTarn_NetworkCommon_V2, NetConnectState) == 526);

// The new network settings of one device, the input of a change without
// login. `Password` is clear text here; only its hash goes on the wire.
struct NetCommonRecord {
    char HostName[64];
    Tarn_IPAddress HostIP;
    Tarn_IPAddress Submask;
    Tarn_IPAddress GateWay;
    std::int32_t HttpPort;
    std::int32_t TCPPort;
    std::int32_t SSLPort;
    std::int32_t UDPPort;
    std::int32_t TCPMaxConn;
    std::int32_t MonMode;
    std::int32_t MaxBps;
    std::int32_t TransferPlan;
    std::uint8_t UseHSDownLoad;
    char MAC[32]; // the device to change
    char Username[64];
    char Password[64];
    char DvrMac[32]; // the sender's own MAC, or zeros; devices do not act on it
    std::uint8_t fill0[3];
    std::int32_t EncryptType;
    std::uint8_t reserved[92];
};
static_assert(sizeof(NetCommonRecord) == 400);
static_assert(offsetof(NetCommonRecord, HttpPort) == 76);
static_assert(offsetof(NetCommonRecord, TransferPlan) == 104);
static_assert(offsetof(NetCommonRecord, UseHSDownLoad) == 108);
static_assert(offsetof(NetCommonRecord, MAC) == 109);
static_assert(offsetof(NetCommonRecord, Username) == 141);
static_assert(offsetof(NetCommonRecord, Password) == 205);
static_assert(offsetof(NetCommonRecord, DvrMac) == 269);
static_assert(offsetof(NetCommonRecord, EncryptType) == 304);

// The request of an address change: the found device with its new HostIP,
// Submask, GateWay and TCPPort, the device's user name and password, the
// host's own MAC (or zeros) and the modify flag 1.
struct tagTarn_AddrConfig {
    Tarn_LanDeviceInfo lanDevInfo;
    char UserName[64];
    char Password[64];
    char HostMac[32];
    std::int32_t ModifyFlag;
};
static_assert(sizeof(tagTarn_AddrConfig) == 720);
static_assert(offsetof(tagTarn_AddrConfig, UserName) == 556);
static_assert(offsetof(tagTarn_AddrConfig, Password) == 620);
static_assert(offsetof(tagTarn_AddrConfig, HostMac) == 684);
static_assert(offsetof(tagTarn_AddrConfig, ModifyFlag) == 716);
