// A picture of characters: a PNG sheet (sheet_format.h) of cells, each row
// labelled with its first code, each input starting a row of its own, on
// pages when one picture would be too large to open.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inputs/characters.h"
#include "sheet/sheet_format.h"
#include "system/system.h"

namespace font8 {

// How a sheet is drawn.
struct SheetLayout {
    int scale = 4;
    int columns = 32;
    CodeNames names = CodeNames::hexadecimal;
    // How the inputs were read, told in the sheet so that it reads back.
    PixelLayout pixel_layout = PixelLayout::rows;
    std::uint32_t first = 0;
};

// Why the sheet of the inputs cannot be drawn: wider than a page, or more
// pixels in all than font8 draws (then with the --count of a part that can
// be); none when it can be drawn.
std::optional<std::string> too_large(const std::vector<InputCharacters>& inputs, const SheetLayout& layout);

// A page written, and the codes of its first and last characters.
struct SheetPage {
    std::string path;
    std::uint32_t first_code = 0;
    std::uint32_t last_code = 0;
};

// Writes the sheet of the inputs to output `path` (see System::write_output)
// one pixel row at a time: as one PNG when it fits on a page, else as pages
// page_path(path, 1), page_path(path, 2) ... of whole rows of cells, each
// a sheet of its own. Throws Failure, before writing anything, when the
// sheet cannot be drawn (too_large) or would need pages and `path` is
// standard output. Each page has an iTXt "Comment" chunk per input saying
// "row N: NAME", N counting the page's rows of cells from 1, and a tEXt
// "font8" chunk that tells how to read it back (sheet_metadata.h), unless
// some pixel is marked changed: such a sheet is drawn in colour.
std::vector<SheetPage> write_sheet(System& system, const std::vector<InputCharacters>& inputs,
                                   const SheetLayout& layout, const std::string& path);

}  // namespace font8
