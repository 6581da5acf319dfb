// Characters drawn on a terminal with block characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "character_reader.h"

namespace font8 {

// The characters from code `from` on, at most `count` of them, as text: per
// group of eight, a line of their codes, then four lines of block characters,
// two pixel rows to a line.
std::string show(const std::vector<Character>& characters, std::uint32_t from, std::uint64_t count);

}  // namespace font8
