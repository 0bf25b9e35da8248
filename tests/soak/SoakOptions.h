#pragma once

// The command line of tarn-soak.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tarn::soak {

struct SoakOptions {
    std::chrono::minutes length{20};
    std::uint64_t seed = 0; // 0 on the command line: one is drawn and printed
    int devices = 4;
    int hostThreads = 6;
    std::chrono::seconds sampleEvery{60};
    std::chrono::seconds shutdownLimit{20};
    std::string folder; // where the run keeps its files; empty: a fresh temporary folder
};

// The options, or nothing with `error` set (empty for --help, which prints the help).
std::optional<SoakOptions> parseSoakOptions(int argc, char** argv, std::string& error);

const char* soakHelp();

} // namespace tarn::soak
