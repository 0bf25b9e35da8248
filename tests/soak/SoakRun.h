#pragma once

// One soak run from start to verdict; see tarn-soak --help.

#include "SoakOptions.h"

namespace tarn::soak {

// Runs on a thread of its own while the application's thread runs its event
// loop (where pictures are delivered). Returns the exit status: 0 passed, 1
// failed, 2 could not begin.
int runSoak(const SoakOptions& options, const std::string& folder);

} // namespace tarn::soak
