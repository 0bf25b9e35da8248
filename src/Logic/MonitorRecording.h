#pragma once

// The recording side of the live-view module: manual, plan and alarm
// recordings of its sessions (requests 157 to 165), the record check that
// cuts long files, and the one routine that finishes, indexes and reports a
// session's recordings whenever they end.
//
// Locks: every operation but the thread's own runs under the module's
// session-map lock, which the caller holds; the record check takes it for a
// whole pass.

#include "Logic/RecordingReport.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class CMonitorMdl;
class CRealPlaySession;

class MonitorRecording {
public:
    explicit MonitorRecording(CMonitorMdl& module);
    // Stops the record check; shutdown() has finished the recordings before.
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    static bool handles(LogicMsgId id);
    // One recording request, under the session-map lock; the module base's
    // result convention (0 answered here, else the automatic answer).
    int handle(Logic_Msg& msg);

    // Ends every recording the session makes: each file is finished,
    // indexed and reported with `end`. The caller holds the session-map lock.
    void finishAll(CRealPlaySession& session, tarn::record::RecordEnd end);
    // The library shuts down: the record check stops and every session's
    // recordings are finished and indexed.
    void shutdown();

    // Whether the camera's plan recording runs (its decode channel records).
    bool isRecording(long deviceId, int channel);

private:
    int startManual(const Logic_Msg& msg);
    int stopManual(const Logic_Msg& msg);
    int startPlan(const Logic_Msg& msg);
    int stopPlan(const Logic_Msg& msg);
    int stopAllPlans();
    int registerAlarm(const Logic_Msg& msg);
    int startAlarm(const Logic_Msg& msg);
    int stopAlarm(const Logic_Msg& msg);

    CRealPlaySession* sessionOf(long deviceId, int channel, int third);
    static tarn::record::FinishedRecording fileOf(CRealPlaySession& session, LiveRecordingKind kind);
    // Notes a recording that began in the index's open list.
    static void noteBegun(CRealPlaySession& session, LiveRecordingKind kind);
    static void stopChannelRecording(CRealPlaySession& session, LiveRecordingKind kind);
    // Stops one recording of the session and reports its file.
    void finish(CRealPlaySession& session, LiveRecordingKind kind, tarn::record::RecordEnd end);
    // Indexes and reports the session's file of `kind` as it stands.
    void report(CRealPlaySession& session, LiveRecordingKind kind, tarn::record::RecordEnd end);
    // Tells the application side that the file a start of `kind` tried
    // (its failedPath) could not be made; nothing when no file was tried.
    void reportNotStarted(CRealPlaySession& session, LiveRecordingKind kind);
    // A recording's file has ended (a cut or a codec change): it is
    // reported, and the recording goes on in its next file, or ends when
    // that cannot be made.
    void continueInNextFile(CRealPlaySession& session, LiveRecordingKind kind);
    void acknowledge(const Logic_Msg& request);
    bool hasRecordDiskWithRoom();
    // Waits up to `seconds`, less when the module stops.
    void pause(int seconds);

    void startCheck();
    void checkLoop();
    void checkPass();

    CMonitorMdl& m_module;
    std::mutex m_checkMutex;
    std::condition_variable m_checkWake;
    bool m_stopping = false; // guarded by m_checkMutex
    std::thread m_check;     // started and joined under the session-map lock or at shutdown
};
