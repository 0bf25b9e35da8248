#pragma once

#include "Logic/ProcessBase.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class CRealPlaySession;
class MonitorRecording;

// Message ids of live view handled here, and what it tells the application.
enum class MonitorMsgId : uint32_t {
    OpenResult = 3,        // to the application: nParam1 result, nParam2 stream type,
                           // nParam3 window, nParam4 channel, lParam3 device
    CloseVideoByWnd = 152, // request: nParam1 channel, nParam2 window, pBuf1/pBuf2 handles
    OpenVideo = 168,       // notification: nParam1 channel, nParam2 stream type, nParam4 play
                           // timer, pBuf1 receiver, lParam2 window, lParam1 snapshot flag
};

// Module 1: live view. Its thread opens and closes live video for numbered
// play windows, keeping one session per device, channel and window class;
// an open for an offline device becomes a login request to module 7.
//
// Locks: the session map's mutex is held for the whole of an open and a
// close (stream start included), and never while waiting for another module.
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

    int DealWithOneRequest(Logic_Msg& msg) override;
    int DealWithOneNotify(Logic_Msg& msg) override;
    int DealWithOneResponse(Logic_Msg& ack, Logic_Msg& request) override;

    // For tests: the window a session now serves, or -1 when there is none.
    int sessionWindow(const std::string& key);

    // Whether the camera's plan recording runs; on the caller's thread,
    // under the session-map lock.
    bool GetRecordState(long deviceId, int channel);

private:
    void handleOpenVideo(const Logic_Msg& msg);
    void openOnline(const Logic_Msg& msg);
    int handleCloseVideoByWnd(Logic_Msg& msg);
    void handleDeviceLinkBroken(long deviceId);
    void sendOpenResult(const Logic_Msg& msg, int result);
    void requestLogin(const Logic_Msg& msg);

    std::mutex m_sessionsMutex;
    std::map<std::string, std::unique_ptr<CRealPlaySession>> m_sessions;

    // The recordings of the sessions (MonitorRecording.h).
    friend class MonitorRecording;
    std::unique_ptr<MonitorRecording> m_recording;
};
