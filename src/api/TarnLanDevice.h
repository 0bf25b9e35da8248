#pragma once

// A device found on the local network. The host receives arrays of it by
// value and the library keeps copies, so its layout is fixed. Texts end with
// a zero byte when they are shorter than their field.

#include <cstddef>
#include <cstdint>

struct Tarn_LanDeviceInfo {
    char HostName[64];
    char HostIP[16];  // IPv4 address, dotted
    char Submask[16]; // dotted
    char GateWay[16]; // dotted
    char SN[32];      // serial number: the device's cloud id
    char reserved0[32];
    char MAC[32]; // six pairs of hex digits separated by colons
    std::int32_t TCPPort;
    std::int32_t UDPPort;
    std::int32_t HttpPort;
    std::int32_t SSLPort;
    std::int32_t TCPMaxConn;
    std::int32_t MonMode;
    std::int32_t MaxBps;
    std::int32_t Copied; // taken unchanged from the search reply
    std::uint8_t UseHSDownLoad;
    std::uint8_t reserved1[3];
    std::int32_t Vendor; // tagTarn_DeviceVendor
    std::int32_t DeviceKind;
    std::int32_t reserved2;
    char SdkText1[32];
    char SdkText2[40];
    char DefaultUser[8];
    char DefaultPassword[10];
    char SdkText3[48];
    char Version[128];
    std::uint8_t reserved3[2];
    std::int32_t BuildDate[8]; // year, month, day, 0, hour, minute, second, 0
};

static_assert(sizeof(Tarn_LanDeviceInfo) == 556);
static_assert(offsetof(Tarn_LanDeviceInfo, HostIP) == 64);
static_assert(offsetof(Tarn_LanDeviceInfo, SN) == 112);
static_assert(offsetof(Tarn_LanDeviceInfo, MAC) == 176);
static_assert(offsetof(Tarn_LanDeviceInfo, TCPPort) == 208);
static_assert(offsetof(Tarn_LanDeviceInfo, MonMode) == 228);
static_assert(offsetof(Tarn_LanDeviceInfo, UseHSDownLoad) == 240);
static_assert(offsetof(Tarn_LanDeviceInfo, Vendor) == 244);
static_assert(offsetof(Tarn_LanDeviceInfo, SdkText1) == 256);
static_assert(offsetof(Tarn_LanDeviceInfo, DefaultUser) == 328);
static_assert(offsetof(Tarn_LanDeviceInfo, DefaultPassword) == 336);
static_assert(offsetof(Tarn_LanDeviceInfo, Version) == 394);
static_assert(offsetof(Tarn_LanDeviceInfo, BuildDate) == 524);

inline constexpr std::int32_t kTarnDefaultLanPort = 34567;

// A new record: all zero but the TCP port.
inline Tarn_LanDeviceInfo Tarn_NewLanDeviceInfo()
{
    Tarn_LanDeviceInfo device{};
    device.TCPPort = kTarnDefaultLanPort;
    return device;
}
