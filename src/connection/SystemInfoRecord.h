#pragma once

#include "connection/SocketInterFace.h"

#include <cstddef>
#include <cstdint>

// The device's system information (configuration 9, read device-wide): the
// marks the library reads out of it, the rest kept as it came.
struct SystemInfoRecord {
    char before[174];
    std::uint8_t twoSensorMark; // not 0 on a camera with two sensors
    char between[29];
    std::uint8_t acrossTalkMark; // not 0 on a recorder that talks across to its cameras
    char after[24];
};
static_assert(sizeof(SystemInfoRecord) == 229);
static_assert(offsetof(SystemInfoRecord, twoSensorMark) == 174);
static_assert(offsetof(SystemInfoRecord, acrossTalkMark) == 204);

// Reads configuration `command` of `channel` whole into `record`; gives the
// connection's result (1 when read).
template <typename Record>
long readDeviceConfig(ISocketInterFace& socket, long login, long command, int channel, Record& record)
{
    unsigned long returned = 0;
    return socket.GetDevConfig(
        login, 0, command, channel, reinterpret_cast<char*>(&record), sizeof record, returned, 0);
}

// The system information of the device behind `login`.
inline long readSystemInfo(ISocketInterFace& socket, long login, SystemInfoRecord& record)
{
    constexpr long kConfigSystemInfo = 9;
    constexpr int kDeviceWide = -1;
    return readDeviceConfig(socket, login, kConfigSystemInfo, kDeviceWide, record);
}
