#pragma once

// What the figure families share: the simulated devices' ports and
// arguments, the process's CPU time and resident memory, and a logged-in
// camera.

#include "DeviceProcess.h"
#include "Library.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tarn::bench {

// The first simulated device listens here, the others on the ports after it.
inline constexpr int kFirstPort = 35000;

// Nothing, with the reason on standard error.
std::optional<double> failed(const char* why);

// One figure of a measurement that gives several; nothing when it failed.
template <class Costs>
std::optional<double> figureOf(const std::optional<Costs>& costs, double Costs::*figure)
{
    return costs ? std::optional<double>((*costs).*figure) : std::nullopt;
}

// tarn-devsim's arguments for `count` devices, followed by `extra`.
QStringList deviceArguments(int count, const QStringList& extra = {});

double milliseconds(Clock::duration d);
double seconds(Clock::duration d);
// This process's CPU time, user and system, in seconds.
double cpuSeconds();
// The share of one core this process used while `span` went by.
double cpuShareOver(std::chrono::seconds span);
// This process's resident memory in KiB, or that of process `pid`.
double residentKiB(long long pid = 0);
// The value below which `share` (0 to 1) of `values` lie.
double percentile(std::vector<double> values, double share);

// One simulated camera in its own process, logged in to a fresh library.
struct OnlineCamera {
    DeviceProcess device;
    BenchHost host;
    std::unique_ptr<Library> library;
    long id = 0;

    // False, with the reason on standard error, when the camera did not
    // start or log in.
    bool start(const char* figure, const QStringList& extra = {});
};

} // namespace tarn::bench
