// PTZ commands of the device SDK connection.

#include "connection/VeskConnect.h"

#include "kostra.h"

namespace {

// Commands that take only a speed and a stop flag.
constexpr int kLastSpeedCommand = 13;

std::int32_t low32(std::int64_t value) { return static_cast<std::int32_t>(value); }

} // namespace

long CVeskConnect::PtzCmdCtrl(
    long login, long channel, int command, const PtzCmdParams* params, char*, unsigned long, bool)
{
    const PtzCmdParams values = params != nullptr ? *params : PtzCmdParams{};
    const int target = static_cast<int>(channel);
    if (command >= 0 && command <= kLastSpeedCommand)
        return KOSTRA_PTZControl(login, target, command, values.stop, low32(values.p1));
    if (command == KOSTRA_PTZ_POSITION_COMMAND) {
        const KOSTRA_PTZ_POSITION position{low32(values.p1), low32(values.p2), low32(values.p3), values.stop};
        return KOSTRA_PTZPostion(login, target, &position);
    }
    return KOSTRA_PTZControlEx(login, target, command, values.p1, values.p2, values.p3, values.stop);
}
