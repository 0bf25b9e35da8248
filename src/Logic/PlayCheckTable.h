#pragma once

#include <array>
#include <cstdint>
#include <mutex>

// Which of the live windows 0 to 24 play which camera, with the time each
// was registered. Windows outside that range are ignored. The watchdog that
// would reopen a silent window from this table is not run: a lost link is
// reported to the host, which reopens.
class PlayCheckTable {
public:
    static constexpr int kWindows = 25;

    enum class State : int32_t { Unused = 0, Registered = 1, Removed = -1 };

    struct Entry {
        State state = State::Unused;
        int64_t deviceId = 0;
        int32_t channel = 0;
        int32_t window = 0;
        int32_t streamType = 0;
        int64_t lastActivity = 0; // seconds since 1970
    };

    void add(int window, long deviceId, int channel, int streamType);
    void remove(int window);
    // A copy of the entry; an unused one for a window outside the table.
    Entry entry(int window) const;

private:
    static bool inTable(int window) { return window >= 0 && window < kWindows; }

    mutable std::mutex m_mutex;
    std::array<Entry, kWindows> m_entries{};
};
