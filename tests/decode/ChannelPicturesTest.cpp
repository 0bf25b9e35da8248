/*
 * Follows decoded pictures from a channel to the host object bound to its window, and compares
 * them with the clip's reference pictures. A receiver sees a mark of 1 when it is bound, then
 * pictures, then a mark of 0 when the preview stops, and the tests count and index calls on that
 * pattern. Deliveries to a host on the test's thread need its event loop, so waiting on the
 * play-end count leaves them queued while draining or polling lets them through. Other tests
 * rebind, delete or move the receiver, or shut everything down, while streams are playing.
 */
#include "ChannelFixture.h"
#include "Global/AppThread.h"
#include "TestEnvironment.h"
#include "decode/DecodeManager.h"

#include <QThread>

#include <thread>

using namespace tarn::test;

namespace {

constexpr int kWindow = 3;

// The parameter is the stream's encode type, so the same body runs once for each codec.
class ChannelPicturesTest : public ChannelTest, public ::testing::WithParamInterface<int> {
protected:
    const Clip& clip() const { return GetParam() == TSF_ENCODE_H264 ? h264Clip() : h265Clip(); }
};

// A played-back stream loses nothing, so every picture must arrive, in order
// and bit for bit, between the binding mark and the stop mark.
TEST_P(ChannelPicturesTest, PicturesReachTheSlotAsFfmpegDecodesThem)
{
    PictureReceiver host;
    CDecodeChannel* channel = openChannel(kWindow, false);
    channel->AddHWnd(&host);
    channel->SetPlayEndCallBack(0, &PlayEnd::callback, &m_end);
    ASSERT_TRUE(feedInStep(channel, clip(), host));
    ASSERT_TRUE(m_end.waitFor(1));
    channel->StopPreview(0, true);
    // The stop mark is delivered through the event loop, so it has to be polled for. The list
    // cannot be empty here, because feeding in step has already seen pictures arrive.
    ASSERT_TRUE(waitFor([&] { return host.calls().back().isMark(0); }));

    const std::vector<SlotCall> calls = host.calls();
    // The two extra calls are the marks, which is why reference picture i is compared with call i
    // + 1.
    ASSERT_EQ(calls.size(), clip().reference.size() + 2);
    EXPECT_TRUE(calls.front().isMark(1));
    for (std::size_t i = 0; i < clip().reference.size(); ++i) {
        const SlotCall& call = calls[i + 1];
        EXPECT_EQ(call.width, clip().spec.width);
        EXPECT_EQ(call.height, clip().spec.height);
        EXPECT_EQ(call.thread, QThread::currentThread());
        EXPECT_TRUE(call.bytes == clip().reference[i]) << "picture " << i;
    }
    channel->Close(0);
}

INSTANTIATE_TEST_SUITE_P(Codecs, ChannelPicturesTest, ::testing::Values(TSF_ENCODE_H264, TSF_ENCODE_H265),
    [](const ::testing::TestParamInfo<int>& codec) {
        return codec.param == TSF_ENCODE_H264 ? "H264" : "H265";
    });

class ChannelDeliveryTest : public ChannelTest { };

// The host does not read while the whole clip plays: three pictures wait,
// unchanged, the rest are dropped, and a later stream is seen again.
TEST_F(ChannelDeliveryTest, SlowHostLosesPicturesNotMemory)
{
    PictureReceiver host;
    CDecodeChannel* channel = openChannel(kWindow, true);
    channel->AddHWnd(&host);
    channel->SetPlayEndCallBack(0, &PlayEnd::callback, &m_end);
    // Nothing on this thread runs the event loop until drainEvents(), so the host stays stalled
    // for the whole clip.
    feedClip(channel, h264Clip());
    ASSERT_TRUE(m_end.waitFor(1));
    EXPECT_EQ(channel->picturesInFlight(), 3u);

    drainEvents();
    const std::vector<SlotCall> stalled = host.calls();
    // One binding mark and the three pictures that waited.
    ASSERT_EQ(stalled.size(), 4u);
    int previous = -1;
    for (std::size_t i = 1; i < stalled.size(); ++i) {
        const int index = referenceIndex(h264Clip(), stalled[i].bytes);
        // referenceIndex() gives -1 for a picture that matches no reference, so starting
        // `previous` at -1 makes an altered picture fail here, as well as a repeated or reordered
        // one.
        EXPECT_GT(index, previous) << "the oldest pictures wait, unchanged";
        previous = index;
    }
    EXPECT_EQ(channel->picturesInFlight(), 0u);

    constexpr std::size_t kFreshPictures = 10;
    ASSERT_TRUE(waitFor([&] {
        feed(channel, h264Clip().stream);
        // The three stalled pictures are already in the count, so 3 + 10 = 13 are needed. Each
        // poll feeds the whole stream again, because pictures may still be dropped on the way.
        return host.pictureCount() >= stalled.size() - 1 + kFreshPictures;
    }));
    for (const Bytes& picture : host.pictures())
        EXPECT_GE(referenceIndex(h264Clip(), picture), 0);
    channel->StopPreview(0, true);
    channel->Close(0);
}

// Rebinding hands the window over at once: what was posted for the old host
// object is dropped, and the new one starts with its binding mark.
TEST_F(ChannelDeliveryTest, AddHWndReplacesTheReceiver)
{
    PictureReceiver first;
    PictureReceiver second;
    CDecodeChannel* channel = openChannel(kWindow, true);
    channel->AddHWnd(&first);
    channel->SetPlayEndCallBack(0, &PlayEnd::callback, &m_end);
    feedClip(channel, h264Clip());
    ASSERT_TRUE(m_end.waitFor(1));
    drainEvents();
    // The queue has just been drained, so this number is final for the first host; any later call
    // to it would show up as a difference.
    const std::size_t firstSaw = first.calls().size();
    channel->AddHWnd(&second);
    // Binding the same object again counts as a new binding and sends a second mark, which is why
    // two are expected at the front of its calls.
    channel->AddHWnd(&second);
    feedClip(channel, h264Clip());
    ASSERT_TRUE(m_end.waitFor(2));
    // m_end counts across both clips, so the wait above for 2 means that the second clip has
    // ended. Stopping earlier could cut it short.
    channel->StopPreview(0, true);
    ASSERT_TRUE(waitFor([&] { return !second.calls().empty() && second.calls().back().isMark(0); }));

    EXPECT_EQ(first.calls().size(), firstSaw);
    const auto calls = second.calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_TRUE(calls[0].isMark(1));
    EXPECT_TRUE(calls[1].isMark(1));
    std::vector<int> seen;
    // Skips the two binding marks in front and the stop mark at the end, leaving only pictures.
    // With 8 calls, indexes 2 to 6 are looked at.
    for (std::size_t i = 2; i + 1 < calls.size(); ++i)
        seen.push_back(referenceIndex(h264Clip(), calls[i].bytes));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "each picture once, in order";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), -1), 0);
    EXPECT_EQ(second.pictureCount(), seen.size());
    channel->Close(0);
}

TEST_F(ChannelDeliveryTest, ReceiverDeletedWhileItsWindowPlays)
{
    auto* doomed = new PictureReceiver;
    CDecodeChannel* channel = openChannel(kWindow, true);
    channel->AddHWnd(doomed);
    std::atomic<bool> feeding{true};
    std::thread device([&] {
        while (feeding)
            feed(channel, h264Clip().stream);
    });
    ASSERT_TRUE(waitFor([&] { return doomed->pictureCount() >= 5; }));
    QObject witness;
    std::atomic<int> emitted{0};
    // The witness is the connection's context object and lives on this thread, so emissions from
    // another thread are queued here and counted while waitFor() runs the event loop. It shows
    // that the channel still emits when no receiver is bound any more.
    QObject::connect(channel, &CDecodeChannel::sig_bufferChanged, &witness, [&] { ++emitted; });
    // The device thread is still feeding at this point, so the receiver goes while pictures may be
    // decoded or already posted to it.
    delete doomed;
    ASSERT_TRUE(waitFor([&] { return emitted >= 5; })) << "pictures go on after the receiver is gone";

    PictureReceiver next;
    channel->AddHWnd(&next);
    ASSERT_TRUE(waitFor([&] { return next.pictureCount() >= 5; }));
    // The flag must fall before join(), since the device loop ends only when it reads false.
    feeding = false;
    device.join();
    EXPECT_TRUE(next.calls().front().isMark(1));
    channel->StopPreview(0, true);
    channel->Close(0);
}

// A host thread of its own, ended however the test ends.
struct HostThread : QThread {
    HostThread() { start(); }
    ~HostThread() override
    {
        quit();
        wait();
    }
};

TEST_F(ChannelDeliveryTest, ReceiverOnItsOwnThreadIsCalledThere)
{
    HostThread worker;
    // The receiver lives on the heap because it is handed to the worker and deleted through that
    // thread's event queue. It is moved before it is bound, so that even the binding mark is
    // posted to the worker.
    auto* host = new PictureReceiver;
    host->moveToThread(&worker);
    CDecodeChannel* channel = openChannel(kWindow, false);
    channel->AddHWnd(host);
    channel->SetPlayEndCallBack(0, &PlayEnd::callback, &m_end);
    feedClip(channel, h264Clip());
    ASSERT_TRUE(m_end.waitFor(1));
    channel->StopPreview(0, true);
    ASSERT_TRUE(waitFor([&] { return !host->calls().empty() && host->calls().back().isMark(0); }));
    const auto calls = host->calls();
    EXPECT_TRUE(calls.front().isMark(1));
    int previous = -1;
    // This feed does not wait for the host, so pictures may be missing. Only rising order and the
    // calling thread are checked, plus at least one picture overall.
    for (std::size_t i = 1; i + 1 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].thread, &worker);
        const int index = referenceIndex(h264Clip(), calls[i].bytes);
        EXPECT_GT(index, previous);
        previous = index;
    }
    EXPECT_GT(host->pictureCount(), 0u);
    channel->Close(0);
    // The channel's courier lives in the worker too and goes before it ends.
    CDecodeManager::Instance()->DestroyDecodeChannel(kWindow);
    host->deleteLater();
}

TEST_F(ChannelDeliveryTest, OpenAndCloseAThousandTimes)
{
    PictureReceiver host;
    const Bytes firstKeyFrame(h264Clip().stream.begin(),
        h264Clip().stream.begin() + static_cast<std::ptrdiff_t>(h264Clip().videoFrameEnds[0]));
    constexpr int kRounds = 1000;
    for (int round = 0; round < kRounds; ++round) {
        CDecodeChannel* channel = openChannel(kWindow, true);
        channel->AddHWnd(&host);
        feed(channel, firstKeyFrame);
        ASSERT_TRUE(channel->StopPreview(0, true));
        ASSERT_TRUE(channel->Close(0));
        // Draining in every round delivers that round's marks before the next binding, which would
        // otherwise drop what was still posted. That is what makes exactly one mark of each kind
        // per round a fair demand.
        drainEvents();
    }
    const auto calls = host.calls();
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(), [](const SlotCall& c) { return c.isMark(1); }), kRounds);
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(), [](const SlotCall& c) { return c.isMark(0); }), kRounds);
    EXPECT_TRUE(calls.back().isMark(0));
}

// The pump's release deletes the channels while sixteen windows play and
// pictures are still posted to their host objects.
TEST_F(ChannelDeliveryTest, ShutdownWithSixteenWindowsPlaying)
{
    // Removes the channels made by SetUp(), so the ones opened below belong to the pump.
    CDecodeManager::UnInstance();
    auto* pump = new CAppThread;
    constexpr int kWindows = 16;
    std::vector<std::unique_ptr<PictureReceiver>> hosts;
    std::vector<std::thread> devices;
    std::atomic<bool> feeding{true};
    for (int window = 0; window < kWindows; ++window) {
        hosts.push_back(std::make_unique<PictureReceiver>());
        CDecodeChannel* channel = openChannel(window, true);
        channel->AddHWnd(hosts.back().get());
        // `channel` is captured by value because the variable ends with each round of the loop;
        // the flag outlives the threads and can be shared by reference.
        devices.emplace_back([&, channel] {
            while (feeding)
                feed(channel, h264Clip().stream);
        });
    }
    ASSERT_TRUE(waitFor([&] {
        return std::all_of(hosts.begin(), hosts.end(), [](const auto& h) { return h->pictureCount() > 0; });
    }));
    feeding = false;
    // Every feeding thread is joined before the pump is released, so none of them can hand data to
    // a channel that is being deleted.
    for (std::thread& device : devices)
        device.join();
    pump->StopMsgThread();
    delete pump;
    // The hosts are still alive here, so whatever is left in the queue is handled while its
    // targets exist.
    drainEvents();
}

} // namespace
