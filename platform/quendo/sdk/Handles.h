#pragma once

// Handles in 1..32767 handed out round-robin: a handle comes back only after
// every other free one was used, so a stale handle seldom names a new object.

#include <cstdint>
#include <unordered_set>

namespace quendo::sdk {

class HandleAllocator {
public:
    static constexpr std::int64_t kMax = 32767;

    // 0 when every handle is in use.
    std::int64_t take()
    {
        for (std::int64_t tried = 0; tried < kMax; ++tried) {
            const std::int64_t candidate = m_next;
            m_next = m_next % kMax + 1;
            if (m_inUse.insert(candidate).second)
                return candidate;
        }
        return 0;
    }
    void release(std::int64_t handle) { m_inUse.erase(handle); }

private:
    std::int64_t m_next = 1;
    std::unordered_set<std::int64_t> m_inUse;
};

} // namespace quendo::sdk
