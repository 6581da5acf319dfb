// A picture of characters: a PNG sheet of cells, each row labelled with its
// first code, each input starting a row of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inputs/characters.h"
#include "system/system.h"

namespace font8 {

// The sheet's geometry, in units of `scale` pixels: rows of `columns` cells
// of 8 x 8 units with a gap of one unit around each, the code of each row's
// first character in hexadecimal at its left (8 x 8 units a digit, at least
// four digits; or JIS row-cell as "RR-CC"), then a gap of one unit.
struct SheetLayout {
    int scale = 4;
    int columns = 32;
    CodeNames names = CodeNames::hexadecimal;
    // How the inputs were read, told in the sheet so that it reads back.
    PixelLayout pixel_layout = PixelLayout::rows;
    std::uint32_t first = 0;
};

// The options' bounds on the geometry.
inline constexpr std::uint32_t MOST_SCALE = 64;
inline constexpr std::uint32_t MOST_COLUMNS = 1024;

// Gray levels of the sheet.
inline constexpr std::uint8_t INK = 0;
inline constexpr std::uint8_t PAPER = 255;
inline constexpr std::uint8_t GAP = 160;
// A pixel that differs between two fonts, set or clear (font8 diff --sheet).
inline constexpr std::uint8_t CHANGED_INK = 96;
inline constexpr std::uint8_t CHANGED_PAPER = 208;

// The largest sheet drawn: libpng's default limit on each side, which most
// readers keep, and a budget of pixels (a gigabyte of gray, a minute or so of
// work) beyond which a sheet is no use.
inline constexpr std::uint64_t MOST_PIXELS_A_SIDE = 1'000'000;
inline constexpr std::uint64_t MOST_PIXELS = std::uint64_t{1} << 30;

// Why the sheet of the inputs would be larger than the limits above, with
// the --count of a part that can be drawn; none when it can be drawn.
std::optional<std::string> too_large(const std::vector<InputCharacters>& inputs, const SheetLayout& layout);

// Writes the sheet of the inputs as an 8-bit gray PNG to output `path` (see
// System::write_output), one pixel row at a time; throws Failure, before writing
// anything when the sheet would be larger than the limits above. Each input
// starts a row of cells; the gap above it is drawn in ink across the sheet
// after the first input; and an iTXt "Comment" chunk per input says
// "row N: NAME", N counting the sheet's rows of cells from 1; a tEXt
// "font8" chunk tells how to read the sheet back (sheet_metadata.h), unless
// some pixel is marked changed.
void write_sheet(System& system, const std::vector<InputCharacters>& inputs, const SheetLayout& layout,
                 const std::string& path);

}  // namespace font8
