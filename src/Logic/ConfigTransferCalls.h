#pragma once

// The configuration types whose operations talk JSON to the device, move
// files or recover a password (alarm voice, camera commands, ping address,
// data upload, password recovery, configuration export and import, JSON
// pass-through): their rows of the module's operation table.

#include "Logic/ConfigOperationCalls.h"

namespace tarn::configure {

// Their rows, which findInvoker searches after the others.
std::span<const InvokerRow> transferInvokers();

} // namespace tarn::configure
