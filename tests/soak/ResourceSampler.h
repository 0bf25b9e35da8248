#pragma once

// Samples of this process's resident memory, threads and open descriptors,
// and the rule that says whether they level off (tarn-soak --help).

#include <cstdint>
#include <string>
#include <vector>

namespace tarn::soak {

struct ResourceSample {
    double seconds = 0; // since the run began
    double residentMiB = 0;
    int threads = 0;
    int descriptors = 0;
};

ResourceSample sampleResources(double seconds);
std::string describe(const ResourceSample& sample);

struct LevelVerdict {
    bool judged = false; // too few samples to judge
    bool level = true;
    std::string reason; // what grew, when not level
};

// Leaves out the first sample (start-up), cuts the rest into an earlier and
// a later half and compares the halves' highest values.
LevelVerdict judgeLevel(const std::vector<ResourceSample>& samples);

} // namespace tarn::soak
