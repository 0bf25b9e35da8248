#pragma once

// The calls a host thread of the soak makes: a table of actions, each with
// a weight, drawn at random one after another.

#include "DeviceFleet.h"
#include "PictureSink.h"
#include "SoakHost.h"
#include "TarnClient.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tarn::soak {

inline constexpr int kLiveWindows = 8;
inline constexpr int kFirstPlaybackWindow = 256;
inline constexpr int kPlaybackWindows = 2;

inline bool isLiveWindow(int window) { return window >= 0 && window < kLiveWindows; }

// What every host thread shares.
struct SoakWorld {
    DeviceFleet& fleet;
    SoakHost& host;
    std::vector<long> devices;               // library ids, by fleet index
    std::vector<PictureSink*> liveSinks;     // by live window
    std::vector<PictureSink*> playbackSinks; // by playback window less kFirstPlaybackWindow
    std::string recordFolder;
    std::string downloadFolder;
    std::int64_t recordedUntil = 0; // the devices' recorded files end here (seconds since 1970)
    std::atomic<bool> searching{false};
    std::atomic<std::uint64_t> recordQueries{0}; // device record searches the library accepted
};

class HostThread {
public:
    HostThread(SoakWorld& world, std::uint64_t seed);

    // Draws one action and runs it.
    void step();
    // The action running now, or the last one, for a report of a stuck thread.
    const char* currentAction() const { return m_current.load(); }
    std::chrono::steady_clock::time_point lastProgress() const;
    std::uint64_t steps() const { return m_steps.load(); }

    // Used by the actions.
    SoakWorld& world;
    std::mt19937_64 random;
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }
    int liveWindow() { return pick(0, kLiveWindows - 1); }
    int playbackWindow() { return kFirstPlaybackWindow + pick(0, kPlaybackWindows - 1); }
    int deviceIndex() { return pick(0, static_cast<int>(world.devices.size()) - 1); }
    long device() { return world.devices[static_cast<std::size_t>(deviceIndex())]; }
    long deviceOf(int liveWindow) const;
    Tarn_TimePlayParam recordedSpan();
    // Configuration records for calls that answer later: they live as long
    // as the thread's object, past the library's end. The library fills read
    // records on its own threads, so a record written is never one read into.
    char* readRecord();
    char* writeRecord() { return m_writeRecord.data(); }

private:
    std::discrete_distribution<std::size_t> m_choose;
    std::atomic<const char*> m_current{"none"};
    std::atomic<std::int64_t> m_progressNs{0};
    std::atomic<std::uint64_t> m_steps{0};
    std::vector<std::vector<char>> m_readRecords;
    std::size_t m_nextRead = 0;
    std::vector<char> m_writeRecord;
};

// Every action's name, for the report.
std::vector<const char*> actionNames();

} // namespace tarn::soak
