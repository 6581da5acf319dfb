// The input font that font8 builds a font file from (BDF, PCF, PSF,
// TrueType...), seen as 8 x 8 cells: its glyphs by Unicode code point or in
// its own order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace font8 {

// One character: 8 pixel rows, the top row first, the leftmost pixel in the
// most significant bit; `cut` when pixels of the glyph fell outside the cell.
struct Cell {
    std::array<std::uint8_t, 8> rows{};
    bool cut = false;
};

class InputFont {
public:
    virtual ~InputFont() = default;

    // The glyph of a Unicode code point, or none when the font lacks it.
    // Throws Failure when the font has no Unicode mapping at all.
    virtual std::optional<Cell> unicode_glyph(char32_t code_point) = 0;
    // The font's own order: how many places it has, and the glyph at each.
    virtual std::uint32_t native_count() = 0;
    virtual std::optional<Cell> native_glyph(std::uint32_t place) = 0;
};

}  // namespace font8
