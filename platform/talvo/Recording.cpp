#include "Recording.h"

#include <limits>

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
    recording->m_thread = std::thread([r = recording.get()] { r->run(); });
    return recording;
}

Recording::~Recording()
{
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
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (!m_queue.pop(frame))
            return; // stopping, and everything is written
        m_writing = true;
        lock.unlock();
        m_recorder->take(tarn::stream::Frame{frame.bytes.data(), frame.bytes.size(), frame.header});
        const bool failed = m_recorder->failed();
        lock.lock();
        m_writing = false;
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
    m_thread.join();
    return m_recorder->stop();
}

std::size_t Recording::pendingFrames() const
{
    std::lock_guard lock(m_mutex);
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
