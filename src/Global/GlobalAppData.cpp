#include "Global/GlobalAppData.h"

#include "Logic/LogicMdl.h"
#include "xml/XMLAlarmType.h"

namespace {

std::mutex g_instanceMutex;
std::atomic<CGlobalAppData*> g_instance{nullptr};
// How deep the calling thread is in calls of the host's callback.
thread_local int t_callbackDepth = 0;

} // namespace

CGlobalAppData* CGlobalAppData::Instance()
{
    if (CGlobalAppData* existing = g_instance.load())
        return existing;
    std::lock_guard lock(g_instanceMutex);
    if (!g_instance.load())
        g_instance = new CGlobalAppData;
    return g_instance.load();
}

void CGlobalAppData::UnInstance()
{
    std::lock_guard lock(g_instanceMutex);
    // The pointer is cleared only after the destructor: the router's thread,
    // joined in there, may still reach the queue through Instance().
    delete g_instance.load();
    g_instance = nullptr;
}

CGlobalAppData::CGlobalAppData() { buildWindowTables(); }

CGlobalAppData::~CGlobalAppData() { DeleteLogicMdl(); }

CLogicMdl* CGlobalAppData::GetLogicMdl()
{
    if (CLogicMdl* existing = m_logicMdl.load())
        return existing;
    std::lock_guard lock(m_logicMutex);
    if (!m_logicMdl.load())
        m_logicMdl = new CLogicMdl;
    return m_logicMdl.load();
}

void CGlobalAppData::DeleteLogicMdl()
{
    std::lock_guard lock(m_logicMutex);
    delete m_logicMdl.load();
    m_logicMdl = nullptr;
}

uint32_t CGlobalAppData::PushInnerMsg(const Inner_Msg& msg)
{
    const uint32_t number = m_innerQueue.keepNew(msg);
    m_innerReady.notify_one();
    return number;
}

void CGlobalAppData::queueAppMessage(tagTarn_MsgType type, int code, long p1, int p2, int p3)
{
    Inner_Msg msg = makeInnerMsg(LogicMsgId::HostMessage, LogicMsgKind::Notification);
    msg.nParam1 = type;
    msg.nParam2 = code;
    msg.lDeviceID = p1;
    msg.nParam3 = p2;
    msg.nParam4 = p3;
    PushInnerMsg(msg);
}

int CGlobalAppData::PopFronInnerMsg(Inner_Msg& out) { return m_innerQueue.takeFirst(out); }

int CGlobalAppData::PopInnerMsg(uint32_t number, Inner_Msg& out) { return m_innerQueue.take(number, out); }

void CGlobalAppData::WaitInnerMsg(std::chrono::milliseconds limit, const std::atomic<bool>& stop)
{
    std::unique_lock lock(m_innerQueue.mutex);
    m_innerReady.wait_for(lock, limit, [&] { return stop.load() || !m_innerQueue.entries.empty(); });
}

void CGlobalAppData::WakeInnerWaiters()
{
    // Under the queue's lock, so that a waiter between its look at the stop
    // flag and its wait cannot miss the wake-up.
    std::lock_guard lock(m_innerQueue.mutex);
    m_innerReady.notify_all();
}

void CGlobalAppData::PushRequestMsg(Inner_Msg& msg)
{
    msg.nSeq = m_requests.nextNumber();
    m_requests.keep(msg.nSeq, msg);
}

int CGlobalAppData::PopRequestMsg(uint32_t seq, Inner_Msg& out) { return m_requests.take(seq, out); }

std::vector<Inner_Msg> CGlobalAppData::TakeUnansweredRequests()
{
    const std::int64_t now = GetTickCount();
    if (!m_requestSweep.due(now))
        return {};
    return m_requests.takeKeptBefore(now - kRequestAnswerLimitMs);
}

Alarm_Link_Info::Alarm_Link_Info() = default;
Alarm_Link_Info::Alarm_Link_Info(Alarm_Link_Info&&) noexcept = default;
Alarm_Link_Info& Alarm_Link_Info::operator=(Alarm_Link_Info&&) noexcept = default;
Alarm_Link_Info::~Alarm_Link_Info() = default;

uint32_t CGlobalAppData::PushAlarmLinkInfo(Alarm_Link_Info& info)
{
    info.id = m_alarmLinks.nextNumber();
    Alarm_Link_Info kept;
    kept.id = info.id;
    kept.deviceId = info.deviceId;
    kept.channel = info.channel;
    kept.alarmType = info.alarmType;
    kept.settings = std::move(info.settings);
    m_alarmLinks.keep(info.id, std::move(kept));
    return info.id;
}

int CGlobalAppData::PopAlarmLinkInfo(uint32_t id, Alarm_Link_Info& out) { return m_alarmLinks.take(id, out); }

void CGlobalAppData::ClearAlarmLinkInfos() { m_alarmLinks.clear(); }

void CGlobalAppData::SetCallback(ClientMsgCallBack callback, void* user)
{
    std::lock_guard lock(m_callbackMutex);
    m_callback = callback;
    m_callbackUser = user;
}

void CGlobalAppData::ReleaseCallback() { SetCallback(nullptr, nullptr); }

void CGlobalAppData::sendAppMessage(
    tagTarn_MsgType type, int code, long p1, int p2, int p3, const char* s1, const char* s2, unsigned long n)
{
    std::lock_guard lock(m_callbackMutex);
    if (!m_callback)
        return;
    struct Depth {
        Depth() { ++t_callbackDepth; }
        ~Depth() { --t_callbackDepth; }
    } inside;
    m_callback(type, code, p1, p2, p3, const_cast<char*>(s1), const_cast<char*>(s2), n, m_callbackUser);
}

bool CGlobalAppData::InsideHostCallback() { return t_callbackDepth > 0; }

void CGlobalAppData::sendAppMessage(const QString& text)
{
    const QByteArray local = text.toLocal8Bit();
    sendAppMessage(TARN_MSG_ERROR_TEXT, TARN_ERROR_TEXT, 0, 0, static_cast<int>(local.size()),
        local.constData(), nullptr, 0);
}
