// The sheet format, stated once: where everything lies on a sheet, its
// tones, and the symbols of its labels. The drawer and the reader are both
// built on this, so that the reader accepts only what the drawer defines.
//
// A sheet is an 8-bit gray PNG laid out in units of `scale` x `scale`
// pixels. Version 2, drawn now:
//
//   - a margin of one unit of gap around everything;
//   - the column headers across the top: the offset of each column, in the
//     numbering of the labels, its digits stacked top to bottom in the
//     column's cell width; then LABEL_GAP_UNITS of gap;
//   - the row labels down the left, level with their row of cells: the code
//     of the row's first character; then LABEL_GAP_UNITS of gap;
//   - the grid: cells of 8 x 8 units with a unit of gap around each. A place
//     past a row's last character is left in the gap's tone. The gap below
//     the last row of an input that another follows is a line of ink across
//     the sheet.
//
// Version 1 had neither margin nor headers: its labels began at the left
// edge, and its grid right after them. Either band may be cropped off; then
// the grid's first gap is the sheet's edge.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "inputs/characters.h"

namespace font8 {

inline constexpr std::uint32_t SHEET_VERSION = 2;
inline constexpr std::uint32_t OLDEST_SHEET_VERSION = 1;

inline constexpr std::uint64_t CELL_UNITS = 8;
inline constexpr std::uint64_t PITCH_UNITS = CELL_UNITS + 1;
inline constexpr std::uint64_t SYMBOL_UNITS = 8;
// The gap around everything, in version 2.
inline constexpr std::uint64_t MARGIN_UNITS = 1;
// Chosen so that no count of header symbols from 1 to 4 makes a sheet whose
// height a version 1 sheet or a sheet without headers could have.
inline constexpr std::uint64_t LABEL_GAP_UNITS = 4;

// Gray levels of a sheet.
inline constexpr std::uint8_t INK = 0;
inline constexpr std::uint8_t PAPER = 255;
inline constexpr std::uint8_t GAP = 160;

// A pixel that differs between two fonts (font8 diff --sheet), drawn in
// colour: blue where it is ink, orange where it is paper. Their luminances
// (about 75 and 170) keep them apart from ink, paper and each other in gray.
struct Colour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};
inline constexpr Colour CHANGED_INK = {0, 80, 255};
inline constexpr Colour CHANGED_PAPER = {255, 160, 0};

// Luminance levels (0 to 255, after compositing on white) at or below which
// a pixel is ink and at or above which it is paper: 25% and 75%.
inline constexpr int MOST_INK_LEVEL = 63;
inline constexpr int LEAST_PAPER_LEVEL = 192;

// The options' bounds on the geometry.
inline constexpr std::uint32_t MOST_SCALE = 64;
inline constexpr std::uint32_t MOST_COLUMNS = 1024;

// No page of a sheet is wider or taller than this, so that common paint
// programs, imaging libraries and browsers all open it: many stop at 16384
// pixels, and Debian's ImageMagick policy at "16KP", 16,000. A larger sheet
// is drawn on pages.
inline constexpr std::uint64_t MOST_PAGE_SIDE = 16000;
// The pixels of all pages together: a gigabyte of gray, a minute or so of
// work, beyond which a sheet is no use.
inline constexpr std::uint64_t MOST_PIXELS = std::uint64_t{1} << 30;
// The largest picture that the reader takes: libpng's default limit on each side.
inline constexpr std::uint64_t MOST_READ_SIDE = 1'000'000;

// The 8 x 8 glyph of a label symbol: a hexadecimal digit, '-' or ' '.
using SymbolGlyph = std::array<std::uint8_t, 8>;
SymbolGlyph symbol_glyph(char symbol);
// The symbol whose glyph `glyph` is; none for any other.
std::optional<char> symbol_of(const SymbolGlyph& glyph);

// The label of a row that starts at `code`: hexadecimal with leading zeros
// (at least four digits, two for single-byte codes), or JIS row and cell
// "RR-CC" followed by blanks, at least `width` symbols.
std::string row_label(std::uint32_t code, CodeNames names, std::size_t width = 0);
// The code that a label read back names: hexadecimal digits, or "RR-CC";
// blanks after it are padding. None for anything else.
std::optional<std::uint32_t> code_of_label(std::string_view label);
// Whether a label is in JIS row and cell.
bool is_row_cell_label(std::string_view label);

// The header of column `column` of `columns`: its offset, hexadecimal or
// (for JIS row-cell labels) decimal, with leading zeros to the width of the last.
std::string column_header(std::uint32_t column, std::uint32_t columns, CodeNames names);
std::size_t header_symbols(std::uint32_t columns, CodeNames names);

// Where everything lies on a sheet, in units.
struct SheetGeometry {
    std::uint32_t version = SHEET_VERSION;
    std::uint32_t scale = 4;
    std::uint32_t columns = 32;
    std::uint64_t rows = 0;
    std::size_t label_symbols = 0;   // none: the labels are cropped off
    std::size_t header_symbols = 0;  // none: no headers (version 1), or cropped off

    bool has_labels() const { return label_symbols > 0; }
    bool has_headers() const { return header_symbols > 0; }
    // The first unit of the labels; the headers start at MARGIN_UNITS.
    std::uint64_t label_x() const { return version >= 2 ? MARGIN_UNITS : 0; }
    // The grid's first gap, left and top.
    std::uint64_t grid_x() const;
    std::uint64_t grid_y() const;
    std::uint64_t cell_x(std::uint64_t column) const { return grid_x() + 1 + column * PITCH_UNITS; }
    std::uint64_t cell_y(std::uint64_t row) const { return grid_y() + 1 + row * PITCH_UNITS; }
    std::uint64_t width_units() const { return grid_x() + std::uint64_t{columns} * PITCH_UNITS + 1; }
    std::uint64_t height_units() const { return grid_y() + rows * PITCH_UNITS + 1; }
    std::uint64_t width() const { return width_units() * scale; }
    std::uint64_t height() const { return height_units() * scale; }
};

// The geometries of `version`, `scale` and `columns` that a picture of
// `width` x `height` pixels can be: the labels and the headers there or
// cropped off, label symbols and rows as the size gives. None when no
// geometry fits.
std::optional<SheetGeometry> geometry_of_size(std::uint32_t version, std::uint32_t scale,
                                              std::uint32_t columns, std::uint64_t width,
                                              std::uint64_t height);

// Where the page `page` (from 1) of a sheet drawn to `path` goes: "NAME-01.png" of "NAME.png".
std::string page_path(const std::string& path, std::size_t page);

}  // namespace font8
