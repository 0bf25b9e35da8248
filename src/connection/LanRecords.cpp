#include "connection/LanRecords.h"

#include "Global/Md5Forms.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace tarn::connection {
namespace {

constexpr std::uint64_t kMacSerialOffset = 5;
constexpr std::size_t kMacDigitsRead = 32;
constexpr std::size_t kHexDigits64 = 16;
constexpr std::size_t kMd5MiddleChars = 17; // 16 digits and the terminator

// Copies the text in `src` (at most `srcSize` bytes, up to its terminator)
// into `dst`, cut to the field less one byte so it is always terminated.
template <std::size_t N> void copyText(char (&dst)[N], const char* src, std::size_t srcSize)
{
    const std::size_t length = std::min({strnlen(src, srcSize), N - 1});
    std::memcpy(dst, src, length);
    dst[length] = '\0';
}

template <std::size_t N, std::size_t M> void copyText(char (&dst)[N], const char (&src)[M])
{
    copyText(dst, src, M);
}

template <std::size_t N> void writeDotted(char (&dst)[N], const Tarn_IPAddress& address)
{
    std::snprintf(dst, N, "%d.%d.%d.%d", address.c[0], address.c[1], address.c[2], address.c[3]);
}

template <std::size_t N> Tarn_IPAddress parseDotted(const char (&text)[N])
{
    char terminated[N + 1] = {};
    std::memcpy(terminated, text, N);
    Tarn_IPAddress address{};
    if (inet_pton(AF_INET, terminated, address.c) != 1)
        address = Tarn_IPAddress{};
    return address;
}

template <std::size_t N> bool isEmpty(const char (&text)[N]) { return text[0] == '\0'; }

} // namespace

std::string serialFromMac(const char* mac, std::size_t size)
{
    std::string digits;
    for (std::size_t i = 0; i < std::min(size, kMacDigitsRead) && mac[i] != '\0'; ++i)
        if (mac[i] != ':')
            digits.push_back(mac[i]);
    const std::uint64_t number = std::strtoull(digits.c_str(), nullptr, 16) + kMacSerialOffset;
    // At least 12 digits; a sum past 48 bits keeps all of its digits.
    std::array<char, kHexDigits64 + 1> twelve{};
    std::snprintf(twelve.data(), twelve.size(), "%012llx", static_cast<unsigned long long>(number));
    std::array<signed char, kMd5MiddleChars> serial{};
    MD5EncryptV2(serial.data(), reinterpret_cast<const unsigned char*>(twelve.data()), Md5HexMiddleLower);
    return reinterpret_cast<const char*>(serial.data());
}

int deviceKindOf(int deviceType)
{
    switch (deviceType) {
    case 0:
    case 3:
    case 5:
        return 2;
    case 4:
        return 1;
    case 2:
        return 3;
    default:
        return 0;
    }
}

Tarn_LanDeviceInfo lanDeviceFromReply(const tagTarn_NetworkCommon_V2& reply, int mode)
{
    Tarn_LanDeviceInfo info;
    std::memset(&info, 0, sizeof info);
    copyText(info.HostName, reply.HostName);
    writeDotted(info.HostIP, reply.HostIP);
    writeDotted(info.Submask, reply.Submask);
    writeDotted(info.GateWay, reply.GateWay);
    copyText(info.MAC, reply.MAC);
    if (isEmpty(reply.SN)) {
        const std::string serial = serialFromMac(reply.MAC, sizeof reply.MAC);
        copyText(info.SN, serial.c_str(), serial.size());
    } else {
        copyText(info.SN, reply.SN);
    }
    info.TCPPort = reply.TCPPort;
    info.UDPPort = reply.UDPPort;
    info.HttpPort = reply.HttpPort;
    info.SSLPort = reply.SSLPort;
    info.TCPMaxConn = reply.TCPMaxConn;
    info.MaxBps = reply.MaxBps;
    info.ExtraValue = reply.ExtraValue;
    info.UseHSDownLoad = reply.UseHSDownLoad;
    info.Vendor = Tarn_Vendor_Own;
    info.DeviceKind = deviceKindOf(reply.DeviceType);
    if (!isEmpty(reply.Version)) {
        copyText(info.Version, reply.Version);
        info.BuildDate = reply.BuildDate;
    }
    if (!isEmpty(reply.DefaultUser)) {
        copyText(info.DefaultUser, reply.DefaultUser);
        copyText(info.DefaultPassword, reply.DefaultPassword);
    }
    if (mode == kSdkSearchMode) {
        copyText(info.SdkInfo2, reply.SdkInfo2);
        copyText(info.SdkInfo3, reply.SdkInfo3);
        copyText(info.SdkInfo1, reply.SdkInfo1);
    }
    return info;
}

NetCommonRecord addressChangeRecord(const tagTarn_AddrConfig& request)
{
    const Tarn_LanDeviceInfo& device = request.lanDevInfo;
    NetCommonRecord record;
    std::memset(&record, 0, sizeof record);
    copyText(record.HostName, device.HostName);
    record.HostIP = parseDotted(device.HostIP);
    record.Submask = parseDotted(device.Submask);
    record.GateWay = parseDotted(device.GateWay);
    record.HttpPort = device.HttpPort;
    record.TCPPort = device.TCPPort;
    record.SSLPort = device.SSLPort;
    record.UDPPort = device.UDPPort;
    record.TCPMaxConn = device.TCPMaxConn;
    record.MonMode = device.MonMode;
    record.MaxBps = device.MaxBps;
    record.UseHSDownLoad = device.UseHSDownLoad;
    copyText(record.MAC, device.MAC);
    copyText(record.Username, request.UserName);
    copyText(record.Password, request.Password);
    copyText(record.DvrMac, request.HostMac);
    record.EncryptType = request.ModifyFlag;
    return record;
}

} // namespace tarn::connection
