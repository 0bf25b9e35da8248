#include "RecordTransfer.h"

#include <algorithm>
#include <cmath>

namespace tarn::devsim {
namespace {

constexpr std::size_t kDownloadPiece = 64u << 10;
// A download waits while this much is queued on the link, so that the link
// and not the device's memory sets its pace; enough for the link not to run
// dry while the device waits a moment between checks.
constexpr std::size_t kLinkBacklog = 8u << 20;
constexpr auto kBacklogWait = std::chrono::milliseconds(2);

} // namespace

RecordTransfer::RecordTransfer(const std::shared_ptr<quendo::wire::Link>& link, std::int64_t id,
    std::vector<RecordedFrame> frames, Mode mode)
    : m_link(link)
    , m_id(id)
    , m_frames(std::move(frames))
    , m_mode(mode)
    , m_base(Clock::now())
{
    for (const auto& frame : m_frames)
        m_total += frame.bytes.size();
    m_thread = std::thread([this] { run(); });
}

RecordTransfer::~RecordTransfer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void RecordTransfer::pause(bool paused)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_paused == paused)
            return;
        m_paused = paused;
        rebaseLocked();
    }
    m_wake.notify_all();
}

void RecordTransfer::seek(std::int64_t seconds)
{
    {
        std::lock_guard lock(m_mutex);
        const std::int64_t target = std::max<std::int64_t>(seconds, 0) * 1000000;
        std::size_t key = 0;
        for (std::size_t i = 0; i < m_frames.size() && m_frames[i].offsetUs <= target; ++i)
            if (m_frames[i].key)
                key = i;
        m_next = key;
        rebaseLocked();
    }
    m_wake.notify_all();
}

void RecordTransfer::setSpeed(int level)
{
    {
        std::lock_guard lock(m_mutex);
        m_speedLevel = std::clamp(level, -kMaxSpeedLevel, kMaxSpeedLevel);
        rebaseLocked();
    }
    m_wake.notify_all();
}

void RecordTransfer::rebaseLocked()
{
    m_base = Clock::now();
    m_baseOffset = m_next < m_frames.size() ? m_frames[m_next].offsetUs : 0;
}

RecordTransfer::Clock::time_point RecordTransfer::dueLocked() const
{
    const double scale = std::ldexp(1.0, -m_speedLevel);
    const auto since
        = static_cast<std::int64_t>(static_cast<double>(m_frames[m_next].offsetUs - m_baseOffset) * scale);
    return m_base + std::chrono::microseconds(since);
}

bool RecordTransfer::send(const char* name, std::string body)
{
    const auto link = m_link.lock();
    if (!link || link->isClosed())
        return false;
    Json::Value json(Json::objectValue);
    json["id"] = static_cast<Json::Int64>(m_id);
    json["total"] = static_cast<Json::UInt64>(m_total);
    return link->send({name, std::move(json), std::move(body)});
}

void RecordTransfer::run()
{
    std::unique_lock lock(m_mutex);
    if (m_mode == Mode::Play)
        runPlayback(lock);
    else
        runDownload(lock);
}

void RecordTransfer::runPlayback(std::unique_lock<std::mutex>& lock)
{
    while (!m_stopping) {
        if (m_paused) {
            m_wake.wait(lock, [this] { return m_stopping || !m_paused; });
            continue;
        }
        if (m_next >= m_frames.size()) {
            lock.unlock();
            send("playback.end", {});
            lock.lock();
            // A seek after the end plays on from there.
            m_wake.wait(lock, [this] { return m_stopping || m_next < m_frames.size(); });
            continue;
        }
        const auto due = dueLocked();
        if (Clock::now() < due) {
            m_wake.wait_until(lock, due);
            continue;
        }
        std::string bytes = m_frames[m_next++].bytes;
        lock.unlock();
        const bool sent = send("playback.data", std::move(bytes));
        lock.lock();
        if (!sent)
            return;
    }
}

void RecordTransfer::runDownload(std::unique_lock<std::mutex>& lock)
{
    const std::string bytes = Recordings::join(m_frames);
    std::size_t offset = 0;
    while (!m_stopping && offset < bytes.size()) {
        const auto link = m_link.lock();
        if (!link || link->isClosed())
            return;
        if (m_paused || link->queuedBytes() > kLinkBacklog) {
            m_wake.wait_for(lock, kBacklogWait);
            continue;
        }
        const std::size_t piece = std::min(kDownloadPiece, bytes.size() - offset);
        lock.unlock();
        const bool sent = send("playback.data", bytes.substr(offset, piece));
        lock.lock();
        if (!sent)
            return;
        offset += piece;
    }
    if (!m_stopping) {
        lock.unlock();
        send("playback.end", {});
        lock.lock();
    }
}

} // namespace tarn::devsim
