#pragma once

// The recording side of the live-view module: manual, plan and alarm
// recordings of its sessions (requests 157 to 165), the record check that
// cuts long files, and the one routine that finishes, indexes and reports a
// session's recordings whenever they end. An alarm recording takes the
// live session that plays its window, or opens a session of its own there
// (CMonitorMdl::AlarmSessionKey) whose stream ends with the recording.
//
// Locks: every operation but the thread's own runs under the module's
// session-map lock, which the caller holds; the record check takes it for a
// whole pass.

#include "Logic/MonitorMdl.h"
#include "Logic/RecordingReport.h"

#include <condition_variable>
#include <mutex>
#include <thread>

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
    // The live session of the camera's window class when it plays in `window`.
    CRealPlaySession* liveSessionIn(long deviceId, int channel, int window);
    // Ends the alarm recording of the session at `at`, reported with `end`.
    // A session the recording opened for itself is closed and removed, and
    // the application hears its window closed. The next entry of the map.
    CMonitorMdl::SessionMap::iterator endAlarm(
        CMonitorMdl::SessionMap::iterator at, tarn::record::RecordEnd end);
    // Closes and removes a session an alarm recording opened for itself; the
    // application hears its window closed when it streamed. The next entry.
    CMonitorMdl::SessionMap::iterator closeOwnSession(CMonitorMdl::SessionMap::iterator at);
    // After the alarm recording of the session at `at` ended: a session it
    // opened for itself is closed as above. The next entry of the map.
    CMonitorMdl::SessionMap::iterator leaveAlarmSession(CMonitorMdl::SessionMap::iterator at);

    CRealPlaySession* sessionOf(long deviceId, int channel, int third);
    static tarn::record::FinishedRecording fileOf(CRealPlaySession& session, LiveRecordingKind kind);
    // Notes a recording that began in the index's open list.
    static void noteBegun(CRealPlaySession& session, LiveRecordingKind kind);
    // A recording's file that ended, and the path it had noted as begun.
    struct StoppedFile {
        tarn::record::FinishedRecording file;
        QString notedPath;
    };
    static void stopChannelRecording(CRealPlaySession& session, LiveRecordingKind kind);
    // The session's file of `kind` as it stands, taken for its report.
    static StoppedFile ended(CRealPlaySession& session, LiveRecordingKind kind);
    // Stops one recording of the session; report() then indexes and tells
    // its file, so that a cut can begin the next file in between.
    StoppedFile stop(CRealPlaySession& session, LiveRecordingKind kind);
    void report(const StoppedFile& stopped, tarn::record::RecordEnd end);
    // Stops one recording of the session and reports its file.
    void finish(CRealPlaySession& session, LiveRecordingKind kind, tarn::record::RecordEnd end);
    // Tells the application side that the file a start of `kind` tried
    // (its failedPath) could not be made; nothing when no file was tried.
    void reportNotStarted(CRealPlaySession& session, LiveRecordingKind kind);
    // The record check's cut of a manual recording whose channel cannot cut
    // at a key frame: its file ends and the next begins; when that cannot
    // begin, the recording ends.
    void cutManual(CRealPlaySession& session);
    // A recording's file has ended (a cut or a codec change): the recording
    // goes on in its next file and the ended one is reported, or, when the
    // next cannot be made, the recording ends with it. Whether it went on.
    bool continueInNextFile(CRealPlaySession& session, LiveRecordingKind kind);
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
