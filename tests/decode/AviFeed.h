#pragma once

// Feeds a framed stream to an AVI writer the way a decode channel does: in
// pieces through the stream parser, passing video, audio and side data.

#include "OrbelParser.h"
#include "decode/AviWriter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tarn::test {

constexpr std::size_t kFeedPiece = 65536;

// Returns the writer's result for each frame passed; `afterFrame` (when set)
// is called after each with the number of video frames passed so far.
inline std::vector<int> feedStream(void* writer, const std::vector<std::uint8_t>& stream,
    const std::function<void(int videoFrames)>& afterFrame = {})
{
    std::vector<int> results;
    ORBEL_HANDLE parser = ORBEL_Create(0);
    int video = 0;
    for (std::size_t at = 0; at < stream.size(); at += kFeedPiece) {
        const std::size_t n = std::min(kFeedPiece, stream.size() - at);
        ORBEL_InputData(parser, stream.data() + at, static_cast<unsigned long>(n));
        while (H264_FRAME_INFO* frame = ORBEL_GetNextFrame(parser)) {
            if (frame->nType != ORBEL_FRAME_VIDEO && frame->nType != ORBEL_FRAME_AUDIO
                && frame->nType != ORBEL_FRAME_OTHER)
                continue;
            results.push_back(
                aviConv_addFrame(writer, frame->pHeader, static_cast<int>(frame->nLength), frame));
            video += frame->nType == ORBEL_FRAME_VIDEO ? 1 : 0;
            if (afterFrame)
                afterFrame(video);
        }
    }
    ORBEL_Destroy(parser);
    return results;
}

} // namespace tarn::test
