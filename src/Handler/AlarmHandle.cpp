#include "Handler/AlarmHandle.h"

#include "Global/DataCenter.h"
#include "Global/GlobalAppData.h"
#include "xml/XMLAlarmLink.h"
#include "xml/XMLAlarmType.h"

#include <chrono>
#include <memory>

namespace {

// Upper bound of an idle wait; a queued alarm ends it at once.
constexpr std::chrono::milliseconds kIdlePoll{10};
// The state of an alarm raised by a linkage: 1 in each 32-bit half.
constexpr int64_t kLinkedAlarmState = 0x0000'0001'0000'0001;

} // namespace

// Created on the pump's thread only, but a lock costs nothing here and keeps
// a second creator from starting a second thread.
static std::mutex g_instanceMutex;
static CAlarmHandle* g_alarmHandle = nullptr;

CAlarmHandle* CAlarmHandle::Instance()
{
    std::lock_guard lock(g_instanceMutex);
    if (!g_alarmHandle)
        g_alarmHandle = new CAlarmHandle;
    return g_alarmHandle;
}

void CAlarmHandle::Uninstance()
{
    CAlarmHandle* handle = nullptr;
    {
        std::lock_guard lock(g_instanceMutex);
        handle = g_alarmHandle;
        g_alarmHandle = nullptr;
    }
    delete handle;
}

CAlarmHandle::CAlarmHandle() { StartThread(QThread::InheritPriority); }

CAlarmHandle::~CAlarmHandle()
{
    StopThread(-1);
    ClearAllMsg();
}

void CAlarmHandle::PushInnerMsg(const Inner_Msg& msg)
{
    {
        std::lock_guard lock(m_alarmMutex);
        m_alarmQueue.push_back(msg);
    }
    m_alarmReady.notify_one();
}

int CAlarmHandle::PopInnerMsg(Inner_Msg& out)
{
    std::lock_guard lock(m_alarmMutex);
    if (m_alarmQueue.empty())
        return -1;
    out = m_alarmQueue.front();
    m_alarmQueue.pop_front();
    return 0;
}

void CAlarmHandle::ClearAllMsg()
{
    std::lock_guard lock(m_alarmMutex);
    m_alarmQueue.clear();
}

void CAlarmHandle::StartThread(QThread::Priority priority)
{
    m_stop = false;
    start(priority);
}

bool CAlarmHandle::StopThread(int ms)
{
    ClearAllMsg();
    {
        std::lock_guard lock(m_alarmMutex);
        m_stop = true;
    }
    m_alarmReady.notify_all();
    return ms < 0 ? wait() : wait(static_cast<unsigned long>(ms));
}

int CAlarmHandle::SetAlarmEnabled(long, bool) { return 0; }

void CAlarmHandle::run()
{
    while (!m_stop) {
        if (Heartbeat() == 0)
            continue;
        std::unique_lock lock(m_alarmMutex);
        m_alarmReady.wait_for(lock, kIdlePoll, [this] { return m_stop || !m_alarmQueue.empty(); });
    }
}

int CAlarmHandle::Heartbeat()
{
    Inner_Msg msg;
    if (PopInnerMsg(msg) != 0)
        return -1;
    if (msg.nMsgID == LogicMsgId::DeviceAlarm)
        DealWithOneAlarm(msg);
    return 0;
}

void CAlarmHandle::DealWithOneAlarm(const Inner_Msg& msg)
{
    Inner_Msg report = makeInnerMsg(LogicMsgId::AlarmReport, LogicMsgKind::Notification);
    report.nParam1 = msg.nParam1; // channel
    report.nParam2 = msg.nParam2; // alarm type
    report.lDeviceID = msg.lDeviceID;
    report.lParam1 = msg.lParam1;                       // time
    report.lParam2 = static_cast<int64_t>(msg.nParam3); // state, sign-extended
    CGlobalAppData::Instance()->PushInnerMsg(report);
}

void CAlarmHandle::DealWithOneAlarmLink(long device, int channel, int alarmType, int flag, unsigned long time)
{
    CDataCenter& data = *CDataCenter::Instance();
    if (!data.GetDevcInfo(device))
        return;
    constexpr int kLiveChannelType = 0;
    std::unique_ptr<XMLAlarmType> settings(data.withAlarmLink([&](XMLAlarmLink& link) -> XMLAlarmType* {
        XMLAlarmSource* source
            = link.getSource(static_cast<std::uint64_t>(device), channel, kLiveChannelType);
        XMLAlarmType* type = source ? source->getAlarmType(static_cast<short>(alarmType)) : nullptr;
        return type && !type->isEmpty() ? type->clone() : nullptr;
    }));
    CGlobalAppData& app = *CGlobalAppData::Instance();
    if (settings) {
        Alarm_Link_Info info;
        info.deviceId = device;
        info.channel = channel;
        info.alarmType = alarmType;
        info.settings = std::move(settings);
        Inner_Msg linked = makeInnerMsg(LogicMsgId::AlarmLinked, LogicMsgKind::Notification);
        linked.nParam1 = static_cast<int32_t>(app.PushAlarmLinkInfo(info));
        linked.nParam3 = flag;
        app.PushInnerMsg(linked);
    }
    constexpr int kRaise = 1;
    if (flag != kRaise)
        return;
    Inner_Msg report = makeInnerMsg(LogicMsgId::AlarmReport, LogicMsgKind::Notification);
    report.lDeviceID = device;
    report.nParam1 = channel;
    report.nParam2 = alarmType;
    report.lParam1 = static_cast<int64_t>(time);
    report.lParam2 = kLinkedAlarmState;
    app.PushInnerMsg(report);
}
