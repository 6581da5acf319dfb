// The project's sample font, examples/hexdigits.fnt, built into font8 to
// label its sheets: the hexadecimal digits at their ASCII codes.
#pragma once

#include <array>
#include <cstdint>

namespace font8 {

extern const std::array<std::uint8_t, 2048> HEXDIGITS_FONT;

}  // namespace font8
