// A LAN search answer from anyone on the segment.
#include "FuzzInput.h"

#include "cloud/LanSearchAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    readSearchAnswer(reinterpret_cast<const char*>(data), size);
    return 0;
}
