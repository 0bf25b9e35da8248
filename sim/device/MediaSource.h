#pragma once

// One live stream of a device channel, shared by every link that plays it.
// Its thread takes frames from the feed at their pace and writes them, in the
// framed stream format, to each subscriber. A new subscriber first gets the
// frames since the last key frame, so it starts at once with a key frame.

#include "MediaFeed.h"
#include "wire/Link.h"

#include <condition_variable>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tarn::devsim {

class MediaSource {
public:
    using Clock = std::function<std::time_t()>;
    // Called after each frame written to a subscriber.
    using SentHook = std::function<void()>;

    MediaSource(std::unique_ptr<MediaFeed> feed, Clock clock, SentHook onSent = {});
    ~MediaSource();
    MediaSource(const MediaSource&) = delete;
    MediaSource& operator=(const MediaSource&) = delete;

    // Frames go to the link as "media" messages carrying `id`.
    void subscribe(const std::shared_ptr<quendo::wire::Link>& link, std::int64_t id);
    void unsubscribe(const quendo::wire::Link* link, std::int64_t id);
    // The link's next frame of this source is a key frame: what lies before it is skipped.
    void skipToKeyFrame(const quendo::wire::Link* link);

private:
    struct Subscriber {
        std::weak_ptr<quendo::wire::Link> link;
        const quendo::wire::Link* identity;
        std::int64_t id;
        bool waitForKey;
    };

    void run();
    void deliver(const std::string& bytes, bool key);
    bool sendTo(Subscriber& subscriber, const std::string& bytes);

    std::unique_ptr<MediaFeed> m_feed;
    Clock m_clock;
    SentHook m_onSent;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::vector<Subscriber> m_subscribers;
    std::deque<std::string> m_sinceKey;
    std::size_t m_sinceKeyBytes = 0;
    std::thread m_thread;
};

} // namespace tarn::devsim
