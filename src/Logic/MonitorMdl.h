#pragma once

#include "Logic/PlayCheckTable.h"
#include "Logic/ProcessBase.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CRealPlaySession;
class MonitorRecording;

// Module 1: live view. Its thread opens and closes live video for numbered
// play windows, keeping one session per device, channel and window class,
// and carries out the window commands on them. An open or a snapshot for an
// offline device becomes a login request to module 7. Files by duty:
// MonitorMdl.cpp messages and the open, MonitorCloses.cpp the closes and the
// lost link, MonitorCommands.cpp the window commands, MonitorSnapshot.cpp
// snapshots and the login answer.
//
// Locks: the session map's mutex is held for the whole of an open, a close
// and a command (stream start included), and never while waiting for
// another module. The play-check table's lock is taken inside it.
class CMonitorMdl : public CProcessBase {
public:
    explicit CMonitorMdl(CProcessBase* parent);
    // Destroys every session, which stops its stream. The thread has been
    // joined by the owner before.
    ~CMonitorMdl() override;

    // 0 for windows 0-319 and any other number, 1 for 320-383, 2 for 384-447.
    static int GetWndType(int window);
    // "<device>:<channel>:<third>" in decimal.
    static std::string SessionKey(long deviceId, int channel, int third);
    // The session an alarm recording opens for itself in `window`, where its
    // camera does not play: "<device>:<channel>:alarm:<window>", apart from
    // every live session's key.
    static std::string AlarmSessionKey(long deviceId, int channel, int window);
    static bool isAlarmSessionKey(const std::string& key);

    int DealWithOneRequest(Logic_Msg& msg) override;
    int DealWithOneNotify(Logic_Msg& msg) override;
    int DealWithOneResponse(Logic_Msg& ack, Logic_Msg& request) override;

    // Whether the camera's plan recording runs; on the caller's thread,
    // under the session-map lock.
    bool GetRecordState(long deviceId, int channel);

private:
    using SessionMap = std::map<std::string, std::unique_ptr<CRealPlaySession>>;

    // ----- open (MonitorMdl.cpp) -----
    void handleOpenVideo(const Logic_Msg& msg);
    void openOnline(const Logic_Msg& msg);
    void sendOpenResult(const Logic_Msg& msg, int result);
    void requestLogin(const Logic_Msg& msg);
    // Under m_sessionsMutex: the session of `key`, made for the device,
    // channel and window when there is none.
    CRealPlaySession& sessionFor(const std::string& key, long deviceId, int channel, int window);
    void dropSession(SessionMap::iterator at);
    void notifyApplication(Logic_Msg& msg);

    // ----- closes (MonitorCloses.cpp) -----
    struct ClosedView {
        int channel;
        int window;
    };
    // Under m_sessionsMutex: closes and removes every streaming session of the device.
    std::vector<ClosedView> closePlayingSessionsOf(long deviceId);
    int handleCloseVideoByWnd(Logic_Msg& msg);
    int handleCloseVideoByCamera(Logic_Msg& msg);
    int handleCloseVideoByDevice(Logic_Msg& msg);
    void handleDeviceLinkBroken(long deviceId);
    void acknowledge(const Logic_Msg& request, int result);

    // ----- window commands (MonitorCommands.cpp) -----
    bool handleCommand(const Logic_Msg& msg);
    // Under m_sessionsMutex: runs `action` on the camera's session of window
    // class 0; false when there is none.
    bool withCameraSession(const Logic_Msg& msg, const std::function<void(CRealPlaySession&)>& action);
    void soundSwitched(const Logic_Msg& msg, bool on);
    void colourSet(const Logic_Msg& msg);
    void queryVolume(const Logic_Msg& msg);
    void setRenderStatus(const Logic_Msg& msg);
    void setFluencyLevel(const Logic_Msg& msg);

    // ----- snapshots (MonitorSnapshot.cpp) -----
    // `mayLogin` false for a snapshot carried out after its login: it asks
    // for no second one.
    int handleSnapshot(Logic_Msg& msg, bool mayLogin);
    bool takeSnapshot(Logic_Msg& msg);
    void waitForPicture(CRealPlaySession& session);

    std::mutex m_sessionsMutex;
    SessionMap m_sessions;

    // Under m_sessionsMutex: finishes and reports the session's recordings,
    // then closes its stream. Every close of a session goes through here.
    void closeSession(CRealPlaySession& session, void* hwnd, void* owner);
    // The recordings of the sessions (MonitorRecording.h).
    friend class MonitorRecording;
    std::unique_ptr<MonitorRecording> m_recording;
    PlayCheckTable m_playCheck;
    std::atomic<long long> m_snapshotWaitMs{2000};
    unsigned long m_closedByDevice = 0; // sessions closed by device since start, for the debug line
};
