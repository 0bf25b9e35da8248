#pragma once

// One playback or download of recorded frames to a client link, on a thread
// of its own. A playback sends each frame when it is due at the current
// speed and follows pause, seek and speed changes; a download reads its
// frames as it sends them and sends the bytes in pieces as fast as the link
// takes them, so it holds a piece and a group of pictures whatever its
// length. Both end with "playback.end".

#include "Recordings.h"
#include "wire/Link.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace tarn::devsim {

class RecordTransfer {
public:
    // Speed steps: 2^level times faster (positive) or slower (negative).
    static constexpr int kMaxSpeedLevel = 4;

    // A playback of `frames`.
    RecordTransfer(
        const std::shared_ptr<quendo::wire::Link>& link, std::int64_t id, std::vector<RecordedFrame> frames);
    // A download of what `reader` gives, `total` bytes as told to the client.
    RecordTransfer(const std::shared_ptr<quendo::wire::Link>& link, std::int64_t id,
        std::unique_ptr<RecordingReader> reader, std::uint64_t total);
    ~RecordTransfer();
    RecordTransfer(const RecordTransfer&) = delete;
    RecordTransfer& operator=(const RecordTransfer&) = delete;

    void pause(bool paused);
    // Goes on from the key frame at or before `seconds` into what is played.
    void seek(std::int64_t seconds);
    void setSpeed(int level);

private:
    using Clock = std::chrono::steady_clock;
    void run();
    void runPlayback(std::unique_lock<std::mutex>& lock);
    void runDownload(std::unique_lock<std::mutex>& lock);
    // Restarts the pace at the next frame; under the lock.
    void rebaseLocked();
    Clock::time_point dueLocked() const;
    bool send(const char* name, std::string& body);
    // Fills `piece` with up to a piece of the download's next bytes.
    void fillPiece(std::string& piece);

    std::weak_ptr<quendo::wire::Link> m_link;
    const std::int64_t m_id;
    const std::vector<RecordedFrame> m_frames;       // playback
    const std::unique_ptr<RecordingReader> m_reader; // download, read on its thread alone
    RecordedFrame m_reading;                         // download: the frame being sent
    std::size_t m_readingSent = 0;                   // and how much of it went out
    std::uint64_t m_total = 0;                       // bytes of all frames, told with every message

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_paused = false;
    int m_speedLevel = 0;
    std::size_t m_next = 0;
    Clock::time_point m_base; // when the frame at m_baseOffset was due
    std::int64_t m_baseOffset = 0;
    std::thread m_thread;
};

} // namespace tarn::devsim
