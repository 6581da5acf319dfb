// Lays the glyphs of a font out as a font file: 8 bytes per character, in
// the chosen order of characters and pixel layout.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "input_font.h"

namespace font8 {

struct CharacterOrder {
    enum class Kind { jis0208, unicode, native };
    Kind kind = Kind::native;
    char32_t first = 0;  // unicode: the range of code points
    char32_t last = 0;
};

enum class PixelLayout { rows, rows_lsb, columns };

// "jis0208", "unicode:FIRST-LAST" or "native"; none when malformed.
std::optional<CharacterOrder> parse_order(std::string_view text);
// What is wrong with an --order value that parse_order refuses, to tell the user.
std::string order_mistake(std::string_view text);
// "rows", "rows-lsb" or "columns"; none otherwise.
std::optional<PixelLayout> parse_layout(std::string_view text);

struct BuiltFont {
    std::string bytes;
    std::uint32_t characters = 0;
    std::uint32_t missing = 0;  // written as 8 bytes 0
    std::uint32_t cut = 0;      // lost pixels outside the cell
};

// Throws Failure when the font cannot give the order asked for.
BuiltFont build_font(InputFont& font, const CharacterOrder& order, PixelLayout layout);

// The 8 bytes of a cell in a layout.
std::array<std::uint8_t, 8> laid_out(const Cell& cell, PixelLayout layout);
// The pixel rows that 8 bytes in a layout hold: the inverse of laid_out.
std::array<std::uint8_t, 8> rows_of(const std::array<std::uint8_t, 8>& bytes, PixelLayout layout);

}  // namespace font8
