#pragma once

// Settings that the device acts on instead of keeping them as bytes: the
// account changes, restoring the defaults and the tests of the mail and FTP
// settings; and the account list, which it answers from its accounts.

#include "Device.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tarn::devsim {

// Loop thread: carries out a "config.set" of `command` when it is an action,
// setting `reply.ret`, and returns true; false for a setting to keep.
bool runConfigAction(Device& device, Peer& peer, std::int64_t command, const std::string& body, Reply& reply);

// The answer of a "config.get" that the device makes from its state; nothing
// for a setting it keeps as bytes.
std::optional<std::string> answeredConfig(Device& device, std::int64_t command);

} // namespace tarn::devsim
