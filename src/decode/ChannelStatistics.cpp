/*
 * Counts a channel's bytes and frames until a read finds the window over; that read turns the
 * counts into rates and zeroes them, and other reads return the stored rates.
 */
#include "decode/ChannelStatistics.h"

namespace tarn::decode {

namespace {

constexpr std::int64_t kWindowMs = 999;
constexpr std::uint32_t kMsPerSecond = 1000;
constexpr unsigned kBitsToKbitShift = 7; // bytes x 8 / 1024
// Keeps 22 bits, so the product with 1000 (at most 4,194,303,000) still fits 32 bits.
constexpr std::uint32_t kKbitMask = 0x3FFFFF;

} // namespace

void ChannelStatistics::addBytes(unsigned long length)
{
    m_counts.lastLength.store(static_cast<std::uint32_t>(length), std::memory_order_relaxed);
    m_counts.bytes.fetch_add(static_cast<std::uint32_t>(length), std::memory_order_relaxed);
}

void ChannelStatistics::reset() { m_counts = {}; }

ChannelStatistics::Rates ChannelStatistics::read(std::int64_t nowMs)
{
    if (m_counts.reads.fetch_add(1) == 0)
        m_counts.windowStartMs = nowMs;
    const std::int64_t elapsedMs = nowMs - m_counts.windowStartMs.load();
    if (elapsedMs > kWindowMs) {
        const auto elapsed = static_cast<std::uint32_t>(elapsedMs);
        // For example, 1,280,000 bytes in 1,000 ms: 10,000 after the shift, so 10,000 kbps.
        m_counts.kbps = (((m_counts.bytes.load() >> kBitsToKbitShift) & kKbitMask) * kMsPerSecond) / elapsed;
        m_counts.fps = (m_counts.frames.load() * kMsPerSecond) / elapsed;
        m_counts.bytes = 0;
        m_counts.reads = 0;
        m_counts.frames = 0;
    }
    return {m_counts.fps.load(), m_counts.kbps.load()};
}

} // namespace tarn::decode
