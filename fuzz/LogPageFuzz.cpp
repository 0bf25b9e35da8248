// A device log item: its type word and data text, as a log page carries them,
// classified into the host's record.
#include "Logic/DeviceLogWords.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Whatever the device wrote, both texts end within their fields.
template <std::size_t N> void requireTerminated(const char (&field)[N])
{
    if (::strnlen(field, N) == N)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The type word takes the bytes before the first NUL, the data the rest.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view type = input.substr(0, split);
    const std::string_view text
        = split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
    tagTarn_LogInfo record{};
    tarn::configure::classifyLogItem(type, text, record);
    requireTerminated(record.szText1);
    requireTerminated(record.szText2);
    return 0;
}
