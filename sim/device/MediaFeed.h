#pragma once

// Where a simulated stream's frames come from: a moving test picture with a
// tone, encoded once and looped, or a recorded H.264/H.265 input passed
// through at its own pace. Either gives frames one by one with their spacing.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarn::devsim {

struct MediaFrame {
    enum class Kind { KeyFrame, Video, Audio };
    Kind kind = Kind::Video;
    std::string payload;         // Annex B video (key frames with their parameter sets) or G.711 A-law
    std::uint8_t encodeType = 0; // video: the stream format's encode type
    int width = 0;               // key frames
    int height = 0;
    int frameRate = 0;
};

class MediaFeed {
public:
    virtual ~MediaFeed() = default;
    // The next frame and how long after the previous one it is due. False
    // when the feed cannot go on (the input broke).
    virtual bool next(MediaFrame& frame, std::chrono::microseconds& gap) = 0;
};

// The test picture of one size and channel, encoded on first use and shared
// by every stream that shows it. Channel N's pictures carry N bright squares
// in a dark band along the bottom (channelMark; channel 0's band is empty),
// and the moving bar's top rows are the same for every channel. Null with the
// reason when the encoders fail.
std::unique_ptr<MediaFeed> makeTestPatternFeed(int width, int height, std::string& error);
std::unique_ptr<MediaFeed> makeTestPatternFeed(int width, int height, int channel, std::string& error);

// Where the channel mark lies in a picture of this size: square k (from 0)
// covers luma columns [k * pitch + pitch - side, (k + 1) * pitch) of rows
// [top, top + side); the band around them is dark (16), a square bright (235).
struct ChannelMark {
    int pitch = 0;
    int side = 0;
    int top = 0;
};
ChannelMark channelMark(int width, int height);

// A recording opened with libavformat, looped at its end unless `loop` is
// false. Null with the reason when it cannot be opened or holds no
// H.264/H.265 video.
std::unique_ptr<MediaFeed> makeFileFeed(const std::string& input, std::string& error, bool loop = true);
// The frames of `first` until it ends, then those of `then`.
std::unique_ptr<MediaFeed> makeChainFeed(std::unique_ptr<MediaFeed> first, std::unique_ptr<MediaFeed> then);

} // namespace tarn::devsim
