#pragma once

#include "Global/InnerMsg.h"
#include "Global/KeptMap.h"
#include "Global/Singleton.h"

#include <QPoint>

class CPlayWndInfo;

// The request side of live view. Each operation checks the window record it
// is about to use, fills one message and hands it to the pump's
// SendLogicMsg; the live-view module (or the login module) carries it out on
// its own thread, and the answer comes back to OnLogicMsgAck or
// OnLogicMsgNotify on the pump's thread, which turn it into host messages.
// Files by duty: MonitorHandle.cpp logins and the opening and closing of
// video, MonitorWindowCommands.cpp snapshots and window commands,
// MonitorPtz.cpp pan, tilt and zoom, MonitorAnswers.cpp the answers.
//
// Threads: operations run on the caller's thread (host threads, the pump,
// the tour thread); only the kept messages are locked. Window records are
// read and written field by field without a lock. With the library stopped
// (no pump) nothing is sent.
class CMonitorHandle {
public:
    // The one handler, made on first use.
    static CMonitorHandle* Instance();
    // Deletes it; a later Instance() makes a fresh one.
    static void UnInstance();

    CMonitorHandle(const CMonitorHandle&) = delete;
    CMonitorHandle& operator=(const CMonitorHandle&) = delete;

    // ----- logins -----
    void LoginDevice(long device);
    void ReconnectDevice(long device);
    // Closes the device's windows when it has a login, stops its talk and
    // forgets the talking device.
    void LogoutDevice(long device);
    // LogoutDevice, then the logout by the user (the device is not logged in
    // again by itself).
    void ManualLogoutDevice(long device);
    // The logout with `value` as the lost login handle, 0 by the system or -1 by the user.
    void LogoutDevice(long device, long value);
    void LogoutDeviceByLoginHandle(long device, long handle, int deviceType, int vendor);
    // The device lost its link: the live view and device control close what
    // they hold of it.
    void NotifyDevBroken(long device);

    // ----- talk -----
    // Asks the device-control module for talk with the device itself,
    // `talk` in the place of the talk coding (2 A-law, 3 mu-law, other
    // values the device's raw sound), and marks the device as the one
    // talking; a refused start clears the mark again. Its outcome reaches the
    // host as (TARN_MSG_DEVICE, TARN_DEVICE_TALK_STARTED).
    void StartDevTalk(long device, int talk);
    // Asks for the device's talk to end and clears the mark; the host hears
    // (TARN_MSG_DEVICE, TARN_DEVICE_TALK_STOPPED).
    void StopDevTalk(long device);

    // ----- live video -----
    // Opens `channel` of `device` in live window `window` (any live window
    // number) for the window's host object. A window being created by the
    // host may appear a moment later, so a missing one is looked up five
    // times, 5 ms apart (blocking up to 20 ms), before the open is given up
    // silently. With `replace` a window showing live video is closed first.
    // The window record is marked playing at once; the outcome arrives as
    // host messages. `playTimer` goes to the decode channel.
    void OpenVideo(long device, int channel, int window, int stream, int subType, bool unused, bool playTimer,
        bool replace, int userSource);
    // Closes a live window that shows live video and resets its record; false
    // when it does not.
    bool CloseVideobyWnd(int window, bool keep, int userSource);
    // Closes a camera shown in any live or alarm window: one request for the camera.
    void CloseVideo(long device, int channel);
    // Closes every live window showing live video.
    void CloseAllVideo();
    // Resets every live and alarm window of the device and closes its video;
    // with `logout` the device is logged out once that is done.
    void CloseDevVideo(long device, bool logout);

    // Starts the manual recording of a live window that shows live video
    // (into the record folder), or stops it when its camera records already.
    // Nothing for another window.
    void SwitchLocalRecord(int window);

    // ----- snapshots and window commands (MonitorWindowCommands.cpp) -----
    // A playing live window's picture into `path`, or into a file named by
    // the time under the snapshot folder when `path` is null or empty. False
    // when the window does not exist or does not play, or the path is longer
    // than 511 bytes.
    bool CaptureByWnd(int window, const char* path);
    // A camera's picture, through a stream of its own when no window shows
    // it and after a login when the device is not online. `userValue` comes
    // back with the answer. False for a path longer than 511 bytes.
    bool CaptureByChannel(long device, int channel, const char* path, int userValue);
    bool OpenAudio(int window);
    bool CloseAudio(int window);
    bool SetColor(int window, int brightness, int contrast, int saturation, int hue);
    // 1 with the four values of the window's picture (each 64 when the player
    // gives none), or with them untouched when the window or its channel does
    // not exist; 0 for an idle window.
    int getColor(int window, int& brightness, int& contrast, int& saturation, int& hue);
    bool SetVoice(CPlayWndInfo* window, int volume);
    bool GetVoice(CPlayWndInfo* window);
    bool DisplayRegion(int window, QPoint from, QPoint to, int width, int height, bool on);
    bool GetVideoSize(int window, int* width, int* height);
    bool SetRenderStatus(int window, int endWindow, bool on);
    int SetFluencyLevel(int level);
    int IsSupportOpenGL();

    // ----- tours (MonitorTourCommands.cpp, CMonitorTours) -----
    bool StartProject(int baseWindow, int group);
    bool StopProject();
    int GetSysRunStatus();
    // Pan, tilt and zoom of the camera a live window shows (MonitorPtz.cpp):
    // commands 0 to 7 move (`param` the step, `value` non-zero stops), 8 to
    // 13 zoom, focus and iris, 17 to 19 set, delete and go to preset
    // `value`, 26 and 27 add and delete a tour point (`value`: tour in the
    // low byte, preset in the next, stay time in the upper 16 bits), 28 and
    // 29 start and stop tour `value`, 30 clears tour `value`. False, sending
    // nothing, for another command or a window that shows no live video.
    bool SendPTZCOmmand(int window, int command, int param, int value);

    // ----- kept messages -----
    // Keeps a copy under the next key and returns the key.
    uint32_t PushOriginalMsg(const Inner_Msg& msg);
    // Takes the message kept under `key`: 0, or 0xFFFFFFFF with `out` untouched.
    uint32_t PopOriginalMsg(uint32_t key, Inner_Msg& out);

    // ----- answers, on the pump's thread (MonitorAnswers.cpp) -----
    int OnLogicMsgAck(Inner_Msg& request, Inner_Msg& ack);
    // Reopens the live view kept under the message's key (nExtra), as the
    // answer of a changed encoding does; nothing when none is kept.
    void OnGetEncodeConfigure(Inner_Msg& msg);
    int OnLogicMsgNotify(Inner_Msg& msg);

private:
    CMonitorHandle() = default;
    ~CMonitorHandle() = default;
    friend class tarn::SingletonSlot<CMonitorHandle>;

    // Hands the message to the pump; nothing while the library is stopped.
    static void send(Inner_Msg& msg);
    static void sendAboutDevice(LogicMsgId id, LogicMsgKind kind, long device);
    // Sends sound on or off for a playing live window; false when it does not play.
    static bool switchAudio(int window, LogicMsgId id);
    // A message about the device and channel that a window shows.
    static Inner_Msg aboutWindow(LogicMsgId id, LogicMsgKind kind, const CPlayWndInfo& window);
    // The live window when it exists and its status is 1 (playing).
    static CPlayWndInfo* playingWindow(int window);
    bool capture(Inner_Msg& msg, const char* path);

    void OnNotifyDevStatus(Inner_Msg& msg);
    void OnOpenVideoResult(Inner_Msg& msg);
    int OnAlarmLinkVideo(Inner_Msg& msg);
    void OnCloseByWndAck(const Inner_Msg& request);
    // The stream an alarm recording opened in a window ended with it: the
    // window-closed messages, unless another window keeps the camera open.
    // The window's record is the host's and stays.
    void OnAlarmStreamClosed(const Inner_Msg& msg);
    void OnCloseByCameraAck(const Inner_Msg& request);

    KeptMap<Inner_Msg> m_kept;
};
