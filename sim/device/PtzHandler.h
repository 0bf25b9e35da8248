#pragma once

#include "Device.h"

namespace tarn::devsim {

// "ptz": a pan-tilt-zoom command for a channel of the device. The device
// has no motor; it tells its log what it was asked ("ptz" event with the
// channel, command, the three parameters and the stop flag).
void ptzCommand(Device& device, Peer& peer, const quendo::wire::Message& request, Reply& reply);

} // namespace tarn::devsim
