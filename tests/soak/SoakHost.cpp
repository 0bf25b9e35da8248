/*
 * Receives the library's messages, keeps counts that other threads can wait on, and sometimes
 * calls the library again from the same thread. callback() has note() record the message first and
 * then, while nested calls are allowed, lets reactInside() act on it. The tally and the set of
 * downloads are guarded by m_mutex, and note() wakes the waiters after each message.
 */
#include "SoakHost.h"

#include "HostActions.h"

#include <random>

namespace tarn::soak {
namespace {

std::mt19937_64& callbackRandom(std::uint64_t seed)
{
    // The library calls back on many threads: each gets a stream of its own.
    static std::atomic<std::uint64_t> threads{0};
    // The seed matters only on a thread's first call. The running number mixed into it sets the
    // streams apart, and which thread gets which number depends on timing.
    thread_local std::mt19937_64 random(seed ^ (0x9e3779b97f4a7c15ULL * (threads.fetch_add(1) + 1)));
    return random;
}

bool chance(std::mt19937_64& random, double p) { return std::bernoulli_distribution(p)(random); }

} // namespace

void SoakHost::callback(
    tagTarn_MsgType type, int code, long p1, int, int p3, char*, char*, unsigned long, void* user)
{
    auto* host = static_cast<SoakHost*>(user);
    // note() has released m_mutex by the time reactInside() runs, so a message raised on this
    // thread by a nested call can lock it again.
    host->note(type, code, p3);
    if (host->m_nested)
        host->reactInside(type, code, p1, p3);
}

void SoakHost::note(int type, int code, int p3)
{
    ++m_total;
    if (type == TARN_MSG_DEVICE && code == TARN_DEVICE_RECORD_FOUND && p3 < 0)
        ++m_queryEnds;
    std::lock_guard lock(m_mutex);
    ++m_tally[{type, code}];
    if (type == TARN_MSG_WINDOW) {
        if (code == TARN_WINDOW_DOWNLOAD_TIME_PROGRESS || code == TARN_WINDOW_DOWNLOAD_FILE_PROGRESS)
            m_downloads.insert(p3);
        if (code == TARN_WINDOW_DOWNLOAD_TIME_ENDED || code == TARN_WINDOW_DOWNLOAD_FILE_ENDED)
            m_downloads.erase(p3);
    }
    m_arrived.notify_all();
}

// What a host does on some messages, on the callback's own thread. Only
// functions that do not wait for an answer may be called here.
void SoakHost::reactInside(int type, int code, long device, int window)
{
    std::mt19937_64& random = callbackRandom(m_seed);
    // Three messages in four get no reaction. With the 0.3 below, about 0.25 * 0.3 = 7.5% of the
    // opened messages lead to a stopped preview.
    if (!chance(random, 0.25))
        return;
    ++m_nestedCalls;
    if (type == TARN_MSG_WINDOW && code == TARN_WINDOW_OPENED) {
        int width = 0;
        int height = 0;
        Tarn_Client_GetVideoSize(window, &width, &height);
        if (chance(random, 0.3))
            Tarn_Client_StopPreviewByWnd(window, 1);
    } else if (type == TARN_MSG_WINDOW && code == TARN_WINDOW_CLOSED && isLiveWindow(window)) {
        if (chance(random, 0.3))
            Tarn_Client_StartPreview(device, window, 0, 1, 0);
    } else if (type == TARN_MSG_ALARM) {
        Tarn_Client_CaptureByChannel(device, 0, 0, nullptr, 7);
    } else if (type == TARN_MSG_WINDOW && code == TARN_WINDOW_PLAYBACK_STATE) {
        int playType = 0;
        Tarn_Client_GetPlaybackStatus(kFirstPlaybackWindow, &playType);
        Tarn_Client_GetPlaySpeed(kFirstPlaybackWindow);
    } else if (type == TARN_MSG_DEVICE && code == TARN_DEVICE_LOGIN_RESULT) {
        long bound = 0;
        int channel = 0;
        Tarn_Client_GetWndChannelInfo(0, &bound, &channel);
        Tarn_Client_isRecording(0);
    } else {
        Tarn_Client_IsWindowPlaying(std::uniform_int_distribution<int>(0, kLiveWindows - 1)(random));
    }
}

bool SoakHost::waitFor(int type, int code, std::chrono::seconds limit)
{
    std::unique_lock lock(m_mutex);
    // Messages tallied before this point do not end the wait: with 3 on the count, the fourth
    // does.
    const std::uint64_t before = m_tally[{type, code}];
    return m_arrived.wait_for(lock, limit, [&] { return m_tally[{type, code}] > before; });
}

bool SoakHost::waitForCount(int type, int code, std::uint64_t count, std::chrono::seconds limit)
{
    std::unique_lock lock(m_mutex);
    // Unlike waitFor(), this returns at once when enough messages came earlier.
    return m_arrived.wait_for(lock, limit, [&] { return m_tally[{type, code}] >= count; });
}

std::optional<int> SoakHost::runningDownload()
{
    std::lock_guard lock(m_mutex);
    if (m_downloads.empty())
        return std::nullopt;
    return *m_downloads.begin();
}

std::map<std::pair<int, int>, std::uint64_t> SoakHost::tally() const
{
    std::lock_guard lock(m_mutex);
    return m_tally;
}

} // namespace tarn::soak
