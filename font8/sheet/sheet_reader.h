// Reads back a sheet that font8 drew (sheet_format.h), also after a paint
// program saved it again: a pixel is ink when dark, paper when light; the
// row labels give the codes, and the "font8" chunk and the options must
// agree with them. Anything else is refused, so that an edit never turns
// silently into a wrong byte.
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

// How a sheet was drawn, as the options tell it: what reads a sheet whose
// "font8" chunk is gone, and what the labels and the chunk must agree with.
struct SheetGuess {
    std::uint32_t scale = 4;
    std::uint32_t columns = 32;
    PixelLayout layout = PixelLayout::rows;
    std::uint32_t first = 0;
    std::optional<std::uint32_t> from;   // given: the first row's label must name it
    std::optional<std::uint64_t> count;  // none: the sheet shows where its characters end
    std::optional<CodeNames> names;      // of --order: the labels must be in its form
};

struct SheetContents {
    SheetMetadata metadata;  // its inputs are those read
    std::vector<InputCharacters> inputs;
    // Where the codes came from when the labels are cropped off: said to the user.
    std::optional<std::string> codes_without_labels;
};

// Reads the PNG at `path` (its file bounded by the input limit) row by row;
// throws Failure naming `path` and what is wrong: for a refused pixel, the
// character and the pixel's place in its cell.
SheetContents read_sheet(System& system, const std::string& path, const SheetGuess& guess);
// The same of a PNG in memory, named `name`.
SheetContents read_sheet_bytes(std::string_view bytes, const SheetGuess& guess, const std::string& name);

}  // namespace font8
