// Live streams from the simulated device, judged with ffprobe.

#include "DeviceSdkFixture.h"
#include "StreamFormat.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tarn::test {
namespace {

// Collects live frames from the SDK and judges them once the stream is over. The SDK calls receive
// on a thread of its own with the Frames object as user pointer, and each frame is copied in under
// the mutex while the test thread polls size(). After the stop or logout a test copies the vector
// out, reads the headers with headerOf and lets probeVideo hand the bare video to ffprobe. The
// order is login, openStream, then the receiver, since frames flow only once it is set. A Frames
// object has to outlive its stream, which holds a plain pointer to it.
struct Frames {
    std::mutex mutex;
    std::vector<std::string> frames;
    std::atomic<int> running{0};

    static void receive(int64_t, unsigned long type, unsigned char* data, unsigned long length, void* user)
    {
        auto* self = static_cast<Frames*>(user);
        EXPECT_EQ(type, static_cast<unsigned long>(KOSTRA_DATA_FRAME));
        // Raised before the lock is taken, so a callback still waiting for the mutex counts as
        // running too.
        ++self->running;
        std::lock_guard lock(self->mutex);
        self->frames.emplace_back(reinterpret_cast<const char*>(data), length);
        --self->running;
    }
    std::size_t size()
    {
        std::lock_guard lock(mutex);
        return frames.size();
    }
};

TsfHeader headerOf(const std::string& frame)
{
    TsfHeader header{};
    EXPECT_EQ(tsf_read_header(reinterpret_cast<const uint8_t*>(frame.data()), frame.size(), &header), 1);
    // Header and payload must fill the frame exactly: one callback carries one whole frame,
    // neither cut short nor with part of the next behind it.
    EXPECT_EQ(header.headerLength + header.payloadLength, frame.size());
    return header;
}

// The video payloads as one Annex B file at `path`, and what ffprobe makes of it.
std::string probeVideo(const std::vector<std::string>& frames, const std::filesystem::path& path)
{
    {
        // The inner scope closes the file, which flushes it, before ffprobe opens it.
        std::ofstream file(path, std::ios::binary);
        for (const auto& frame : frames) {
            const TsfHeader header = headerOf(frame);
            if (header.kind == TSF_KIND_KEY_FRAME || header.kind == TSF_KIND_VIDEO)
                file.write(frame.data() + header.headerLength, header.payloadLength);
        }
    }
    // With -count_frames ffprobe decodes the stream and counts what comes out, so damaged video
    // shows as a low count. The answer is one line such as h264,640,360,60.
    const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=codec_name,width,height,nb_read_frames -of csv=p=0 "
        + path.string();
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, pipe))
            output += line;
        ::pclose(pipe);
    }
    std::filesystem::remove(path);
    return output;
}

int64_t openStream(int64_t login, int channel, int stream)
{
    KOSTRA_CLIENTINFO client{channel, stream, {0, 0}};
    return KOSTRA_RealPlay(login, &client);
}

TEST_F(DeviceSdkTest, LiveStreamStartsWithAKeyFrameOnlyOnceItsReceiverIsSet)
{
    const int64_t login = this->login();
    // The device has a single channel, 0, so channel 3 gives no handle and the reason is left in
    // the last error.
    EXPECT_EQ(openStream(login, 3, 0), 0);
    EXPECT_EQ(KOSTRA_GetLastError(), KOSTRA_ERR_BAD_ARGUMENT);
    const int64_t stream = openStream(login, 0, 0);
    ASSERT_GT(stream, 0);
    // Gives a stream that started too early time to show up as an event before the count is
    // compared with zero.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(countEvents("stream"), 0u);

    Frames received;
    ASSERT_EQ(KOSTRA_SetRealDataCallBack(stream, &Frames::receive, &received), 1);
    // Checked without waiting: the device must have noted the stream by the time the call returns.
    EXPECT_EQ(countEvents("stream"), 1u);
    ASSERT_TRUE(waitUntil([&] { return received.size() >= 100; }));
    EXPECT_EQ(KOSTRA_MakeKeyFrame(login, 0, 0), 1);
    EXPECT_EQ(KOSTRA_GetP2PConnectType(stream, 0), KOSTRA_CONNECT_DIRECT);
    EXPECT_EQ(KOSTRA_StopRealPlay(stream), 1);
    // The stop has to wait for a callback in progress; one still running would go on writing into
    // received after the caller believes the stream is closed.
    EXPECT_EQ(received.running.load(), 0);
    const std::size_t atStop = received.size();
    // A stopped handle is unknown from here on: a second stop gives 0, while the connect type
    // query returns the error code itself.
    EXPECT_EQ(KOSTRA_StopRealPlay(stream), 0);
    EXPECT_EQ(KOSTRA_GetP2PConnectType(stream, 0), KOSTRA_ERR_BAD_ARGUMENT);

    std::vector<std::string> frames;
    {
        std::lock_guard lock(received.mutex);
        frames = received.frames;
    }
    const TsfHeader first = headerOf(frames.front());
    EXPECT_EQ(first.kind, TSF_KIND_KEY_FRAME);
    EXPECT_EQ(first.encodeType, TSF_ENCODE_H264);
    EXPECT_EQ(first.width, 640);
    EXPECT_EQ(first.height, 360);
    EXPECT_EQ(first.frameRate, 25);
    std::size_t audio = 0;
    for (const auto& frame : frames) {
        const TsfHeader header = headerOf(frame);
        if (header.kind == TSF_KIND_AUDIO) {
            ++audio;
            EXPECT_EQ(header.audioCodec, TSF_AUDIO_G711A);
            EXPECT_EQ(header.audioRate, TSF_RATE_8000);
        }
    }
    EXPECT_GT(audio, 40u);
    const std::string probed = probeVideo(frames, folder() / "live.h264");
    // "h264,640,360" is exactly 12 characters, so the frame count behind it stays out of the
    // comparison.
    EXPECT_EQ(probed.substr(0, 12), "h264,640,360") << probed;
    // The count follows the last comma; for h264,640,360,60 stoi reads 60 and ignores the newline.
    EXPECT_GE(std::stoi(probed.substr(probed.rfind(',') + 1)), 50) << probed;

    // Any frame delivered after the stop would raise the size above the number noted then.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(received.size(), atStop);
}

TEST_F(DeviceSdkTest, ARecordedSourceIsPassedThroughWithoutReencoding)
{
    const auto input = folder() / "source.mp4";
    // Two seconds at 25 frames make 50 frames, with a key frame at least every ten. The size
    // differs from the 640x360 of the test above, so the checks below can tell this source from
    // that picture.
    const std::string make
        = "ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25 -t 2 -c:v libx264 -g 10 "
          "-pix_fmt yuv420p "
        + input.string();
    ASSERT_EQ(std::system(make.c_str()), 0);
    auto options = defaultOptions();
    options.source = input.string();
    startDevice(options);

    const int64_t login = this->login();
    const int64_t stream = openStream(login, 0, 0);
    Frames received;
    ASSERT_EQ(KOSTRA_SetRealDataCallBack(stream, &Frames::receive, &received), 1);
    ASSERT_TRUE(waitUntil([&] { return received.size() >= 30; }));
    // The logout closes the stream and waits for its receiver.
    EXPECT_EQ(KOSTRA_Logout(login), 1);
    // The stream handle went with its login, so setting a receiver on it is refused.
    EXPECT_EQ(KOSTRA_SetRealDataCallBack(stream, &Frames::receive, &received), 0);
    std::vector<std::string> frames;
    {
        std::lock_guard lock(received.mutex);
        frames = received.frames;
    }
    const TsfHeader first = headerOf(frames.front());
    EXPECT_EQ(first.kind, TSF_KIND_KEY_FRAME);
    EXPECT_EQ(first.width, 320);
    EXPECT_EQ(first.height, 240);
    const std::string probed = probeVideo(frames, folder() / "source.h264");
    EXPECT_EQ(probed.substr(0, 12), "h264,320,240") << probed;
    std::filesystem::remove(input);
}

TEST_F(DeviceSdkTest, AClientThatOnlyReceivesAStreamStillKeepsItsLinkAlive)
{
    // The device drops a link it has not heard from in four seconds; the
    // stream flows longer, with no request of the client's on the way.
    devsim::Options options = defaultOptions();
    options.idleLimitSeconds = 4;
    startDevice(options);
    const int64_t login = this->login();
    const int64_t stream = openStream(login, 0, 0);
    ASSERT_GT(stream, 0);
    Frames received;
    ASSERT_EQ(KOSTRA_SetRealDataCallBack(stream, &Frames::receive, &received), 1);
    // Longer than the four seconds of the idle limit, so a client that sent nothing would have
    // lost its link by now.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const std::size_t after = received.size();
    // Compares with the count after the wait, so frames from before the limit cannot hide a stream
    // that has stopped.
    EXPECT_TRUE(waitUntil([&] { return received.size() > after + 10; }, std::chrono::seconds(2)))
        << "the stream stopped";
    EXPECT_TRUE(disconnects().empty());
    EXPECT_EQ(KOSTRA_StopRealPlay(stream), 1);
}

} // namespace
} // namespace tarn::test
