#pragma once

// One open live stream: the login it belongs to and its receiver. Frames are
// handed to the callback thread only while a receiver is set, under the same
// lock that changes it, so a stop call finds every queued frame it must drop.

#include "kostra.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace quendo::sdk {

struct LiveStream {
    // A receiver further behind than this loses frames up to the next key frame.
    static constexpr std::size_t kMaxQueuedBytes = 32u << 20;

    LiveStream(std::int64_t handle, std::int64_t login)
        : handle(handle)
        , login(login)
    {
    }

    const std::int64_t handle;
    const std::int64_t login;

    std::mutex mutex;
    KOSTRA_RealDataCallback receiver = nullptr;
    void* user = nullptr;
    bool started = false;
    bool waitForKey = false;
    std::size_t queuedBytes = 0;
};

} // namespace quendo::sdk
