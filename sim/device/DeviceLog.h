#pragma once

// The log a device keeps of what it did: logins, stored settings, clock
// changes, reboots, transfers and password changes, in the order they
// happened. Each item has a position that only ever grows, so that a reader
// can ask for the items after the last one it saw.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace tarn::devsim {

struct LogItem {
    std::string type; // the device's word for what happened ("LogIn", "SaveConfig", ...)
    std::string user;
    std::string data;
    std::time_t when = 0;
    std::int64_t position = 0;
};

class DeviceLog {
public:
    // The oldest items go once there are more.
    static constexpr std::size_t kCapacity = 4096;

    void add(std::string type, std::string user, std::string data, std::time_t when);
    void clear();
    // At most `limit` items from `position` on whose time lies in [from, to].
    std::vector<LogItem> find(std::int64_t position, std::time_t from, std::time_t to, std::size_t limit) const;
    std::size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::deque<LogItem> m_items;
    std::int64_t m_next = 0;
};

} // namespace tarn::devsim
