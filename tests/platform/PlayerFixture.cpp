#include "PlayerFixture.h"

#include <random>
#include <thread>

namespace tarn::test {

void PortLog::onPicture(
    long port, char* picture, long size, long width, long height, long stamp, long type, void* user)
{
    auto* log = static_cast<PortLog*>(user);
    ++log->m_inFlight;
    if (type != TALVO_PICTURE_YUV420 || size != width * height * 3 / 2)
        log->badPictureType = type;
    {
        std::lock_guard lock(log->m_mutex);
        log->m_pictures.push_back({Bytes(picture, picture + size), width, height, stamp});
    }
    if (log->duringPicture)
        log->duringPicture(port);
    log->notify();
    --log->m_inFlight; // the last touch of the log
}

PortLog::~PortLog()
{
    // A port closed from inside its own callback returns from that callback
    // after the close; the log must outlive it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_inFlight.load() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PortLog::onPlayEnd(long, void* user)
{
    auto* log = static_cast<PortLog*>(user);
    ++log->m_playEnds;
    log->notify();
}

void PortLog::onFileEnd(long, void* user)
{
    auto* log = static_cast<PortLog*>(user);
    ++log->m_fileEnds;
    log->notify();
}

void PortLog::notify()
{
    std::lock_guard lock(m_mutex);
    ++m_changes;
    m_changed.notify_all();
}

std::vector<ShownPicture> PortLog::pictures() const
{
    std::lock_guard lock(m_mutex);
    return m_pictures;
}

std::size_t PortLog::pictureCount() const
{
    std::lock_guard lock(m_mutex);
    return m_pictures.size();
}

bool PortLog::waitFor(
    const std::function<bool(const PortLog&)>& condition, std::chrono::milliseconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::uint64_t seen = 0;
        {
            std::lock_guard lock(m_mutex);
            seen = m_changes;
        }
        if (condition(*this))
            return true;
        std::unique_lock lock(m_mutex);
        // Conditions may also depend on the player, which tells nobody: look
        // again now and then.
        const auto until
            = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        m_changed.wait_until(lock, until, [&] { return m_changes != seen; });
        if (std::chrono::steady_clock::now() >= deadline) {
            lock.unlock();
            return condition(*this);
        }
    }
}

QTemporaryDir* PlayerTest::s_dir = nullptr;
Clip* PlayerTest::s_h264 = nullptr;
Clip* PlayerTest::s_h265 = nullptr;

void PlayerTest::SetUpTestSuite()
{
    s_dir = new QTemporaryDir;
    ClipSpec h264;
    h264.audio = true;
    s_h264 = new Clip(makeClip(h264, s_dir->path()));
    ClipSpec h265;
    h265.encodeType = TSF_ENCODE_H265;
    h265.width = 176;
    h265.height = 144;
    h265.frames = 30;
    h265.startTime = 1800000000;
    s_h265 = new Clip(makeClip(h265, s_dir->path()));
}

void PlayerTest::TearDownTestSuite()
{
    delete s_h264;
    delete s_h265;
    delete s_dir;
    s_h264 = s_h265 = nullptr;
    s_dir = nullptr;
}

void PlayerTest::TearDown()
{
    TALVO_CloseStream(kPort);
    TALVO_CloseFile(kPort);
}

void PlayerTest::openStream(unsigned long mode, unsigned long bufferBytes)
{
    ASSERT_EQ(TALVO_SetStreamOpenMode(kPort, mode), 1);
    ASSERT_EQ(TALVO_OpenStream(kPort, nullptr, 0, bufferBytes), 1);
    ASSERT_EQ(TALVO_SetDisplayCallBack(kPort, &PortLog::onPicture, &m_log), 1);
    ASSERT_EQ(TALVO_PlayEndCallBack(kPort, &PortLog::onPlayEnd, &m_log), 1);
    ASSERT_EQ(TALVO_Play(kPort, nullptr), 1);
}

void PlayerTest::feedInPieces(const Bytes& bytes, unsigned seed, std::size_t maxPiece)
{
    std::mt19937 rng(seed);
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min(bytes.size() - at, std::size_t{1} + rng() % maxPiece);
        ASSERT_EQ(TALVO_InputData(kPort, bytes.data() + at, n), 1);
        at += n;
    }
}

int referenceIndex(const Clip& clip, const ShownPicture& picture)
{
    for (std::size_t i = 0; i < clip.reference.size(); ++i) {
        if (clip.reference[i] == picture.bytes)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace tarn::test
