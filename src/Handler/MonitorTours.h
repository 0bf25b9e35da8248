#pragma once

#include "Handler/MonitorProcess.h"

class TourWindows;

// The tours of the live-view handler: one tour at a time over a block of 64
// live windows, and the run-status word that tells the host whether one runs
// (CGlobalAppData::m_tourRunning).
class CMonitorTours {
public:
    // Values of the run-status word. Nothing in the library starts an alarm
    // linkage on the windows, so AlarmLinking is never set.
    enum RunStatus : int { Idle = 0, Touring = 1, AlarmLinking = 2 };

    // The live-view handler's tours, made on first use over its windows.
    static CMonitorTours* Instance();
    // Stops a running tour, joins its thread and deletes the object.
    static void UnInstance();

    explicit CMonitorTours(TourWindows& windows, TourPace pace = {}, TourProjectSource projects = nullptr);

    // Stops a running tour, closes all live video and starts the tour of
    // `group` (-1: every project) on windows baseWindow to baseWindow + 63.
    // Waits for the stopped tour's thread (see CMonitorProcess::stop). True.
    bool StartProject(int baseWindow, int group);
    // Stops the tour and closes all live video. True.
    bool StopProject();
    // The run-status word: a RunStatus.
    int GetSysRunStatus() const;

private:
    TourWindows& m_windows;
    CMonitorProcess m_tour;
};
