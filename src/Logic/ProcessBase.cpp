#include "Logic/ProcessBase.h"

#include "api/TarnErrors.h"

#include <chrono>

CProcessBase::CProcessBase(CProcessBase* parent, bool dispatchAll)
    : m_parent(parent)
    , m_dispatchAll(dispatchAll)
{
}

CProcessBase::~CProcessBase() { JoinThread(); }

void CProcessBase::StartThread(QThread::Priority priority)
{
    m_stop = false;
    start(priority);
}

void CProcessBase::StopThread(int limitMs)
{
    requestStop();
    const int limit = limitMs == -1 ? kDefaultStopLimitMs : limitMs;
    if (!wait(static_cast<unsigned long>(limit)))
        exit(0);
}

void CProcessBase::JoinThread()
{
    requestStop();
    wait();
    // Pairs with the end of run(): Qt's join is invisible to ThreadSanitizer,
    // and this object may be deleted as soon as the join returns.
    std::lock_guard lock(m_inboxMutex);
}

void CProcessBase::requestStop()
{
    {
        // Raised under the inbox mutex so that an idle wait cannot miss it.
        std::lock_guard lock(m_inboxMutex);
        m_stop = true;
    }
    m_inboxReady.notify_all();
}

int CProcessBase::DispatchMsg(Logic_Msg&) { return 0; }
int CProcessBase::DealWithOneRequest(Logic_Msg&) { return kAnsweredHere; }
int CProcessBase::DealWithOneNotify(Logic_Msg&) { return 0; }
int CProcessBase::DealWithOneResponse(Logic_Msg&, Logic_Msg&) { return 0; }

void CProcessBase::run()
{
    while (!m_stop) {
        if (Heartbeat() != 0)
            waitForWork();
        endUnanswered();
    }
    // The thread's last touch of this object, released under the lock that
    // JoinThread takes after the join.
    std::lock_guard lock(m_inboxMutex);
}

void CProcessBase::endUnanswered()
{
    const std::int64_t now = GetTickCount();
    if (!m_requestSweep.due(now))
        return;
    for (Logic_Msg& request : m_requests.takeKeptBefore(now - kRequestAnswerLimitMs)) {
        Logic_Msg ack;
        CreateMsgAck(request, ack, TARN_CLIENT_ERROR_TIMEOUT);
        DealWithOneResponse(ack, request);
    }
}

void CProcessBase::waitForWork()
{
    // Every message and the stop are notified under this lock, so an idle
    // module sleeps until one of them comes; while it keeps requests it also
    // wakes for their sweep, since an unanswered one brings no message.
    std::unique_lock lock(m_inboxMutex);
    const auto ready = [this] { return m_stop || !m_inbox.empty(); };
    if (m_requests.size() == 0)
        m_inboxReady.wait(lock, ready);
    else
        m_inboxReady.wait_for(lock, std::chrono::milliseconds(kKeptSweepEveryMs), ready);
}

int CProcessBase::Heartbeat()
{
    Logic_Msg msg;
    {
        std::lock_guard lock(m_inboxMutex);
        if (m_inbox.empty())
            return 1;
        msg = m_inbox.front();
        m_inbox.pop_front();
    }
    handOn(msg);
    return 0;
}

void CProcessBase::handOn(Logic_Msg& msg)
{
    if (m_dispatchAll)
        DispatchMsg(msg);
    else
        HandleByKind(msg);
}

void CProcessBase::HandleByKind(Logic_Msg& msg)
{
    switch (msg.nMsgKind) {
    case LogicMsgKind::Notification:
        DealWithOneNotify(msg);
        break;
    case LogicMsgKind::Acknowledgement: {
        Logic_Msg request;
        if (PopRequestMsg(msg.nSeq, request) == 0)
            DealWithOneResponse(msg, request);
        break;
    }
    case LogicMsgKind::Request: {
        const int result = DealWithOneRequest(msg);
        if (result != kAnsweredHere && m_parent) {
            Logic_Msg ack;
            CreateMsgAck(msg, ack, result);
            m_parent->PushMsg(ack);
        }
        break;
    }
    default:
        break;
    }
}

int CProcessBase::PushMsg(const Logic_Msg& msg)
{
    // Notified under the lock: a sender on a thread the owner never joins
    // (an SDK callback) is then ordered before the module's end.
    std::lock_guard lock(m_inboxMutex);
    m_inbox.push_back(msg);
    m_inboxReady.notify_one();
    return 0;
}

int CProcessBase::SendMsg(Logic_Msg& msg, CProcessBase* target)
{
    if (!target)
        target = m_parent;
    if (!target)
        return -1;
    if (msg.nMsgKind == LogicMsgKind::Request) {
        msg.nSeq = m_requests.nextNumber();
        m_requests.keep(msg.nSeq, msg);
    }
    return target->PushMsg(msg);
}

void CProcessBase::CreateMsgAck(const Logic_Msg& request, Logic_Msg& ack, int result)
{
    static_cast<Inner_Msg&>(ack) = static_cast<const Inner_Msg&>(request);
    ack.nMsgKind = LogicMsgKind::Acknowledgement;
    ack.nResult = result;
    ack.nSrcModule = request.nDstModule;
    ack.nDstModule = request.nSrcModule;
}

int CProcessBase::PushRequestMsg(const Logic_Msg& msg)
{
    m_requests.keep(msg.nSeq, msg);
    return 0;
}

int CProcessBase::PopRequestMsg(uint32_t seq, Logic_Msg& out) { return m_requests.take(seq, out); }

uint32_t CProcessBase::PushOriginalMsg(const Logic_Msg& msg) { return m_stash.keepNew(msg); }

int CProcessBase::PopOriginalMsg(uint32_t key, Logic_Msg& out) { return m_stash.take(key, out); }
