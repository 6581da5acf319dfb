/*
 * Maps font pixels to cell rows: place_font picks the row where the baseline falls, and ink adds
 * it to a pixel's row before setting the bit.
 */
#include "cell_placement.h"

#include <algorithm>

#include "failure.h"

namespace font8 {
namespace {

// Rows above the baseline when the font leaves the choice free: 7, as
// 8-pixel bitmap fonts (misaki, 5x8) and the smaller ones (5x7, 4x6) have it.
constexpr std::int64_t USUAL_BASELINE_ROW = 7;

}  // namespace

CellPlacement::CellPlacement(std::int64_t baseline_row, std::int64_t last_row)
    : baseline_row_(baseline_row), last_row_(last_row) {}

void CellPlacement::ink(Cell& cell, std::int64_t x, std::int64_t row) const {
    const std::int64_t cell_row = baseline_row_ + row;
    // Tested before the shift and the index below; a pixel outside leaves the rows as they were.
    if (x < 0 || x >= CELL_PIXELS || cell_row < 0 || cell_row > last_row_) {
        cell.cut = true;
        return;
    }
    cell.rows[static_cast<std::size_t>(cell_row)] |= static_cast<std::uint8_t>(0x80U >> x);
}

CellPlacement place_font(const std::string& path, const FontBox& box, const std::optional<RowRange>& rows,
                         const std::string& sizes) {
    const std::int64_t ascent = std::max<std::int64_t>(box.ascent, 0);
    const std::int64_t descent = std::max<std::int64_t>(box.descent, 0);
    // The baseline may lie outside the cell: ascent 10 with rows 2-9 gives baseline row 8 and last
    // row 7.
    if (rows) return {ascent - rows->first, std::int64_t{rows->last} - rows->first};
    if (ascent + descent > CELL_PIXELS) {
        throw Failure(path, "size " + std::to_string(box.size) + " is " + std::to_string(ascent + descent) +
                                " pixels tall, more than the cell's 8 (sizes: " + sizes +
                                "); --rows FIRST-LAST keeps up to 8 of its rows");
    }
    // Ascent 5 and descent 3 give max(5, min(7, 5)) = 5; ascent 8 and descent 0 give 8.
    return {std::max(ascent, std::min(USUAL_BASELINE_ROW, CELL_PIXELS - descent)), CELL_PIXELS - 1};
}

}  // namespace font8
