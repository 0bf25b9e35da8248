#pragma once

// The figures tarn-bench measures. Each runs on its own fresh library and
// devices and gives its value, or nothing when the run could not be made
// (with the reason on standard error).

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarn::bench {

struct Figure {
    const char* name;
    const char* work;
    const char* limit; // what the figure must reach, as text
    std::function<std::optional<double>()> measure;
};

const std::vector<Figure>& figures();

double median(std::vector<double> values);

} // namespace tarn::bench
