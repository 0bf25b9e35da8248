#pragma once

// Handlers of device requests kept beside the table in Handlers.cpp, one
// per request name.

#include "Device.h"

namespace tarn::devsim {

using OperationMessage = quendo::wire::Message;

// Password recovery, answered before any login.
void recoveryGet(Device& device, Peer& peer, const OperationMessage& request, Reply& reply);
void recoverySet(Device& device, Peer& peer, const OperationMessage& request, Reply& reply);

// The "OPFile" document of a json.set: announces a file either way.
void announceFile(Device& device, Peer& peer, const OperationMessage& request, Reply& reply);
void fileData(Device& device, Peer& peer, const OperationMessage& request, Reply& reply);
void fileEnd(Device& device, Peer& peer, const OperationMessage& request, Reply& reply);
void fileRead(Device& device, Peer& peer, const OperationMessage& request, Reply& reply);
void upgradeStart(Device& device, Peer& peer, const OperationMessage& request, Reply& reply);
void uploadStart(Device& device, Peer& peer, const OperationMessage& request, Reply& reply);
void uploadStop(Device& device, Peer& peer, const OperationMessage& request, Reply& reply);

// The name of the file operation document.
inline constexpr const char* kFileOperation = "OPFile";

} // namespace tarn::devsim
