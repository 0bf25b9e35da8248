#pragma once

// The store that the playback handler, the playback module, the sessions and
// the record-query facade share: record-query conditions, result pages, and
// the play records by file list and by time.
//
// Play records are handed out as shared pointers: a reader keeps the record
// it was given alive even when the record is replaced or erased meanwhile.
// Result pages are handed out as copies. Each collection has its own lock,
// held for one operation only.

#include "Global/PlaybackRecords.h"

#include <map>
#include <memory>
#include <mutex>

class CPlaybackDataCenter {
public:
    static CPlaybackDataCenter* Instance();
    static void Uninstance();

    // 0; replaces a condition stored under the id.
    int AddQueryInfo(unsigned id, const TQ_QUERY_RECORD& condition);
    // 0, or -1 (out untouched) when none is stored.
    int GetQueryInfo(unsigned id, TQ_QUERY_RECORD& out);
    // 0 whether or not one was stored.
    int EraseQueryInfo(unsigned id);

    // 0; stores the page under the slot.
    int AddQueryRecordResult(unsigned slot, const TQ_Record_Result_Info& page);
    // Stores the page in the first free slot, found and taken in one step;
    // the slot's number.
    unsigned AddQueryRecordResultAtFreeSlot(const TQ_Record_Result_Info& page);
    // 0 with a copy of the page, or -1 when the slot is empty.
    int GetQueryRecordResult(unsigned slot, TQ_Record_Result_Info& out);
    // 0, or -1 when the slot is empty.
    int EraseQueryRecordResult(unsigned slot);

    // 0; replaces a record stored under the play id.
    int AddSerielPlayInfo(unsigned playId, const Series_Play_Info& info);
    // Stores as AddSerielPlayInfo does and gives the record stored.
    std::shared_ptr<Series_Play_Info> StoreSerielPlayInfo(unsigned playId, const Series_Play_Info& info);
    // The stored record, or null.
    std::shared_ptr<Series_Play_Info> GetSerielPlayInfo(unsigned playId);
    // 0, or -1 when there is none.
    int EraseSerielPlayInfo(unsigned playId);
    // Erases the play id's record only while it is `stored`, so that a
    // record put there since under the same id stays; 0, or -1.
    int EraseSerielPlayInfo(unsigned playId, const std::shared_ptr<Series_Play_Info>& stored);

    int AddTimePlayInfo(unsigned playId, const Time_Play_Info& info);
    std::shared_ptr<Time_Play_Info> GetTimePlayInfo(unsigned playId);
    int EraseTimePlayInfo(unsigned playId);

    // Always false.
    bool IsChannelPlayOrDownLoad(unsigned long deviceId, int channel);

private:
    std::mutex m_queryMutex; // conditions and result pages
    std::map<unsigned, TQ_QUERY_RECORD> m_queries;
    std::map<unsigned, TQ_Record_Result_Info> m_results;
    std::mutex m_seriesMutex;
    std::map<unsigned, std::shared_ptr<Series_Play_Info>> m_series;
    std::mutex m_timesMutex;
    std::map<unsigned, std::shared_ptr<Time_Play_Info>> m_times;
};
