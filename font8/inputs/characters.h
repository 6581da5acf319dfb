// The characters that font8 draws and compares, whatever input they came
// from, and how their codes are named.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "font_source_format.h"
#include "inputs/pixel_layout.h"

namespace font8 {

struct Character {
    std::uint32_t code = 0;
    std::array<std::uint8_t, 8> rows{};     // a partial last character ends in zeros
    std::array<std::uint8_t, 8> changed{};  // the pixels that a diff marks
};

// The characters of one input, under the name it was given by.
struct InputCharacters {
    std::string name;
    std::vector<Character> characters;
    std::uint32_t last_bytes = 8;  // fewer for a font file's partial last character
};

// How the inputs' bytes are read and which of their characters are kept.
struct Reading {
    PixelLayout layout = PixelLayout::rows;
    std::uint32_t first = 0;           // the code of a font file's first character
    std::uint32_t from = 0;            // the least code kept
    std::uint64_t count = UINT64_MAX;  // the most characters kept, of all inputs
};

// How sheet and show name codes: in hexadecimal (at least four digits, or
// two for single-byte codes), or for a font file in the order of JIS X 0208
// as row and cell.
enum class CodeNames { hexadecimal, byte_hexadecimal, jis0208 };

// "RR-CC": the JIS X 0208 row and cell (from 01) of the character at `code`,
// 94 cells a row, in `out`.
std::string_view jis_row_cell(font2c::NumberText& out, std::uint32_t code);

}  // namespace font8
