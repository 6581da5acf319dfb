// How the 8 x 8 pixels of a character lie in its 8 bytes: what build
// writes and what sheet and show read back.
#pragma once

#include <array>
#include <cstdint>

#include "inputs/input_font.h"

namespace font8 {

enum class PixelLayout { rows, rows_lsb, columns };

// The 8 bytes of a cell in a layout.
std::array<std::uint8_t, 8> laid_out(const Cell& cell, PixelLayout layout);
// The pixel rows that 8 bytes in a layout hold: the inverse of laid_out.
std::array<std::uint8_t, 8> rows_of(const std::array<std::uint8_t, 8>& bytes, PixelLayout layout);

}  // namespace font8
