#include "decode/ChannelStatistics.h"

namespace tarn::decode {

namespace {

constexpr std::int64_t kWindowMs = 999;
constexpr std::uint32_t kMsPerSecond = 1000;
constexpr unsigned kBitsToKbitShift = 7; // bytes x 8 / 1024
constexpr std::uint32_t kKbitMask = 0x3FFFFF;

} // namespace

void ChannelStatistics::addBytes(unsigned long length)
{
    m_lastLength.store(static_cast<std::uint32_t>(length), std::memory_order_relaxed);
    m_bytes.fetch_add(static_cast<std::uint32_t>(length), std::memory_order_relaxed);
}

void ChannelStatistics::reset()
{
    m_windowStartMs = 0;
    m_bytes = 0;
    m_reads = 0;
    m_kbps = 0;
    m_lastLength = 0;
    m_frames = 0;
    m_fps = 0;
}

ChannelStatistics::Rates ChannelStatistics::read(std::int64_t nowMs)
{
    if (m_reads.fetch_add(1) == 0)
        m_windowStartMs = nowMs;
    const std::int64_t elapsedMs = nowMs - m_windowStartMs.load();
    if (elapsedMs > kWindowMs) {
        const auto elapsed = static_cast<std::uint32_t>(elapsedMs);
        m_kbps = (((m_bytes.load() >> kBitsToKbitShift) & kKbitMask) * kMsPerSecond) / elapsed;
        m_fps = (m_frames.load() * kMsPerSecond) / elapsed;
        m_bytes = 0;
        m_reads = 0;
        m_frames = 0;
    }
    return {m_fps.load(), m_kbps.load()};
}

} // namespace tarn::decode
