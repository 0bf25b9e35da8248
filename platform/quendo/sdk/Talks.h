#pragma once

// The running talks: each pairs a login with the receiver of the device's
// audio. Audio reaches the callback thread only while a receiver is set, under
// the lock that changes it, so a stop finds every queued frame it must drop.

#include "CallbackRunner.h"
#include "Handles.h"
#include "kostra.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace quendo::sdk {

struct Talk {
    // Audio further behind than this is dropped: talk is live or worthless.
    static constexpr std::size_t kMaxQueuedBytes = 1u << 20;

    Talk(std::int64_t handle, std::int64_t login, KOSTRA_TalkDataCallback receiver, void* user)
        : handle(handle)
        , login(login)
        , receiver(receiver)
        , user(user)
    {
    }

    const std::int64_t handle;
    const std::int64_t login;

    std::mutex mutex;
    KOSTRA_TalkDataCallback receiver;
    void* user;
    std::size_t queuedBytes = 0;
};

class TalkTable {
public:
    // Null (last error set) when no handle is free.
    std::shared_ptr<Talk> add(std::int64_t login, KOSTRA_TalkDataCallback receiver, void* user);
    std::shared_ptr<Talk> find(std::int64_t handle);
    std::shared_ptr<Talk> remove(std::int64_t handle);
    // Takes out every talk of a login (at its logout).
    std::vector<std::shared_ptr<Talk>> removeOf(std::int64_t login);

private:
    std::mutex m_mutex;
    HandleAllocator m_handles;
    std::unordered_map<std::int64_t, std::shared_ptr<Talk>> m_talks;
};

// Loop thread: hands one frame of the device's audio to the talk's receiver.
void deliverTalkAudio(CallbackRunner& runner, const std::shared_ptr<Talk>& talk, std::string audio);
// Removes the receiver and waits until none of its audio is being delivered.
void silenceTalk(CallbackRunner& runner, Talk& talk);

} // namespace quendo::sdk
