#pragma once

// A device found on the local network. The host receives arrays of it by
// value and the library keeps copies, so its layout is fixed: the
// static_asserts below hold it to it. Texts end with a zero byte when they
// are shorter than their field.

#include "TarnDevice.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Build date and time of a device's firmware.
struct Tarn_LanTime {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::int32_t reserved0; // 0
    std::int32_t hour;
    std::int32_t minute;
    std::int32_t second;
    std::int32_t reserved1; // 0
};
static_assert(sizeof(Tarn_LanTime) == 32);

// One device found on the local network, as the host receives it and the
// data store keeps it. A new record is all zero but `TCPPort`, which is
// 34567 (tarnNewLanDeviceInfo).
struct Tarn_LanDeviceInfo {
    char HostName[64];
    char HostIP[16]; // dotted text
    char Submask[16];
    char GateWay[16];
    char SN[32]; // serial number, the device's cloud id
    char unused0[32];
    char MAC[32]; // normally six pairs of hexadecimal digits separated by colons
    std::int32_t TCPPort;
    std::int32_t UDPPort;
    std::int32_t HttpPort;
    std::int32_t SSLPort;
    std::int32_t TCPMaxConn;
    std::int32_t MonMode;
    std::int32_t MaxBps;
    std::int32_t ExtraValue;
    std::uint8_t UseHSDownLoad;
    std::uint8_t fill0[3];
    std::int32_t Vendor;     // tagTarn_DeviceVendor
    std::int32_t DeviceKind; // derived from the answer's device type
    std::int32_t unused1;
    // Filled only by the device SDK's own search (type 1): the device's model,
    // the local interface its answer came in by, and "ADDRESS:PORT" it came from.
    char SdkInfo1[32];
    char SdkInfo2[40];
    char DefaultUser[8];
    char DefaultPassword[10];
    char SdkInfo3[48];
    char Version[128];
    std::uint8_t fill1[2];
    Tarn_LanTime BuildDate;
};
static_assert(sizeof(Tarn_LanDeviceInfo) == 556);
static_assert(offsetof(Tarn_LanDeviceInfo, SN) == 112);
static_assert(offsetof(Tarn_LanDeviceInfo, MAC) == 176);
static_assert(offsetof(Tarn_LanDeviceInfo, TCPPort) == 208);
static_assert(offsetof(Tarn_LanDeviceInfo, ExtraValue) == 236);
static_assert(offsetof(Tarn_LanDeviceInfo, UseHSDownLoad) == 240);
static_assert(offsetof(Tarn_LanDeviceInfo, Vendor) == 244);
static_assert(offsetof(Tarn_LanDeviceInfo, SdkInfo1) == 256);
static_assert(offsetof(Tarn_LanDeviceInfo, SdkInfo2) == 288);
static_assert(offsetof(Tarn_LanDeviceInfo, DefaultUser) == 328);
static_assert(offsetof(Tarn_LanDeviceInfo, DefaultPassword) == 336);
static_assert(offsetof(Tarn_LanDeviceInfo, SdkInfo3) == 346);
static_assert(offsetof(Tarn_LanDeviceInfo, Version) == 394);
static_assert(offsetof(Tarn_LanDeviceInfo, BuildDate) == 524);

inline Tarn_LanDeviceInfo tarnNewLanDeviceInfo()
{
    Tarn_LanDeviceInfo info;
    std::memset(&info, 0, sizeof info);
    info.TCPPort = kTarnDefaultDevicePort;
    return info;
}
