// PTZ requests 253 to 262: presets, tours, movements and functions of a
// channel. The request carries the device, the channel in nParam1 and the
// device's PTZ command number in nParam2.

#include "Global/DataCenter.h"
#include "Logic/ConfigureMdl.h"
#include "api/TarnErrors.h"
#include "connection/SocketInterFace.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tarn::configure {
namespace {

constexpr int kCommandDone = 0; // the acknowledgement of a command the device carried out

// Fixed second and third parameters of the preset and tour commands.
constexpr std::int64_t kPresetP2 = 2;
constexpr std::int64_t kPresetP3 = 3;
constexpr std::int64_t kFunctionP2 = 1;

constexpr std::size_t kPresetBufferBytes = 68;
constexpr std::size_t kTourPointBufferBytes = 69;

enum class Notify { Never, Always, UnlessStopping };

// What one request sends: its parameters and the SDK's (unused) buffer.
struct PtzCall {
    PtzCmdParams params;
    std::vector<std::uint8_t> buffer;
    bool flag = false;
};

using BuildCall = PtzCall (*)(const Logic_Msg& msg);

std::int64_t presetNumber(const Logic_Msg& msg) { return static_cast<std::int32_t>(msg.lParam1); }
std::uint8_t stopFlag(const Logic_Msg& msg) { return msg.lParam2 != 0 ? 1 : 0; }

PtzCall preset(const Logic_Msg& msg)
{
    PtzCall call{
        {presetNumber(msg), kPresetP2, kPresetP3, 0}, std::vector<std::uint8_t>(kPresetBufferBytes), true};
    call.buffer[0] = static_cast<std::uint8_t>(msg.nParam1);
    return call;
}

PtzCall tourPoint(const Logic_Msg& msg)
{
    PtzCall call{{msg.nParam3, msg.nParam4, presetNumber(msg), 0},
        std::vector<std::uint8_t>(kTourPointBufferBytes), true};
    call.buffer[0] = static_cast<std::uint8_t>(msg.nParam3);
    return call;
}

PtzCall clearTour(const Logic_Msg& msg)
{
    PtzCall call{
        {msg.nParam3, kPresetP2, kPresetP3, 0}, std::vector<std::uint8_t>(2 * sizeof(std::uint16_t)), true};
    const std::array<std::uint16_t, 2> channelAndTour{
        static_cast<std::uint16_t>(msg.nParam1), static_cast<std::uint16_t>(msg.nParam3)};
    std::memcpy(call.buffer.data(), channelAndTour.data(), call.buffer.size());
    return call;
}

// Directions, and zoom, focus and iris: the speed goes first, where the
// connection sends it for these commands.
PtzCall movement(const Logic_Msg& msg) { return {{msg.nParam3, msg.nParam3, 0, stopFlag(msg)}, {}, false}; }

PtzCall function(const Logic_Msg& msg) { return {{msg.nParam3, kFunctionP2, kPresetP3, 0}, {}, false}; }

struct PtzRow {
    LogicMsgId id;
    BuildCall build;
    Notify notify;
    bool waitsForLogin; // an offline device is logged in first; others need a login already
};

constexpr PtzRow kPtzRows[] = {
    {LogicMsgId::PtzSetPreset, preset, Notify::Always, false},
    {LogicMsgId::PtzDeletePreset, preset, Notify::Always, false},
    {LogicMsgId::PtzGoToPreset, preset, Notify::Never, false},
    {LogicMsgId::PtzAddTourPoint, tourPoint, Notify::Never, false},
    {LogicMsgId::PtzDeleteTourPoint, tourPoint, Notify::Never, false},
    {LogicMsgId::PtzClearTour, clearTour, Notify::Always, false},
    {LogicMsgId::PtzDirection, movement, Notify::UnlessStopping, false},
    {LogicMsgId::PtzLens, movement, Notify::Never, false},
    {LogicMsgId::PtzTour, function, Notify::Never, true},
};

const PtzRow* findPtz(LogicMsgId id)
{
    for (const PtzRow& row : kPtzRows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

bool notifies(const PtzRow& row, const Logic_Msg& msg)
{
    return row.notify == Notify::Always || (row.notify == Notify::UnlessStopping && msg.lParam2 == 0);
}

} // namespace

int handlePtz(CConfigureMdl& module, Logic_Msg& msg)
{
    const PtzRow* row = findPtz(msg.nMsgID);
    const auto deviceId = static_cast<long>(msg.lDeviceID);
    CDataCenter& data = *CDataCenter::Instance();
    const std::optional<Tarn_DeviceInfo> record = data.DevcInfoCopy(deviceId);
    if (row == nullptr || !record)
        return TARN_CLIENT_ERROR_PARAM;
    if (row->waitsForLogin && data.GetDevStatus(deviceId) == DEV_STATUS_OFFLINE)
        return module.waitForLogin(msg);
    const long login = static_cast<long>(record->LoginID);
    if (!row->waitsForLogin && login < 1)
        return TARN_CLIENT_ERROR_PARAM;
    ISocketInterFace* connection
        = ISocketInterFace::CreateObject(static_cast<tagTarn_DeviceType>(record->DeviceType),
            static_cast<tagTarn_DeviceVendor>(record->Vendor));
    if (connection == nullptr)
        return TARN_CLIENT_ERROR_PARAM;

    PtzCall call = row->build(msg);
    const int command = msg.nParam2;
    const bool done = connection->PtzCmdCtrl(login, msg.nParam1, command, &call.params,
                          reinterpret_cast<char*>(call.buffer.data()), call.buffer.size(), call.flag)
        > 0;
    if (notifies(*row, msg)) {
        Logic_Msg report = module.notification(LogicMsgId::PtzCommandDone, deviceId);
        report.nParam1 = msg.nParam1;
        report.nParam2 = command;
        report.nParam3 = done ? 1 : TARN_CLIENT_ERROR_PARAM;
        report.lParam2 = report.nParam3;
        module.notify(report);
    }
    if (!done)
        return TARN_CLIENT_ERROR_PARAM;
    module.acknowledge(msg, kCommandDone);
    return CProcessBase::kAnsweredHere;
}

} // namespace tarn::configure
