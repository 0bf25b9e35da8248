#pragma once

#include "Global/InnerMsg.h"

#include <QThread>

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>

// The last step of the alarm road before the host: the pump hands each device
// alarm (notification 2) to this handler's queue; the handler's thread turns
// each into notification 5 and queues it back for the pump, which sends the
// host message (TARN_MSG_ALARM, alarm type). Alarms keep their order. There
// is one, created by the pump's first alarm and deleted by its destructor.
class CAlarmHandle : public QThread {
public:
    // The one handler, created and started on first call (the pump's thread).
    static CAlarmHandle* Instance();
    // Stops and deletes it; alarms still queued are dropped.
    static void Uninstance();

    // Queues a copy of the whole message; any thread.
    void PushInnerMsg(const Inner_Msg& msg);
    // Takes the oldest message: 0, or -1 with `out` untouched.
    int PopInnerMsg(Inner_Msg& out);
    void ClearAllMsg();

    virtual void StartThread(QThread::Priority priority);
    // Drops what is queued, raises the stop flag and waits up to `ms` (negative:
    // without a limit) for the thread. Whether it ended.
    virtual bool StopThread(int ms);
    // Returns 0 and does nothing.
    virtual int SetAlarmEnabled(long device, bool enabled);

    // One step of the thread: forwards the oldest alarm; 0, or -1 when the
    // queue was empty. Messages of another id are dropped.
    int Heartbeat();
    // Queues notification 5 for the pump from a device alarm, whatever its id.
    static void DealWithOneAlarm(const Inner_Msg& msg);

    // Announces an alarm linkage to the live-view handler: when the alarm-
    // linkage document holds settings for the device's channel and alarm
    // type, a copy of them is kept in the run-time state and notification 4
    // carries its id (nParam1) and `flag` (nParam3). With flag 1 the alarm
    // itself also goes to the host (state 1 in each 32-bit half of s1).
    // Nothing for a device the data store does not know. Any thread.
    static void DealWithOneAlarmLink(long device, int channel, int alarmType, int flag, unsigned long time);

protected:
    void run() override;

private:
    CAlarmHandle();
    ~CAlarmHandle() override;

    std::atomic<bool> m_stop{false};
    std::mutex m_alarmMutex;
    std::condition_variable m_alarmReady;
    std::list<Inner_Msg> m_alarmQueue;
};
