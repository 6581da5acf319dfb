#include "sheet/sheet_reader.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <numeric>
#include <variant>

#include "core/byte_order.h"
#include "core/failure.h"
#include "core/files.h"
#include "font_source_format.h"
#include "sheet/png_io.h"
#include "sheet/sheet_format.h"

namespace font8 {
namespace {

// What a pixel is.
enum class Tone : std::uint8_t { ink, paper, between };

Tone tone_of(int level) {
    if (level <= MOST_INK_LEVEL) return Tone::ink;
    if (level >= LEAST_PAPER_LEVEL) return Tone::paper;
    return Tone::between;
}

int level_at(const std::uint8_t* levels, int channels, std::uint64_t x) {
    if (channels == 1) return levels[x];
    const int gray = levels[2 * x];
    const int alpha = levels[2 * x + 1];
    return (gray * alpha + 255 * (255 - alpha) + 127) / 255;
}

// What the pixels of one unit showed.
struct Unit {
    Tone tone = Tone::paper;  // that of its first pixel
    int level = 0;            // its first pixel's
    bool mixed = false;       // some pixel of another tone
    bool inked = false;       // some pixel ink
    // Its first ink pixel in the sheet, or without ink its first pixel.
    std::uint64_t ink_x = 0;
    std::uint64_t ink_y = 0;
};

// A pixel of a cell that a character cannot have, in the cell's pixels.
struct CellFault {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    int level = 0;
};

// What one place of a row of cells showed: a character's pixels, or nothing.
struct Place {
    std::array<std::uint8_t, 8> rows{};
    Tone corner = Tone::paper;  // its top left unit's
    std::optional<CellFault> between;
    std::optional<CellFault> mixed;
    std::optional<CellFault> ink;
    std::optional<CellFault> paper;
};

// A row of cells as the chunk tells it.
struct PlannedRow {
    std::uint32_t first_code = 0;
    std::uint32_t cells = 0;
    bool ends_input = false;
    std::size_t input = 0;
};

std::vector<PlannedRow> rows_of_inputs(const SheetMetadata& metadata) {
    std::vector<PlannedRow> rows;
    for (std::size_t i = 0; i < metadata.inputs.size(); ++i) {
        const SheetInput& input = metadata.inputs[i];
        for (std::uint64_t at = 0; at < input.count; at += metadata.columns) {
            const auto cells =
                static_cast<std::uint32_t>(std::min<std::uint64_t>(metadata.columns, input.count - at));
            rows.push_back({static_cast<std::uint32_t>(input.first_code + at), cells,
                            at + cells == input.count && i + 1 < metadata.inputs.size(), i});
        }
    }
    return rows;
}

// How many rows of cells the chunk's inputs take, counted before any is made:
// a chunk's counts may be any, and the picture's height bounds the rows.
std::uint64_t row_count_of_inputs(const SheetMetadata& metadata) {
    return std::accumulate(metadata.inputs.begin(), metadata.inputs.end(), std::uint64_t{0},
                           [&](std::uint64_t rows, const SheetInput& input) {
                               return rows + (input.count + metadata.columns - 1) / metadata.columns;
                           });
}

std::string code_text(std::uint64_t code) {
    return font2c::code_text(static_cast<std::uint32_t>(std::min<std::uint64_t>(code, UINT32_MAX)));
}

std::string cell_place(std::uint32_t code, const CellFault& fault) {
    return "character " + font2c::code_text(code) + ": pixel (" + std::to_string(fault.x) + ", " +
           std::to_string(fault.y) + ") of its cell, counted from 0 at the top left,";
}

std::string row_name(std::uint64_t row) {
    return "row " + std::to_string(row + 1);
}

// Turns the sheet's pixel rows, top to bottom, into characters.
class SheetDecoder {
public:
    SheetDecoder(const SheetGeometry& sheet, const std::optional<SheetMetadata>& chunk,
                 const SheetGuess& guess, std::string name)
        : sheet_(sheet),
          chunk_(chunk),
          guess_(guess),
          name_(std::move(name)),
          units_(sheet.width_units()),
          header_glyphs_(std::size_t{sheet.columns} * sheet.header_symbols),
          label_glyphs_(sheet.label_symbols),
          places_(sheet.columns) {
        if (!chunk_) return;
        plan_ = rows_of_inputs(*chunk_);
        std::transform(chunk_->inputs.begin(), chunk_->inputs.end(), std::back_inserter(inputs_),
                       [&](const SheetInput& input) {
                           return InputCharacters{name_, {}, input.last_bytes};
                       });
    }

    // Pixel row `y`: `levels` gray (and alpha when `channels` is 2) of each pixel.
    void take_pixel_row(std::uint64_t y, const std::uint8_t* levels, int channels) {
        const bool first_row = y % sheet_.scale == 0;
        for (std::uint64_t x = 0; x < sheet_.width(); ++x) {
            const int level = level_at(levels, channels, x);
            const Tone tone = tone_of(level);
            Unit& unit = units_[x / sheet_.scale];
            if (first_row && x % sheet_.scale == 0) {
                unit = {tone, level, false, tone == Tone::ink, x, y};
                continue;
            }
            unit.mixed = unit.mixed || tone != unit.tone;
            if (tone == Tone::ink && !unit.inked) unit = {unit.tone, unit.level, unit.mixed, true, x, y};
        }
        if ((y + 1) % sheet_.scale == 0) take_unit_row(y / sheet_.scale);
    }

    // The characters read, and the metadata of the inputs that have any.
    SheetContents contents() && {
        if (pending_) resolve_pending(std::nullopt);
        SheetContents read{chunk_.value_or(guessed_metadata()), {}, std::nullopt};
        read.metadata.inputs.clear();
        for (InputCharacters& input : inputs_) {
            if (input.characters.empty()) continue;
            read.metadata.inputs.push_back(
                {input.characters.front().code, input.characters.size(), input.last_bytes});
            read.inputs.push_back(std::move(input));
        }
        if (read.inputs.empty()) throw Failure(name_, "no character on the sheet");
        if (!sheet_.has_labels()) {
            read.codes_without_labels =
                chunk_ ? "its labels are cropped off: the codes are those its font8 chunk tells"
                       : "its labels and its font8 chunk are gone: the codes are those the "
                         "options tell (--from, --first)";
        }
        return read;
    }

private:
    SheetMetadata guessed_metadata() const {
        SheetMetadata metadata;
        metadata.version = sheet_.version;
        metadata.scale = sheet_.scale;
        metadata.columns = sheet_.columns;
        metadata.layout = guess_.layout;
        metadata.first = guess_.first;
        return metadata;
    }

    void take_unit_row(std::uint64_t y) {
        if (y == sheet_.grid_y()) grid_shown_ = shows_grid();
        const std::uint64_t header_end = MARGIN_UNITS + sheet_.header_symbols * SYMBOL_UNITS;
        if (sheet_.has_headers() && y >= MARGIN_UNITS && y < header_end) return take_header_row(y);
        if (y >= sheet_.cell_y(0) && (y - sheet_.cell_y(0)) % PITCH_UNITS < CELL_UNITS &&
            (y - sheet_.cell_y(0)) / PITCH_UNITS < sheet_.rows) {
            return take_cell_row((y - sheet_.cell_y(0)) / PITCH_UNITS, (y - sheet_.cell_y(0)) % PITCH_UNITS);
        }
        take_gap_row(y);
    }

    // The grid's top gap in the gap's tone shows the grid; a save in two
    // tones has turned it into paper, and empty places with it.
    bool shows_grid() const {
        return std::any_of(units_.begin() + static_cast<std::ptrdiff_t>(sheet_.grid_x()), units_.end(),
                           [](const Unit& unit) { return unit.tone == Tone::between; });
    }

    // The column of the cell that unit `x` lies in, and the unit's place
    // in it; none for a unit of the gaps or the bands.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> cell_unit(std::uint64_t x) const {
        if (x < sheet_.cell_x(0)) return std::nullopt;
        const std::uint64_t column = (x - sheet_.cell_x(0)) / PITCH_UNITS;
        const std::uint64_t in_cell = (x - sheet_.cell_x(0)) % PITCH_UNITS;
        if (column >= sheet_.columns || in_cell >= CELL_UNITS) return std::nullopt;
        return std::pair{static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(in_cell)};
    }

    [[noreturn]] void refuse_ink_outside(const Unit& unit) const {
        throw Failure(name_, "ink outside the cells at pixel (" + std::to_string(unit.ink_x) + ", " +
                                 std::to_string(unit.ink_y) +
                                 ") of the sheet: each character's 8 x 8 cell is all it holds");
    }

    // A unit of a label or a header symbol: ink or paper, all its pixels.
    bool symbol_bit(const Unit& unit, const std::string& what) const {
        if (unit.tone == Tone::between || unit.mixed) {
            throw Failure(name_, what + " is not font8's own digits: a pixel of it is " +
                                     (unit.mixed ? "not one tone"
                                                 : "neither dark nor light (level " +
                                                       std::to_string(unit.level) + ")") +
                                     " at (" + std::to_string(unit.ink_x) + ", " +
                                     std::to_string(unit.ink_y) + ") of the sheet");
        }
        return unit.tone == Tone::ink;
    }

    void take_header_row(std::uint64_t y) {
        const std::uint64_t unit_row = y - MARGIN_UNITS;
        const std::uint64_t symbol = unit_row / SYMBOL_UNITS;
        for (std::uint64_t x = 0; x < units_.size(); ++x) {
            const Unit& unit = units_[x];
            const auto cell = cell_unit(x);
            if (!cell) {
                if (unit.inked) refuse_ink_outside(unit);
                continue;
            }
            const std::string what = "the header of column " + std::to_string(cell->first);
            if (symbol_bit(unit, what)) {
                header_glyphs_[cell->first * sheet_.header_symbols + symbol][unit_row % SYMBOL_UNITS] |=
                    static_cast<std::uint8_t>(0x80U >> cell->second);
            }
        }
    }

    // The text of the symbols `glyphs`; throws naming `what` for a glyph that is none.
    std::string symbols_of(const SymbolGlyph* glyphs, std::size_t count, const std::string& what) const {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            const auto symbol = symbol_of(glyphs[i]);
            if (!symbol) {
                throw Failure(name_, what + " is not font8's own digits: its symbol " +
                                         std::to_string(i + 1) + " is drawn over");
            }
            text += *symbol;
        }
        return text;
    }

    [[noreturn]] void refuse_header(const std::string& what, const std::string& read,
                                    const std::string& drawn) const {
        throw Failure(name_, what + " reads \"" + read + "\" where font8 draws \"" + drawn +
                                 "\": the sheet is not drawn with " + std::to_string(sheet_.columns) +
                                 " columns as it seems, or its headers are edited");
    }

    // Each column's header is its offset, in the labels' numbering.
    void check_headers(CodeNames names) const {
        for (std::uint32_t column = 0; column < sheet_.columns; ++column) {
            const std::string what = "the header of column " + std::to_string(column);
            const std::string read = symbols_of(&header_glyphs_[std::size_t{column} * sheet_.header_symbols],
                                                sheet_.header_symbols, what);
            const std::string drawn = column_header(column, sheet_.columns, names);
            if (read != drawn) refuse_header(what, read, drawn);
        }
    }

    // Without labels, the headers may be in either numbering.
    void check_headers_of_unknown_names() const {
        try {
            check_headers(CodeNames::hexadecimal);
        } catch (const Failure&) {
            check_headers(CodeNames::jis0208);
        }
    }

    void take_cell_row(std::uint64_t row, std::uint64_t glyph_row) {
        if (glyph_row == 0) {
            std::fill(places_.begin(), places_.end(), Place{});
            std::fill(label_glyphs_.begin(), label_glyphs_.end(), SymbolGlyph{});
        }
        const std::uint64_t label_end = sheet_.label_x() + sheet_.label_symbols * SYMBOL_UNITS;
        for (std::uint64_t x = 0; x < units_.size(); ++x) {
            const Unit& unit = units_[x];
            if (sheet_.has_labels() && x >= sheet_.label_x() && x < label_end) {
                const std::uint64_t at = x - sheet_.label_x();
                if (symbol_bit(unit, "the label of " + row_name(row)))
                    label_glyphs_[at / SYMBOL_UNITS][glyph_row] |=
                        static_cast<std::uint8_t>(0x80U >> at % SYMBOL_UNITS);
            } else if (const auto cell = cell_unit(x)) {
                take_place_unit(places_[cell->first], unit, cell->second,
                                static_cast<std::uint32_t>(glyph_row));
            } else if (unit.inked) {
                refuse_ink_outside(unit);
            }
        }
        if (glyph_row == CELL_UNITS - 1) end_cell_row(row);
    }

    static void take_place_unit(Place& place, const Unit& unit, std::uint32_t x, std::uint32_t y) {
        if (x == 0 && y == 0) place.corner = unit.tone;
        if (unit.tone == Tone::ink) place.rows[y] |= static_cast<std::uint8_t>(0x80U >> x);
        if (unit.tone == Tone::between && !place.between) place.between = CellFault{x, y, unit.level};
        if (unit.mixed && !place.mixed) place.mixed = CellFault{x, y, unit.level};
        if (unit.inked && !place.ink) place.ink = CellFault{x, y, unit.level};
        if (unit.tone == Tone::paper && !place.paper) place.paper = CellFault{x, y, unit.level};
    }

    // A gap holds no ink but the line below an input that another follows.
    void take_gap_row(std::uint64_t y) {
        if (const auto row = row_above(y)) {
            const bool line = units_[sheet_.grid_x()].tone == Tone::ink;
            if (chunk_ ? plan_[*row].ends_input : line) {
                if (pending_) pending_->line_below = true;
                return;
            }
        }
        for (const Unit& unit : units_) {
            if (unit.inked) refuse_ink_outside(unit);
        }
    }

    // The row of cells that the gap at unit row `y` lies below, when another follows.
    std::optional<std::uint64_t> row_above(std::uint64_t y) const {
        if (y < sheet_.cell_y(0) + CELL_UNITS) return std::nullopt;
        const std::uint64_t after = y - (sheet_.cell_y(0) + CELL_UNITS);
        if (after % PITCH_UNITS != 0 || after / PITCH_UNITS + 1 >= sheet_.rows) return std::nullopt;
        return after / PITCH_UNITS;
    }

    // The code that the row's label names; none when the labels are cropped off.
    std::optional<std::uint32_t> label_code(std::uint64_t row) {
        if (!sheet_.has_labels()) return std::nullopt;
        const std::string what = "the label of " + row_name(row);
        const std::string label = symbols_of(label_glyphs_.data(), label_glyphs_.size(), what);
        const auto code = code_of_label(label);
        if (!code) throw Failure(name_, what + " \"" + label + "\" names no code");
        const CodeNames names = is_row_cell_label(label) ? CodeNames::jis0208 : CodeNames::hexadecimal;
        if (row == 0 && sheet_.has_headers()) check_headers(names);
        if (guess_.names && (*guess_.names == CodeNames::jis0208) != (names == CodeNames::jis0208)) {
            throw Failure(name_,
                          what + " \"" + label + "\" is " +
                              (names == CodeNames::jis0208 ? "a JIS row and cell" : "a hexadecimal code") +
                              ", and --order names codes " +
                              (names == CodeNames::jis0208 ? "in hexadecimal" : "by JIS row and cell") +
                              ": the sheet was drawn in another order");
        }
        return code;
    }

    [[noreturn]] void refuse_disagreement(std::uint64_t row, std::uint32_t label, std::uint32_t told,
                                          const std::string& teller) const {
        throw Failure(name_, "the label of " + row_name(row) + " names " + font2c::code_text(label) +
                                 " where " + teller + " puts " + font2c::code_text(told) +
                                 ": the labels tell where the characters belong");
    }

    std::uint32_t first_told_by_options() const { return std::max(guess_.first, guess_.from.value_or(0)); }

    void end_cell_row(std::uint64_t row) {
        const auto label = label_code(row);
        if (row == 0 && sheet_.has_headers() && !label) check_headers_of_unknown_names();
        if (label && guess_.from && row == 0 && *label != first_told_by_options())
            refuse_disagreement(row, *label, first_told_by_options(), "--from");
        if (chunk_) {
            const PlannedRow& planned = plan_[row];
            if (label && *label != planned.first_code)
                refuse_disagreement(row, *label, planned.first_code, "its font8 chunk");
            place_row(planned.first_code, planned.cells, places_, planned.input);
            return;
        }
        const std::uint64_t code =
            label ? *label : first_told_by_options() + row * std::uint64_t{sheet_.columns};
        if (code > UINT32_MAX) throw Failure(name_, "codes beyond 0xFFFFFFFF");
        if (pending_) resolve_pending(static_cast<std::uint32_t>(code));
        pending_ = PendingRow{row, static_cast<std::uint32_t>(code), places_, false};
    }

    // Without the chunk, a row's characters are known once the next row's
    // label is read, or for the last row, from --count or the sheet.
    struct PendingRow {
        std::uint64_t row;
        std::uint32_t code;
        std::vector<Place> places;
        bool line_below;
    };

    void resolve_pending(std::optional<std::uint32_t> next_code) {
        const PendingRow& row = *pending_;
        const std::uint32_t cells = cells_of(row, next_code);
        if (inputs_.empty() || row.code != next_expected_ || starts_input_) inputs_.push_back({name_, {}, 8});
        place_row(row.code, cells, row.places, inputs_.size() - 1);
        next_expected_ = std::uint64_t{row.code} + cells;
        starts_input_ = row.line_below || cells < sheet_.columns;
        pending_.reset();
    }

    // A row's characters: up to the next row's label when that continues
    // the row; else as the sheet shows them.
    std::uint32_t cells_of(const PendingRow& row, std::optional<std::uint32_t> next_code) const {
        if (!next_code) return cells_shown(row, false);
        if (!sheet_.has_labels()) {
            if (row.line_below || (grid_shown_ && corner_count(row) < sheet_.columns))
                refuse_unknown_input(row);
            return sheet_.columns;
        }
        if (*next_code > row.code && *next_code - std::uint64_t{row.code} <= sheet_.columns)
            return *next_code - row.code;
        return cells_shown(row, true);
    }

    // Without labels, a row of cells is all of one input.
    [[noreturn]] void refuse_unknown_input(const PendingRow& row) const {
        throw Failure(name_,
                      row_name(row.row) + " of cells ends an input" +
                          (row.line_below ? " (the line below it)" : " (its last places are empty)") +
                          ", and without its labels and its font8 chunk the codes of the next are unknown: "
                          "draw the inputs on sheets of their own");
    }

    // How many characters a row holds that nothing else tells: --count for
    // the last, else the places whose corner is not the gap's tone.
    std::uint32_t cells_shown(const PendingRow& row, bool followed) const {
        if (guess_.count && !followed) {
            const std::uint64_t placed = placed_characters();
            if (*guess_.count <= placed || *guess_.count - placed > sheet_.columns) {
                throw Failure(name_, "--count " + std::to_string(*guess_.count) +
                                         " is not what the sheet holds: its " + row_name(row.row) +
                                         " follows " + std::to_string(placed) + " characters");
            }
            return static_cast<std::uint32_t>(*guess_.count - placed);
        }
        if (!grid_shown_) {
            throw Failure(name_,
                          "its grid is gone (saved in two tones?), and without its font8 chunk where the "
                          "characters of " +
                              row_name(row.row) + " end is unknown: " +
                              (followed ? "draw each input on a sheet of its own"
                                        : "give build the --count that sheet took"));
        }
        const std::uint32_t cells = corner_count(row);
        if (cells == 0) throw Failure(name_, row_name(row.row) + " of cells holds no character");
        return cells;
    }

    // The places from the row's start whose corner is not the gap's tone.
    std::uint32_t corner_count(const PendingRow& row) const {
        std::uint32_t cells = 0;
        while (cells < sheet_.columns && row.places[cells].corner != Tone::between) ++cells;
        return cells;
    }

    std::uint64_t placed_characters() const {
        return std::accumulate(
            inputs_.begin(), inputs_.end(), std::uint64_t{0},
            [](std::uint64_t sum, const InputCharacters& input) { return sum + input.characters.size(); });
    }

    // The row's characters from `code`: their places ink and paper alone,
    // and the places after them undrawn.
    void place_row(std::uint32_t code, std::uint32_t cells, const std::vector<Place>& places,
                   std::size_t input) {
        for (std::uint32_t column = 0; column < sheet_.columns; ++column) {
            const Place& place = places[column];
            const std::uint64_t at = std::uint64_t{code} + column;
            if (column >= cells) {
                // Paper there is drawn too, but where the gaps' gray is gone
                // (a save in two tones) it is what the gray became.
                if (place.ink) refuse_drawn_empty_place(at, *place.ink);
                if (place.paper && grid_shown_) refuse_drawn_empty_place(at, *place.paper);
                continue;
            }
            if (place.between) {
                throw Failure(name_, cell_place(static_cast<std::uint32_t>(at), *place.between) +
                                         " is neither dark nor light (level " +
                                         std::to_string(place.between->level) +
                                         "): ink is darker than 25%, paper lighter than 75%");
            }
            if (place.mixed) {
                throw Failure(name_,
                              cell_place(static_cast<std::uint32_t>(at), *place.mixed) +
                                  " is not one tone across its " + std::to_string(sheet_.scale) + " x " +
                                  std::to_string(sheet_.scale) +
                                  " pixels: the sheet is shifted or scaled, or an edit missed the grid");
            }
            inputs_[input].characters.push_back({static_cast<std::uint32_t>(at), place.rows, {}});
        }
    }

    [[noreturn]] void refuse_drawn_empty_place(std::uint64_t code, const CellFault& fault) const {
        throw Failure(name_, "pixel (" + std::to_string(fault.x) + ", " + std::to_string(fault.y) +
                                 ") of the place of code " + code_text(code) +
                                 ", after the last character of its row, is drawn: a sheet holds no more "
                                 "characters than it was drawn with");
    }

    SheetGeometry sheet_;
    std::optional<SheetMetadata> chunk_;
    SheetGuess guess_;
    std::string name_;
    std::vector<Unit> units_;                 // the unit row being read
    std::vector<SymbolGlyph> header_glyphs_;  // each column's header symbols
    std::vector<SymbolGlyph> label_glyphs_;   // the label of the row of cells being read
    std::vector<Place> places_;               // the row of cells being read
    std::vector<PlannedRow> plan_;            // the rows the chunk tells
    std::optional<PendingRow> pending_;       // without the chunk: the row read last
    std::uint64_t next_expected_ = 0;         // the code after the last character placed
    bool starts_input_ = false;               // the next row starts an input
    bool grid_shown_ = true;
    std::vector<InputCharacters> inputs_;
};

[[noreturn]] void fail_png(const PngReading& png, const std::string& name) {
    throw Failure(name, std::string("not a PNG that font8 reads: ") + png.message());
}

std::string size_text(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Refuses a header beyond what sheet draws, before anything is allocated.
void refuse_too_large(std::uint64_t width, std::uint64_t height, const std::string& name) {
    if (width <= MOST_READ_SIDE && height <= MOST_READ_SIDE && width * height <= MOST_PIXELS) return;
    throw Failure(name, size_text(width, height) + ", more than any sheet font8 draws (" +
                            std::to_string(MOST_PIXELS) + " in all)");
}

// libpng allocates a chunk's declared length before it reads the chunk: a
// chunk said to run past the end of the file is refused first, so that what
// is allocated stays within the file's own size.
void refuse_chunk_past_end(std::string_view bytes, const std::string& name) {
    constexpr std::size_t SIGNATURE = 8;
    constexpr std::size_t HEAD = 8;  // length and type
    constexpr std::size_t CRC = 4;
    std::size_t at = SIGNATURE;
    while (bytes.size() >= at + HEAD) {
        const std::uint64_t length = big_endian(bytes, at, 4);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (length + CRC > bytes.size() - at - HEAD) {
            // A chunk's type is four letters; anything else is not shown.
            const bool named = std::all_of(type.begin(), type.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            });
            std::string chunk = "a chunk";
            if (named) chunk = "its " + std::string(type) + " chunk";
            throw Failure(name, "not a PNG that font8 reads: " + chunk + " runs past the end of the file");
        }
        if (type == "IEND") return;
        at += HEAD + length + CRC;
    }
}

std::string chunk_name(const PngText& text) {
    return "its " + text.chunk + " font8 chunk " + (text.after_image ? "after" : "before") +
           " the image data";
}

// The metadata that the "font8" chunks tell, wherever they are and however
// stored; none without any. Throws for one that this font8 cannot read, and
// for two that disagree.
std::optional<SheetMetadata> chunk_metadata(const std::vector<PngText>& texts, const std::string& name) {
    std::optional<SheetMetadata> told;
    const PngText* teller = nullptr;
    for (const PngText& text : texts) {
        if (text.keyword != SHEET_METADATA_KEYWORD) continue;
        auto parsed = parse_metadata(text.text);
        if (const auto* mistake = std::get_if<std::string>(&parsed))
            throw Failure(name, chunk_name(text) + " is not one that this font8 reads: " + *mistake);
        const SheetMetadata& metadata = std::get<SheetMetadata>(parsed);
        if (told && *told != metadata) {
            throw Failure(name, chunk_name(*teller) + " and " + chunk_name(text) +
                                    " disagree: a program changed one of them; remove the other");
        }
        told = metadata;
        teller = &text;
    }
    return told;
}

// The geometry of a sheet of that size drawn as the chunk or the options tell.
SheetGeometry geometry_of(const std::optional<SheetMetadata>& chunk, const SheetGuess& guess,
                          std::uint64_t width, std::uint64_t height, const std::string& name) {
    const std::uint32_t scale = chunk ? chunk->scale : guess.scale;
    const std::uint32_t columns = chunk ? chunk->columns : guess.columns;
    auto sheet = geometry_of_size(chunk ? chunk->version : SHEET_VERSION, scale, columns, width, height);
    if (!sheet && !chunk) sheet = geometry_of_size(OLDEST_SHEET_VERSION, scale, columns, width, height);
    if (!sheet) {
        throw Failure(name, size_text(width, height) + " make no sheet of scale " + std::to_string(scale) +
                                " and " + std::to_string(columns) +
                                " columns: cropped or scaled, or drawn with other --scale and --columns");
    }
    if (chunk && row_count_of_inputs(*chunk) != sheet->rows) {
        throw Failure(name, size_text(width, height) + " hold " + std::to_string(sheet->rows) +
                                " rows of cells where the sheet had " +
                                std::to_string(row_count_of_inputs(*chunk)) + ": cropped or scaled");
    }
    return *sheet;
}

void refuse_count_against_chunk(const std::optional<SheetMetadata>& chunk, const SheetGuess& guess,
                                const std::string& name) {
    if (!chunk || !guess.count) return;
    const std::uint64_t held =
        std::accumulate(chunk->inputs.begin(), chunk->inputs.end(), std::uint64_t{0},
                        [](std::uint64_t sum, const SheetInput& input) { return sum + input.count; });
    if (held != *guess.count) {
        throw Failure(name, "--count " + std::to_string(*guess.count) + " where its font8 chunk tells " +
                                std::to_string(held) + " characters");
    }
}

// The rows of an interlaced PNG come only all at once: a whole image held,
// bounded by the input limit.
template <typename TakeRow>
void read_interlaced(PngReading& png, const std::string& name, TakeRow take_row) {
    const std::uint64_t size = png.height() * png.row_bytes();
    if (size > INPUT_LIMIT) {
        throw Failure(name, "an interlaced PNG of " + std::to_string(size) +
                                " bytes unpacked, more than font8 holds (" + OVER_INPUT_LIMIT +
                                "): save it without interlacing");
    }
    std::vector<std::uint8_t> pixels(size);
    std::vector<std::uint8_t*> rows(png.height());
    for (std::uint64_t y = 0; y < png.height(); ++y) rows[y] = pixels.data() + y * png.row_bytes();
    if (!png.read_image(rows.data())) fail_png(png, name);
    for (std::uint64_t y = 0; y < png.height(); ++y) take_row(y, rows[y]);
}

// Calls `take_row` with each pixel row of the PNG, top to bottom.
template <typename TakeRow>
void read_rows(PngReading& png, const std::string& name, TakeRow take_row) {
    if (png.interlaced()) return read_interlaced(png, name, take_row);
    std::vector<std::uint8_t> row(png.row_bytes());
    for (std::uint64_t y = 0; y < png.height(); ++y) {
        if (!png.read_row(row.data())) fail_png(png, name);
        take_row(y, row.data());
    }
}

// Where the gaps of a sheet that is refused lie, when not where the
// geometry puts them: the offset in pixels, or none. The gap's tone counts
// in each pixel column and row, modulo a cell's pitch, find them.
std::optional<std::pair<std::int64_t, std::int64_t>> gap_offset(std::string_view bytes,
                                                                const SheetGeometry& sheet) {
    PngReading png(bytes, static_cast<std::uint32_t>(MOST_READ_SIDE));
    if (!png.read_info()) return std::nullopt;
    const std::uint64_t pitch = PITCH_UNITS * sheet.scale;
    const std::uint64_t left = sheet.grid_x() * sheet.scale;
    const std::uint64_t top = sheet.grid_y() * sheet.scale;
    std::vector<std::uint64_t> by_column(pitch);
    std::vector<std::uint64_t> by_row(pitch);
    const int channels = png.channels();
    read_rows(png, "", [&](std::uint64_t y, const std::uint8_t* levels) {
        if (y < top) return;
        for (std::uint64_t x = left; x < png.width(); ++x) {
            if (tone_of(level_at(levels, channels, x)) != Tone::between) continue;
            ++by_column[(x - left) % pitch];
            ++by_row[(y - top) % pitch];
        }
    });
    const auto offset = [&](const std::vector<std::uint64_t>& counts) {
        std::uint64_t best = 0;
        std::uint64_t best_sum = 0;
        for (std::uint64_t phase = 0; phase < pitch; ++phase) {
            std::uint64_t sum = 0;
            for (std::uint64_t i = 0; i < sheet.scale; ++i) sum += counts[(phase + i) % pitch];
            if (sum > best_sum) {
                best = phase;
                best_sum = sum;
            }
        }
        return best <= pitch / 2 ? static_cast<std::int64_t>(best)
                                 : static_cast<std::int64_t>(best) - static_cast<std::int64_t>(pitch);
    };
    const std::pair<std::int64_t, std::int64_t> shift{offset(by_column), offset(by_row)};
    if (shift == std::pair<std::int64_t, std::int64_t>{0, 0}) return std::nullopt;
    return shift;
}

// The same, for a sheet that cannot be read again: none.
std::optional<std::pair<std::int64_t, std::int64_t>> shift_of(std::string_view bytes,
                                                              const SheetGeometry& sheet) {
    try {
        return gap_offset(bytes, sheet);
    } catch (const Failure&) {
        return std::nullopt;
    }
}

// "2 pixels right and 1 up".
std::string shift_text(const std::pair<std::int64_t, std::int64_t>& shift) {
    const auto along = [](std::int64_t pixels, const char* forward, const char* back) {
        const std::uint64_t size =
            pixels < 0 ? static_cast<std::uint64_t>(-pixels) : static_cast<std::uint64_t>(pixels);
        return std::to_string(size) + (size == 1 ? " pixel " : " pixels ") + (pixels < 0 ? back : forward);
    };
    return along(shift.first, "right", "left") + " and " + along(shift.second, "down", "up");
}

SheetContents decode_sheet(std::string_view bytes, const SheetGuess& guess, const std::string& name) {
    refuse_chunk_past_end(bytes, name);
    PngReading reading(bytes, static_cast<std::uint32_t>(MOST_READ_SIDE));
    PngReading* const png = &reading;
    if (!png->read_info()) fail_png(*png, name);
    refuse_too_large(png->width(), png->height(), name);
    const auto chunk = chunk_metadata(png->texts(), name);
    refuse_count_against_chunk(chunk, guess, name);
    const SheetGeometry sheet = geometry_of(chunk, guess, png->width(), png->height(), name);
    SheetDecoder decoder(sheet, chunk, guess, name);
    const int channels = png->channels();
    try {
        read_rows(*png, name, [&](std::uint64_t y, const std::uint8_t* row) {
            decoder.take_pixel_row(y, row, channels);
        });
    } catch (const Failure&) {
        if (const auto shift = shift_of(bytes, sheet)) {
            throw Failure(name, "the sheet is shifted off its grid by " + shift_text(*shift) +
                                    " from where font8 drew it: move it back");
        }
        throw;
    }
    if (!png->read_end()) fail_png(*png, name);
    return std::move(decoder).contents();
}

}  // namespace

SheetContents read_sheet(System& system, const std::string& path, const SheetGuess& guess) {
    return read_sheet_bytes(system.read_whole_file(path), guess, path);
}

SheetContents read_sheet_bytes(std::string_view bytes, const SheetGuess& guess, const std::string& name) {
    return decode_sheet(bytes, guess, name);
}

}  // namespace font8
