// Characters drawn on a terminal with block characters.
#pragma once

#include <cstdio>
#include <vector>

#include "inputs/characters.h"

namespace font8 {

// How pixels are drawn: two pixel rows to a line of block characters, or,
// for a console whose font has no block characters, one row to a line of
// "#" (ink) and "." (paper).
enum class ShowStyle { blocks, plain };

// Writes the characters of the inputs as text to `out`: per group of eight
// of an input, a line of their codes, then the lines of their pixels. Of
// more than one input, each starts with a line "==> NAME <==", after a blank
// line but for the first, as head(1) does. One group at a time, stopping at
// the first failed write: false, errno set.
bool show(const std::vector<InputCharacters>& inputs, CodeNames names, ShowStyle style, std::FILE* out);

}  // namespace font8
