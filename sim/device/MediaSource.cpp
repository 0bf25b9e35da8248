/*
 * Runs one thread that pulls frames from a feed, waits until each is due, converts it to bytes and
 * hands it to the subscribers. The same bytes are cached from the latest key frame on, and
 * subscribe() replays them to a newcomer. One mutex guards the cache, the subscriber list and the
 * stop flag, so subscribing and delivering cannot interleave.
 */
#include "MediaSource.h"

#include "FrameBytes.h"

#include <algorithm>

namespace tarn::devsim {
namespace {

// Frames kept since the last key frame for new subscribers; a longer group
// is cut, and its subscribers start at the next key frame instead.
constexpr std::size_t kMaxCachedBytes = 16u << 20;
// A link with more than this waiting is too slow for the stream: it skips to
// the next key frame rather than fall further behind.
constexpr std::size_t kSlowLinkBytes = 4u << 20;

} // namespace

MediaSource::MediaSource(std::unique_ptr<MediaFeed> feed, Clock clock, SentHook onSent)
    : m_feed(std::move(feed))
    , m_clock(std::move(clock))
    , m_onSent(std::move(onSent))
{
    // The thread starts in the body, once every member it uses is initialised.
    m_thread = std::thread([this] { run(); });
}

MediaSource::~MediaSource()
{
    {
        // Setting the flag under the mutex keeps run() from missing the wake-up between its check
        // and its wait.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

// Callers hold m_mutex, so m_onSent runs under it too and must not call back into this source.
bool MediaSource::sendTo(Subscriber& subscriber, const std::string& bytes)
{
    const auto link = subscriber.link.lock();
    if (!link || link->isClosed())
        return false;
    Json::Value json(Json::objectValue);
    json["id"] = static_cast<Json::Int64>(subscriber.id);
    const bool sent = link->send({"media", std::move(json), bytes});
    if (sent && m_onSent)
        m_onSent();
    return sent;
}

void MediaSource::subscribe(const std::shared_ptr<quendo::wire::Link>& link, std::int64_t id)
{
    std::lock_guard lock(m_mutex);
    // With nothing cached there is no key frame to start from, so the subscriber waits for one.
    Subscriber subscriber{link, link.get(), id, m_sinceKey.empty()};
    for (const auto& bytes : m_sinceKey)
        sendTo(subscriber, bytes);
    m_subscribers.push_back(subscriber);
}

void MediaSource::unsubscribe(const quendo::wire::Link* link, std::int64_t id)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_subscribers, [&](const Subscriber& s) { return s.identity == link && s.id == id; });
}

void MediaSource::skipToKeyFrame(const quendo::wire::Link* link)
{
    std::lock_guard lock(m_mutex);
    for (auto& subscriber : m_subscribers)
        if (subscriber.identity == link)
            subscriber.waitForKey = true;
}

void MediaSource::deliver(const std::string& bytes, bool key)
{
    std::lock_guard lock(m_mutex);
    // A key frame restarts the cache, and other frames enter only behind one, so a non-empty cache
    // begins with a key frame.
    if (key) {
        m_sinceKey.clear();
        m_sinceKeyBytes = 0;
    }
    if ((key || !m_sinceKey.empty()) && m_sinceKeyBytes + bytes.size() <= kMaxCachedBytes) {
        m_sinceKey.push_back(bytes);
        m_sinceKeyBytes += bytes.size();
    }
    std::erase_if(m_subscribers, [&](Subscriber& subscriber) {
        const auto link = subscriber.link.lock();
        if (!link || link->isClosed())
            return true;
        if (subscriber.waitForKey && !key)
            return false;
        // This applies to key frames too: with 5 MiB queued even a key frame is skipped, and the
        // link resumes at a later one that finds 4 MiB or less.
        if (link->queuedBytes() > kSlowLinkBytes) {
            subscriber.waitForKey = true;
            return false;
        }
        subscriber.waitForKey = false;
        sendTo(subscriber, bytes);
        return false;
    });
}

void MediaSource::run()
{
    auto due = std::chrono::steady_clock::now();
    MediaFrame frame;
    std::chrono::microseconds gap{0};
    for (;;) {
        if (!m_feed->next(frame, gap))
            return;
        // Due times add up from the start instead of from the last delivery, so delays do not
        // accumulate: with 40 ms gaps the third frame is due at 120 ms even if the second took 15
        // ms to send.
        due += gap;
        {
            std::unique_lock lock(m_mutex);
            if (m_wake.wait_until(lock, due, [this] { return m_stopping; }))
                return;
        }
        const std::string bytes = frameBytes(frame, static_cast<std::uint32_t>(m_clock()));
        if (!bytes.empty())
            deliver(bytes, frame.kind == MediaFrame::Kind::KeyFrame);
    }
}

} // namespace tarn::devsim
