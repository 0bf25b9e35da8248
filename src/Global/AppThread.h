#pragma once

#include "Global/InnerMsg.h"

#include <QThread>

#include <atomic>

class CGlobalAppData;
class CLogicMdl;

// The application side of the message machinery. The constructor starts the
// core; the pump thread takes the messages that the modules address to the
// application out of the run-time state's inner queue and hands each to the
// handler that owns it or turns it into a host message; SendLogicMsg is the
// one door from the handlers to the modules. There is one, between
// Tarn_Client_Init and Tarn_Client_UnInit (g_mainDlg).
class CAppThread : public QThread {
public:
    // Builds and starts the core: the router with its modules, then the pump.
    CAppThread();
    // Stops the pump if that was not done, then releases the core in order.
    ~CAppThread() override;

    CAppThread(const CAppThread&) = delete;
    CAppThread& operator=(const CAppThread&) = delete;

    // The router's logic callback: queues a copy of `msg` for the pump. Runs
    // on the router's thread; does nothing without a user pointer. 0.
    static int LogicCallBack(Inner_Msg& msg, void* user);

    // Sends one message from a handler to the modules on the caller's thread.
    // A request is first kept under a new sequence number, written into the
    // caller's nSeq before the call returns. 0.
    int SendLogicMsg(Inner_Msg& msg);

    // Handles one message on the pump thread. 0.
    int DealWithOneMsg(Inner_Msg& msg);

    // Raises the stop flag and waits for the pump thread without a limit.
    // Must not be called on the pump thread.
    void StopMsgThread();

protected:
    void run() override;

private:
    // One turn of the pump: the oldest queued message, or an idle wait that a
    // new message or a stop ends at once.
    void HeartBeat(CGlobalAppData& app);
    static void dealWithNotification(CGlobalAppData& app, Inner_Msg& msg);
    static void dealWithAcknowledgement(CGlobalAppData& app, Inner_Msg& ack);
    // The answer of a kept request goes to the handler that waits for it.
    static void answer(Inner_Msg& request, Inner_Msg& ack);
    // Ends the requests that have waited too long as timed out.
    static void endUnanswered(CGlobalAppData& app);

    std::atomic<bool> m_stop{false};
    CLogicMdl* m_logic = nullptr;
};

// The one pump between Tarn_Client_Init and Tarn_Client_UnInit, null
// otherwise. Handlers send through it; exported functions that need it
// answer -1 while it is null.
extern std::atomic<CAppThread*> g_mainDlg;
