#pragma once

#include "api/TarnMessages.h"
#include "api/TarnRecord.h"

#include <QList>
#include <QObject>

// The exported interface's entry to the device record query: a condition
// becomes request 402 to the playback module, whose results reach the host
// as messages; the pages the query keeps can be read back by channel.
class CNetManager : public QObject {
    Q_OBJECT
public:
    static CNetManager* Instance();
    static void UnInstance();

    // Keeps the callback and the user pointer that are not null.
    void SetClientMsgCallBack(ClientMsgCallBack callback, void* user);
    // Sends request 402 (device, channel, flag for file types above 6, file
    // type, `queryId`, stream value, begin, end) and returns 0 at once.
    int QueryRecord(TQ_RECORD_INFO* condition, int queryId);
    // Does nothing; 0.
    int QueryRecordByWnd(int window, long begin, long end, QList<TQ_RECORD_INFO>& out);
    // Appends the kept files of the device whose channel (low 8 bits), begin
    // and end equal the arguments; -1, the answer of the first empty slot.
    int QueryRecordByChannel(long deviceId, int channel, long begin, long end, QList<TQ_RECORD_INFO>& out);

private:
    CNetManager() = default;

    bool m_callbackSet = false;
    ClientMsgCallBack m_callback = nullptr;
    void* m_user = nullptr;
};
