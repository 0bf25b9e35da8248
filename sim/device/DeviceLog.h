#pragma once

// The device's own log: what it did and who asked, oldest first, each item
// numbered by its place. Any thread.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace tarn::devsim {

struct LogItem {
    std::string type; // "LogIn", "Reboot", "SaveConfig", ...
    std::string user;
    std::string data;
    std::tm time{}; // device time
    std::int64_t position = 0;
};

struct LogQuery {
    int type = 0; // KostraLogType; 0 every item
    std::int64_t position = 0;
    std::tm start{};
    std::tm end{};
    std::size_t max = 0;
};

class DeviceLog {
public:
    // The oldest items go once the log holds this many.
    static constexpr std::size_t kCapacity = 4096;

    void add(std::string type, std::string user, std::string data, std::time_t deviceTime);
    // Empties the log; its one item then tells who cleared it.
    void clear(const std::string& user, std::time_t deviceTime);
    // The items from `position` on, of the type and within the times, at most `max`.
    std::vector<LogItem> find(const LogQuery& query) const;

private:
    mutable std::mutex m_mutex;
    std::deque<LogItem> m_items;
    std::int64_t m_next = 0;
};

// The KostraLogType of an item type; 0 for one of no kind.
int logTypeOf(const std::string& type);

} // namespace tarn::devsim
