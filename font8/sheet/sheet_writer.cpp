/*
 * Cuts the inputs into rows of cells, groups the rows into pages, refuses a sheet that is too
 * large, then draws and encodes the pages one after another. Rows point into the caller's inputs
 * and pages hold index ranges into the one list of rows, so both must outlive the drawing. Size
 * limits are checked on the geometry alone, before an output is opened. While a page is written,
 * one line buffer is refilled for successive unit rows and handed to the PNG encoder as many times
 * as the scale asks.
 */
#include "sheet/sheet_writer.h"

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <string_view>

#include "core/failure.h"
#include "core/files.h"
#include "sheet/png_io.h"
#include "sheet/sheet_metadata.h"

namespace font8 {
namespace {

// A row of cells: characters [first, end) of an input.
struct CellRow {
    // Points into the caller's inputs, which must stay in place while the rows are in use. The
    // pointer is also the input's identity: neighbouring rows belong together when their pointers
    // are equal, so two inputs of the same name stay apart.
    const InputCharacters* input;
    std::size_t first;
    std::size_t end;
    std::uint8_t label_symbols;

    std::uint32_t first_code() const { return input->characters[first].code; }
    std::uint32_t last_code() const { return input->characters[end - 1].code; }
};

// The columns must be at least 1, as they are the step of the loop. 70 characters at 32 columns
// give the rows [0, 32), [32, 64) and [64, 70); an input without characters gives no row.
std::vector<CellRow> rows_of(const std::vector<InputCharacters>& inputs, const SheetLayout& layout) {
    const auto columns = static_cast<std::size_t>(layout.columns);
    std::vector<CellRow> rows;
    for (const InputCharacters& input : inputs) {
        for (std::size_t first = 0; first < input.characters.size(); first += columns) {
            const std::size_t end = std::min(input.characters.size(), first + columns);
            const std::string label = row_label(input.characters[first].code, layout.names);
            rows.push_back({&input, first, end, static_cast<std::uint8_t>(label.size())});
        }
    }
    return rows;
}

// A page: rows [first_row, end_row) of the sheet, and where they lie on it.
struct Page {
    std::size_t first_row;
    std::size_t end_row;
    SheetGeometry geometry;
};

// What the pages have in common. The row count is left to pages_of, which also replaces the label
// width of 1 by the page's own.
SheetGeometry page_geometry(const SheetLayout& layout) {
    SheetGeometry geometry;
    geometry.scale = static_cast<std::uint32_t>(layout.scale);
    geometry.columns = static_cast<std::uint32_t>(layout.columns);
    geometry.header_symbols = header_symbols(geometry.columns, layout.names);
    geometry.label_symbols = 1;
    return geometry;
}

// The rows that a page holds: as many as its height allows.
std::size_t rows_a_page(const SheetLayout& layout) {
    const SheetGeometry geometry = page_geometry(layout);
    // Rounds down to whole units, so that the rows counted from it stay within the pixel limit.
    // The scale must leave room for the headers and one row of cells: the subtraction below is
    // unsigned, and a result of 0 would keep pages_of from advancing.
    const std::uint64_t most_units = MOST_PAGE_SIDE / geometry.scale;
    return static_cast<std::size_t>((most_units - geometry.grid_y() - 1) / PITCH_UNITS);
}

// The pages of the first `row_count` rows.
std::vector<Page> pages_of(const std::vector<CellRow>& rows, std::size_t row_count,
                           const SheetLayout& layout) {
    // A `row_count` apart from `rows` lets characters_that_fit measure a shorter sheet without
    // building its rows again. It must not exceed rows.size(); 0 gives no page.
    const std::size_t page_rows = rows_a_page(layout);
    std::vector<Page> pages;
    for (std::size_t first = 0; first < row_count; first += page_rows) {
        Page page{first, std::min(row_count, first + page_rows), page_geometry(layout)};
        page.geometry.rows = page.end_row - first;
        // The longest label on this page alone, so pages can differ in width. The range holds at
        // least one row, since `first` is below `row_count`, so the iterator found can be
        // dereferenced.
        page.geometry.label_symbols =
            std::max_element(
                rows.begin() + static_cast<std::ptrdiff_t>(first),
                rows.begin() + static_cast<std::ptrdiff_t>(page.end_row),
                [](const CellRow& a, const CellRow& b) { return a.label_symbols < b.label_symbols; })
                ->label_symbols;
        pages.push_back(page);
    }
    return pages;
}

std::uint64_t pixels_of(const std::vector<Page>& pages) {
    // std::accumulate sums in the type of its start value, hence the explicit 64-bit zero.
    return std::accumulate(pages.begin(), pages.end(), std::uint64_t{0},
                           [](std::uint64_t sum, const Page& page) {
                               return sum + page.geometry.width() * page.geometry.height();
                           });
}

std::size_t characters_in(const std::vector<CellRow>& rows, std::size_t row_count) {
    // Adds up row lengths because the last row of an input may be short: inputs of 70 and 10
    // characters at 32 columns give 32 + 32 + 6 + 10 = 80, not 4 * 32.
    return std::accumulate(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(row_count),
                           std::size_t{0},
                           [](std::size_t count, const CellRow& row) { return count + row.end - row.first; });
}

// The most characters from the first whose pages stay within the pixels
// font8 draws: those of the most rows that do, each input starting a row.
std::size_t characters_that_fit(const std::vector<CellRow>& rows, const SheetLayout& layout) {
    // A binary search that keeps `fitting` rows within the limit and `too_many` rows beyond it. It
    // needs a sheet already found too large, as too_large ensures before calling. With 5 rows of
    // which 3 fit, it tries 2 (fits), 3 (fits) and 4 (does not), then stops at 3.
    std::size_t fitting = 0;
    std::size_t too_many = rows.size();
    while (too_many - fitting > 1) {
        // Lies strictly between the two bounds while they are more than 1 apart, so the search
        // ends.
        const std::size_t middle = fitting + (too_many - fitting) / 2;
        (pixels_of(pages_of(rows, middle, layout)) <= MOST_PIXELS ? fitting : too_many) = middle;
    }
    return characters_in(rows, fitting);
}

std::optional<std::string> too_large(const std::vector<CellRow>& rows, const std::vector<Page>& pages,
                                     const SheetLayout& layout) {
    // Width comes first because paging divides only the rows and cannot make a page narrower.
    // Height needs no check here: rows_a_page has already bounded it.
    const auto widest = std::max_element(pages.begin(), pages.end(), [](const Page& a, const Page& b) {
        return a.geometry.width() < b.geometry.width();
    });
    // Without rows there is no page, and `widest` must not be dereferenced.
    if (widest != pages.end() && widest->geometry.width() > MOST_PAGE_SIDE) {
        return std::to_string(layout.columns) + " columns at scale " + std::to_string(layout.scale) +
               " make a sheet " + std::to_string(widest->geometry.width()) + " pixels wide, more than " +
               std::to_string(MOST_PAGE_SIDE) +
               ", which paint programs open: use fewer --columns or a smaller --scale";
    }
    const std::uint64_t pixels = pixels_of(pages);
    if (pixels <= MOST_PIXELS) return std::nullopt;
    return std::to_string(characters_in(rows, rows.size())) + " characters make a sheet of " +
           std::to_string(pixels) + " pixels, more than font8 draws (" + std::to_string(MOST_PIXELS) +
           "): draw them in parts with --from and --count " +
           std::to_string(characters_that_fit(rows, layout)) + ", or use a smaller --scale";
}

// One row of pixels that repeats for each of the `scale` pixel rows of a
// unit row: gray, or RGB when changed pixels are marked in colour.
class UnitRow {
public:
    UnitRow(const SheetGeometry& sheet, bool colour)
        : scale_(sheet.scale), channels_(colour ? 3 : 1), pixels_(sheet.width() * channels_) {}

    void fill(std::uint8_t level) { std::fill(pixels_.begin(), pixels_.end(), level); }

    // Eight units from unit `x`: ink where a bit of `bits` is set (leftmost
    // in bit 7), paper elsewhere, in their changed colours where `changed` has a bit.
    void draw_bits(std::uint64_t x, std::uint8_t bits, std::uint8_t changed = 0) {
        // In colour at scale 4, unit 10 starts at byte 10 * 4 * 3 = 120. All eight units must lie
        // within the row, as the writes below are not bounded.
        auto pixel = pixels_.begin() + static_cast<std::ptrdiff_t>(x * scale_ * channels_);
        for (int column = 7; column >= 0; --column) {
            const bool set = (bits >> column & 1) != 0;
            // Writes three bytes a pixel, so it needs a colour row. marks_changes sees to that: a
            // gray sheet is chosen only when no character has a changed bit.
            if ((changed >> column & 1) != 0) {
                const Colour colour = set ? CHANGED_INK : CHANGED_PAPER;
                for (std::size_t i = 0; i < scale_; ++i) {
                    *pixel++ = colour.red;
                    *pixel++ = colour.green;
                    *pixel++ = colour.blue;
                }
            } else {
                // The same level in all channels, which in an RGB row is still gray.
                pixel = std::fill_n(pixel, scale_ * channels_, set ? INK : PAPER);
            }
        }
    }

    const std::uint8_t* data() const { return pixels_.data(); }

private:
    std::size_t scale_;
    std::size_t channels_;
    // Must stay declared after `channels_`: members are initialised in declaration order, and the
    // constructor sizes this one with it.
    std::vector<std::uint8_t> pixels_;
};

// Draws one page, a unit row at a time, through `write`.
class PageDrawer {
public:
    PageDrawer(const std::vector<CellRow>& rows, const Page& page, const SheetLayout& layout, bool colour)
        : rows_(rows), page_(page), layout_(layout), line_(page.geometry, colour) {}

    template <typename Write>
    bool draw(Write write) {
        const SheetGeometry& sheet = page_.geometry;
        // A unit row is drawn once and written `scale` times. The first failed write ends the
        // page, and the caller then looks up the reason.
        for (std::uint64_t y = 0; y < sheet.height_units(); ++y) {
            draw_unit_row(y);
            for (std::uint32_t repeat = 0; repeat < sheet.scale; ++repeat) {
                if (!write(line_.data())) return false;
            }
        }
        return true;
    }

private:
    void draw_unit_row(std::uint64_t y) {
        const SheetGeometry& sheet = page_.geometry;
        // Clears what the previous unit row left; whatever is not drawn over below stays gap.
        line_.fill(GAP);
        if (y >= MARGIN_UNITS && y < MARGIN_UNITS + sheet.header_symbols * SYMBOL_UNITS) {
            draw_headers(y - MARGIN_UNITS);
            return;
        }
        // The space between headers and cells stays gap. Returning here also keeps the unsigned
        // subtractions below from wrapping.
        if (y < sheet.cell_y(0)) return;
        const std::uint64_t row = (y - sheet.cell_y(0)) / PITCH_UNITS;
        const std::uint64_t glyph_row = (y - sheet.cell_y(0)) % PITCH_UNITS;
        // The unit row just under the cells: a line of ink across the whole width where another
        // input follows, else plain gap.
        if (glyph_row == CELL_UNITS) {
            if (ends_input(row)) line_.fill(INK);
            return;
        }
        draw_cell_row(rows_[page_.first_row + row], glyph_row);
    }

    // Headers run downwards, one symbol under another: the quotient of `unit` picks the symbol,
    // the remainder its glyph row. The header must have at least `header_symbols` symbols, which
    // page_geometry took from the same columns and names.
    void draw_headers(std::uint64_t unit) {
        const SheetGeometry& sheet = page_.geometry;
        for (std::uint32_t column = 0; column < sheet.columns; ++column) {
            const std::string header = column_header(column, sheet.columns, layout_.names);
            line_.draw_bits(sheet.cell_x(column),
                            symbol_glyph(header[unit / SYMBOL_UNITS])[unit % SYMBOL_UNITS]);
        }
    }

    void draw_cell_row(const CellRow& row, std::uint64_t glyph_row) {
        const SheetGeometry& sheet = page_.geometry;
        // Asks for the label at the page's label width, not at its own length as rows_of did.
        const std::string label = row_label(row.first_code(), layout_.names, sheet.label_symbols);
        for (std::size_t i = 0; i < label.size(); ++i)
            line_.draw_bits(sheet.label_x() + i * SYMBOL_UNITS, symbol_glyph(label[i])[glyph_row]);
        // Cells start at column 0 in any row, and the columns that a short last row lacks stay
        // gap.
        for (std::size_t at = row.first; at < row.end; ++at) {
            const Character& character = row.input->characters[at];
            line_.draw_bits(sheet.cell_x(at - row.first), character.rows[glyph_row],
                            character.changed[glyph_row]);
        }
    }

    // Whether row `row` of the page ends an input that another follows on the page.
    bool ends_input(std::uint64_t row) const {
        // `row` counts from the top of the page, while `rows_` holds the whole sheet. Testing the
        // page's end first keeps the look ahead on this page, so an input that ends with the page
        // gets no line.
        const std::size_t at = page_.first_row + row;
        return at + 1 < page_.end_row && rows_[at + 1].input != rows_[at].input;
    }

    const std::vector<CellRow>& rows_;
    const Page& page_;
    const SheetLayout& layout_;
    UnitRow line_;
};

// One changed pixel anywhere turns all pages to colour, and texts_of then leaves the chunk out of
// them all, even on pages without a change.
bool marks_changes(const std::vector<InputCharacters>& inputs) {
    return std::any_of(inputs.begin(), inputs.end(), [](const InputCharacters& input) {
        return std::any_of(input.characters.begin(), input.characters.end(), [](const Character& character) {
            return std::any_of(character.changed.begin(), character.changed.end(),
                               [](std::uint8_t bits) { return bits != 0; });
        });
    });
}

// The page's inputs, or their parts on it: the last part of an input holds its partial last character.
std::vector<SheetInput> inputs_on(const std::vector<CellRow>& rows, const Page& page) {
    std::vector<SheetInput> inputs;
    for (std::size_t at = page.first_row; at < page.end_row; ++at) {
        const CellRow& row = rows[at];
        // Opens a new entry on the page's first row too, so an input carried over from the page
        // before is listed again, from the code it continues with. It also ensures that back()
        // below has an entry.
        if (at == page.first_row || row.input != rows[at - 1].input)
            inputs.push_back({row.first_code(), 0, 8});
        inputs.back().count += row.end - row.first;
        const bool input_ends = row.end == row.input->characters.size();
        // Set again for each row, so the input's last row on the page decides. An input that goes
        // on to the next page ends here with a whole character of 8 bytes.
        inputs.back().last_bytes = input_ends ? row.input->last_bytes : 8;
    }
    return inputs;
}

// "row N: NAME" for each input on the page, N its first row of cells there counted from 1;
// and the "font8" chunk when the page is no drawing of marked changes.
std::vector<PngText> texts_of(const std::vector<CellRow>& rows, const Page& page, const SheetLayout& layout,
                              bool colour) {
    std::vector<PngText> texts;
    for (std::size_t at = page.first_row; at < page.end_row; ++at) {
        // An input of 3 rows followed by another gives "row 1: ..." and "row 4: ...".
        if (at == page.first_row || rows[at].input != rows[at - 1].input)
            texts.push_back({"Comment",
                             "row " + std::to_string(at - page.first_row + 1) + ": " + rows[at].input->name,
                             "iTXt"});
    }
    if (colour) return texts;
    SheetMetadata metadata;
    metadata.scale = static_cast<std::uint32_t>(layout.scale);
    metadata.columns = static_cast<std::uint32_t>(layout.columns);
    metadata.layout = layout.pixel_layout;
    // The first code given for reading the inputs, the same on all pages; where this page's parts
    // start is told by `inputs`.
    metadata.first = layout.first;
    metadata.inputs = inputs_on(rows, page);
    texts.push_back({SHEET_METADATA_KEYWORD, metadata_text(metadata), "tEXt"});
    return texts;
}

void write_page(System& system, const std::vector<CellRow>& rows, const Page& page, const SheetLayout& layout,
                bool colour, const std::string& path) {
    const std::vector<PngText> texts = texts_of(rows, page, layout, colour);
    PageDrawer drawer(rows, page, layout, colour);
    system.write_output(path, [&](std::FILE* file) {
        PngWriting png(file);
        // Header and texts, then pixel rows, then the end: && keeps this order and skips the rest
        // after a failure.
        const bool written = png.start(page.geometry.width(), page.geometry.height(), colour, texts) &&
                             drawer.draw([&](const std::uint8_t* row) { return png.write_row(row); }) &&
                             png.end();
        if (written) return true;
        // No write error means that libpng itself gave up, so its message is the reason. Otherwise
        // the saved error goes back into errno right before false is returned, so that later calls
        // cannot replace it.
        if (png.write_error() == 0) throw Failure(output_name(path), std::string("libpng: ") + png.message());
        errno = png.write_error();
        return false;
    });
}

}  // namespace

// Makes the check of write_sheet without writing. Inputs without characters pass here, having no
// page to measure, though write_sheet refuses them.
std::optional<std::string> too_large(const std::vector<InputCharacters>& inputs, const SheetLayout& layout) {
    const std::vector<CellRow> rows = rows_of(inputs, layout);
    return too_large(rows, pages_of(rows, rows.size(), layout), layout);
}

std::vector<SheetPage> write_sheet(System& system, const std::vector<InputCharacters>& inputs,
                                   const SheetLayout& layout, const std::string& path) {
    const std::vector<CellRow> rows = rows_of(inputs, layout);
    // A sheet of no cell would be a picture that no build can read back.
    if (rows.empty()) throw Failure(output_name(path), "no character to draw: the inputs hold none");
    const std::vector<Page> pages = pages_of(rows, rows.size(), layout);
    if (const auto reason = too_large(rows, pages, layout)) throw Failure(output_name(path), *reason);
    if (pages.size() > 1 && path == STANDARD_OUTPUT) {
        throw Failure(std::string(STANDARD_OUTPUT_NAME),
                      "the sheet takes " + std::to_string(pages.size()) + " pages of at most " +
                          std::to_string(MOST_PAGE_SIDE) +
                          " pixels a side, which standard output cannot hold: name a file with -o");
    }
    const bool colour = marks_changes(inputs);
    std::vector<SheetPage> written;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Page& page = pages[i];
        // A single page keeps the path as given; only several pages are numbered, from 1.
        const std::string page_file = pages.size() == 1 ? path : page_path(path, i + 1);
        write_page(system, rows, page, layout, colour, page_file);
        written.push_back({page_file, rows[page.first_row].first_code(), rows[page.end_row - 1].last_code()});
    }
    return written;
}

}  // namespace font8
