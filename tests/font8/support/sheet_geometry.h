// The sheet format as the tests know it, written apart from font8's own
// code so that a mistake in font8's geometry cannot hide in the tests: where
// the margin, the row labels, the column headers and the cells lie, in units
// of `scale` x `scale` pixels; the symbols of the labels, taken from the
// project's sample font examples/hexdigits.fnt; how rows of cells go onto
// pages; and whole sheets drawn pixel by pixel, to compare with what font8
// draws or to hand to its reader.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace font8::testing {

using Glyph = std::array<std::uint8_t, 8>;

// The gray levels of a sheet.
inline constexpr std::uint8_t INK = 0;
inline constexpr std::uint8_t PAPER = 255;
inline constexpr std::uint8_t GAP = 160;

// A pixel in colour, for the sheet of a diff.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb CHANGED_INK = {0, 80, 255};
inline constexpr Rgb CHANGED_PAPER = {255, 160, 0};

// No page is wider or taller than this; all pages together hold no more pixels than ALL_PAGES_PIXELS.
inline constexpr std::uint64_t PAGE_SIDE = 16000;
inline constexpr std::uint64_t ALL_PAGES_PIXELS = std::uint64_t{1} << 30;

// How a sheet names its rows and columns.
enum class Numbering {
    hexadecimal,   // labels of at least four digits, hexadecimal headers
    single_byte,   // cp437 and jisx0201: labels of at least two digits
    jis_row_cell,  // "RR-CC" labels, decimal headers
};

// The label of a row that starts at `code`, padded to `width` symbols.
std::string row_label(std::uint32_t code, Numbering numbering, std::size_t width = 0);
// The digits of each column's header, and the header of `column`.
int header_symbols(int columns, Numbering numbering);
std::string column_header(int column, int columns, Numbering numbering);
// The 8 x 8 glyph of a label symbol: a hexadecimal digit, '-' or ' '.
Glyph symbol_glyph(char symbol);

// Where everything lies on one page, in units.
struct SheetPlan {
    int version = 2;
    int scale = 4;
    int columns = 32;
    int rows = 0;
    int label_symbols = 4;   // none: the labels are cropped off
    int header_symbols = 1;  // none: cropped off, or a sheet of version 1

    // The margin of version 2 before the labels and the headers.
    int label_x() const { return version >= 2 ? 1 : 0; }
    int header_y() const { return version >= 2 ? 1 : 0; }
    // The grid's first gap, left and top.
    int grid_x() const;
    int grid_y() const;
    int cell_x(int column) const { return grid_x() + 1 + 9 * column; }
    int cell_y(int row) const { return grid_y() + 1 + 9 * row; }
    int width_units() const { return grid_x() + 9 * columns + 1; }
    int height_units() const { return grid_y() + 9 * rows + 1; }
    int width() const { return width_units() * scale; }
    int height() const { return height_units() * scale; }
};

// A row of cells: the code its label names, its characters' glyphs, the
// pixels of each that a diff marks changed (none, or one per glyph), and
// whether the gap below it is a line of ink.
struct SheetRow {
    std::uint32_t code = 0;
    std::vector<Glyph> glyphs;
    std::vector<Glyph> changed;
    bool line_below = false;
};

// Consecutive characters of one input, from `first_code`.
struct SheetInput {
    std::uint32_t first_code = 0;
    std::vector<Glyph> glyphs;
};

// The rows of `inputs`, `columns` a row, each input on rows of its own, a
// line below the last row of each input that another follows.
std::vector<SheetRow> rows_of(const std::vector<SheetInput>& inputs, int columns);

// A page: its rows and where they lie.
struct SheetPage {
    SheetPlan plan;
    std::vector<SheetRow> rows;
};

// The rows on pages of as many whole rows as PAGE_SIDE allows, each page's
// labels as wide as its widest; no line below a page's last row.
std::vector<SheetPage> pages_of(const std::vector<SheetRow>& rows, int scale, int columns,
                                Numbering numbering);
// The one page of rows that fit on one.
SheetPage page_of(const std::vector<SheetRow>& rows, int scale, int columns, Numbering numbering);
std::uint64_t pixels_of(const std::vector<SheetPage>& pages);

// A picture in 8-bit gray.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> gray;

    std::uint8_t at(int x, int y) const { return gray[index(x, y)]; }
    std::uint8_t& at(int x, int y) { return gray[index(x, y)]; }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

// A picture in colour.
struct ColourPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Rgb at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Every pixel of unit (x, y) at `level`.
void fill_unit(Picture& picture, int scale, int x, int y, std::uint8_t level);
// The 8 x 8 units from unit (x, y): ink where `glyph` has a bit, paper elsewhere.
void draw_glyph(Picture& picture, int scale, int x, int y, const Glyph& glyph);

// The page as font8 draws it: the gap's gray everywhere else, headers and
// labels as the plan has them (none when cropped off), cells, lines.
Picture draw_page(const SheetPage& page, Numbering numbering);
// The same in colour, the pixels marked changed in their colours.
ColourPicture draw_page_in_colour(const SheetPage& page, Numbering numbering);

// Whether two pictures are the same, naming the first pixel that is not and its unit at `scale`.
::testing::AssertionResult same_pixels(const Picture& drawn, const Picture& expected, int scale);
::testing::AssertionResult same_pixels(const ColourPicture& drawn, const ColourPicture& expected, int scale);

}  // namespace font8::testing
