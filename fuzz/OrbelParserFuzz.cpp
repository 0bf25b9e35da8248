// The SDK's stream parser through its C interface.
#include "FuzzInput.h"

#include "OrbelParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ORBEL_HANDLE parser = ORBEL_Create(0);
    std::size_t offset = 0;
    while (offset < size) {
        // The byte at the start of a piece also sets its length, from 1 to 211: a value of 212
        // gives 1 + 212 % 211 = 2. The minimum of 1 keeps the loop moving.
        const std::size_t length = std::min<std::size_t>(1 + data[offset] % 211, size - offset);
        ORBEL_InputData(parser, data + offset, static_cast<unsigned long>(length));
        while (H264_FRAME_INFO* frame = ORBEL_GetNextFrame(parser)) {
            // Volatile keeps the reads from being optimised away, so every byte a frame claims is
            // really touched.
            volatile std::uint8_t sum = 0;
            for (std::uint64_t i = 0; i < frame->nLength; ++i)
                sum = sum + frame->pHeader[i];
            for (std::uint64_t i = 0; i < frame->nFrameLength; ++i)
                sum = sum + frame->pContent[i];
        }
        offset += length;
    }
    ORBEL_Destroy(parser);
    return 0;
}
