#pragma once

#include <atomic>
#include <cstdint>

namespace tarn::decode {

// Bit rate and frame rate of one channel, measured between two reads at
// least a second apart. Fed on the data and player threads, read on the
// player's draw callback; each counter is atomic, a reading may mix two
// packets.
class ChannelStatistics {
public:
    void addBytes(unsigned long length);
    void addFrame() { m_frames.fetch_add(1, std::memory_order_relaxed); }
    void reset();

    struct Rates {
        unsigned int fps = 0;
        unsigned int kbps = 0;
    };
    // The rates of the last finished window; a read more than 999 ms after
    // the window's first read finishes it and starts the next.
    Rates read(std::int64_t nowMs);

private:
    std::atomic<std::int64_t> m_windowStartMs{0};
    std::atomic<std::uint32_t> m_bytes{0};
    std::atomic<std::uint32_t> m_reads{0};
    std::atomic<std::uint32_t> m_kbps{0};
    std::atomic<std::uint32_t> m_lastLength{0};
    std::atomic<std::uint32_t> m_frames{0};
    std::atomic<std::uint32_t> m_fps{0};
};

} // namespace tarn::decode
