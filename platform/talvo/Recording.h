#pragma once

#include "DataRecorder.h"
#include "FrameQueue.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace talvo {

// A data recording whose file is written on a thread of its own, so that a
// slow or stalled disk never holds up the thread that feeds the stream, nor
// with it the pictures. The feeding side hands frames to a queue bounded in
// bytes; while the disk is behind and the queue is full, the recording leaves
// frames out up to the next key frame that fits, so the file stays
// decodable, and counts them. A write error ends the recording: frames are
// then no longer queued.
//
// A cut (requestCut) or a codec change completes the file just before a key
// frame; the recording then waits, its frames queued as above, until
// continueIn names the next file, which begins with that key frame.
class Recording {
public:
    // Fails (with `error`) when the file cannot be created.
    static std::unique_ptr<Recording> start(const std::string& path, std::size_t queueBytes, int& error);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Takes the frames of the stream in order; never waits for the disk.
    void take(const tarn::stream::Frame& frame, std::int64_t stampMs);
    // Writes what is queued, completes the file and ends the thread; waits
    // for the disk. False when a write error ended the recording.
    bool stop();

    // The file ends just before the next key frame.
    void requestCut();
    // Whether the file has ended and the recording waits for its next.
    bool waiting() const;
    // Creates the next file of a waiting recording and goes on into it.
    // False when none waits or the file cannot be created (no file is left).
    bool continueIn(const std::string& path);

    // Frames taken and not yet written (queued or being written).
    std::size_t pendingFrames() const;
    // Whether a write error ended the recording.
    bool failed() const;
    // Frames left out because the disk was behind.
    std::uint64_t droppedFrames() const;

private:
    Recording(std::unique_ptr<DataRecorder> recorder, std::size_t queueBytes);
    void run();

    std::unique_ptr<DataRecorder> m_recorder; // the writing thread's until it ends

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    FrameQueue m_queue;
    bool m_writing = false; // a frame taken from the queue is being written
    bool m_stopping = false;
    bool m_failed = false;
    bool m_cutRequested = false;
    bool m_waiting = false;

    std::thread m_thread;
};

} // namespace talvo
