// Where the pixels of a glyph go in the 8 x 8 cell: the one rule that every
// reader of fonts follows, so that fonts of different heights share their
// baseline.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "input_font.h"

namespace font8 {

constexpr int CELL_PIXELS = 8;

// A font at one size: its nominal size, and its box in whole pixels above
// and below the baseline.
struct FontBox {
    std::int64_t size = 0;
    std::int64_t ascent = 0;
    std::int64_t descent = 0;
};

class CellPlacement {
public:
    // The baseline lies under cell row `baseline_row` - 1; rows after
    // `last_row` are outside the cell.
    CellPlacement(std::int64_t baseline_row, std::int64_t last_row);

    // Inks pixel `x` of the pixel row `row` rows below the baseline (-1 is
    // the row just above it), or marks the cell cut when it falls outside.
    void ink(Cell& cell, std::int64_t x, std::int64_t row) const;

    std::int64_t baseline_row() const { return baseline_row_; }

private:
    std::int64_t baseline_row_;
    std::int64_t last_row_;
};

// The placement of a font's glyphs. Without `rows`, a font no taller than
// the cell keeps all its rows: the baseline goes under row 6 (7 rows above
// it, 1 below, as in most small bitmap fonts), raised by a deeper descent
// as far as the ascent leaves room. With `rows`, those rows of the font's
// box fill the cell from its top. Throws Failure naming `path` for a font
// taller than the cell without `rows`; `sizes` lists the sizes the font has.
CellPlacement place_font(const std::string& path, const FontBox& box, const std::optional<RowRange>& rows,
                         const std::string& sizes);

}  // namespace font8
