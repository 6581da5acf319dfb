// The characters that sheet and show draw: from a font file, or from the
// font source files that font2c wrote, read back with the reader.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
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

// The characters whose code is `from` or more, at most `count` of them, in order.
std::vector<Character> characters_from(const std::vector<Character>& characters, std::uint32_t from,
                                       std::uint64_t count);

// A font file is any bytes at all, but a font, an archive or a picture given
// in its place is a mistake worth naming: throws Failure saying what
// `bytes`, the start of font file `path`, are, and which command takes them.
void refuse_other_format(const std::string& path, std::string_view bytes);
// The same for a file not read yet: only a regular file is looked into, as
// reading a FIFO would take its bytes.
void refuse_other_format(const std::string& path);

}  // namespace font8
