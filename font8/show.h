// Characters drawn on a terminal with block characters.
#pragma once

#include <cstdio>
#include <vector>

#include "character_reader.h"

namespace font8 {

// Writes the characters as text to `out`: per group of eight, a line of their
// codes, then four lines of block characters, two pixel rows to a line. One
// group at a time, stopping at the first failed write: false, errno set.
bool show(const std::vector<Character>& characters, std::FILE* out);

}  // namespace font8
