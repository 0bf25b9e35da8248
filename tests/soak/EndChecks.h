#pragma once

// The checks at the end of a soak run: every recording file the run left
// must be in the library's local recording index and hold pictures that
// ffprobe decodes, and a planted secret must be found in no file.

#include <chrono>
#include <string>
#include <vector>

namespace tarn::soak {

struct RecordingVerdict {
    int files = 0;
    int indexed = 0;
    std::vector<std::string> faults; // one line each
};

// `folder` holds the recordings; `devices` are the library's device ids.
// Call it while the library runs, after every recording has stopped: it
// waits up to `indexLimit` for the index to name every file (a file is
// indexed once its end has been reported), then decodes each file once.
RecordingVerdict checkRecordings(
    const std::string& folder, const std::vector<long>& devices, std::chrono::seconds indexLimit);

// Files under `folder` (recursively) whose bytes contain `secret`, leaving
// out those in `allowed` (paths relative to `folder`).
std::vector<std::string> filesContaining(
    const std::string& folder, const std::string& secret, const std::vector<std::string>& allowed);

} // namespace tarn::soak
