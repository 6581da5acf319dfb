// Where the pixels of a glyph go in the 8 x 8 cell: the one rule that every
// reader of fonts follows, so that fonts of different heights share their
// baseline.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "inputs/input_font.h"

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
    // `last_row` are outside the cell; `suggested` when the rows were not
    // the user's choice.
    CellPlacement(std::int64_t baseline_row, std::int64_t last_row,
                  std::optional<SuggestedRows> suggested = std::nullopt);

    // Inks pixel `x` of the pixel row `row` rows below the baseline (-1 is
    // the row just above it), or marks the cell cut when it falls outside.
    void ink(Cell& cell, std::int64_t x, std::int64_t row) const;

    std::int64_t baseline_row() const { return baseline_row_; }
    const std::optional<SuggestedRows>& suggested_rows() const { return suggested_; }

private:
    std::int64_t baseline_row_;
    std::int64_t last_row_;
    std::optional<SuggestedRows> suggested_;
};

// Which 8 rows of a font taller than the cell to keep: of the windows of 8
// rows that hold the row just above the baseline, the one whose glyphs lose
// the fewest pixels. Glyphs are tallied one after the other, pixel by pixel;
// it keeps a count per row of the font's box, not the glyphs. The characters
// those rows cut are counted by the build, by the order's characters: a
// glyph may stand for several of them, or for none.
class RowTally {
public:
    explicit RowTally(const FontBox& box);

    // A pixel of the glyph tallied, `row` rows below the baseline as in
    // CellPlacement::ink.
    void ink(std::int64_t row);
    // Ends the glyph tallied.
    void end_glyph();

    // The window that loses the fewest pixels; of those that lose as few,
    // the one that cuts the fewest glyphs.
    RowRange best() const;

private:
    std::int64_t ascent_;
    std::int64_t first_window_ = 0;  // the top row of the first window that keeps the baseline
    std::vector<std::uint64_t> pixels_by_row_;
    std::vector<std::uint64_t> glyphs_cut_;  // by window
    std::uint64_t pixels_ = 0;
    std::optional<std::int64_t> glyph_top_;  // rows of the box; outside it too
    std::int64_t glyph_bottom_ = 0;
};

// Tallies every glyph of a font at the size chosen.
using GlyphTallier = std::function<void(RowTally&)>;

// The placement of a font's glyphs. Without `rows`, a font no taller than
// the cell keeps all its rows: the baseline goes under row 6 (7 rows above
// it, 1 below, as in most small bitmap fonts), raised by a deeper descent
// as far as the ascent leaves room. With `rows`, those rows of the font's
// box fill the cell from its top. A font taller than the cell without
// `rows` is placed in the rows that `tally_glyphs` finds, suggested rows
// that name `path` and `sizes` (the sizes the font has), which the build
// refuses. Rows beyond the font's box are refused: throws Failure naming
// `path`.
CellPlacement place_font(const std::string& path, const FontBox& box, const std::optional<RowRange>& rows,
                         const std::string& sizes, const GlyphTallier& tally_glyphs);

}  // namespace font8
