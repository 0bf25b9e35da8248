// The framed stream of a device, fed in pieces of the sizes the input names.
#include "FuzzInput.h"

#include "FrameSplitter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarn::fuzz::InputReader input(data, size);
    // A small bound makes the refusal path reachable with small inputs.
    const auto bound = 64 + input.take<std::uint16_t>();
    tarn::stream::FrameSplitter splitter(bound);
    const std::string_view bytes = input.rest();
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const std::size_t piece = 1 + (static_cast<unsigned char>(bytes[offset]) % 97);
        const std::size_t length = std::min(piece, bytes.size() - offset);
        if (!splitter.append(reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset, length))
            splitter.reset();
        while (auto frame = splitter.next()) {
            // Touch every byte the frame claims, so that a frame reaching past
            // what was appended shows up.
            volatile std::uint8_t sum = 0;
            for (std::size_t i = 0; i < frame->length; ++i)
                sum = sum + frame->data[i];
        }
        offset += length;
    }
    return 0;
}
