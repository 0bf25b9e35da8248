// The device log slots: the last record of the two kept kinds per slot.
#include "Global/DataCenter.h"

#include <chrono>

namespace {

constexpr std::uint32_t kKeptKinds[] = {3, 4};
constexpr std::int64_t kRepeatWindowSeconds = 1800;
constexpr std::uint32_t kSinglePageRecord = 1;

bool isKeptKind(std::uint32_t kind)
{
    for (std::uint32_t kept : kKeptKinds) {
        if (kind == kept)
            return true;
    }
    return false;
}

// Seconds of the record's calendar time, with no time zone: only differences
// are compared.
std::int64_t secondsOf(const tagTarn_LogInfo& record)
{
    using namespace std::chrono;
    const year_month_day date{year{record.nYear}, month{static_cast<unsigned>(record.nMonth)},
        day{static_cast<unsigned>(record.nDay)}};
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    return days * 86'400 + std::int64_t{record.nHour} * 3'600 + std::int64_t{record.nMinute} * 60
        + record.nSecond;
}

// A repeat of the kept record: same slot, kind and sub-code, not more than the
// window after it, and not the single record of a replayed page.
bool repeats(const tagTarn_LogInfo& kept, const tagTarn_LogInfo& incoming)
{
    return kept.lDeviceID == incoming.lDeviceID && kept.nKind == incoming.nKind
        && kept.nSubCode == incoming.nSubCode && secondsOf(incoming) - secondsOf(kept) <= kRepeatWindowSeconds
        && incoming.nPageRecords != kSinglePageRecord;
}

bool validSlot(std::int64_t slot) { return slot >= 0 && slot < CDataCenter::kLogSlotCount; }

} // namespace

int CDataCenter::writeLogInfo(tagTarn_LogInfo record)
{
    if (!isKeptKind(record.nKind) || !validSlot(record.lDeviceID))
        return 0;
    std::lock_guard lock(m_logSlotsMutex);
    tagTarn_LogInfo& slot = m_logSlots[static_cast<std::size_t>(record.lDeviceID)];
    if (!repeats(slot, record))
        slot = record;
    return 0;
}

bool CDataCenter::GetLogInfo(int slot, tagTarn_LogInfo& out) const
{
    if (!validSlot(slot))
        return false;
    std::lock_guard lock(m_logSlotsMutex);
    out = m_logSlots[static_cast<std::size_t>(slot)];
    return true;
}
