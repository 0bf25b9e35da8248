/*
 * Controls a port from its callers' side: opening, starting and stopping the decode thread,
 * steering it, and reading what it shows. Callers change state under m_mutex and wake the thread
 * through m_wake; raising m_controlSerial makes a picture that is waiting for its time work that
 * time out again. m_lifeMutex guards starting and joining, and is taken before m_mutex. The
 * adjusted picture and the colour values have their own lock, m_pictureMutex.
 */
#include "Port.h"

#include "FileSource.h"
#include "Recording.h"
#include "Snapshot.h"
#include "Sound.h"

#include <algorithm>

namespace talvo {

namespace {
constexpr std::size_t kMinBufferBytes = 64 * 1024;
constexpr std::size_t kLiveLagFramesPerFluency = 10;
// A recording's queue, in buffer sizes of its port: how far the disk may
// fall behind the stream before the recording leaves frames out.
constexpr std::size_t kRecordingQueueBuffers = 4;
} // namespace

Port::Port(long number, std::size_t bufferBytes, const PortSettings& settings)
    : m_number(number)
    , m_recordingQueueBytes(std::max(bufferBytes, kMinBufferBytes) * kRecordingQueueBuffers)
    , m_queue(std::max(bufferBytes, kMinBufferBytes))
    , m_display(settings.display)
{
    m_queue.setLive(settings.live);
    m_queue.setLagFrames(kLiveLagFramesPerFluency);
    m_pacer.setLive(settings.live);
}

std::shared_ptr<Port> Port::openStream(long number, std::size_t bufferBytes, const PortSettings& settings)
{
    return std::shared_ptr<Port>(new Port(number, bufferBytes, settings));
}

std::shared_ptr<Port> Port::openFile(
    long number, std::unique_ptr<FileSource> file, const PortSettings& settings)
{
    auto port = std::shared_ptr<Port>(new Port(number, kMinBufferBytes, settings));
    port->m_file = std::move(file);
    // A file is never live, whatever the settings say. No lock is needed, as nobody else has the
    // port yet.
    port->m_queue.setLive(false);
    port->m_pacer.setLive(false);
    return port;
}

Port::~Port()
{
    if (!m_thread.joinable())
        return;
    // The last owner may be the decode thread itself, after a close from
    // inside a callback: it is leaving run() and must not join itself.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

bool Port::fail(int error)
{
    m_lastError = error;
    return false;
}

void Port::setLive(bool live)
{
    std::lock_guard lock(m_mutex);
    if (m_file)
        return;
    m_queue.setLive(live);
    m_pacer.setLive(live);
}

// True inside a callback made by the decode thread. Without a running thread the stored id is the
// empty one, which matches no caller.
bool Port::stoppingOnOwnThread() const { return m_threadId.load() == std::this_thread::get_id(); }

// Needs m_mutex. Drops unused steps, returns to normal speed and makes the next picture due at
// once. Once a stop is requested the thread can't be resumed, only started anew by play().
bool Port::resumeLocked()
{
    if (m_stopRequested)
        return fail(TALVO_ERR_ORDER);
    m_paused = false;
    m_stepCredit = 0;
    m_pacer.normalSpeed();
    m_pacer.restart();
    ++m_controlSerial;
    m_wake.notify_all();
    return true;
}

bool Port::play()
{
    // From a callback the thread is running: it can only resume. Taking the
    // life lock here could wait for a stop() that joins this very thread.
    if (stoppingOnOwnThread()) {
        std::lock_guard lock(m_mutex);
        return resumeLocked();
    }
    std::lock_guard life(m_lifeMutex);
    {
        std::lock_guard lock(m_mutex);
        if (m_thread.joinable() && !m_stopRequested)
            return resumeLocked();
    }
    // An old thread may still be on its way out. It needs m_mutex to finish, so the join comes
    // before that lock is taken.
    joinThread();
    std::lock_guard lock(m_mutex);
    m_stopRequested = false;
    resumeLocked();
    // The thread holds a reference to the port, which therefore lives at least until run()
    // returns.
    m_thread = std::thread([self = shared_from_this()] { self->run(); });
    return true;
}

// The caller holds m_lifeMutex but not m_mutex, and must not be the decode thread.
bool Port::joinThread()
{
    if (!m_thread.joinable())
        return true;
    m_thread.join();
    return true;
}

bool Port::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopRequested = true;
        m_wake.notify_all();
        // Also frees callers waiting in pause() or nextFrame().
        m_shown.notify_all();
    }
    if (stoppingOnOwnThread())
        return true; // the thread ends when the callback returns
    std::lock_guard life(m_lifeMutex);
    return joinThread();
}

bool Port::pause(bool paused)
{
    std::unique_lock lock(m_mutex);
    if (paused)
        waitForShownLocked(lock);
    m_paused = paused;
    if (!paused) {
        m_stepCredit = 0;
        m_pacer.restart();
    }
    ++m_controlSerial;
    m_wake.notify_all();
    return true;
}

void Port::waitForShownLocked(std::unique_lock<std::mutex>& lock)
{
    if (stoppingOnOwnThread())
        return;
    // Gives up m_mutex while it waits, so other state may have changed on return.
    m_shown.wait(lock, [this] { return !m_showing || m_stopRequested; });
}

bool Port::changeSpeed(bool faster)
{
    std::lock_guard lock(m_mutex);
    if (!(faster ? m_pacer.faster() : m_pacer.slower()))
        return fail(TALVO_ERR_ORDER);
    // The rhythm is not restarted: at 25 frames a second, going faster moves a waiting picture
    // from 40 ms to 20 ms after the last one.
    ++m_controlSerial;
    m_wake.notify_all();
    return true;
}

bool Port::nextFrame()
{
    std::unique_lock lock(m_mutex);
    waitForShownLocked(lock);
    m_paused = true;
    // Credits add up, so two calls let two pictures through. One is used up when a picture is
    // shown, not when a frame is taken, since a frame need not yield a picture.
    ++m_stepCredit;
    ++m_controlSerial;
    m_wake.notify_all();
    return true;
}

bool Port::refresh()
{
    std::lock_guard lock(m_mutex);
    // Without a running thread the request stays until the next play().
    m_refreshRequested = true;
    m_wake.notify_all();
    return true;
}

void Port::setFluency(int level)
{
    std::lock_guard lock(m_mutex);
    m_pacer.setFluency(level);
    // Uses the clamped level: 3 allows 30 frames of lag, and 9 becomes 6 and allows 60.
    m_queue.setLagFrames(kLiveLagFramesPerFluency * static_cast<std::size_t>(m_pacer.fluency()));
}

void Port::setDisplayCallback(Callback<TALVO_DisplayCallback> callback)
{
    std::lock_guard lock(m_mutex);
    m_display = callback;
}

void Port::setDrawCallback(Callback<TALVO_DrawCallback> callback)
{
    std::lock_guard lock(m_mutex);
    m_draw = callback;
}

void Port::setPlayEndCallback(Callback<TALVO_PortCallback> callback)
{
    std::lock_guard lock(m_mutex);
    m_playEnd = callback;
}

void Port::setFileEndCallback(Callback<TALVO_PortCallback> callback)
{
    std::lock_guard lock(m_mutex);
    m_fileEnd = callback;
    m_wake.notify_all(); // an end already reached is reported now
}

bool Port::pictureSize(int& width, int& height) const
{
    const int w = m_width.load(std::memory_order_relaxed);
    const int h = m_height.load(std::memory_order_relaxed);
    if (w <= 0 || h <= 0)
        return false;
    width = w;
    height = h;
    return true;
}

unsigned long Port::currentTimeSec() const
{
    return static_cast<unsigned long>(m_shownStampMs.load(std::memory_order_relaxed) / 1000);
}

bool Port::colour(ColourValues& out) const
{
    std::lock_guard lock(m_pictureMutex);
    out = m_colour.values();
    return true;
}

bool Port::setColour(const ColourValues& values)
{
    if (!values.valid())
        return fail(TALVO_ERR_PARAM);
    std::lock_guard lock(m_pictureMutex);
    // Applies from the next decoded picture on; the one on show already has its colours.
    m_colour.set(values);
    return true;
}

bool Port::catchPicture(const std::string& path)
{
    // Held while the file is written, so the decode thread can't replace the picture meanwhile and
    // may have to wait.
    std::lock_guard lock(m_pictureMutex);
    if (!m_picture.valid())
        return fail(TALVO_ERR_DECODE);
    if (!writeSnapshot(m_picture, path))
        return fail(TALVO_ERR_WRITE);
    return true;
}

void Port::setSound(bool on)
{
    // The exchange makes sure that only a change from on to off stops the output.
    if (m_soundOn.exchange(on) && !on)
        soundOutput().stop(m_number);
}

void Port::shutdown()
{
    // Stopping comes first, so that outside a callback the decode thread has ended before its
    // sound is stopped and its callbacks are cleared.
    stop();
    setSound(false);
    if (!m_file) {
        for (int number = 0; number < TALVO_DATA_RECORDS; ++number)
            stopRecording(number);
    }
    std::lock_guard lock(m_mutex);
    m_display = {};
    m_draw = {};
    m_playEnd = {};
    m_fileEnd = {};
}

} // namespace talvo
