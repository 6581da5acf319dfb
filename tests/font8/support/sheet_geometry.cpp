/*
 * Draws whole sheets and compares them pixel by pixel. Characters go through rows_of into rows of
 * cells, then through page_of or pages_of into pages with a plan, and the drawing functions turn a
 * page into a picture. Positions are counted in units until fill_unit multiplies them by the
 * scale, so the layout arithmetic is the same at every scale. The label symbols come from a sample
 * font read once and shared by later calls. The same label and header functions both measure the
 * margins and supply the text drawn in them, so the two must stay in step.
 */
#include "sheet_geometry.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numeric>

namespace font8::testing {
namespace {

// Used both to divide a code into row and cell and to take the remainder, so the two halves of a
// label stay consistent.
constexpr int CELLS_A_JIS_ROW = 94;
constexpr int BAND_GAP = 4;  // units of gap between a band of symbols and the grid

// Digits come out lowest first and each is put in front: 31 in base 16 gives F, then 1F. The loop
// tests at its end so that 0 yields one digit, not an empty string. The digit table limits the
// base to 16.
std::string digits_of(std::uint64_t value, int base) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value % static_cast<std::uint64_t>(base)]);
        value /= static_cast<std::uint64_t>(base);
    } while (value != 0);
    return digits;
}

// Only lengthens: digits already wider than the width stay whole, so a large code never loses its
// leading digits.
std::string zero_padded(std::string digits, std::size_t width) {
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

int header_base(Numbering numbering) {
    return numbering == Numbering::jis_row_cell ? 10 : 16;
}

// The sample font, read once: its glyphs of the digits are the labels' symbols.
const std::string& sample_font() {
    // The binary mode keeps every byte at its offset, which symbol_glyph relies on. A file that
    // can't be opened leaves the string empty here; the failure shows up in symbol_glyph, which
    // then finds a blank glyph.
    static const std::string font = [] {
        std::ifstream file(FONT8_HEXDIGITS_FONT, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    return font;
}

// The largest number of rows of cells that a page holds at that height of headers.
int rows_a_page(int scale, int columns, Numbering numbering) {
    SheetPlan plan;
    plan.scale = scale;
    plan.header_symbols = header_symbols(columns, numbering);
    // Rounds down to whole units. At scale 4 with 32 hexadecimal columns, 16000 pixels are 4000
    // units; the grid starts at 1 + 16 + 4 = 21, and (4000 - 21 - 1) / 9 gives 442 rows, which
    // fill the page exactly. The 1 taken off is the gap line that closes the grid.
    const auto units = static_cast<int>(PAGE_SIDE) / scale;
    return (units - plan.grid_y() - 1) / 9;
}

// Where a picture's pixel lies, in units and as the format names the place.
std::string place_of(int x, int y, int scale) {
    // Dividing by the scale rounds down, so any pixel of a unit names that unit: at scale 4, pixel
    // 9 lies in unit 2.
    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "), in unit (" +
           std::to_string(x / scale) + ", " + std::to_string(y / scale) + ")";
}

std::string text_of(const Rgb& colour) {
    std::string text = "(";
    return text.append(std::to_string(colour.red))
        .append(", ")
        .append(std::to_string(colour.green))
        .append(", ")
        .append(std::to_string(colour.blue))
        .append(")");
}

}  // namespace

// Hexadecimal labels grow on the left with zeros, row-cell labels on the right with spaces. With a
// width of 0 the result has its natural length, which page_of uses to find the widest label.
std::string row_label(std::uint32_t code, Numbering numbering, std::size_t width) {
    switch (numbering) {
        case Numbering::hexadecimal:
            return zero_padded(digits_of(code, 16), std::max<std::size_t>(width, 4));
        case Numbering::single_byte:
            return zero_padded(digits_of(code, 16), std::max<std::size_t>(width, 2));
        case Numbering::jis_row_cell:
            break;
    }
    // Rows and cells count from 1 while codes count from 0: code 94 becomes 02-01, and code 8835
    // becomes 94-94.
    std::string label = zero_padded(digits_of(code / CELLS_A_JIS_ROW + 1, 10), 2) + "-" +
                        zero_padded(digits_of(code % CELLS_A_JIS_ROW + 1, 10), 2);
    if (label.size() < width) label.append(width - label.size(), ' ');
    return label;
}

int header_symbols(int columns, Numbering numbering) {
    // The last column has the longest number: 32 columns end at 1F and need two digits, 16 end at
    // F and need one. There must be at least one column, since the subtraction is cast to
    // unsigned.
    return static_cast<int>(
        digits_of(static_cast<std::uint64_t>(columns - 1), header_base(numbering)).size());
}

// Padded to the digits of the last column, so that all headers of a sheet are equally tall: column
// 5 of 32 is 05.
std::string column_header(int column, int columns, Numbering numbering) {
    return zero_padded(digits_of(static_cast<std::uint64_t>(column), header_base(numbering)),
                       static_cast<std::size_t>(header_symbols(columns, numbering)));
}

Glyph symbol_glyph(char symbol) {
    if (symbol == ' ') return {};
    // One bar in the fourth pixel row, drawn here and not looked up in the font file.
    if (symbol == '-') return {0, 0, 0, 0x3C, 0, 0, 0, 0};
    const std::string& font = sample_font();
    // A glyph takes 8 bytes at its character's code: '0' is 48, so its glyph starts at byte 384.
    // The cast through unsigned char keeps a negative char from becoming a huge offset.
    const auto at = static_cast<std::size_t>(static_cast<unsigned char>(symbol)) * 8;
    Glyph glyph{};
    if (font.size() >= at + 8) std::copy_n(font.begin() + static_cast<std::ptrdiff_t>(at), 8, glyph.begin());
    // A missing or short font file leaves the glyph blank, so this one check reports both. It
    // doesn't stop the test, and the blank glyph is returned.
    EXPECT_NE(glyph, Glyph{}) << "no glyph of '" << symbol << "' in " << FONT8_HEXDIGITS_FONT;
    return glyph;
}

int SheetPlan::grid_x() const {
    // Without labels the margin and the band gap go too, and the grid begins at the picture's
    // edge.
    if (label_symbols == 0) return 0;
    if (version < 2) return 8 * label_symbols;
    // Four label symbols in version 2 give 1 + 32 + 4 = 37 units; version 1 gives just 32.
    return label_x() + 8 * label_symbols + BAND_GAP;
}

int SheetPlan::grid_y() const {
    // There is no test of the version here: a plan of version 1 must have header_symbols set to 0
    // itself.
    if (header_symbols == 0) return 0;
    return header_y() + 8 * header_symbols + BAND_GAP;
}

std::vector<SheetRow> rows_of(const std::vector<SheetInput>& inputs, int columns) {
    std::vector<SheetRow> rows;
    // Must not be 0, or the loop below would never advance.
    const auto step = static_cast<std::size_t>(columns);
    for (const SheetInput& input : inputs) {
        // Marks the previous input's last row only once another input follows, so the last input
        // gets no line.
        if (!rows.empty()) rows.back().line_below = true;
        for (std::size_t first = 0; first < input.glyphs.size(); first += step) {
            SheetRow row;
            row.code = input.first_code + static_cast<std::uint32_t>(first);
            // The last row of an input may be short: 2048 characters in 30 columns make 69 rows,
            // the last with 8 glyphs. The next input still begins on a new row.
            const auto end = std::min(input.glyphs.size(), first + step);
            row.glyphs.assign(input.glyphs.begin() + static_cast<std::ptrdiff_t>(first),
                              input.glyphs.begin() + static_cast<std::ptrdiff_t>(end));
            rows.push_back(row);
        }
    }
    return rows;
}

SheetPage page_of(const std::vector<SheetRow>& rows, int scale, int columns, Numbering numbering) {
    SheetPage page;
    page.rows = rows;
    // The rows were copied first, so the caller's rows keep their line even when a page break
    // drops it here.
    if (!page.rows.empty()) page.rows.back().line_below = false;
    page.plan.scale = scale;
    page.plan.columns = columns;
    page.plan.rows = static_cast<int>(rows.size());
    page.plan.header_symbols = header_symbols(columns, numbering);
    page.plan.label_symbols = 0;
    // Only this page's rows count, so pages of one sheet can differ in label width, and with it in
    // total width.
    for (const SheetRow& row : rows)
        page.plan.label_symbols =
            std::max(page.plan.label_symbols, static_cast<int>(row_label(row.code, numbering).size()));
    return page;
}

std::vector<SheetPage> pages_of(const std::vector<SheetRow>& rows, int scale, int columns,
                                Numbering numbering) {
    // Headers depend on the columns alone, so one row count serves all pages. The scale must leave
    // room for at least one row, since the loop advances by this number.
    const auto page_rows = static_cast<std::size_t>(rows_a_page(scale, columns, numbering));
    std::vector<SheetPage> pages;
    for (std::size_t first = 0; first < rows.size(); first += page_rows) {
        const auto end = std::min(rows.size(), first + page_rows);
        pages.push_back(page_of({rows.begin() + static_cast<std::ptrdiff_t>(first),
                                 rows.begin() + static_cast<std::ptrdiff_t>(end)},
                                scale, columns, numbering));
    }
    return pages;
}

std::uint64_t pixels_of(const std::vector<SheetPage>& pages) {
    // The sum takes the type of the start value, so it must be 64 bits wide: nine full pages of
    // 16000 x 16000 pixels already exceed a 32-bit int.
    return std::accumulate(pages.begin(), pages.end(), std::uint64_t{0},
                           [](std::uint64_t sum, const SheetPage& page) {
                               return sum + static_cast<std::uint64_t>(page.plan.width()) *
                                                static_cast<std::uint64_t>(page.plan.height());
                           });
}

void fill_unit(Picture& picture, int scale, int x, int y, std::uint8_t level) {
    // At scale 4, unit (3, 2) covers pixels 12 to 15 across and 8 to 11 down. Nothing checks the
    // bounds, so the unit must lie within the picture.
    for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) picture.at(x * scale + dx, y * scale + dy) = level;
    }
}

void draw_glyph(Picture& picture, int scale, int x, int y, const Glyph& glyph) {
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            // The highest bit is the leftmost pixel. Clear bits are painted as paper, because the
            // page starts out in the gap's gray.
            const bool set = (glyph[static_cast<std::size_t>(row)] >> (7 - column) & 1) != 0;
            fill_unit(picture, scale, x + column, y + row, set ? INK : PAPER);
        }
    }
}

Picture draw_page(const SheetPage& page, Numbering numbering) {
    const SheetPlan& plan = page.plan;
    Picture picture{plan.width(), plan.height(), {}};
    // Filling with gray first means that margins, gaps and the unused places of a short row need
    // no drawing of their own.
    picture.gray.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height),
                        GAP);
    for (int column = 0; column < plan.columns && plan.header_symbols > 0; ++column) {
        const std::string header = column_header(column, plan.columns, numbering);
        for (std::size_t i = 0; i < header.size(); ++i) {
            // The digits of a header stand one below the other: column 31 shows 1 above F.
            draw_glyph(picture, plan.scale, plan.cell_x(column), plan.header_y() + 8 * static_cast<int>(i),
                       symbol_glyph(header[i]));
        }
    }
    for (int r = 0; r < plan.rows; ++r) {
        const SheetRow& row = page.rows[static_cast<std::size_t>(r)];
        if (plan.label_symbols > 0) {
            // Asks for the page's widest label, so narrower ones are padded and each label fills
            // the whole band.
            const std::string label =
                row_label(row.code, numbering, static_cast<std::size_t>(plan.label_symbols));
            for (std::size_t i = 0; i < label.size(); ++i) {
                draw_glyph(picture, plan.scale, plan.label_x() + 8 * static_cast<int>(i), plan.cell_y(r),
                           symbol_glyph(label[i]));
            }
        }
        for (std::size_t c = 0; c < row.glyphs.size(); ++c)
            draw_glyph(picture, plan.scale, plan.cell_x(static_cast<int>(c)), plan.cell_y(r), row.glyphs[c]);
        // The line lies in the one-unit gap under the eight pixel rows of the cells and runs
        // across the full width, margin and labels included. The next row starts one unit lower
        // and doesn't paint over it.
        for (int x = 0; row.line_below && x < plan.width_units(); ++x)
            fill_unit(picture, plan.scale, x, plan.cell_y(r) + 8, INK);
    }
    return picture;
}

ColourPicture draw_page_in_colour(const SheetPage& page, Numbering numbering) {
    const Picture gray = draw_page(page, numbering);
    ColourPicture picture{gray.width, gray.height, {}};
    // Starts from the gray page, so the two kinds of picture can differ only in the pixels marked
    // changed.
    std::transform(gray.gray.begin(), gray.gray.end(), std::back_inserter(picture.pixels),
                   [](std::uint8_t level) {
                       return Rgb{level, level, level};
                   });
    const SheetPlan& plan = page.plan;
    for (int r = 0; r < plan.rows; ++r) {
        const SheetRow& row = page.rows[static_cast<std::size_t>(r)];
        // Loops over the changed masks, so a row without them stays gray. Each mask needs a glyph
        // at the same index.
        for (std::size_t c = 0; c < row.changed.size(); ++c) {
            for (int y = 0; y < 8 * plan.scale; ++y) {
                for (int x = 0; x < 8 * plan.scale; ++x) {
                    // Goes back from pixel to bit: at scale 4, x = 9 is in the third unit and
                    // gives bit 5.
                    const int bit = 7 - x / plan.scale;
                    if ((row.changed[c][static_cast<std::size_t>(y / plan.scale)] >> bit & 1) == 0) continue;
                    const bool set =
                        (row.glyphs[c][static_cast<std::size_t>(y / plan.scale)] >> bit & 1) != 0;
                    const auto at =
                        static_cast<std::size_t>(plan.cell_y(r) * plan.scale + y) *
                            static_cast<std::size_t>(picture.width) +
                        static_cast<std::size_t>(plan.cell_x(static_cast<int>(c)) * plan.scale + x);
                    picture.pixels[at] = set ? CHANGED_INK : CHANGED_PAPER;
                }
            }
        }
    }
    return picture;
}

::testing::AssertionResult same_pixels(const Picture& drawn, const Picture& expected, int scale) {
    // Sizes are compared first because the mismatch below reads the expected pixels for as long as
    // the drawn ones last.
    if (drawn.width != expected.width || drawn.height != expected.height) {
        return ::testing::AssertionFailure() << drawn.width << " x " << drawn.height << " pixels where "
                                             << expected.width << " x " << expected.height << " are expected";
    }
    const auto differs = std::mismatch(drawn.gray.begin(), drawn.gray.end(), expected.gray.begin());
    if (differs.first == drawn.gray.end()) return ::testing::AssertionSuccess();
    const auto at = static_cast<int>(differs.first - drawn.gray.begin());
    // The index is turned back into a place by remainder and quotient of the width. The levels are
    // widened to int, since a stream would print an 8-bit value as a character.
    return ::testing::AssertionFailure()
           << place_of(at % drawn.width, at / drawn.width, scale) << " is level " << int{*differs.first}
           << " where " << int{*differs.second} << " is expected";
}

::testing::AssertionResult same_pixels(const ColourPicture& drawn, const ColourPicture& expected, int scale) {
    if (drawn.width != expected.width || drawn.height != expected.height) {
        return ::testing::AssertionFailure() << drawn.width << " x " << drawn.height << " pixels where "
                                             << expected.width << " x " << expected.height << " are expected";
    }
    const auto differs = std::mismatch(drawn.pixels.begin(), drawn.pixels.end(), expected.pixels.begin());
    if (differs.first == drawn.pixels.end()) return ::testing::AssertionSuccess();
    const auto at = static_cast<int>(differs.first - drawn.pixels.begin());
    // Only the first difference in reading order, left to right and then down, is reported.
    return ::testing::AssertionFailure()
           << place_of(at % drawn.width, at / drawn.width, scale) << " is " << text_of(*differs.first)
           << " where " << text_of(*differs.second) << " is expected";
}

}  // namespace font8::testing
