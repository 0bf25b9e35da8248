#pragma once

#include "TarnTour.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class TourWindows;

// The pace of a tour: the clock that stay times are measured on and the
// pauses between steps. Tests put a clock of their own here.
struct TourPace {
    // Calendar seconds; null means the system clock.
    std::function<std::int64_t()> nowSeconds;
    // After each window closed or slot opened during a project change.
    std::chrono::milliseconds windowStep{10};
    // While a project waits for its time, and between passes.
    std::chrono::milliseconds poll{100};
};

// Where the tour takes its projects from: a copy of the first project after
// a tour index that belongs to the group (-1: any). Null means the tour store.
using TourProjectSource = std::function<std::optional<tagTarn_ProjectInfo>(int afterIndex, int group)>;

// The tour thread: shows the tour projects of one group (or of all) one after
// another in the 64 live windows from a base window on, each for its stay
// time, and starts over after the last. Each project change closes the 64
// windows, tells the host (TARN_WINDOW_TOUR_PROJECT with the project's window
// mode, on this thread) and opens the project's valid slots.
//
// The tour reads each project as a copy at the moment it is due, so a host
// may edit, remove or walk the projects while it runs; an edit shows from the
// project's next turn on.
//
// stop() may be called from any thread, also from inside the host's callback
// and from the tour's own thread: there it only asks the thread to end, which
// it does before its next window step, and the thread is joined by the next
// start(), stop() made elsewhere, or the destructor.
class CMonitorProcess {
public:
    explicit CMonitorProcess(TourWindows& windows, TourPace pace = {}, TourProjectSource projects = nullptr);
    // Stops the tour and joins every thread it started.
    ~CMonitorProcess();

    CMonitorProcess(const CMonitorProcess&) = delete;
    CMonitorProcess& operator=(const CMonitorProcess&) = delete;

    // Starts a tour over windows baseWindow to baseWindow + 63; a tour that
    // runs is stopped first.
    void start(int baseWindow, int group);
    // Ends the tour: its pauses end at once and no further window is touched.
    // Returns once the thread has ended, except where that could wait on the
    // caller itself (see above). True when a tour was running.
    bool stop();
    bool isRunning() const;

private:
    struct Run;

    void body(Run& run);
    // One walk over the projects; returns when they run out or the tour stops.
    void pass(Run& run);
    // Closes the block, tells the host and opens the project's slots; false
    // when the tour stopped part way.
    bool show(Run& run, const tagTarn_ProjectInfo& project);
    // Sleeps for `pause` unless the run stops first; false when it stopped.
    bool pause(Run& run, std::chrono::milliseconds pause);
    std::int64_t now() const;
    enum JoinWhen { OutsideCallback, JoinAlways };
    // Joins the stopped threads, except the calling one; with OutsideCallback
    // only when the caller is not inside the host's callback.
    void joinRetired(JoinWhen when);

    TourWindows& m_windows;
    const TourPace m_pace;
    const TourProjectSource m_projects;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::shared_ptr<Run> m_run;
    std::thread m_thread;
    std::vector<std::thread> m_retired;
};
