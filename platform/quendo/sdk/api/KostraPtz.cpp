// Pan, tilt and zoom.

#include "Bound.h"
#include "kostra.h"

using quendo::sdk::bindSession;
using quendo::sdk::yesNo;

namespace {

constexpr int kPtzWaitMs = 2000;

KOSTRA_BOOL sendPtz(
    int64_t login, int channel, int command, Json::Int64 p1, Json::Int64 p2, Json::Int64 p3, int stop)
{
    if (channel < 0)
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    const auto bound = bindSession(login);
    if (!bound)
        return 0;
    Json::Value request(Json::objectValue);
    request["channel"] = channel;
    request["command"] = command;
    request["p1"] = p1;
    request["p2"] = p2;
    request["p3"] = p3;
    request["stop"] = stop;
    return yesNo(bound->request("ptz", std::move(request), {}, kPtzWaitMs));
}

} // namespace

extern "C" {

KOSTRA_BOOL KOSTRA_PTZControl(int64_t login, int channel, int command, int stop, int speed)
{
    return sendPtz(login, channel, command, speed, 0, 0, stop);
}

KOSTRA_BOOL KOSTRA_PTZControlEx(
    int64_t login, int channel, int command, int64_t p1, int64_t p2, int64_t p3, int stop)
{
    return sendPtz(login, channel, command, p1, p2, p3, stop);
}

KOSTRA_BOOL KOSTRA_PTZPostion(int64_t login, int channel, const KOSTRA_PTZ_POSITION* position)
{
    if (position == nullptr)
        return yesNo(KOSTRA_ERR_BAD_ARGUMENT);
    return sendPtz(login, channel, KOSTRA_PTZ_POSITION_COMMAND, position->p1, position->p2, position->p3,
        position->stop);
}

} // extern "C"
