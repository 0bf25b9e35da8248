#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace tarn::decode {

// The picture buffers of one decode channel. A buffer handed to the host is
// leased: nobody writes into it or frees it until the lease ends, which is
// after the host's slot has returned. With every buffer leased a new picture
// finds none and is dropped, so a host that stops reading loses pictures and
// the memory stays at kInFlight buffers. A buffer grows to the largest
// picture it held and is reused from then on.
class FramePool : public std::enable_shared_from_this<FramePool> {
public:
    static constexpr std::size_t kInFlight = 3;

    // One buffer, held until destroyed. Move-only; an empty lease holds none.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        explicit operator bool() const { return m_pool != nullptr; }
        unsigned char* data() const;

    private:
        friend class FramePool;
        Lease(std::shared_ptr<FramePool> pool, std::size_t slot);
        void release();

        std::shared_ptr<FramePool> m_pool;
        std::size_t m_slot = 0;
    };

    // A free buffer holding a copy of `length` bytes at `picture`, or an
    // empty lease when every buffer is leased.
    Lease fill(const unsigned char* picture, std::size_t length);

    // Buffers leased now.
    std::size_t leased() const;

private:
    struct Slot {
        std::vector<unsigned char> bytes;
        bool leased = false;
    };

    void giveBack(std::size_t slot);

    mutable std::mutex m_mutex;
    std::array<Slot, kInFlight> m_slots;
};

} // namespace tarn::decode
