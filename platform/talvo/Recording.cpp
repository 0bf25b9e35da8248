/*
 * Passes stream frames through a bounded queue to a thread that writes them to disk. The feeding
 * side pushes under m_mutex; the writing thread pops under it but writes with it released. When
 * the recorder declines a frame because it belongs to the next file, the thread keeps that frame
 * and sleeps until continueIn supplies the file or stop ends the recording.
 */
#include "Recording.h"

#include "FileRemoval.h"

#include <limits>
#include <utility>

namespace talvo {

Recording::Recording(std::unique_ptr<DataRecorder> recorder, std::size_t queueBytes)
    : m_recorder(std::move(recorder))
    , m_queue(queueBytes)
{
    m_queue.setLive(true); // bounded: the feeding side never waits
    m_queue.setOverflow(FrameQueue::Overflow::DropIncoming);
    m_queue.setLagFrames(std::numeric_limits<std::size_t>::max()); // every queued frame is written
}

std::unique_ptr<Recording> Recording::start(const std::string& path, std::size_t queueBytes, int& error)
{
    auto recorder = DataRecorder::start(path, error);
    if (!recorder)
        return nullptr;
    std::unique_ptr<Recording> recording(new Recording(std::move(recorder), queueBytes));
    // Started only once the object is fully built, because run uses its members at once.
    recording->m_thread = std::thread([r = recording.get()] { r->run(); });
    return recording;
}

Recording::~Recording()
{
    // Destroying a thread that is still joinable would end the program.
    if (m_thread.joinable())
        stop();
}

void Recording::take(const tarn::stream::Frame& frame, std::int64_t stampMs)
{
    std::lock_guard lock(m_mutex);
    if (m_failed || m_stopping)
        return;
    if (m_queue.push(frame, stampMs, 0) == FrameQueue::Push::Taken)
        m_wake.notify_one();
}

void Recording::run()
{
    QueuedFrame frame;
    bool carried = false; // `frame` ended the last file and opens the next
    std::unique_lock lock(m_mutex);
    for (;;) {
        // While m_waiting is set, queued frames do not wake the loop; only stop or continueIn
        // does.
        m_wake.wait(lock, [&] { return m_stopping || (!m_waiting && (carried || !m_queue.empty())); });
        if (m_waiting)
            return; // stopping between two files: the last is complete
        if (!carried && !m_queue.pop(frame))
            return; // stopping, and everything is written
        // Read and cleared in one step under the lock, so one request makes one cut.
        const bool cut = std::exchange(m_cutRequested, false);
        m_writing = true;
        lock.unlock();
        if (cut)
            m_recorder->cutAtNextKeyFrame();
        // False means the frame was not written. It stays in `frame`, and the next turn skips the
        // pop and offers it again.
        carried
            = !m_recorder->take(tarn::stream::Frame{frame.bytes.data(), frame.bytes.size(), frame.header});
        const bool failed = m_recorder->failed();
        lock.lock();
        m_writing = false;
        m_waiting = carried && !failed;
        if (failed) {
            m_failed = true;
            m_queue.clear();
        }
    }
}

bool Recording::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wake.notify_one();
    }
    // Joined without the lock, which run needs in order to finish. Only after that may this thread
    // use the recorder.
    m_thread.join();
    return m_recorder->stop();
}

void Recording::requestCut()
{
    std::lock_guard lock(m_mutex);
    m_cutRequested = true;
}

bool Recording::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting;
}

bool Recording::continueIn(const std::string& path)
{
    if (!waiting())
        return false;
    // Created without the lock, so a slow disk does not block take. A stop may come in meanwhile,
    // hence the second check below.
    auto file = DataRecorder::createFile(path);
    if (!file)
        return false;
    std::lock_guard lock(m_mutex);
    if (m_stopping || !m_waiting) {
        file.reset();
        removeWrittenFile(path);
        return false;
    }
    // The writing thread leaves the recorder alone while it waits.
    m_recorder->continueIn(path, std::move(file));
    m_waiting = false;
    m_wake.notify_one();
    return true;
}

std::size_t Recording::pendingFrames() const
{
    std::lock_guard lock(m_mutex);
    // With 4 frames queued and one being written, this gives 5.
    return m_queue.frames() + (m_writing ? 1 : 0);
}

bool Recording::failed() const
{
    std::lock_guard lock(m_mutex);
    return m_failed;
}

std::uint64_t Recording::droppedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.droppedFrames();
}

} // namespace talvo
