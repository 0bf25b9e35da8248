/*
 * Supplies what the channel tests share: one H.264 and one H.265 clip made once per suite, and a
 * set of channels made anew for each test. Stream bytes go to a channel in small pieces, either
 * all at once or one frame at a time with a wait for the picture. Play-end calls are counted under
 * a mutex, so a test can block on them without running its event loop.
 */
#include "ChannelFixture.h"

#include "TestEnvironment.h"
#include "decode/DecodeManager.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace tarn::test {

QTemporaryDir* ChannelTest::s_dir = nullptr;
Clip* ChannelTest::s_h264 = nullptr;
Clip* ChannelTest::s_h265 = nullptr;

namespace {

constexpr std::size_t kPieceBytes = 4096;

} // namespace

void PlayEnd::callback(long, void* user)
{
    auto* self = static_cast<PlayEnd*>(user);
    std::lock_guard lock(self->m_mutex);
    ++self->m_count;
    self->m_changed.notify_all();
}

bool PlayEnd::waitFor(int count, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    // The predicate is tested before sleeping, so an end that came earlier counts too. `count` is
    // a total since construction: after one end was seen, waiting for the next takes 2.
    return m_changed.wait_for(lock, limit, [&] { return m_count >= count; });
}

void ChannelTest::SetUpTestSuite()
{
    s_dir = new QTemporaryDir;
    ClipSpec spec;
    spec.frames = 30;
    s_h264 = new Clip(makeClip(spec, s_dir->path()));
    // The spec is reused, so both clips have 30 frames and differ only in codec.
    spec.encodeType = TSF_ENCODE_H265;
    s_h265 = new Clip(makeClip(spec, s_dir->path()));
}

void ChannelTest::TearDownTestSuite()
{
    delete s_h264;
    delete s_h265;
    delete s_dir;
}

void ChannelTest::SetUp()
{
    ASSERT_TRUE(CDecodeManager::Instance()->CreateDecodeChannels(CDecodeManager::kMaxChannels));
}

void ChannelTest::TearDown()
{
    // The channels go first, then the queue is emptied, so nothing they posted is left for the
    // next test.
    CDecodeManager::UnInstance();
    drainEvents();
}

CDecodeChannel* ChannelTest::openChannel(int window, bool live)
{
    CDecodeChannel* channel = CDecodeManager::Instance()->GetDecodeChannel(window);
    EXPECT_NE(channel, nullptr);
    if (!channel)
        return nullptr;
    EXPECT_TRUE(channel->Open(0, Tarn_Vendor_Own, live));
    EXPECT_TRUE(channel->StartPreview(0));
    return channel;
}

void ChannelTest::feed(CDecodeChannel* channel, const Bytes& bytes)
{
    for (std::size_t at = 0; at < bytes.size(); at += kPieceBytes) {
        // The last piece is whatever remains: 10000 bytes go as 4096, 4096 and 1808.
        const std::size_t length = std::min(kPieceBytes, bytes.size() - at);
        channel->InputData(0, const_cast<std::uint8_t*>(bytes.data() + at), length, 0, 0, 0, 0);
    }
}

void ChannelTest::feedClip(CDecodeChannel* channel, const Clip& clip)
{
    feed(channel, clip.stream);
    channel->InputData(0, nullptr, 0, 0, 0, 0, 0);
}

bool ChannelTest::feedInStep(CDecodeChannel* channel, const Clip& clip, const PictureReceiver& host)
{
    std::size_t begin = 0;
    for (std::size_t frame = 0; frame < clip.videoFrameEnds.size(); ++frame) {
        const std::size_t end = clip.videoFrameEnds[frame];
        // The ends are offsets into the stream: with ends 5000 and 7000, the first round feeds
        // bytes 0 to 4999 and the second 5000 to 6999.
        feed(channel,
            Bytes(clip.stream.begin() + static_cast<std::ptrdiff_t>(begin),
                clip.stream.begin() + static_cast<std::ptrdiff_t>(end)));
        begin = end;
        // `frame` counts from 0, so after frame 0 at least one picture must have arrived.
        if (!waitFor([&] { return host.pictureCount() > frame; }, std::chrono::seconds(30)))
            return false;
    }
    channel->InputData(0, nullptr, 0, 0, 0, 0, 0);
    return true;
}

void ChannelTest::drainEvents()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        // Qt holds deferred deletes back from the plain call above when no event loop runs, so
        // they are asked for by type. Handling an event can post another, hence several rounds.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

int referenceIndex(const Clip& clip, const Bytes& picture)
{
    const auto found = std::find(clip.reference.begin(), clip.reference.end(), picture);
    return found == clip.reference.end() ? -1 : static_cast<int>(found - clip.reference.begin());
}

} // namespace tarn::test
