#pragma once

// The baseline of the live figures: libavcodec alone decoding the clip's
// packets for a number of streams, each on its own thread at the clip's pace
// and with one decoder thread, as the player's decode runs. It runs in a
// process of its own, so that neither its memory nor its CPU mixes with the
// library's.

#include "Clips.h"

#include <chrono>
#include <optional>

namespace tarn::bench {

struct DecodeCost {
    double cpuShare = 0; // CPU seconds per second of decoding, all streams
    double residentKiBPerStream = 0;
    double decodeMedianMs = 0; // one picture's decoding, all streams
    double decodeP99Ms = 0;
};

// Runs the baseline in a child process for `span` after a short warm-up.
std::optional<DecodeCost> measureBareDecode(const Clip& clip, int streams, std::chrono::seconds span);

// The child's side: `tarn-bench --bare-decode CLIP STREAMS SECONDS`. Prints
// the cost on standard output; returns the process's exit code.
inline constexpr const char* kBareDecodeArgument = "--bare-decode";
int runBareDecode(int argc, char** argv);

} // namespace tarn::bench
