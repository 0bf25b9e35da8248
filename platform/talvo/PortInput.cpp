// The input side of a stream port: InputData, the end mark and the buffers.
#include "Port.h"

#include "DataRecorder.h"

namespace talvo {

namespace {
enum BufferType : unsigned long { kBufferFrames = 3 };
}

bool Port::input(const std::uint8_t* data, std::size_t length)
{
    if (m_file)
        return fail(TALVO_ERR_ORDER);
    if (data == nullptr) {
        std::lock_guard lock(m_mutex);
        m_endMarked = true;
        m_wake.notify_all();
        return true;
    }
    std::lock_guard input(m_inputMutex);
    {
        std::lock_guard lock(m_mutex); // data after an end mark cancels it
        m_endMarked = false;
        m_endReported = false;
    }
    bool refused = false;
    std::size_t taken = 0;
    while (taken < length) {
        // Feed in steps the splitter always has room for, taking frames between.
        const std::size_t step
            = std::min(length - taken, tarn::stream::FrameSplitter::kDefaultMaxPending / 2);
        if (!m_splitter.append(data + taken, step)) {
            m_splitter.reset(); // only a frame in progress can fill it: drop it and resync
            continue;
        }
        taken += step;
        while (auto frame = m_splitter.next()) {
            const std::int64_t stamp = m_timeline.stamp(frame->header);
            // The recorder writes to disk: not while the decode thread waits
            // for the queue.
            if (m_recorder)
                m_recorder->take(*frame, stamp);
            std::lock_guard lock(m_mutex);
            refused |= m_queue.push(*frame, stamp, m_timeline.frameRate()) == FrameQueue::Push::Refused;
            m_wake.notify_all();
        }
    }
    return refused ? fail(TALVO_ERR_BUFFER_FULL) : true;
}

bool Port::startRecording(const std::string& path)
{
    if (m_file)
        return fail(TALVO_ERR_ORDER);
    std::lock_guard input(m_inputMutex);
    if (m_recorder)
        return fail(TALVO_ERR_ORDER);
    int error = TALVO_OK;
    m_recorder = DataRecorder::start(path, error);
    return m_recorder ? true : fail(error);
}

bool Port::stopRecording()
{
    std::unique_ptr<DataRecorder> recorder;
    {
        std::lock_guard input(m_inputMutex);
        recorder = std::move(m_recorder);
    }
    if (!recorder)
        return fail(TALVO_ERR_ORDER);
    return recorder->stop() ? true : fail(TALVO_ERR_WRITE);
}

bool Port::resetSource()
{
    std::lock_guard input(m_inputMutex);
    m_splitter.reset();
    return resetBuffer(kBufferFrames);
}

bool Port::resetBuffer(unsigned long type)
{
    std::lock_guard lock(m_mutex);
    if (type == kBufferFrames && !m_file) {
        m_queue.clear();
        m_flushRequested = true;
        ++m_generation;
        m_wake.notify_all();
    }
    return true;
}

unsigned long Port::bufferValue(unsigned long type) const
{
    std::lock_guard lock(m_mutex);
    // Pictures never wait: each is shown as it is decoded.
    return type == kBufferFrames ? static_cast<unsigned long>(m_queue.frames()) : 0;
}

unsigned long Port::sourceRemain() const
{
    std::lock_guard lock(m_mutex);
    const std::size_t used = m_queue.bytes();
    return used >= m_queue.capacity() ? 0 : static_cast<unsigned long>(m_queue.capacity() - used);
}

} // namespace talvo
