#pragma once

// The JSON documents that the device keeps by rules of its own, beside
// those it keeps as they come: the audio volumes, the lost-connection log
// of a recorder's cameras and its switch, the PTZ flip settings per
// channel, and what a recorder tells of its cameras.

#include "Device.h"

namespace tarn::devsim {

// Loop thread: answers a "json.get" or carries out a "json.set" of such a
// document and returns true; false for any other document.
bool answerDocument(Device& device, const quendo::wire::Message& request, Reply& reply);
bool storeDocument(Device& device, const quendo::wire::Message& request, Reply& reply);

// Loop thread: "version.get", the firmware version of a recorder's camera.
void versionGet(Device& device, Peer& peer, const quendo::wire::Message& request, Reply& reply);

// A recorder's camera lost its link `count` times now; kept only while the
// device's lost-connection log is switched on. False for a channel it lacks.
bool noteLostCamera(Device& device, int channel, int count);

} // namespace tarn::devsim
