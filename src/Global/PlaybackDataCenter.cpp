#include "Global/PlaybackDataCenter.h"

#include "Global/Singleton.h"

namespace {

tarn::SingletonSlot<CPlaybackDataCenter> g_store;

template <typename Record>
std::shared_ptr<Record> addShared(
    std::mutex& mutex, std::map<unsigned, std::shared_ptr<Record>>& map, unsigned id, const Record& info)
{
    auto copy = std::make_shared<Record>(info);
    std::lock_guard lock(mutex);
    map[id] = copy;
    return copy;
}

template <typename Record>
std::shared_ptr<Record> getShared(
    std::mutex& mutex, std::map<unsigned, std::shared_ptr<Record>>& map, unsigned id)
{
    std::lock_guard lock(mutex);
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

template <typename Record> int eraseFrom(std::mutex& mutex, std::map<unsigned, Record>& map, unsigned id)
{
    std::lock_guard lock(mutex);
    return map.erase(id) == 0 ? -1 : 0;
}

} // namespace

CPlaybackDataCenter* CPlaybackDataCenter::Instance()
{
    return g_store.get([] { return new CPlaybackDataCenter; });
}

void CPlaybackDataCenter::Uninstance() { g_store.reset(); }

int CPlaybackDataCenter::AddQueryInfo(unsigned id, const TQ_QUERY_RECORD& condition)
{
    std::lock_guard lock(m_queryMutex);
    m_queries[id] = condition;
    return 0;
}

int CPlaybackDataCenter::GetQueryInfo(unsigned id, TQ_QUERY_RECORD& out)
{
    std::lock_guard lock(m_queryMutex);
    const auto it = m_queries.find(id);
    if (it == m_queries.end())
        return -1;
    out = it->second;
    return 0;
}

int CPlaybackDataCenter::EraseQueryInfo(unsigned id)
{
    eraseFrom(m_queryMutex, m_queries, id);
    return 0;
}

int CPlaybackDataCenter::AddQueryRecordResult(unsigned slot, const TQ_Record_Result_Info& page)
{
    std::lock_guard lock(m_queryMutex);
    m_results[slot] = page;
    return 0;
}

unsigned CPlaybackDataCenter::AddQueryRecordResultAtFreeSlot(const TQ_Record_Result_Info& page)
{
    std::lock_guard lock(m_queryMutex);
    unsigned slot = 0;
    while (m_results.count(slot) != 0)
        ++slot;
    m_results[slot] = page;
    return slot;
}

int CPlaybackDataCenter::GetQueryRecordResult(unsigned slot, TQ_Record_Result_Info& out)
{
    std::lock_guard lock(m_queryMutex);
    const auto it = m_results.find(slot);
    if (it == m_results.end())
        return -1;
    out = it->second;
    return 0;
}

int CPlaybackDataCenter::EraseQueryRecordResult(unsigned slot)
{
    return eraseFrom(m_queryMutex, m_results, slot);
}

int CPlaybackDataCenter::AddSerielPlayInfo(unsigned playId, const Series_Play_Info& info)
{
    StoreSerielPlayInfo(playId, info);
    return 0;
}

std::shared_ptr<Series_Play_Info> CPlaybackDataCenter::StoreSerielPlayInfo(
    unsigned playId, const Series_Play_Info& info)
{
    return addShared(m_seriesMutex, m_series, playId, info);
}

std::shared_ptr<Series_Play_Info> CPlaybackDataCenter::GetSerielPlayInfo(unsigned playId)
{
    return getShared(m_seriesMutex, m_series, playId);
}

int CPlaybackDataCenter::EraseSerielPlayInfo(unsigned playId)
{
    return eraseFrom(m_seriesMutex, m_series, playId);
}

int CPlaybackDataCenter::EraseSerielPlayInfo(unsigned playId, const std::shared_ptr<Series_Play_Info>& stored)
{
    std::lock_guard lock(m_seriesMutex);
    const auto it = m_series.find(playId);
    if (it == m_series.end() || it->second != stored)
        return -1;
    m_series.erase(it);
    return 0;
}

int CPlaybackDataCenter::AddTimePlayInfo(unsigned playId, const Time_Play_Info& info)
{
    addShared(m_timesMutex, m_times, playId, info);
    return 0;
}

std::shared_ptr<Time_Play_Info> CPlaybackDataCenter::GetTimePlayInfo(unsigned playId)
{
    return getShared(m_timesMutex, m_times, playId);
}

int CPlaybackDataCenter::EraseTimePlayInfo(unsigned playId)
{
    return eraseFrom(m_timesMutex, m_times, playId);
}

bool CPlaybackDataCenter::IsChannelPlayOrDownLoad(unsigned long, int) { return false; }
