// Probing a recorded file for the codec of its first key frame: a device's
// stream by the device stream parser, every container the library writes
// (its framed stream, AVI, MP4) by the player.
#include "decode/DecodeManager.h"

#include "OrbelParser.h"
#include "Talvo.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kProbeBlockBytes = 16384;
constexpr int kEncodeH265 = 5;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
struct ParserDestroyer {
    void operator()(void* parser) const { ORBEL_Destroy(parser); }
};

// 1 for H.265, 0 for another codec, -1 when the parser holds no key frame yet.
int keyFrameCodec(ORBEL_HANDLE parser)
{
    while (const H264_FRAME_INFO* frame = ORBEL_GetNextFrame(parser)) {
        if (frame->nType == ORBEL_FRAME_VIDEO && frame->nSubType == ORBEL_VIDEO_KEY_FRAME)
            return frame->nEncodeType == kEncodeH265 ? 1 : 0;
    }
    return -1;
}

} // namespace

int CDecodeManager::GetRecordFormat(const char* path)
{
    if (!path)
        return -1;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return -1;
    std::unique_ptr<void, ParserDestroyer> parser(ORBEL_Create(0));
    if (!parser)
        return TALVO_GetFileCodec(path);
    std::vector<unsigned char> block(kProbeBlockBytes);
    while (const std::size_t read = std::fread(block.data(), 1, block.size(), file.get())) {
        ORBEL_InputData(parser.get(), block.data(), read);
        const int codec = keyFrameCodec(parser.get());
        if (codec >= 0)
            return codec;
    }
    return TALVO_GetFileCodec(path) == 1 ? 1 : 0;
}
