/*
 * Checks the channel of a pan-tilt-zoom request and emits the request as one event, leaving the
 * reply as it came unless the channel is refused.
 */
#include "PtzHandler.h"

#include "Simulator.h"
#include "kostra.h"

namespace tarn::devsim {

void ptzCommand(Device& device, Peer&, const quendo::wire::Message& request, Reply& reply)
{
    using quendo::wire::intMember;
    // The fallback of -1 makes a request without a channel fail the range check.
    const int channel = static_cast<int>(intMember(request.json, "channel", -1));
    if (channel < 0 || channel >= device.identity().channels) {
        reply.ret = KOSTRA_ERR_BAD_ARGUMENT;
        return;
    }
    Json::Value event(Json::objectValue);
    event["event"] = "ptz";
    event["device"] = device.index();
    event["channel"] = channel;
    for (const char* key : {"command", "p1", "p2", "p3", "stop"})
        event[key] = static_cast<Json::Int64>(intMember(request.json, key));
    device.simulator().emit(event);
}

} // namespace tarn::devsim
