#pragma once

#include "Global/InnerMsg.h"
#include "Global/KeptMap.h"
#include "Global/PlayWndInfo.h"
#include "Global/RequestLimits.h"
#include "api/TarnMessages.h"

#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CLogicMdl;
class XMLAlarmType;

// One alarm-linkage item on its way from the alarm handler to the live-view
// handler. The item owns its copy of the alarm type's linkage settings.
struct Alarm_Link_Info {
    uint32_t id = 0; // written by PushAlarmLinkInfo
    long deviceId = 0;
    int channel = 0;
    int alarmType = 0;
    std::unique_ptr<XMLAlarmType> settings;

    Alarm_Link_Info();
    Alarm_Link_Info(Alarm_Link_Info&&) noexcept;
    Alarm_Link_Info& operator=(Alarm_Link_Info&&) noexcept;
    ~Alarm_Link_Info();
};

// The process-wide run-time state of the application side: the inner queue
// through which the modules' answers reach the pump, the requests kept until
// their acknowledgement, the router, the play-window tables, two flags of
// the live-view handler and the host's message callback. sendAppMessage is
// the only way any part of the library calls the host.
//
// Locks: the inner queue, the kept requests, the window tables and the
// callback each have their own; no operation holds two of them, and the
// callback lock is the only one held while the host runs.
class CGlobalAppData {
public:
    // The one object, created on first call.
    static CGlobalAppData* Instance();
    // Deletes it; a later Instance() creates a fresh one with empty queues,
    // new window tables, counters from 0 and no callback. Every thread that
    // uses it must have ended first.
    static void UnInstance();

    CGlobalAppData(const CGlobalAppData&) = delete;
    CGlobalAppData& operator=(const CGlobalAppData&) = delete;

    // The router, created on first call (which starts the modules' threads).
    CLogicMdl* GetLogicMdl();
    // Deletes the router, which stops and joins every module first.
    void DeleteLogicMdl();

    // Inner queue: messages for the pump, taken oldest first.
    uint32_t PushInnerMsg(const Inner_Msg& msg);
    // A host message without texts, sent later by the pump in its turn with
    // the other queued ones: for the threads that carry device traffic and
    // must never wait for the host's callback.
    void queueAppMessage(tagTarn_MsgType type, int code, long p1, int p2, int p3);
    // Takes the message with the smallest number; 0, or -1 with `out` untouched.
    int PopFronInnerMsg(Inner_Msg& out);
    int PopInnerMsg(uint32_t number, Inner_Msg& out);
    // Waits until a message is queued, `stop` is raised or `limit` passes.
    void WaitInnerMsg(std::chrono::milliseconds limit, const std::atomic<bool>& stop);
    // Ends every WaitInnerMsg at once; call it after raising their stop flag.
    void WakeInnerWaiters();

    // The next number of the request counter, shared by sequence numbers of
    // application requests and play ids so that they never repeat each other.
    uint32_t NewRequestNumber() { return m_requests.nextNumber(); }
    // Keeps a request under a new sequence number, written into its nSeq.
    void PushRequestMsg(Inner_Msg& msg);
    // Takes the request kept under `seq`; 0, or -1 with `out` untouched.
    int PopRequestMsg(uint32_t seq, Inner_Msg& out);
    // Copies the request kept under `seq`, leaving it kept; 0, or -1.
    int PeekRequestMsg(uint32_t seq, Inner_Msg& out) { return m_requests.peek(seq, out); }
    // Takes the requests kept longer than kRequestAnswerLimitMs without an
    // answer; empty but once a second (the pump asks every turn).
    std::vector<Inner_Msg> TakeUnansweredRequests();

    // Replaces the host callback and its user pointer; a call in progress
    // finishes with the old pair.
    void SetCallback(ClientMsgCallBack callback, void* user);
    void ReleaseCallback();
    // Calls the host on the calling thread, holding the callback lock for the
    // whole call; nothing when no callback is set. The lock is recursive: the
    // host may call the library from inside its callback.
    void sendAppMessage(tagTarn_MsgType type, int code, long p1, int p2, int p3, const char* s1,
        const char* s2, unsigned long n);
    // Whether the calling thread is inside the host's callback.
    static bool InsideHostCallback();
    // An error text: type 7, code 0, p3 the byte length of the text in the
    // local 8-bit encoding, s1 that text.
    void sendAppMessage(const QString& text);

    // Alarm-linkage items: Push writes the new id into `info` and takes its
    // settings over; Pop hands an item and its settings to the caller; 0, or
    // -1 when no item has that id. Clear frees every item's settings.
    uint32_t PushAlarmLinkInfo(Alarm_Link_Info& info);
    int PopAlarmLinkInfo(uint32_t id, Alarm_Link_Info& out);
    void ClearAlarmLinkInfos();

    // 1 while a tour runs; set and read by the live-view handler.
    std::atomic<int> m_tourRunning{0};
    // The device of the running talk, 0 when none.
    std::atomic<long> m_talkDeviceId{0};

    // Play windows. Records are never removed while this object lives, so a
    // returned pointer stays valid; lookups and bindings take the table lock.
    CPlayWndInfo* GetPlayWndInfo(int wndNo);
    CPlayWndInfo* GetPlayWndInfo(long deviceId, int channel);
    CPlayWndInfo* GetPlayWndInfo(void* handle);
    // A walk of the live windows in number order with one shared cursor:
    // only one thread may walk at a time.
    CPlayWndInfo* GetFirstPlayWndInfo();
    CPlayWndInfo* GetNextPlayWndInfo();
    // Binds a handle to a live window, creating the record for a new number;
    // the handle then finds the record. A negative number has no effect.
    void SetPlayWndHWnd(void* handle, int wndNo);
    // Resets the record bound to `handle`; nothing when none is.
    void RefreshWnd(void* handle);
    CPlayWndInfo* GetPlaybackWndInfo(int wndNo);
    CPlayWndInfo* GetPlaybackWndInfo(long deviceId, int channel);
    // Binds a handle to a playback window, creating the record for a new
    // number; the handle then finds the record. A negative number has no effect.
    void SetPlayBackWndHWnd(void* handle, int wndNo);
    // Binds a handle to an existing playback record only.
    void SetPlaybackWndHwnd(void* handle, int wndNo);
    CPlayWndInfo* GetPlayAlarmWndInfo(int wndNo);
    void SetPlayAlarmWndHwnd(void* handle, int wndNo);

private:
    using WndTable = std::map<int, std::unique_ptr<CPlayWndInfo>>;

    CGlobalAppData();
    ~CGlobalAppData();

    void buildWindowTables();
    // Under m_wndMutex: the record of `wndNo` in `table`, created when missing.
    CPlayWndInfo* findOrCreate(WndTable& table, int wndNo);
    // Under m_wndMutex: binds the record to `handle` and lets the handle find it.
    void bindHandle(CPlayWndInfo* record, void* handle);
    CPlayWndInfo* find(const WndTable& table, int wndNo) const;

    KeptMap<Inner_Msg> m_innerQueue;
    std::condition_variable m_innerReady;
    KeptMap<Inner_Msg> m_requests;
    KeptSweepPace m_requestSweep{kKeptSweepEveryMs};
    KeptMap<Alarm_Link_Info> m_alarmLinks;

    std::mutex m_logicMutex;
    std::atomic<CLogicMdl*> m_logicMdl{nullptr};

    std::recursive_mutex m_callbackMutex;
    ClientMsgCallBack m_callback = nullptr;
    void* m_callbackUser = nullptr;

    mutable std::mutex m_wndMutex;
    WndTable m_liveWnds;
    std::map<void*, CPlayWndInfo*> m_wndsByHandle;
    WndTable m_playbackWnds;
    WndTable::iterator m_walk;
    std::array<std::unique_ptr<CPlayWndInfo>, tarn::wnd::kAlarmWindowCount> m_alarmWnds;
};
