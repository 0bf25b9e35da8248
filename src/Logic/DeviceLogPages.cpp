#include "Logic/DeviceLogPages.h"

#include "Logic/ConfigureAnswers.h"
#include "Logic/DeviceLogWords.h"
#include "connection/SessionDeviceLink.h"
#include "connection/SocketInterFace.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

namespace tarn::configure {
namespace {

using LogDevice = tarn::config::SessionDeviceLink;

// A device whose log can be read: known, logged in, with a connection.
std::optional<LogDevice> usableDevice(long id)
{
    std::optional<LogDevice> device = tarn::config::sessionDeviceLink(id);
    if (!device || device->login < 1)
        return std::nullopt;
    return device;
}

// One page, tried up to kPageTries times; 1 or the last failure. The count
// the device wrote is bounded by the page.
int queryPage(const LogDevice& device, const tagTarn_LogQuery& condition, tagTarn_DeviceLogPage& page)
{
    long result = -1;
    for (int attempt = 0; attempt < DeviceLogPages::kPageTries; ++attempt) {
        page = tagTarn_DeviceLogPage{};
        unsigned long returned = 0;
        result = device.connection->QueryDeviceLogInfo(
            device.login, &condition, reinterpret_cast<char*>(&page), sizeof page, &returned);
        if (result == 1)
            break;
    }
    page.nCount = std::clamp(page.nCount, 0, kDeviceLogPageItems);
    return static_cast<int>(result);
}

tagTarn_LogTime logTime(std::int64_t seconds)
{
    const std::time_t clock = static_cast<std::time_t>(seconds);
    std::tm local{};
    ::localtime_r(&clock, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday, local.tm_hour, local.tm_min,
        local.tm_sec, 0};
}

std::string_view fieldOf(const char* field, std::size_t size) { return {field, ::strnlen(field, size)}; }

// The host record of a device item, and its time for the kept page.
tagTarn_LogInfo convert(const tagTarn_DeviceLogItem& item, long deviceId, std::int64_t& seconds)
{
    tagTarn_LogInfo record{};
    std::tm calendar{};
    calendar.tm_year = item.stTime.nYear - 1900;
    calendar.tm_mon = item.stTime.nMonth - 1;
    calendar.tm_mday = item.stTime.nDay;
    calendar.tm_hour = item.stTime.nHour;
    calendar.tm_min = item.stTime.nMinute;
    calendar.tm_sec = item.stTime.nSecond;
    calendar.tm_isdst = -1;
    seconds = std::mktime(&calendar);
    classifyLogItem(
        fieldOf(item.szType, sizeof item.szType), fieldOf(item.szData, sizeof item.szData), record);
    record.nYear = item.stTime.nYear;
    record.nMonth = item.stTime.nMonth;
    record.nDay = item.stTime.nDay;
    record.nHour = item.stTime.nHour;
    record.nMinute = item.stTime.nMinute;
    record.nSecond = item.stTime.nSecond;
    record.lDeviceID = deviceId;
    return record;
}

TQ_LOG_LIST_INFO pageEntry(const tagTarn_LogInfo& record, std::int64_t seconds)
{
    TQ_LOG_LIST_INFO entry{};
    entry.nKind = record.nKind;
    entry.nSubCode = record.nSubCode;
    std::memcpy(entry.szText1, record.szText1, sizeof record.szText1);
    entry.lTime = seconds;
    std::memcpy(entry.szText2, record.szText2, sizeof record.szText2);
    return entry;
}

tagTarn_LogInfo replayed(const TQ_LOG_LIST_INFO& entry, std::uint32_t count, long deviceId)
{
    tagTarn_LogInfo record{};
    record.nReplay = 1;
    record.nKind = entry.nKind;
    record.nSubCode = entry.nSubCode;
    std::memcpy(record.szText1, entry.szText1, sizeof record.szText1 - 1);
    std::memcpy(record.szText2, entry.szText2, sizeof record.szText2 - 1);
    record.nPageRecords = count;
    record.lDeviceID = deviceId;
    const tagTarn_LogTime time = logTime(entry.lTime);
    record.nYear = time.nYear;
    record.nMonth = time.nMonth;
    record.nDay = time.nDay;
    record.nHour = time.nHour;
    record.nMinute = time.nMinute;
    record.nSecond = time.nSecond;
    return record;
}

void notifyRecord(CProcessBase& module, long deviceId, int count, const tagTarn_LogInfo& record)
{
    Logic_Msg msg = toApplication(LogicMsgId::ReadDeviceLog, deviceId);
    msg.nParam1 = count;
    static_assert(sizeof record <= sizeof msg.szData);
    std::memcpy(msg.szData, &record, sizeof record);
    send(module, msg);
}

void notifyPaging(CProcessBase& module, long deviceId, bool previous, bool next)
{
    Logic_Msg msg = toApplication(LogicMsgId::DeviceLogPage, deviceId);
    msg.nParam1 = previous ? 1 : 0;
    msg.nParam2 = next ? 1 : 0;
    send(module, msg);
}

// A query that failed is answered with its result; a result 0 is
// acknowledged with 0 here, since a handler's 0 would leave it unanswered.
int failedQuery(CProcessBase& module, const Logic_Msg& msg, int result)
{
    if (result != 0)
        return result;
    acknowledge(module, msg, 0);
    return 0;
}

// A full page has a successor from the position after its last item, unless
// the device's positions do not rise, which would repeat the page for ever.
bool advance(const tagTarn_DeviceLogPage& page, tagTarn_LogQuery& condition)
{
    if (page.nCount < kDeviceLogPageItems)
        return false;
    const std::int64_t next = static_cast<std::int64_t>(page.items[page.nCount - 1].nPosition) + 1;
    if (next <= static_cast<std::int64_t>(condition.nPosition))
        return false;
    condition.nPosition = static_cast<std::uint32_t>(next);
    return true;
}

tagTarn_LogQuery conditionOf(const Logic_Msg& msg)
{
    tagTarn_LogQuery condition{};
    condition.nType = static_cast<std::uint32_t>(msg.nParam2);
    condition.stStart = logTime(msg.lParam1);
    condition.stEnd = logTime(msg.lParam2);
    return condition;
}

} // namespace

int DeviceLogPages::query(CProcessBase& module, Logic_Msg& msg)
{
    switch (msg.nParam3) {
    case kFirstPage:
        return firstPage(module, msg);
    case kPreviousPage:
        return previousPage(module, msg);
    case kNextPage:
        return nextPage(module, msg);
    default:
        return -1;
    }
}

int DeviceLogPages::firstPage(CProcessBase& module, Logic_Msg& msg)
{
    m_currentPage = -1;
    m_lastPage = -1;
    m_pagesFetched = 0;
    if (!usableDevice(static_cast<long>(msg.lDeviceID)))
        return -1;
    m_condition = conditionOf(msg);
    m_pages.clear();
    return fetchPage(module, msg, true);
}

int DeviceLogPages::fetchPage(CProcessBase& module, Logic_Msg& msg, bool first)
{
    const long deviceId = static_cast<long>(msg.lDeviceID);
    const auto device = usableDevice(deviceId);
    if (!device)
        return -1;
    auto page = std::make_unique<tagTarn_DeviceLogPage>();
    if (const int result = queryPage(*device, m_condition, *page); result != 1)
        return failedQuery(module, msg, result);
    Page& kept = m_pages[m_pagesFetched];
    kept.assign(static_cast<std::size_t>(page->nCount), TQ_LOG_LIST_INFO{});
    ++m_pagesFetched;
    ++m_currentPage;
    for (int i = 0; i < page->nCount; ++i) {
        std::int64_t seconds = 0;
        const tagTarn_LogInfo record = convert(page->items[i], deviceId, seconds);
        notifyRecord(module, deviceId, page->nCount, record);
        kept[static_cast<std::size_t>(i)] = pageEntry(record, seconds);
        std::this_thread::sleep_for(kRecordPause);
    }
    if (!kept.empty())
        kept.front().nCount = static_cast<std::uint32_t>(page->nCount);
    const bool more = advance(*page, m_condition);
    if (first) {
        if (page->nCount == 0)
            notifyRecord(module, deviceId, 0, tagTarn_LogInfo{});
        else if (more)
            notifyPaging(module, deviceId, false, true);
        return 1;
    }
    if (!more)
        m_lastPage = m_pagesFetched;
    notifyPaging(module, deviceId, true, more);
    return 1;
}

void DeviceLogPages::replay(CProcessBase& module, long deviceId, int index)
{
    const Page& page = m_pages[index];
    const std::uint32_t count = page.empty() ? 0 : page.front().nCount;
    for (const TQ_LOG_LIST_INFO& entry : page) {
        notifyRecord(module, deviceId, static_cast<int>(count), replayed(entry, count, deviceId));
        std::this_thread::sleep_for(kRecordPause);
    }
}

int DeviceLogPages::previousPage(CProcessBase& module, const Logic_Msg& msg)
{
    if (m_currentPage < 1)
        return 0;
    const long deviceId = static_cast<long>(msg.lDeviceID);
    replay(module, deviceId, m_currentPage - 1);
    --m_currentPage;
    notifyPaging(module, deviceId, m_currentPage != 0, true);
    return 1;
}

int DeviceLogPages::nextPage(CProcessBase& module, Logic_Msg& msg)
{
    if (m_currentPage + 1 == m_pagesFetched)
        return fetchPage(module, msg, false);
    const long deviceId = static_cast<long>(msg.lDeviceID);
    ++m_currentPage;
    replay(module, deviceId, m_currentPage);
    notifyPaging(module, deviceId, true, true);
    if (m_lastPage == m_currentPage + 1)
        notifyPaging(module, deviceId, true, false);
    return 1;
}

int DeviceLogPages::exportLog(CProcessBase&, Logic_Msg& msg)
{
    m_exportCallback = reinterpret_cast<LogExportCallback>(msg.pBuf1);
    m_exportUser = msg.pBuf2;
    const long deviceId = static_cast<long>(msg.lDeviceID);
    const auto device = usableDevice(deviceId);
    if (!device)
        return -1;
    tagTarn_LogQuery condition = conditionOf(msg);
    tagTarn_LogInfo record{};
    const auto tell = [&](int count) {
        if (m_exportCallback != nullptr)
            m_exportCallback(&record, count, m_exportUser);
    };
    auto page = std::make_unique<tagTarn_DeviceLogPage>();
    bool first = true;
    do {
        if (const int result = queryPage(*device, condition, *page); result != 1) {
            // The caller hears that the export failed and that it has ended.
            tell(kLogFailed);
            tell(kLogEnd);
            return result != 0 ? result : -1;
        }
        for (int i = 0; i < page->nCount; ++i) {
            std::int64_t seconds = 0;
            record = convert(page->items[i], deviceId, seconds);
            tell(page->nCount);
        }
        if (first && page->nCount == 0)
            tell(kLogEmpty);
        first = false;
    } while (advance(*page, condition));
    tell(kLogEnd);
    return 1;
}

} // namespace tarn::configure
