/*
 * Drives the player through its C interface and compares what it shows with the pictures ffmpeg
 * decodes from the same clips. A test opens a port, feeds framed bytes in pieces, ends the input
 * with a null pointer and waits on a log that the callbacks fill from the player's side. Shown
 * pictures are turned into indices of the clip's reference pictures, so order, gaps and repeats
 * can be checked as plain number sequences. Covered are played-back and live streams, changes and
 * damage in mid-stream, stepping, and stopping or closing while callbacks run.
 */
#include "PlayerFixture.h"

#include <random>
#include <thread>

using namespace tarn::test;
using namespace std::chrono_literals;

namespace {

// A picture that matches none of the reference pictures yields a negative index, so it fails any
// comparison with allIndices.
std::vector<int> indicesOf(const Clip& clip, const std::vector<ShownPicture>& pictures)
{
    std::vector<int> out;
    for (const auto& p : pictures)
        out.push_back(referenceIndex(clip, p));
    return out;
}

// Gives n consecutive numbers starting at from: n = 3 and from = 18 give 18, 19, 20.
std::vector<int> allIndices(std::size_t n, int from = 0)
{
    std::vector<int> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = from + static_cast<int>(i);
    return out;
}

} // namespace

TEST_F(PlayerTest, PlayedBackStreamInRandomPiecesGivesFfmpegsPicturesThenOneEnd)
{
    for (const Clip* clip : {&h264Clip(), &h265Clip()}) {
        SCOPED_TRACE(clip->elementaryPath.toStdString());
        // Each clip gets a log of its own, so its pictures and ends are counted from zero.
        PortLog log;
        m_log.duringPicture = nullptr;
        ASSERT_EQ(TALVO_SetStreamOpenMode(kPort, TALVO_STREAM_PLAYBACK), 1);
        ASSERT_EQ(TALVO_OpenStream(kPort, nullptr, 0, 2048000), 1);
        ASSERT_EQ(TALVO_SetDisplayCallBack(kPort, &PortLog::onPicture, &log), 1);
        ASSERT_EQ(TALVO_PlayEndCallBack(kPort, &PortLog::onPlayEnd, &log), 1);
        ASSERT_EQ(TALVO_Fast(kPort), 1); // played back at 8 times the speed
        ASSERT_EQ(TALVO_Fast(kPort), 1);
        ASSERT_EQ(TALVO_Fast(kPort), 1);
        EXPECT_EQ(TALVO_Fast(kPort), 0) << "8 is the limit";
        // The speed has just reached its limit. That TALVO_Fast succeeds three more times after
        // this pause and play shows that the pair brings the speed back to normal.
        ASSERT_EQ(TALVO_Pause(kPort, 1), 1);
        ASSERT_EQ(TALVO_Play(kPort, nullptr), 1);
        ASSERT_EQ(TALVO_Fast(kPort), 1);
        ASSERT_EQ(TALVO_Fast(kPort), 1);
        ASSERT_EQ(TALVO_Fast(kPort), 1);
        // The first half, an end mark that later data cancels, the rest.
        const std::size_t half = clip->stream.size() / 2;
        // The stream is split at its middle byte with no regard for frame borders, so a frame may
        // have to be put together from both halves.
        feedInPieces(
            Bytes(clip->stream.begin(), clip->stream.begin() + static_cast<std::ptrdiff_t>(half)), 3);
        // While paused, the player cannot run into the early end mark and report an end before the
        // second half is in. It is let go only after the final mark.
        ASSERT_EQ(TALVO_Pause(kPort, 1), 1);
        // The null pointer alone makes the end mark; the size passed with it, 1024 here and 0
        // elsewhere, makes no difference.
        ASSERT_EQ(TALVO_InputData(kPort, nullptr, 1024), 1);
        feedInPieces(Bytes(clip->stream.begin() + static_cast<std::ptrdiff_t>(half), clip->stream.end()), 4);
        ASSERT_EQ(TALVO_InputData(kPort, nullptr, 1024), 1);
        ASSERT_EQ(TALVO_Pause(kPort, 0), 1);

        ASSERT_TRUE(log.waitFor([](const PortLog& l) { return l.playEnds() > 0; }));
        EXPECT_EQ(indicesOf(*clip, log.pictures()), allIndices(clip->reference.size()));
        EXPECT_EQ(log.badPictureType, 0);
        // Leaves time for a wrong second end report to arrive before the count is checked.
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(log.playEnds(), 1);
        ASSERT_EQ(TALVO_CloseStream(kPort), 1);
    }
}

TEST_F(PlayerTest, SizeAndCodecChangesInMidStreamAreFollowed)
{
    openStream(TALVO_STREAM_PLAYBACK);
    Bytes both = h264Clip().stream;
    appendBytes(both, h265Clip().stream.data(), h265Clip().stream.size());
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    feedInPieces(both, 9, 20000);
    ASSERT_EQ(TALVO_InputData(kPort, nullptr, 0), 1);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.playEnds() > 0; }));

    const auto pictures = m_log.pictures();
    const std::size_t first = h264Clip().reference.size();
    ASSERT_EQ(pictures.size(), first + h265Clip().reference.size());
    // Indices start again at the second clip: if the first had 75 pictures, picture 77 would have
    // to be number 2 of the H.265 clip.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Clip& clip = i < first ? h264Clip() : h265Clip();
        const int expected = static_cast<int>(i < first ? i : i - first);
        EXPECT_EQ(referenceIndex(clip, pictures[i]), expected) << "picture " << i;
        EXPECT_EQ(pictures[i].width, clip.spec.width);
    }
    // The size asked for at the end must be that of the second clip, not the 320x240 the port
    // began with.
    int w = 0, h = 0;
    ASSERT_EQ(TALVO_GetPictureSize(kPort, &w, &h), 1);
    EXPECT_EQ(w, 176);
    EXPECT_EQ(h, 144);
}

TEST_F(PlayerTest, LiveStreamStaysLiveBySkippingToKeyFrames)
{
    // A live port whose feeder delivers 3 seconds at once: the queue is far
    // too small, so the player drops and resumes at key frames. Then the
    // feeder keeps pace, and the newest picture is shown, not an old one.
    openStream(TALVO_STREAM_LIVE, 64 * 1024);
    const Clip& clip = h264Clip();
    for (int round = 0; round < 3; ++round)
        feedInPieces(clip.stream, static_cast<unsigned>(round), 60000);
    std::size_t from = 0;
    // Each piece reaches from the end of one video frame to the end of the next, so sound lying
    // between them goes along. The next piece is held back until the buffer value has dropped to
    // 0.
    for (std::size_t end : clip.videoFrameEnds) {
        ASSERT_EQ(TALVO_InputData(kPort, clip.stream.data() + from, end - from), 1);
        from = end;
        ASSERT_TRUE(m_log.waitFor([](const PortLog&) { return TALVO_GetBufferValue(kPort, 3) == 0; }));
    }
    const int last = static_cast<int>(clip.reference.size()) - 1;
    const bool caughtUp = m_log.waitFor([&](const PortLog& l) {
        const auto p = l.pictures();
        return !p.empty() && referenceIndex(clip, p.back()) == last;
    });
    // Collected before the assertion so that a failure can print the whole sequence.
    const auto indices = indicesOf(clip, m_log.pictures());
    ASSERT_TRUE(caughtUp) << ::testing::PrintToString(indices);
    // The clip was fed four times, three times in a rush and once at pace, so showing everything
    // would give four times its pictures.
    EXPECT_LT(indices.size(), 4 * clip.reference.size()) << "some frames were dropped";
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // Has to stop the test here, because a negative index would reach outside keyFrames below.
        ASSERT_GE(indices[i], 0) << "picture " << i << " is not one ffmpeg decodes";
        // A picture must either follow its predecessor directly or be a key frame, since other
        // frames cannot be decoded across a gap. The sequence 5, 6, 20 passes if 20 is a key
        // frame; 5, 7 fails unless 7 is one. The first picture has no predecessor and so must be a
        // key frame.
        const bool continues = i > 0 && indices[i] == indices[i - 1] + 1;
        EXPECT_TRUE(continues || clip.keyFrames[static_cast<std::size_t>(indices[i])])
            << "picture " << i << " follows a gap without a key frame";
    }
}

TEST_F(PlayerTest, PictureSizeAndTimeFollowTheShownPicture)
{
    openStream(TALVO_STREAM_LIVE);
    int w = 0, h = 0;
    EXPECT_EQ(TALVO_GetPictureSize(kPort, &w, &h), 0) << "no picture yet";
    EXPECT_EQ(TALVO_GetCurTimeStamp(kPort), 0u);
    const Clip& clip = h264Clip();
    // Up to frame 45: five frames after the key frame of the second second.
    constexpr int kShown = 45;
    constexpr int kKey = 40;
    // The numbers below hold only if the clip really has a key frame here, so this is checked
    // first.
    ASSERT_TRUE(clip.keyFrames[kKey]);
    feedInPieces(Bytes(clip.stream.begin(),
                     clip.stream.begin() + static_cast<std::ptrdiff_t>(clip.videoFrameEnds[kShown])),
        1);
    ASSERT_TRUE(m_log.waitFor([&](const PortLog& l) {
        const auto p = l.pictures();
        return !p.empty() && referenceIndex(clip, p.back()) == kShown;
    }));
    ASSERT_EQ(TALVO_GetPictureSize(kPort, &w, &h), 1);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    // The current time is in whole seconds and comes from the last key frame, not from the picture
    // shown. At 20 frames a second, frame 40 gives start + 2, while the stamp of frame 45 is 2250
    // ms after the start.
    const long keySecond = clip.spec.startTime + kKey / clip.spec.frameRate;
    EXPECT_EQ(TALVO_GetCurTimeStamp(kPort), static_cast<unsigned long>(keySecond));
    // Below the second the time counts on from the first key frame.
    EXPECT_EQ(m_log.pictures().back().stampMs,
        long{clip.spec.startTime} * 1000 + kShown * 1000 / clip.spec.frameRate);
}

TEST_F(PlayerTest, StopReturnsOnlyWhenNoCallbackRuns)
{
    std::atomic<bool> inCallback{false};
    std::atomic<int> afterStop{0};
    std::atomic<bool> stopped{false};
    // Set before the stream opens, so no callback can be reading it meanwhile. The short sleep
    // stretches each callback, which makes it likely that the stop below arrives while one is
    // running.
    m_log.duringPicture = [&](long) {
        inCallback = true;
        if (stopped)
            ++afterStop;
        std::this_thread::sleep_for(2ms);
        inCallback = false;
    };
    openStream(TALVO_STREAM_PLAYBACK);
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    feedInPieces(h264Clip().stream, 2);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.pictureCount() >= 3; }));
    ASSERT_EQ(TALVO_Stop(kPort), 1);
    // Raised only after TALVO_Stop has returned: callbacks that finish during the stop are
    // allowed, and only one that starts later adds to afterStop.
    stopped = true;
    EXPECT_FALSE(inCallback);
    // Gives a late callback the time to show itself.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(afterStop, 0);
}

TEST_F(PlayerTest, StopAndCloseFromInsideACallbackDoNotWaitForThemselves)
{
    std::atomic<int> calls{0};
    m_log.duringPicture = [&](long port) {
        // Runs on the thread that delivers the pictures, so a stop that waited for the running
        // callback would wait for itself forever. The comparison with 2 lets the inner stop happen
        // just once.
        if (++calls == 2) {
            EXPECT_EQ(TALVO_Stop(port), 1);
        }
    };
    openStream(TALVO_STREAM_LIVE);
    feedInPieces(h264Clip().stream, 5);
    ASSERT_TRUE(m_log.waitFor([&](const PortLog&) { return calls >= 2; }));
    // Once this has returned no callback is running, so duringPicture can be exchanged below.
    ASSERT_EQ(TALVO_Stop(kPort), 1); // waits for the callback that stopped it
    // Played again, then closed from its own callback.
    m_log.duringPicture = [&](long port) { TALVO_CloseStream(port); };
    ASSERT_EQ(TALVO_Play(kPort, nullptr), 1);
    // One piece: the port may be gone by the time a second would come.
    ASSERT_EQ(TALVO_InputData(kPort, h264Clip().stream.data(), h264Clip().stream.size()), 1);
    // Closing happens in the callback at a moment the test cannot know, so it keeps offering an
    // end mark until the port refuses it. As long as the port is open, this merely marks the end
    // of the input again.
    EXPECT_TRUE(m_log.waitFor([](const PortLog&) { return TALVO_InputData(kPort, nullptr, 0) == 0; }));
    EXPECT_EQ(TALVO_GetLastError(kPort), TALVO_ERR_PORT);
}

TEST_F(PlayerTest, ClosedPortFailsHarmlesslyButKeepsTheSettingsForItsOpen)
{
    const unsigned char byte = 0;
    int w = 0, h = 0;
    // 512 is no port number at all and cannot even keep a callback, as the check after the loop
    // shows, while 100 is simply not open. All of them must report the same error.
    for (long port : {-1L, 512L, 100L}) {
        EXPECT_EQ(TALVO_InputData(port, &byte, 1), 0) << port;
        EXPECT_EQ(TALVO_Play(port, nullptr), 0) << port;
        EXPECT_EQ(TALVO_Stop(port), 0) << port;
        EXPECT_EQ(TALVO_GetPictureSize(port, &w, &h), 0) << port;
        EXPECT_EQ(TALVO_CloseStream(port), 0) << port;
        EXPECT_EQ(TALVO_GetLastError(port), TALVO_ERR_PORT) << port;
    }
    EXPECT_EQ(TALVO_SetDisplayCallBack(512, &PortLog::onPicture, &m_log), 0);
    // Display callback and mode before the open are kept for it.
    ASSERT_EQ(TALVO_SetDisplayCallBack(kPort, &PortLog::onPicture, &m_log), 1);
    ASSERT_EQ(TALVO_SetStreamOpenMode(kPort, TALVO_STREAM_PLAYBACK), 1);
    ASSERT_EQ(TALVO_SetTimerType(kPort, 2), 1);
    ASSERT_EQ(TALVO_OpenStream(kPort, nullptr, 0, 2048000), 1);
    EXPECT_EQ(TALVO_OpenStream(kPort, nullptr, 0, 2048000), 0) << "already open";
    ASSERT_EQ(TALVO_Play(kPort, nullptr), 1);
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    feedInPieces(h264Clip().stream, 8);
    // No end mark is sent in this first run, so the pictures are counted instead of waiting for a
    // play end.
    ASSERT_TRUE(
        m_log.waitFor([&](const PortLog& l) { return l.pictureCount() == h264Clip().reference.size(); }));
    // Closing clears the callbacks: a new open shows nothing until one is set.
    ASSERT_EQ(TALVO_CloseStream(kPort), 1);
    ASSERT_EQ(TALVO_OpenStream(kPort, nullptr, 0, 2048000), 1);
    ASSERT_EQ(TALVO_Play(kPort, nullptr), 1);
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    ASSERT_EQ(TALVO_Fast(kPort), 1);
    feedInPieces(h264Clip().stream, 9);
    ASSERT_EQ(TALVO_InputData(kPort, nullptr, 0), 1);
    ASSERT_EQ(TALVO_PlayEndCallBack(kPort, &PortLog::onPlayEnd, &m_log), 1);
    // The first run had neither an end mark nor an end callback, so the one end counted belongs to
    // the second run.
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.playEnds() == 1; }));
    // Still the count of the first run: the pictures of the second one reached no callback.
    EXPECT_EQ(m_log.pictureCount(), h264Clip().reference.size());
}

TEST_F(PlayerTest, DamagedInputNeverStopsThePlayerAndPicturesResumeAtTheNextKeyFrame)
{
    const Clip& clip = h264Clip();
    const std::size_t keyAt = 20; // frames 20 on follow the damage
    // With a key interval of 20 this is frame 40: the group from 20 to 39 may still suffer from
    // the damage, and everything after it must be exact.
    const std::size_t exactFrom = keyAt + static_cast<std::size_t>(clip.spec.keyInterval);
    ASSERT_TRUE(clip.keyFrames[keyAt] && clip.keyFrames[exactFrom]);
    const auto cut = static_cast<std::ptrdiff_t>(clip.videoFrameEnds[keyAt - 1]);
    const Bytes tail(clip.stream.begin() + cut, clip.stream.end());

    // The fixed seed makes every run see the same damage.
    std::mt19937 rng(5);
    Bytes random(300000);
    // A zero is forced for about one byte in three, so runs of zeros as found in start codes turn
    // up far more often than in evenly spread bytes.
    for (auto& b : random)
        b = static_cast<std::uint8_t>(rng() % 3 == 0 ? 0 : rng());
    Bytes flipped(clip.stream.begin(), clip.stream.begin() + cut);
    // The first 200 bytes stay intact, so the stream begins properly; then bytes 200, 297, 394 and
    // so on each have four bits turned over.
    for (std::size_t i = 200; i < flipped.size(); i += 97)
        flipped[i] ^= 0x5A;
    // With the last 300 bytes before the cut gone, the tail begins where the parser still expects
    // the rest of the earlier data.
    Bytes truncated(clip.stream.begin(), clip.stream.begin() + cut - 300);
    struct Case {
        const char* name;
        Bytes damage;
    };
    const std::vector<Case> cases
        = {{"random bytes", random}, {"flipped bits", flipped}, {"cut in mid-frame", truncated}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PortLog log;
        openStream(TALVO_STREAM_PLAYBACK);
        ASSERT_EQ(TALVO_SetDisplayCallBack(kPort, &PortLog::onPicture, &log), 1);
        ASSERT_EQ(TALVO_PlayEndCallBack(kPort, &PortLog::onPlayEnd, &log), 1);
        ASSERT_EQ(TALVO_Fast(kPort), 1);
        ASSERT_EQ(TALVO_Fast(kPort), 1);
        ASSERT_EQ(TALVO_Fast(kPort), 1);
        feedInPieces(c.damage, 1, 4000);
        feedInPieces(tail, 2, 4000);
        ASSERT_EQ(TALVO_InputData(kPort, nullptr, 0), 1);
        ASSERT_TRUE(log.waitFor([](const PortLog& l) { return l.playEnds() == 1; }));
        // libavcodec itself may take a group of pictures to shed the damage
        // (ffmpeg decoding the same bytes does too): exact from the key frame
        // after the first clean group on.
        const auto pictures = log.pictures();
        // If the clip had 75 pictures and exactFrom were 40, the last 35 shown would have to be
        // numbers 40 to 74. How many came before them is left open.
        const std::size_t after = clip.reference.size() - exactFrom;
        // Needed before the range below is formed, which would otherwise begin ahead of the first
        // picture.
        ASSERT_GE(pictures.size(), after);
        const std::vector<ShownPicture> last(
            pictures.end() - static_cast<std::ptrdiff_t>(after), pictures.end());
        EXPECT_EQ(indicesOf(clip, last), allIndices(after, static_cast<int>(exactFrom)));
        // Closed while log still exists, because the port holds its address, and so that the next
        // case can open the port again.
        ASSERT_EQ(TALVO_CloseStream(kPort), 1);
    }
}

TEST_F(PlayerTest, APlayedBackStreamStepsBothWaysAcrossAKeyFrameAndPlaysOnFromThePictureShown)
{
    const Clip& clip = h264Clip();
    constexpr int kKey = 20;
    ASSERT_TRUE(clip.keyFrames[kKey]);
    openStream(TALVO_STREAM_PLAYBACK);
    // Paused before anything is fed, so pictures appear only when a step asks for them and can be
    // counted exactly.
    ASSERT_EQ(TALVO_Pause(kPort, 1), 1);
    feedInPieces(clip.stream, 5);
    const auto shown = [&] {
        const auto pictures = m_log.pictures();
        return pictures.empty() ? -1 : referenceIndex(clip, pictures.back());
    };
    // Waits for each step's picture before the next step is made, so no two steps overlap and a
    // wrong picture is noticed at the step that caused it.
    const auto step = [&](int (*call)(long), int expected) {
        ASSERT_EQ(call(kPort), 1);
        ASSERT_TRUE(m_log.waitFor([&](const PortLog&) { return shown() == expected; })) << shown();
    };
    for (int frame = 0; frame <= kKey + 2; ++frame)
        step(&TALVO_NextFrame, frame);
    // Goes from 21 back to 17. Frames before key frame 20 cannot be decoded from it, so the player
    // needs the group ahead of it as well.
    for (int frame = kKey + 1; frame >= kKey - 3; --frame)
        step(&TALVO_PrevFrame, frame);
    step(&TALVO_NextFrame, kKey - 2);
    const std::size_t stepped = m_log.pictureCount();
    // 23 steps forward (0 to 22), 5 back (21 to 17) and one forward to 18 make 29 pictures. Frames
    // decoded merely to reach an earlier one must not be shown.
    EXPECT_EQ(stepped, static_cast<std::size_t>(kKey + 3 + 5 + 1)) << "each step shows one picture";

    ASSERT_EQ(TALVO_InputData(kPort, nullptr, 0), 1);
    ASSERT_EQ(TALVO_Play(kPort, nullptr), 1);
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.playEnds() == 1; }));
    const auto pictures = m_log.pictures();
    const std::vector<ShownPicture> after(
        pictures.begin() + static_cast<std::ptrdiff_t>(stepped), pictures.end());
    // Frame 18 was shown last, so playing goes on with 19. With 75 pictures in the clip that
    // leaves 56, from 19 to 74, none repeated or left out.
    EXPECT_EQ(indicesOf(clip, after), allIndices(clip.reference.size() - (kKey - 1), kKey - 1));
}

TEST_F(PlayerTest, ALiveStreamDoesNotStepBack)
{
    openStream(TALVO_STREAM_LIVE);
    feedInPieces(h264Clip().stream, 6);
    // Several pictures have been shown by now, so the refusal cannot be due to the lack of an
    // earlier one; it comes from the live mode.
    ASSERT_TRUE(m_log.waitFor([](const PortLog& l) { return l.pictureCount() > 2; }));
    EXPECT_EQ(TALVO_PrevFrame(kPort), 0);
    EXPECT_EQ(TALVO_GetLastError(kPort), TALVO_ERR_ORDER);
}
