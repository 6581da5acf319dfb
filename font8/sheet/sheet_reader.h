// Reads back a sheet that font8 drew, also after a paint program saved it
// again: a pixel is ink when dark, paper when light, and anything else in a
// cell is refused, so that an edit never turns silently into a wrong byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inputs/characters.h"
#include "sheet/sheet_metadata.h"
#include "system/system.h"

namespace font8 {

// Luminance levels (0 to 255, after compositing on white) below which a
// pixel is ink and above which it is paper: 25% and 75%.
inline constexpr int MOST_INK_LEVEL = 63;
inline constexpr int LEAST_PAPER_LEVEL = 192;

// How a sheet whose "font8" chunk is gone was drawn: the options sheet took.
struct SheetGuess {
    std::uint32_t scale = 4;
    std::uint32_t columns = 32;
    PixelLayout layout = PixelLayout::rows;
    std::uint32_t first = 0;
    std::uint32_t from = 0;
    std::optional<std::uint64_t> count;  // none: the last row's cells tell
};

struct SheetContents {
    SheetMetadata metadata;  // its inputs are those read
    std::vector<InputCharacters> inputs;
};

// Reads the PNG at `path` (its file bounded by the input limit) row by row;
// throws Failure naming `path` and, for a refused pixel, the character and
// the pixel's place in its cell.
SheetContents read_sheet(System& system, const std::string& path, const SheetGuess& guess);
// The same of a PNG in memory, named `name`.
SheetContents read_sheet_bytes(std::string_view bytes, const SheetGuess& guess, const std::string& name);

}  // namespace font8
