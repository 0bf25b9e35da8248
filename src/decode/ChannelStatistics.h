#pragma once

#include "Global/CopyableAtomic.h"

#include <cstdint>

namespace tarn::decode {

// Bit rate and frame rate of one channel, measured between two reads at
// least a second apart. Fed on the data and player threads, read on the
// player's draw callback; each counter is atomic, a reading may mix two
// packets.
class ChannelStatistics {
public:
    void addBytes(unsigned long length);
    void addFrame() { m_counts.frames.fetch_add(1, std::memory_order_relaxed); }
    void reset();

    struct Rates {
        unsigned int fps = 0;
        unsigned int kbps = 0;
    };
    // The rates of the last finished window; a read more than 999 ms after
    // the window's first read finishes it and starts the next.
    Rates read(std::int64_t nowMs);

private:
    struct Counters {
        CopyableAtomic<std::int64_t> windowStartMs;
        CopyableAtomic<std::uint32_t> bytes;
        CopyableAtomic<std::uint32_t> reads;
        CopyableAtomic<std::uint32_t> kbps;
        CopyableAtomic<std::uint32_t> lastLength;
        CopyableAtomic<std::uint32_t> frames;
        CopyableAtomic<std::uint32_t> fps;
    };
    Counters m_counts;
};

} // namespace tarn::decode
