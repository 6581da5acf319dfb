// Glyphs for the unit tests of building and of the pixel layout.
#pragma once

#include <array>
#include <cstdint>

namespace font8::testing {

using Bytes = std::array<std::uint8_t, 8>;

namespace glyphs {

// Glyphs whose pixels say where they went: an L in the top left corner, one
// pixel next to the top left, one in the bottom right corner; and the same
// mirrored (rows-lsb) and turned into columns, the top pixel in bit 0.
constexpr Bytes L_SHAPE = {0x80, 0x80, 0x80, 0xF0, 0, 0, 0, 0};
constexpr Bytes L_SHAPE_MIRRORED = {0x01, 0x01, 0x01, 0x0F, 0, 0, 0, 0};
constexpr Bytes L_SHAPE_IN_COLUMNS = {0x0F, 0x08, 0x08, 0x08, 0, 0, 0, 0};
constexpr Bytes SECOND_OF_TOP_ROW = {0x40, 0, 0, 0, 0, 0, 0, 0};
constexpr Bytes SECOND_OF_TOP_ROW_MIRRORED = {0x02, 0, 0, 0, 0, 0, 0, 0};
constexpr Bytes SECOND_OF_TOP_ROW_IN_COLUMNS = {0, 0x01, 0, 0, 0, 0, 0, 0};
constexpr Bytes BOTTOM_RIGHT = {0, 0, 0, 0, 0, 0, 0, 0x01};
constexpr Bytes BOTTOM_RIGHT_MIRRORED = {0, 0, 0, 0, 0, 0, 0, 0x80};
constexpr Bytes BOTTOM_RIGHT_IN_COLUMNS = {0, 0, 0, 0, 0, 0, 0, 0x80};

}  // namespace glyphs
}  // namespace font8::testing
