/*
 * Keeps a bounded in-memory record of what the device did and answers filtered searches over it.
 * Adding converts the time first, then numbers and appends the item under the mutex, dropping the
 * oldest one past capacity. Searching walks the items from oldest to newest under the same mutex
 * and copies the matches out, so a result stays valid after later changes. Types are stored as
 * text and mapped to a numeric kind when a query filters by kind.
 */
#include "DeviceLog.h"

#include "kostra.h"

#include <string_view>
#include <tuple>

namespace tarn::devsim {
namespace {

struct KindRow {
    std::string_view type;
    int kind;
};
constexpr KindRow kKinds[] = {
    {"LogIn", KOSTRA_LOG_ACCOUNT},
    {"LogOut", KOSTRA_LOG_ACCOUNT},
    {"Reboot", KOSTRA_LOG_SYSTEM},
    {"ModifyTime", KOSTRA_LOG_SYSTEM},
    {"ClearLog", KOSTRA_LOG_SYSTEM},
    {"SaveConfig", KOSTRA_LOG_CONFIG},
    {"AddUser", KOSTRA_LOG_ACCOUNT},
    {"ModifyUser", KOSTRA_LOG_ACCOUNT},
    {"DeleteUser", KOSTRA_LOG_ACCOUNT},
    {"ModifyPassword", KOSTRA_LOG_ACCOUNT},
    {"AddGroup", KOSTRA_LOG_ACCOUNT},
    {"ModifyGroup", KOSTRA_LOG_ACCOUNT},
    {"DeleteGroup", KOSTRA_LOG_ACCOUNT},
};

// Ties the fields from year down to second, so comparing two results compares moments: 1 March
// 00:00:00 sorts after 29 February 23:59:59. Weekday, day of year and the daylight flag play no
// part.
auto civil(const std::tm& t)
{
    return std::tie(t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

} // namespace

int logTypeOf(const std::string& type)
{
    for (const auto& row : kKinds)
        if (row.type == type)
            return row.kind;
    return 0;
}

void DeviceLog::add(std::string type, std::string user, std::string data, std::time_t deviceTime)
{
    LogItem item{std::move(type), std::move(user), std::move(data), {}, 0};
    ::localtime_r(&deviceTime, &item.time);
    std::lock_guard lock(m_mutex);
    // Numbered under the lock, so the order of the positions is the order in the deque.
    item.position = m_next++;
    m_items.push_back(std::move(item));
    if (m_items.size() > kCapacity)
        m_items.pop_front();
}

void DeviceLog::clear(const std::string& user, std::time_t deviceTime)
{
    {
        std::lock_guard lock(m_mutex);
        // Positions go on from m_next and do not restart. The inner scope releases the mutex
        // before add, which locks it again and would otherwise deadlock.
        m_items.clear();
    }
    add("ClearLog", user, user, deviceTime);
}

std::vector<LogItem> DeviceLog::find(const LogQuery& query) const
{
    std::vector<LogItem> found;
    std::lock_guard lock(m_mutex);
    for (const LogItem& item : m_items) {
        // Checked before the item is looked at, so a max of 0 finds nothing.
        if (found.size() >= query.max)
            break;
        if (item.position < query.position
            || (query.type != KOSTRA_LOG_ALL && logTypeOf(item.type) != query.type))
            continue;
        // Both ends count: an item at exactly the start or end second is found.
        if (civil(item.time) < civil(query.start) || civil(query.end) < civil(item.time))
            continue;
        found.push_back(item);
    }
    return found;
}

} // namespace tarn::devsim
