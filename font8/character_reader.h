// The characters that sheet and show draw: from a font file, or from the
// font source files that font2c wrote, read back with the reader.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace font8 {

struct Character {
    std::uint32_t code = 0;
    std::array<std::uint8_t, 8> rows{};  // a partial last character ends in zeros
};

// Every character of the inputs, in order: a name ending in ".c" is a font
// source file (fontNN.c), whose codes start at its header's first code;
// anything else a font file, whose codes start at 0. Throws Failure.
std::vector<Character> read_characters(const std::vector<std::string>& inputs);

}  // namespace font8
