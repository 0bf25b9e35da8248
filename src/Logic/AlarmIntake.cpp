// Device alarms: the SDK's callback only queues a copy; the alarm thread
// decodes each into notification 2, in arrival order.

#include "Global/DataCenter.h"
#include "Logic/LoginDeviceMdl.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

constexpr std::chrono::milliseconds kIdleWait{100}; // upper bound: a queued alarm ends it at once
constexpr int kOwnVendorKind = 0;
constexpr int kOtherVendorKind = 7;

// The fields of the device's alarm record, 32 bits each at these offsets.
enum AlarmField : std::size_t {
    Channel = 0,
    Status = 8,
    Year = 12,
    Month = 16,
    Day = 20,
    Hour = 28,
    Minute = 32,
    Second = 36,
};

int32_t fieldOf(const AlarmMessageInfo& alarm, AlarmField field)
{
    int32_t value = 0;
    std::memcpy(&value, alarm.data + field, sizeof value);
    return value;
}

} // namespace

void CLoginDeviceMdl::DevAlarmMsgCallback(
    long loginId, long alarmType, int kind, unsigned char* data, unsigned long length, void* user)
{
    auto* self = static_cast<CLoginDeviceMdl*>(user);
    if (!self || (kind != kOwnVendorKind && kind != kOtherVendorKind))
        return;
    self->DealWithOneAlarm(loginId, alarmType, data, length, kind == kOwnVendorKind);
}

void CLoginDeviceMdl::DealWithOneAlarm(
    long loginId, long alarmType, unsigned char* data, unsigned long length, bool ownVendor)
{
    AlarmMessageInfo alarm;
    if (data)
        std::memcpy(alarm.data, data, std::min<unsigned long>(length, sizeof alarm.data));
    alarm.dataLength = static_cast<uint32_t>(length);
    CDataCenter& store = *CDataCenter::Instance();
    const std::optional<Tarn_DeviceInfo> device = CDataCenter::Instance()->DevcInfoCopyOf(
        ownVendor ? store.GetVeskDevcInfobyLoginID(loginId) : store.GetYuShiDevcInfobyLoginID(loginId));
    if (!device)
        return;
    alarm.deviceId = device->ID;
    alarm.loginId = loginId;
    alarm.alarmType = alarmType;
    {
        std::lock_guard lock(m_alarmMutex);
        m_alarmQueue.push_back(alarm);
    }
    m_alarmReady.notify_one();
}

void CLoginDeviceMdl::AlarmParaseThread()
{
    while (Heartbeat_Alarm()) { }
}

bool CLoginDeviceMdl::Heartbeat_Alarm()
{
    AlarmMessageInfo alarm;
    {
        std::unique_lock lock(m_alarmMutex);
        m_alarmReady.wait_for(lock, kIdleWait, [this] { return m_alarmStop || !m_alarmQueue.empty(); });
        if (m_alarmStop)
            return false;
        if (m_alarmQueue.empty())
            return true;
        alarm = m_alarmQueue.front();
        m_alarmQueue.pop_front();
    }
    ParaseAlarm(alarm);
    return true;
}

void CLoginDeviceMdl::ParaseAlarm(const AlarmMessageInfo& alarm)
{
    // The device's clock is taken as this machine's local time; an invalid
    // date gives the time value of an invalid date-time.
    const QDateTime raised(QDate(fieldOf(alarm, Year), fieldOf(alarm, Month), fieldOf(alarm, Day)),
        QTime(fieldOf(alarm, Hour), fieldOf(alarm, Minute), fieldOf(alarm, Second)), Qt::LocalTime);
    Logic_Msg msg = makeLogicMsg(LogicMsgId::DeviceAlarm, LogicMsgKind::Notification, LogicModuleId::Login,
        LogicModuleId::Application);
    msg.nParam1 = fieldOf(alarm, Channel);
    msg.nParam2 = static_cast<int32_t>(alarm.alarmType);
    msg.nParam3 = fieldOf(alarm, Status);
    msg.lDeviceID = alarm.deviceId;
    msg.lParam1 = static_cast<uint32_t>(raised.toTime_t());
    SendMsg(msg, nullptr);
}
