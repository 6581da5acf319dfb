// How the 8 x 8 pixels of a character lie in its 8 bytes: what build
// writes and what sheet and show read back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "inputs/input_font.h"

namespace font8 {

enum class PixelLayout { rows, rows_lsb, columns };

// Each layout's name, as --layout and a sheet's metadata spell it.
struct PixelLayoutName {
    PixelLayout layout;
    std::string_view name;
};
inline constexpr std::array<PixelLayoutName, 3> PIXEL_LAYOUTS = {{
    {PixelLayout::rows, "rows"},
    {PixelLayout::rows_lsb, "rows-lsb"},
    {PixelLayout::columns, "columns"},
}};

std::string_view name_of(PixelLayout layout);
// The layout of a name; none for any other text.
std::optional<PixelLayout> parse_layout(std::string_view text);

// The 8 bytes of a cell in a layout.
std::array<std::uint8_t, 8> laid_out(const Cell& cell, PixelLayout layout);
// The pixel rows that 8 bytes in a layout hold: the inverse of laid_out.
std::array<std::uint8_t, 8> rows_of(const std::array<std::uint8_t, 8>& bytes, PixelLayout layout);

}  // namespace font8
