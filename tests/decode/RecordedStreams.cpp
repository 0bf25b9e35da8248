/*
 * Feeds a whole framed stream to the parser in one call, then pulls frames until it returns null.
 * What is kept of a frame is copied before the parser is destroyed.
 */
#include "RecordedStreams.h"

#include "OrbelParser.h"

namespace tarn::test {

std::vector<Bytes> framesOf(const Bytes& stream)
{
    std::vector<Bytes> frames;
    ORBEL_HANDLE parser = ORBEL_Create(0);
    ORBEL_InputData(parser, stream.data(), static_cast<unsigned long>(stream.size()));
    while (H264_FRAME_INFO* frame = ORBEL_GetNextFrame(parser))
        frames.emplace_back(frame->pHeader, frame->pHeader + frame->nLength);
    ORBEL_Destroy(parser);
    return frames;
}

bool extractVideo(const QString& file, const QString& annexB)
{
    const QByteArray bytes = readFile(file);
    ORBEL_HANDLE parser = ORBEL_Create(0);
    ORBEL_InputData(parser, reinterpret_cast<const unsigned char*>(bytes.constData()),
        static_cast<unsigned long>(bytes.size()));
    Bytes video;
    while (H264_FRAME_INFO* frame = ORBEL_GetNextFrame(parser)) {
        const bool key = frame->nType == ORBEL_FRAME_VIDEO && frame->nSubType == ORBEL_VIDEO_KEY_FRAME;
        // `video` stays empty until the first key frame, so it doubles as the start switch: delta,
        // key, delta gives key, delta. Only the payload is added, without the frame header.
        if (frame->nType == ORBEL_FRAME_VIDEO && (key || !video.empty()))
            appendBytes(video, frame->pContent, frame->nFrameLength);
    }
    ORBEL_Destroy(parser);
    // Without video, no output file is written.
    return !video.empty() && writeFile(annexB, video);
}

} // namespace tarn::test
