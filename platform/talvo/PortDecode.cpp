// The decode thread of a port: takes frames, decodes them, paces and shows
// the pictures, and reports the ends of streams and files.
#include "FileSource.h"
#include "G711.h"
#include "Port.h"
#include "Sound.h"

#include <utility>

extern "C" {
#include <libavutil/frame.h>
}

namespace talvo {

// Loops until a stop is requested. Each round does one thing: report an end, repeat the picture,
// or take and handle one frame. `frame` lives across rounds so that its buffer can be reused.
void Port::run()
{
    m_threadId = std::this_thread::get_id();
    QueuedFrame frame;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            if (!waitForWork(lock))
                break;
            if (reportEnds(lock))
                continue;
            if (m_refreshRequested) {
                m_refreshRequested = false;
                // show() takes m_mutex itself, so it has to be free. Reading m_picture needs no
                // lock here, as this thread is its only writer.
                lock.unlock();
                if (m_picture.valid())
                    show(m_picture);
                continue;
            }
            if (!takeFrame(frame))
                continue;
        }
        // Runs without m_mutex, because the decoder calls back into onPicture(), which takes it.
        handleFrame(frame);
    }
    // Leaves the port ready for another play(): a stream starts with an empty queue, a file from
    // its beginning.
    m_decoder.reset();
    {
        std::lock_guard lock(m_mutex);
        m_queue.recycle(frame);
        m_queue.clear();
        forgetHistoryLocked();
        m_endMarked = false;
        m_endReported = false;
        if (m_file) {
            m_file->seekKeyFrameBefore(0);
            m_fileEnded = false;
            m_fileEndReported = false;
            m_fileEndDrained = false;
            m_showFrom = -1;
        }
    }
    m_threadId = std::thread::id{};
}

bool Port::frameReadyLocked() const
{
    if (m_paused && m_stepCredit == 0)
        return false;
    return m_file ? !m_fileEnded : !m_queue.empty();
}

// A pause does not hold back an end. A file's end stays pending until a callback is there to hear
// it, so one set later is still told; a stream's end is reported once, with or without a callback.
bool Port::endPendingLocked() const
{
    if (m_file)
        return m_fileEnded && (!m_fileEndDrained || (!m_fileEndReported && m_fileEnd.function != nullptr));
    return m_queue.empty() && m_endMarked && !m_endReported;
}

bool Port::waitForWork(std::unique_lock<std::mutex>& lock)
{
    m_wake.wait(lock,
        [this] { return m_stopRequested || m_refreshRequested || frameReadyLocked() || endPendingLocked(); });
    return !m_stopRequested;
}

bool Port::reportEnds(std::unique_lock<std::mutex>& lock)
{
    if (!endPendingLocked())
        return false;
    const bool drained = m_file ? m_fileEndDrained : false;
    // Draining delivers pictures through onPicture(), which locks m_mutex and may wait for their
    // time. Other threads can change the state meanwhile, so it is checked again after relocking.
    lock.unlock();
    // Pictures the decoder holds back for reordering belong to the end.
    if (!drained && m_decoder.holdsPictures())
        m_decoder.drain(*this);
    lock.lock();
    Callback<TALVO_PortCallback> callback;
    if (m_file) {
        m_fileEndDrained = true;
        if (m_fileEnded && !m_fileEndReported && m_fileEnd.function != nullptr) {
            m_fileEndReported = true;
            callback = m_fileEnd;
        }
    } else if (m_queue.empty() && m_endMarked && !m_endReported) {
        m_endReported = true;
        callback = m_playEnd;
    }
    // The callback runs unlocked so that it may steer the port. The end was marked as reported
    // beforehand, so it isn't announced twice.
    lock.unlock();
    if (callback.function != nullptr)
        callback.function(m_number, callback.user);
    lock.lock();
    return true;
}

bool Port::takeFrame(QueuedFrame& frame)
{
    if (m_flushRequested) {
        m_flushRequested = false;
        m_decoder.reset();
    }
    // Remembers which seek this frame belongs to; if m_generation moves on before its picture is
    // shown, the picture is dropped.
    m_frameGeneration = m_generation;
    if (m_file) {
        m_queue.recycle(frame);
        if (!m_file->next(frame)) {
            m_fileEnded = true;
            return false;
        }
        return true;
    }
    if (!m_queue.pop(frame))
        return false;
    rememberLocked(frame);
    return true;
}

void Port::handleFrame(QueuedFrame& frame)
{
    if (tsf_is_audio_kind(frame.header.kind)) {
        playSound(frame);
        return;
    }
    if (!frame.isVideo())
        return;
    // The rate changes only at key frames that carry one; otherwise the last known rate stays.
    if (frame.isKeyFrame() && frame.frameRate != 0)
        m_frameRate = frame.frameRate;
    // The tag comes back with the picture in onPicture(): a frame index for files, a time in ms
    // for streams.
    const std::int64_t tag = m_file ? frame.fileIndex : frame.stampMs;
    m_decoder.decode(
        frame.header.encodeType, frame.isKeyFrame(), frame.payload(), frame.header.payloadLength, tag, *this);
}

// Sound is not timed by itself: it goes out when its frame is taken, and this thread waits for the
// pictures in between. With sound off, nothing is decoded.
void Port::playSound(const QueuedFrame& frame)
{
    if (!m_soundOn.load(std::memory_order_relaxed) || !audioSamples(frame.header, frame.payload(), m_sound))
        return;
    soundOutput().write(m_number, m_sound.data(), m_sound.size(),
        static_cast<int>(tsf_sample_rate(frame.header.audioRate)), m_volume.load());
}

void Port::onPicture(const AVFrame& frame, std::int64_t tag)
{
    std::int64_t stampMs = tag;
    {
        std::lock_guard lock(m_mutex);
        // If a seek wants frame 120 and decoding starts at key frame 100, the pictures 100 to 119
        // stop here.
        if (m_frameGeneration != m_generation || tag < (m_file ? m_showFrom : m_showFromMs))
            return; // decoded only as a reference for the picture asked for
        if (m_file)
            stampMs = m_file->stampOf(static_cast<std::size_t>(tag));
        else
            m_showFromMs = kShowAll;
    }
    {
        std::lock_guard lock(m_pictureMutex);
        if (!m_copier.copy(frame, m_nextPicture))
            return;
        m_colour.apply(m_nextPicture);
        m_nextPicture.stampMs = stampMs;
    }
    // Stored before the wait, so the size is known even while the first picture is held by a
    // pause.
    m_width.store(m_nextPicture.width, std::memory_order_relaxed);
    m_height.store(m_nextPicture.height, std::memory_order_relaxed);
    if (!waitUntilDue())
        return;
    if (m_file)
        m_shownIndex.store(tag, std::memory_order_relaxed);
    {
        // A snapshot takes the picture shown, not the one waiting for its time.
        std::lock_guard lock(m_pictureMutex);
        // Swapping exchanges the buffers without copying; the old one takes the next decoded
        // picture.
        std::swap(m_picture, m_nextPicture);
    }
    show(m_picture);
    {
        std::lock_guard lock(m_mutex);
        // Cleared only after the callbacks have returned, which is what pause() and nextFrame()
        // wait for.
        m_showing = false;
    }
    m_shown.notify_all();
}

// Returns true with m_showing set under the same lock as the checks, so a pause comes either
// before the decision or waits for the picture. False means that the picture is to be dropped,
// after a stop or a seek.
bool Port::waitUntilDue()
{
    std::unique_lock lock(m_mutex);
    Clock& clock = pacingClock();
    for (;;) {
        if (m_stopRequested || m_frameGeneration != m_generation)
            return false;
        if (m_paused) {
            if (m_stepCredit > 0) {
                --m_stepCredit;
                m_pacer.restart();
                m_showing = true;
                return true;
            }
            const std::uint64_t serial = m_controlSerial;
            // Sleeps until some control call raises the serial, then looks at everything afresh.
            m_wake.wait(lock, [this, serial] { return m_stopRequested || m_controlSerial != serial; });
            continue;
        }
        const SteadyTime now = clock.now();
        const auto due = m_pacer.due(now, m_frameRate, m_queue.frames());
        if (!due) {
            m_pacer.shown(now);
            m_showing = true;
            return true;
        }
        m_waitSerial = m_controlSerial;
        if (!clock.waitUntil(
                lock, m_wake, *due, [this] { return m_stopRequested || m_controlSerial != m_waitSerial; })) {
            // Records the due time, not the real one, so late wake-ups don't add up: at 40 ms a
            // picture, one due at 40 and woken at 43 is still followed by one at 80.
            m_pacer.shown(*due);
            m_showing = true;
            return true;
        }
    }
}

void Port::show(const Picture& picture)
{
    Callback<TALVO_DisplayCallback> display;
    Callback<TALVO_DrawCallback> draw;
    {
        // Copied under the lock and called without it, so that a callback may call the port.
        std::lock_guard lock(m_mutex);
        display = m_display;
        draw = m_draw;
    }
    // Set first, so a callback asking for the current time gets that of this picture.
    m_shownStampMs.store(picture.stampMs, std::memory_order_relaxed);
    if (display.function != nullptr) {
        // The bytes stay the port's and are overwritten by later pictures; a callback that wants
        // to keep them has to copy them.
        display.function(m_number, reinterpret_cast<char*>(const_cast<std::uint8_t*>(picture.bytes.data())),
            static_cast<long>(picture.size()), picture.width, picture.height,
            static_cast<long>(picture.stampMs), TALVO_PICTURE_YUV420, display.user);
    }
    if (draw.function != nullptr)
        draw.function(m_number, nullptr, draw.user);
}

} // namespace talvo
