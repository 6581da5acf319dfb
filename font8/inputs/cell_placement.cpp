/*
 * Decides which pixel rows of a font land in the 8 x 8 cell and inks glyph pixels there. Rows are
 * counted from the baseline, negative above it; adding the ascent gives a row of the font's box,
 * adding the baseline row gives a row of the cell. place_font computes that baseline row, and for
 * a font too tall it first runs all glyphs through a RowTally, which needs end_glyph after the
 * pixels of each glyph and best after the last one.
 */
#include "inputs/cell_placement.h"

#include <algorithm>

#include "core/failure.h"

namespace font8 {
namespace {

// Rows above the baseline when the font leaves the choice free: 7, as
// 8-pixel bitmap fonts (misaki, 5x8) and the smaller ones (5x7, 4x6) have it.
constexpr std::int64_t USUAL_BASELINE_ROW = 7;

// A negative ascent or descent counts as 0, so the height can size a vector.
std::int64_t box_height(const FontBox& box) {
    return std::max<std::int64_t>(box.ascent, 0) + std::max<std::int64_t>(box.descent, 0);
}

std::string count_of(std::uint64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Rows of the font's box that fill the cell from its top.
CellPlacement placed_in(const FontBox& box, const RowRange& rows, std::optional<SuggestedRows> suggested) {
    // With an ascent of 10 and rows 2-9 the baseline row is 8 and the last cell row 7: the row
    // just above the baseline, -1, lands in cell row 7, and box row 1 falls at -1, outside.
    return {std::max<std::int64_t>(box.ascent, 0) - rows.first, std::int64_t{rows.last} - rows.first,
            std::move(suggested)};
}

// A font taller than the cell placed in the rows that lose the fewest pixels
// of its glyphs, which the user has yet to choose.
CellPlacement placed_in_suggested_rows(const std::string& path, const FontBox& box, const std::string& sizes,
                                       const GlyphTallier& tally_glyphs) {
    RowTally tally(box);
    tally_glyphs(tally);
    const RowRange best = tally.best();
    SuggestedRows suggested{path, "size " + std::to_string(box.size) + " is " +
                                      std::to_string(box_height(box)) +
                                      " pixels tall, more than the cell's 8 (sizes: " + sizes + "); --rows " +
                                      std::to_string(best.first) + "-" + std::to_string(best.last) +
                                      " keeps the 8 rows that lose the fewest pixels"};
    return placed_in(box, best, std::move(suggested));
}

}  // namespace

// A box without descent (a PSF font's) tells no baseline: every window of it
// is a candidate.
RowTally::RowTally(const FontBox& box)
    : ascent_(std::max<std::int64_t>(box.ascent, 0)),
      pixels_by_row_(static_cast<std::size_t>(box_height(box))) {
    const std::int64_t last_top = std::max<std::int64_t>(box_height(box) - CELL_PIXELS, 0);
    const bool has_baseline = box.descent > 0;
    // A window holds the row above the baseline, ascent - 1, when its top lies between ascent - 8
    // and ascent - 1, clamped to the box. Ascent 10 and descent 3 give tops 2 to 5, so four
    // windows.
    first_window_ = has_baseline ? std::clamp<std::int64_t>(ascent_ - CELL_PIXELS, 0, last_top) : 0;
    const std::int64_t last_window =
        has_baseline ? std::clamp<std::int64_t>(ascent_ - 1, 0, last_top) : last_top;
    glyphs_cut_.resize(static_cast<std::size_t>(last_window - first_window_ + 1));
}

void RowTally::ink(std::int64_t row) {
    const std::int64_t box_row = ascent_ + row;
    // Counted even outside the box, so that such a pixel is lost in every window.
    ++pixels_;
    if (box_row >= 0 && box_row < static_cast<std::int64_t>(pixels_by_row_.size()))
        ++pixels_by_row_[static_cast<std::size_t>(box_row)];
    // The bottom still holds the previous glyph's value, so the first pixel of a glyph overwrites
    // it.
    if (!glyph_top_) glyph_bottom_ = box_row;
    glyph_top_ = std::min(glyph_top_.value_or(box_row), box_row);
    glyph_bottom_ = std::max(glyph_bottom_, box_row);
}

void RowTally::end_glyph() {
    // A glyph without ink, such as a space, is cut by no window.
    if (!glyph_top_) return;
    for (std::size_t window = 0; window < glyphs_cut_.size(); ++window) {
        const std::int64_t top = first_window_ + static_cast<std::int64_t>(window);
        if (*glyph_top_ < top || glyph_bottom_ >= top + CELL_PIXELS) ++glyphs_cut_[window];
    }
    glyph_top_.reset();
}

RowRange RowTally::best() const {
    struct Window {
        std::size_t top = 0;
        std::uint64_t pixels_cut = 0;
        std::uint64_t glyphs_cut = 0;
    };
    std::optional<Window> best;
    for (std::size_t window = 0; window < glyphs_cut_.size(); ++window) {
        const auto top = static_cast<std::size_t>(first_window_) + window;
        std::uint64_t kept = 0;
        for (std::size_t row = top; row < std::min(top + CELL_PIXELS, pixels_by_row_.size()); ++row)
            kept += pixels_by_row_[row];
        const Window candidate{top, pixels_ - kept, glyphs_cut_[window]};
        // Strict comparisons keep the topmost window on a full tie.
        if (!best || candidate.pixels_cut < best->pixels_cut ||
            (candidate.pixels_cut == best->pixels_cut && candidate.glyphs_cut < best->glyphs_cut)) {
            best = candidate;
        }
    }
    return {static_cast<std::uint32_t>(best->top), static_cast<std::uint32_t>(best->top + CELL_PIXELS - 1)};
}

CellPlacement::CellPlacement(std::int64_t baseline_row, std::int64_t last_row,
                             std::optional<SuggestedRows> suggested)
    : baseline_row_(baseline_row), last_row_(last_row), suggested_(std::move(suggested)) {}

void CellPlacement::ink(Cell& cell, std::int64_t x, std::int64_t row) const {
    const std::int64_t cell_row = baseline_row_ + row;
    // last_row_ alone bounds the index below, so it must not exceed 7.
    if (x < 0 || x >= CELL_PIXELS || cell_row < 0 || cell_row > last_row_) {
        cell.cut = true;
        return;
    }
    cell.rows[static_cast<std::size_t>(cell_row)] |= static_cast<std::uint8_t>(0x80U >> x);
}

CellPlacement place_font(const std::string& path, const FontBox& box, const std::optional<RowRange>& rows,
                         const std::string& sizes, const GlyphTallier& tally_glyphs) {
    const std::int64_t ascent = std::max<std::int64_t>(box.ascent, 0);
    const std::int64_t descent = std::max<std::int64_t>(box.descent, 0);
    if (rows && rows->last >= ascent + descent) {
        throw Failure(path, "--rows " + std::to_string(rows->first) + "-" + std::to_string(rows->last) +
                                " goes beyond the " +
                                count_of(static_cast<std::uint64_t>(ascent + descent), "row") + " of size " +
                                std::to_string(box.size) + " (0 to " + std::to_string(ascent + descent - 1) +
                                ")");
    }
    if (rows) return placed_in(box, *rows, std::nullopt);
    if (ascent + descent > CELL_PIXELS) return placed_in_suggested_rows(path, box, sizes, tally_glyphs);
    // Ascent 5 and descent 2 give min(7, 6) = 6, leaving cell rows 6 and 7 for the descent; ascent
    // 8 and descent 0 give 8, as the ascent must fit whole.
    return {std::max(ascent, std::min(USUAL_BASELINE_ROW, CELL_PIXELS - descent)), CELL_PIXELS - 1};
}

}  // namespace font8
