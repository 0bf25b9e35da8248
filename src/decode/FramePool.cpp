#include "decode/FramePool.h"

#include <cstring>
#include <utility>

namespace tarn::decode {

FramePool::Lease::Lease(std::shared_ptr<FramePool> pool, std::size_t slot)
    : m_pool(std::move(pool))
    , m_slot(slot)
{
}

FramePool::Lease::Lease(Lease&& other) noexcept
    : m_pool(std::move(other.m_pool))
    , m_slot(other.m_slot)
{
}

FramePool::Lease& FramePool::Lease::operator=(Lease&& other) noexcept
{
    if (this != &other) {
        release();
        m_pool = std::move(other.m_pool);
        m_slot = other.m_slot;
    }
    return *this;
}

FramePool::Lease::~Lease() { release(); }

unsigned char* FramePool::Lease::data() const
{
    // A leased slot is touched by its holder alone, so no lock is needed.
    return m_pool ? m_pool->m_slots[m_slot].bytes.data() : nullptr;
}

void FramePool::Lease::release()
{
    if (m_pool) {
        m_pool->giveBack(m_slot);
        m_pool.reset();
    }
}

FramePool::Lease FramePool::fill(const unsigned char* picture, std::size_t length)
{
    std::size_t chosen = kInFlight;
    {
        std::lock_guard lock(m_mutex);
        for (std::size_t i = 0; i < kInFlight; ++i) {
            if (!m_slots[i].leased) {
                m_slots[i].leased = true;
                chosen = i;
                break;
            }
        }
    }
    if (chosen == kInFlight)
        return {};
    std::vector<unsigned char>& bytes = m_slots[chosen].bytes;
    if (bytes.size() < length)
        bytes.resize(length);
    std::memcpy(bytes.data(), picture, length);
    return Lease(shared_from_this(), chosen);
}

std::size_t FramePool::leased() const
{
    std::lock_guard lock(m_mutex);
    std::size_t count = 0;
    for (const Slot& slot : m_slots)
        count += slot.leased ? 1 : 0;
    return count;
}

void FramePool::giveBack(std::size_t slot)
{
    std::lock_guard lock(m_mutex);
    m_slots[slot].leased = false;
}

} // namespace tarn::decode
