#pragma once

#include "Global/InnerMsg.h"
#include "Global/KeptMap.h"
#include "Global/RequestLimits.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

// The base of every logic module: a thread with one inbox of Logic_Msg copies
// that hands each message to the handler of its kind. Requests this module
// sends are kept until their acknowledgement comes back; a request handler
// that returns non-zero is acknowledged automatically with that result.
//
// Locks: the inbox, the kept requests and the stash each have their own
// mutex, none is ever held together with another, and none is held while a
// handler runs. A kept request that has had no answer for
// kRequestAnswerLimitMs is answered on the module's thread as timed out
// (DealWithOneResponse with result TARN_CLIENT_ERROR_TIMEOUT), so that what
// waits on it, such as a stashed request, learns the failure.
//
// The thread must have ended before a module's own members go: its owner
// joins it before deleting it (the router does so for every module).
class CProcessBase : public QThread {
public:
    // How long StopThread(-1) waits for the thread.
    static constexpr int kDefaultStopLimitMs = 5000;
    // What a request handler returns when it has answered the request itself,
    // or will answer it later: no automatic acknowledgement follows.
    static constexpr int kAnsweredHere = 0;

    // `parent` receives automatic acknowledgements and everything sent without
    // a target; the router is its own parent. With `dispatchAll` every message
    // goes to DispatchMsg whatever its kind. The thread is not started.
    CProcessBase(CProcessBase* parent, bool dispatchAll);
    // Joins the thread if an owner forgot to, so that nothing is freed under it.
    ~CProcessBase() override;

    CProcessBase(const CProcessBase&) = delete;
    CProcessBase& operator=(const CProcessBase&) = delete;

    virtual void StartThread(QThread::Priority priority);
    // Raises the stop flag and waits up to `limitMs` (-1: 5000) for the thread.
    // When it is still busy then, the call returns anyway; the owner must
    // JoinThread() before it frees anything the thread uses.
    virtual void StopThread(int limitMs);
    // Raises the stop flag and waits for the thread without a limit.
    void JoinThread();

    virtual int DispatchMsg(Logic_Msg& msg);
    virtual int DealWithOneRequest(Logic_Msg& msg);
    virtual int DealWithOneNotify(Logic_Msg& msg);
    virtual int DealWithOneResponse(Logic_Msg& ack, Logic_Msg& request);

    // Takes the oldest message and hands it on; 1 when the inbox was empty.
    int Heartbeat();

    // Appends a copy to this module's inbox; 0.
    int PushMsg(const Logic_Msg& msg);
    // Sends from this module to `target`, or to the parent when it is null;
    // -1 when there is neither. A request first gets this module's next
    // sequence number in the caller's `nSeq` and is kept under it. 0.
    int SendMsg(Logic_Msg& msg, CProcessBase* target);
    // The acknowledgement of `request`: its whole Inner_Msg part, kind 1, the
    // result, and source and destination swapped.
    static void CreateMsgAck(const Logic_Msg& request, Logic_Msg& ack, int result);

    // Keeps a copy under the `nSeq` it carries; 0.
    int PushRequestMsg(const Logic_Msg& msg);
    // Takes the request kept under `seq`; 0, or -1 with `out` untouched.
    int PopRequestMsg(uint32_t seq, Logic_Msg& out);
    // Stashes a copy under a new key while it waits (for a login) and returns the key.
    uint32_t PushOriginalMsg(const Logic_Msg& msg);
    // Takes the stashed message; 0, or -1 with `out` untouched.
    int PopOriginalMsg(uint32_t key, Logic_Msg& out);

protected:
    void run() override;
    // Hands a message to the handler of its kind: a notification to
    // DealWithOneNotify, an acknowledgement with a kept request to
    // DealWithOneResponse (without one it is dropped), a request to
    // DealWithOneRequest, whose non-zero result goes back to the parent as
    // the acknowledgement. Other kinds change nothing.
    void HandleByKind(Logic_Msg& msg);

private:
    void handOn(Logic_Msg& msg);
    void waitForWork();
    void endUnanswered();
    void requestStop();

    std::atomic<bool> m_stop{false};
    CProcessBase* const m_parent;
    const bool m_dispatchAll;

    std::mutex m_inboxMutex;
    std::condition_variable m_inboxReady;
    std::deque<Logic_Msg> m_inbox;

    KeptMap<Logic_Msg> m_requests; // requests this module sent, by sequence number
    KeptSweepPace m_requestSweep{kKeptSweepEveryMs};
    KeptMap<Logic_Msg> m_stash; // requests waiting for something, by key
};
