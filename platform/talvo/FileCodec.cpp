/*
 * Finds a file's video codec by trying the player's own reader first and FFmpeg's container parser
 * second, so the fallback also serves files in which the reader meets no key frame.
 */
#include "FileCodec.h"

#include "FileSource.h"
#include "StreamFormat.h"

#include <cstdio>
#include <memory>

extern "C" {
#include <libavformat/avformat.h>
}

namespace talvo {
namespace {

struct InputClose {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

// A container the player does not read itself: its header names the codec.
int containerCodec(const std::string& path)
{
    AVFormatContext* opened = nullptr;
    // On failure FFmpeg frees the context itself, so ownership is taken only after success.
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0)
        return 0;
    std::unique_ptr<AVFormatContext, InputClose> input(opened);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVCodecParameters* codec = input->streams[i]->codecpar;
        // The first video stream decides; later ones are not looked at.
        if (codec->codec_type == AVMEDIA_TYPE_VIDEO)
            return codec->codec_id == AV_CODEC_ID_HEVC ? 1 : 0;
    }
    return 0;
}

} // namespace

int fileCodec(const std::string& path)
{
    // Opened only to tell an unreadable file from one without a known codec.
    if (std::FILE* file = std::fopen(path.c_str(), "rb"))
        std::fclose(file);
    else
        return -1;
    int error = 0;
    if (const auto source = openFileSource(path, error)) {
        QueuedFrame frame;
        while (source->next(frame))
            if (frame.isKeyFrame())
                return frame.header.encodeType == TSF_ENCODE_H265 ? 1 : 0;
    }
    return containerCodec(path);
}

} // namespace talvo
