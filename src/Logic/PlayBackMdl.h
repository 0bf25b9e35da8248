#pragma once

#include "Global/RecordQueryContext.h"
#include "Logic/PlaybackMsgIds.h"
#include "Logic/ProcessBase.h"

#include <memory>

struct Tarn_DeviceInfo;
struct tagTarn_RecordInfo;

// Module 3: recorded video of devices. Its thread carries out the playback
// messages (402 to 499): record queries, and the playback and download of
// device recordings. Record queries run on the record-query thread (file
// type 16 on the device connection's own ring); their pages come back
// through OnQueryRecordBack on that thread, are kept in the playback data
// store and reach the application one file at a time, 10 ms apart.
class CPlayBackMdl : public CProcessBase, public IRecordQueryReceiver {
public:
    explicit CPlayBackMdl(CProcessBase* parent);
    // Running queries reach nobody from here on; the thread has been joined.
    ~CPlayBackMdl() override;

    int DealWithOneRequest(Logic_Msg& msg) override;
    int DealWithOneNotify(Logic_Msg& msg) override;
    int DealWithOneResponse(Logic_Msg& ack, Logic_Msg& request) override;

    // The device connection's query callback; `context` is a RecordQueryContext.
    static int RecordQueryCallback(long deviceId, TQ_DEVICE_RECORD_INFO* records, int count, void* context);
    int OnQueryRecordBack(long deviceId, TQ_DEVICE_RECORD_INFO* records, int count) override;
    void OnQueryRefused(long deviceId, int channel) override;
    void OnQueryReleased(std::int64_t key) override;

    // A device file as the host receives it.
    static tagTarn_RecordInfo ToRecordInfo(long deviceId, const TQ_DEVICE_RECORD_INFO& record);

private:
    int HandleQueryRecord(Logic_Msg& msg);
    // Notification 402 of the end or failure of a query: nResult `code`.
    void NotifyQueryEnd(long deviceId, int channel, int code);
    void NotifyFoundFile(long deviceId, const TQ_DEVICE_RECORD_INFO& record);

    std::uint32_t m_lastQueryId = static_cast<std::uint32_t>(-1);
    std::shared_ptr<RecordQueryLink> m_queryLink;
};
