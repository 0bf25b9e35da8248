#pragma once

// A device's own log for the host: read page by page for display (request
// 276), with the pages kept so that "previous" and "next" replay them, and
// read whole for an export through a caller's callback (request 278).
// Module thread only.

#include "Global/DeviceLogInfo.h"
#include "connection/DeviceLogRecords.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

class CProcessBase;
struct Logic_Msg;

// One kept log record of a page (792 bytes).
struct TQ_LOG_LIST_INFO {
    std::uint32_t nCount; // records of the page; meaningful in a page's first entry
    std::uint32_t nKind;
    std::int32_t nSubCode;
    char szText1[260];
    std::int64_t lTime; // seconds since 1970, from the device's local calendar time
    char szText2[512];
};
static_assert(sizeof(TQ_LOG_LIST_INFO) == 792);
static_assert(offsetof(TQ_LOG_LIST_INFO, lTime) == 272);

namespace tarn::configure {

// The export callback: (record, the number of records of this batch, or
// -100 the log is empty, -1 a query failed, -200 the export has ended; user).
using LogExportCallback = void (*)(tagTarn_LogInfo* record, int count, void* user);

enum LogExportEnd : int { kLogFailed = -1, kLogEmpty = -100, kLogEnd = -200 };

// Page directions of request 276.
enum LogPageDirection : int { kFirstPage = 0, kPreviousPage = 1, kNextPage = 2 };

class DeviceLogPages {
public:
    // Tries of one page before the query counts as failed.
    static constexpr int kPageTries = 3;
    // Pause between two records sent to the host, which shows them one by one.
    static constexpr std::chrono::milliseconds kRecordPause{10};

    // Request 276: nParam2 log type, nParam3 the direction, lParam1 and
    // lParam2 the times. The request handler's result.
    int query(CProcessBase& module, Logic_Msg& msg);
    // Request 278: as 276, pBuf1 the callback, pBuf2 its user pointer.
    int exportLog(CProcessBase& module, Logic_Msg& msg);

private:
    using Page = std::vector<TQ_LOG_LIST_INFO>;

    int firstPage(CProcessBase& module, Logic_Msg& msg);
    int previousPage(CProcessBase& module, const Logic_Msg& msg);
    int nextPage(CProcessBase& module, Logic_Msg& msg);
    // Fetches the page at the kept condition and shows it. 1, or the request's answer.
    int fetchPage(CProcessBase& module, Logic_Msg& msg, bool first);
    void replay(CProcessBase& module, long deviceId, int index);

    int m_currentPage = -1;
    int m_lastPage = -1;
    int m_pagesFetched = 0;
    tagTarn_LogQuery m_condition{};
    std::map<int, Page> m_pages;
    LogExportCallback m_exportCallback = nullptr;
    void* m_exportUser = nullptr;
};

} // namespace tarn::configure
