// The input side of a stream port: InputData, the end mark and the buffers.
#include "Port.h"

#include "Recording.h"

namespace talvo {

// Cuts the bytes into frames, stamps each one, hands it to the running recordings and then queues
// it for playback. Bytes of an unfinished frame stay in the splitter for the next call.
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
    // Guards the splitter, the timeline and the recording slots for the whole call, while m_mutex
    // is taken only briefly inside it. Where both are needed, this one comes first; the opposite
    // order could deadlock.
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
        // On a refusal `taken` has not moved, so the same bytes are offered again to the emptied
        // splitter.
        if (!m_splitter.append(data + taken, step)) {
            m_splitter.reset(); // only a frame in progress can fill it: drop it and resync
            continue;
        }
        taken += step;
        while (auto frame = m_splitter.next()) {
            const std::int64_t stamp = m_timeline.stamp(frame->header);
            // Recordings come before the play queue, so a frame the queue refuses is still
            // recorded, with the same stamp.
            for (RecordingSlot& slot : m_recordings) {
                if (slot.running)
                    slot.running->take(*frame, stamp); // queued: its own thread writes
            }
            std::lock_guard lock(m_mutex);
            // One refusal does not stop the loop. The call then fails only after consuming all its
            // data, so passing the same data again would feed its frames twice.
            refused |= m_queue.push(*frame, stamp, m_timeline.frameRate()) == FrameQueue::Push::Refused;
            m_wake.notify_all();
        }
    }
    return refused ? fail(TALVO_ERR_BUFFER_FULL) : true;
}

// A number without a slot makes at() throw, in this and the other recording calls; a negative one
// becomes a huge index and throws as well.
bool Port::startRecording(const std::string& path, int number)
{
    if (m_file)
        return fail(TALVO_ERR_ORDER);
    std::lock_guard input(m_inputMutex);
    RecordingSlot& slot = m_recordings.at(static_cast<std::size_t>(number));
    if (slot.running)
        return fail(TALVO_ERR_ORDER);
    int error = TALVO_OK;
    slot.running = Recording::start(path, m_recordingQueueBytes, error);
    if (!slot.running)
        return fail(error);
    // Reset only after a successful start, so a failed one keeps the count of the slot's previous
    // recording.
    slot.lastDropped = 0;
    return true;
}

bool Port::stopRecording(int number)
{
    std::unique_ptr<Recording> recording;
    {
        std::lock_guard input(m_inputMutex);
        RecordingSlot& slot = m_recordings.at(static_cast<std::size_t>(number));
        // Emptying the slot stops the feed and lets a new recording start there while this one is
        // still being written out.
        recording = std::move(slot.running);
        if (recording) // no frame reaches it any more: the count is final
            slot.lastDropped = recording->droppedFrames();
    }
    if (!recording)
        return fail(TALVO_ERR_ORDER);
    // Waits for the disk: outside the input lock, so the stream goes on.
    return recording->stop() ? true : fail(TALVO_ERR_WRITE);
}

bool Port::cutRecording(int number)
{
    std::lock_guard input(m_inputMutex);
    RecordingSlot& slot = m_recordings.at(static_cast<std::size_t>(number));
    if (!slot.running)
        return fail(TALVO_ERR_ORDER);
    slot.running->requestCut();
    return true;
}

bool Port::continueRecording(const std::string& path, int number)
{
    std::lock_guard input(m_inputMutex);
    RecordingSlot& slot = m_recordings.at(static_cast<std::size_t>(number));
    // Checked here as well as in continueIn, so that a call out of order and a file that cannot be
    // created give different errors.
    if (!slot.running || !slot.running->waiting())
        return fail(TALVO_ERR_ORDER);
    return slot.running->continueIn(path) ? true : fail(TALVO_ERR_OPEN_FILE);
}

int Port::recordingState(int number) const
{
    std::lock_guard input(m_inputMutex);
    const RecordingSlot& slot = m_recordings.at(static_cast<std::size_t>(number));
    if (!slot.running)
        return TALVO_RECORD_IDLE;
    // A failed recording keeps its slot, and this state, until stopRecording takes it out.
    if (slot.running->failed())
        return TALVO_RECORD_FAILED;
    return slot.running->waiting() ? TALVO_RECORD_WAITING : TALVO_RECORD_RUNNING;
}

bool Port::resetSource()
{
    // Held across both steps, so no input can queue a frame between the splitter's reset and the
    // clearing of the queue.
    std::lock_guard input(m_inputMutex);
    m_splitter.reset();
    return resetBuffer(TALVO_BUFFER_FRAMES);
}

bool Port::resetBuffer(unsigned long type)
{
    std::lock_guard lock(m_mutex);
    if (type == TALVO_BUFFER_FRAMES && !m_file) {
        m_queue.clear();
        // Without this, a step back could put frames from before the reset into the queue again.
        forgetHistoryLocked();
        m_flushRequested = true;
        ++m_generation;
        m_wake.notify_all();
    }
    return true;
}

unsigned long Port::bufferValue(unsigned long type) const
{
    // Answered before m_mutex is taken, because recordingValue locks m_inputMutex, which has to
    // come first.
    if (type == TALVO_BUFFER_RECORD_PENDING || type == TALVO_BUFFER_RECORD_DROPPED)
        return recordingValue(type);
    std::lock_guard lock(m_mutex);
    // Pictures never wait: each is shown as it is decoded.
    return type == TALVO_BUFFER_FRAMES ? static_cast<unsigned long>(m_queue.frames()) : 0;
}

unsigned long Port::recordingValue(unsigned long type) const
{
    std::lock_guard input(m_inputMutex);
    std::uint64_t sum = 0;
    for (const RecordingSlot& slot : m_recordings) {
        // A stopped slot still adds its last dropped count: one running with 3 and one stopped
        // with 2 give 5. Pending frames come from running recordings alone.
        if (type == TALVO_BUFFER_RECORD_PENDING)
            sum += slot.running ? slot.running->pendingFrames() : 0;
        else
            sum += slot.running ? slot.running->droppedFrames() : slot.lastDropped;
    }
    return static_cast<unsigned long>(sum);
}

unsigned long Port::sourceRemain() const
{
    std::lock_guard lock(m_mutex);
    const std::size_t used = m_queue.bytes();
    // The comparison keeps the unsigned subtraction from wrapping when the queue holds more than
    // its capacity.
    return used >= m_queue.capacity() ? 0 : static_cast<unsigned long>(m_queue.capacity() - used);
}

} // namespace talvo
