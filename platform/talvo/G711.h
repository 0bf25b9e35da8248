#pragma once

#include <cstddef>
#include <cstdint>

namespace talvo {

// ITU-T G.711 to 16-bit linear samples; one output sample per input byte.
void decodeAlaw(const std::uint8_t* in, std::size_t count, std::int16_t* out);
void decodeUlaw(const std::uint8_t* in, std::size_t count, std::int16_t* out);

} // namespace talvo
