#pragma once

// The device's talk and log operations, rows of the handler table.

#include "Device.h"

namespace tarn::devsim {

void talkOpen(Device& device, Peer& peer, const quendo::wire::Message& request, Reply& reply);
void talkData(Device& device, Peer& peer, const quendo::wire::Message& request, Reply& reply);
void talkClose(Device& device, Peer& peer, const quendo::wire::Message& request, Reply& reply);
void logFind(Device& device, Peer& peer, const quendo::wire::Message& request, Reply& reply);

} // namespace tarn::devsim
