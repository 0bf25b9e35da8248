#pragma once

// The device's operations on its recordings: the file search, playback and
// download by file or by time with their controls, and the picture search.
// Rows of the handler table (Handlers.cpp).

#include "Device.h"

namespace tarn::devsim {

void recordFind(Device& device, Peer& peer, const quendo::wire::Message& request, Reply& reply);
void playbackOpen(Device& device, Peer& peer, const quendo::wire::Message& request, Reply& reply);
void playbackControl(Device& device, Peer& peer, const quendo::wire::Message& request, Reply& reply);
void playbackClose(Device& device, Peer& peer, const quendo::wire::Message& request, Reply& reply);
void pictureFind(Device& device, Peer& peer, const quendo::wire::Message& request, Reply& reply);

} // namespace tarn::devsim
