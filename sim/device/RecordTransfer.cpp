#include "RecordTransfer.h"

#include <algorithm>
#include <cmath>

namespace tarn::devsim {
namespace {

// Large pieces keep the work per byte low on both sides (a client takes a
// body of any length up to the protocol's bound); small enough that a slow
// link still reports progress every second or two, well inside the 10 s
// after which a download counts as stalled.
constexpr std::size_t kDownloadPiece = 256u << 10;
// A download waits while this much is queued on the link, so that the link
// and not the device's memory sets its pace; enough for the link not to run
// dry while the device waits a moment between checks.
constexpr std::size_t kLinkBacklog = 8u << 20;
constexpr auto kBacklogWait = std::chrono::milliseconds(2);

} // namespace

RecordTransfer::RecordTransfer(
    const std::shared_ptr<quendo::wire::Link>& link, std::int64_t id, std::vector<RecordedFrame> frames)
    : m_link(link)
    , m_id(id)
    , m_frames(std::move(frames))
    , m_base(Clock::now())
{
    for (const auto& frame : m_frames)
        m_total += frame.bytes.size();
    m_thread = std::thread([this] { run(); });
}

RecordTransfer::RecordTransfer(const std::shared_ptr<quendo::wire::Link>& link, std::int64_t id,
    std::unique_ptr<RecordingReader> reader, std::uint64_t total)
    : m_link(link)
    , m_id(id)
    , m_reader(std::move(reader))
    , m_total(total)
    , m_base(Clock::now())
{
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

// The body is lent to the message and given back, so a download reuses one
// piece's memory throughout.
bool RecordTransfer::send(const char* name, std::string& body)
{
    const auto link = m_link.lock();
    if (!link || link->isClosed())
        return false;
    quendo::wire::Message message{name, Json::Value(Json::objectValue), std::move(body)};
    message.json["id"] = static_cast<Json::Int64>(m_id);
    message.json["total"] = static_cast<Json::UInt64>(m_total);
    const bool sent = link->send(message);
    body = std::move(message.body);
    body.clear();
    return sent;
}

void RecordTransfer::run()
{
    std::unique_lock lock(m_mutex);
    if (!m_reader)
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
            std::string none;
            send("playback.end", none);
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
        const bool sent = send("playback.data", bytes);
        lock.lock();
        if (!sent)
            return;
    }
}

void RecordTransfer::fillPiece(std::string& piece)
{
    while (piece.size() < kDownloadPiece) {
        if (m_readingSent == m_reading.bytes.size()) {
            m_readingSent = 0;
            if (!m_reader->next(m_reading)) {
                m_reading.bytes.clear();
                return;
            }
        }
        const std::size_t take
            = std::min(kDownloadPiece - piece.size(), m_reading.bytes.size() - m_readingSent);
        piece.append(m_reading.bytes, m_readingSent, take);
        m_readingSent += take;
    }
}

void RecordTransfer::runDownload(std::unique_lock<std::mutex>& lock)
{
    std::string piece;
    piece.reserve(kDownloadPiece);
    while (!m_stopping) {
        const auto link = m_link.lock();
        if (!link || link->isClosed())
            return;
        if (m_paused || link->queuedBytes() > kLinkBacklog) {
            m_wake.wait_for(lock, kBacklogWait);
            continue;
        }
        lock.unlock();
        fillPiece(piece);
        const bool last = piece.empty();
        const bool sent = send(last ? "playback.end" : "playback.data", piece);
        lock.lock();
        if (!sent || last)
            return;
    }
}

} // namespace tarn::devsim
