// Configuration by command number: the wait each command is given, and the
// translation of the SDK's result.

#include "Global/Log.h"
#include "api/TarnErrors.h"
#include "connection/ErrorParser.h"
#include "connection/VeskConnect.h"

#include "kostra.h"

#include <array>
#include <limits>

namespace {

struct WaitRow {
    long command;
    int waitMs;
};

constexpr std::array kGetWaits{
    WaitRow{51, 10000},
    WaitRow{67, 10000},
    WaitRow{129, 10000},
    WaitRow{134, 15000},
    WaitRow{192, 15000},
};
constexpr int kGetDefaultWaitMs = 3000;

constexpr std::array kSetWaits{
    WaitRow{52, 15000},
    WaitRow{134, 15000},
    WaitRow{157, 15000},
    WaitRow{161, 15000},
    WaitRow{195, 15000},
    WaitRow{33, 2000},
};
constexpr int kSetDeviceWaitMs = 10000; // channel 255 or -1: the whole device
constexpr int kSetChannelWaitMs = 5000;
constexpr int kAllChannels = 255;
constexpr int kDeviceChannel = -1;

// Commands that are not settings: the upgrade version of the camera on a
// channel, and the recorder's searches of the cameras on its network.
constexpr long kUpgradeVersionCommand = KOSTRA_VERSION_CAMERA;

struct CameraSearchRow {
    long command;
    int kind;
    int waitMs;
};
constexpr std::array kCameraSearches{
    CameraSearchRow{65534, 1, 10000},
    CameraSearchRow{65535, 7, 30000},
    CameraSearchRow{65536, 2, 30000},
};

template <std::size_t N> const WaitRow* findWait(const std::array<WaitRow, N>& rows, long command)
{
    for (const WaitRow& row : rows) {
        if (row.command == command)
            return &row;
    }
    return nullptr;
}

int setWaitMs(long command, int channel)
{
    if (const WaitRow* row = findWait(kSetWaits, command))
        return row->waitMs;
    return (channel == kAllChannels || channel == kDeviceChannel) ? kSetDeviceWaitMs : kSetChannelWaitMs;
}

long translated(long sdkResult, int raw)
{
    return raw ? sdkResult : static_cast<long>(CErrorParser::ParseError(sdkResult, Tarn_Vendor_Own));
}

long upgradeVersion(
    long login, int channel, char* buffer, unsigned long size, unsigned long& returned, int raw)
{
    if (buffer == nullptr || size == 0 || size > static_cast<unsigned long>(std::numeric_limits<int>::max()))
        return translated(KOSTRA_ERR_BAD_ARGUMENT, raw);
    int length = 0;
    const int result = KOSTRA_GetUpgradeVersionV2(
        login, channel, KOSTRA_VERSION_CAMERA, buffer, static_cast<int>(size), &length, kGetDefaultWaitMs);
    returned = length > 0 ? static_cast<unsigned long>(length) : 0;
    return translated(result, raw);
}

// The recorder's answer is 1 or 0 and is what a search gives; nothing of
// its length is reported.
const CameraSearchRow* findCameraSearch(long command)
{
    for (const CameraSearchRow& row : kCameraSearches)
        if (row.command == command)
            return &row;
    return nullptr;
}

long cameraSearch(const CameraSearchRow& row, long login, char* buffer, unsigned long size, int raw)
{
    if (buffer == nullptr || size > static_cast<unsigned long>(std::numeric_limits<int>::max()))
        return translated(KOSTRA_ERR_BAD_ARGUMENT, raw);
    return translated(
        KOSTRA_SearchDeviceEX(login, buffer, row.kind, row.waitMs, static_cast<int>(size)), raw);
}

} // namespace

long CVeskConnect::GetDevConfig(long login, long, long command, int channel, char* buffer, unsigned long size,
    unsigned long& returned, int raw)
{
    returned = 0;
    if (command == kUpgradeVersionCommand)
        return upgradeVersion(login, channel, buffer, size, returned, raw);
    if (const CameraSearchRow* search = findCameraSearch(command))
        return cameraSearch(*search, login, buffer, size, raw);
    const WaitRow* row = findWait(kGetWaits, command);
    const int result = KOSTRA_GetDevConfig(login, static_cast<unsigned long>(command), channel, buffer, size,
        &returned, row ? row->waitMs : kGetDefaultWaitMs);
    return translated(result, raw);
}

int CVeskConnect::SetDevConfig(
    long login, long, long command, int channel, char* buffer, unsigned long size, int raw)
{
    const int result = KOSTRA_SetDevConfig(
        login, static_cast<unsigned long>(command), channel, buffer, size, setWaitMs(command, channel));
    qCDebug(lcDevice) << "Set Dev Config Type = " << command << "lRet=" << result;
    return static_cast<int>(translated(result, raw));
}
