#include "sheet/sheet_writer.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <numeric>
#include <optional>
#include <string_view>

#include "core/failure.h"
#include "core/files.h"
#include "sheet/hexdigits.h"
#include "sheet/sheet_metadata.h"

namespace font8 {
namespace {

constexpr int CELL_UNITS = 8;
constexpr int PITCH_UNITS = CELL_UNITS + 1;
constexpr std::size_t LEAST_LABEL_DIGITS = 4;
constexpr std::size_t LEAST_BYTE_LABEL_DIGITS = 2;

// The label font's one symbol beside the hexadecimal digits, for row-cell labels.
constexpr std::array<std::uint8_t, 8> DASH = {0, 0, 0, 0x3C, 0, 0, 0, 0};

// A row of cells: characters [first, end) of an input.
struct CellRow {
    const std::vector<Character>* characters;
    std::size_t first;
    std::size_t end;
    bool ends_input;  // the last row of an input that another follows
};

// Calls `visit` with each row of cells of the sheet, top to bottom.
template <typename Visit>
void for_each_row(const std::vector<InputCharacters>& inputs, std::size_t columns, Visit visit) {
    for (std::size_t input = 0; input < inputs.size(); ++input) {
        const std::vector<Character>& characters = inputs[input].characters;
        for (std::size_t first = 0; first < characters.size(); first += columns) {
            const std::size_t end = std::min(characters.size(), first + columns);
            visit(CellRow{&characters, first, end, end == characters.size() && input + 1 < inputs.size()});
        }
    }
}

// The label of the row that starts at `code`, at least `width` symbols:
// hexadecimal with leading zeros, or row-cell followed by blanks.
std::string_view label_of(font2c::NumberText& out, std::uint32_t code, CodeNames names, std::size_t width) {
    if (names == CodeNames::hexadecimal)
        return font2c::format_hex(out, code, std::max(width, LEAST_LABEL_DIGITS));
    if (names == CodeNames::byte_hexadecimal)
        return font2c::format_hex(out, code, std::max(width, LEAST_BYTE_LABEL_DIGITS));
    const std::string_view row_cell = jis_row_cell(out, code);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(row_cell.size()), out.end(), ' ');
    return {out.data(), std::max(width, row_cell.size())};
}

// Where everything goes on the sheet, in units, and its size in pixels.
struct SheetGeometry {
    std::size_t columns;
    std::uint64_t rows;
    std::size_t label_symbols;
    std::uint64_t width_units;
    std::uint64_t height_units;
    std::uint64_t scale;

    std::uint64_t width() const { return width_units * scale; }
    std::uint64_t height() const { return height_units * scale; }
    std::size_t grid_x() const { return label_symbols * CELL_UNITS + 1; }
};

SheetGeometry geometry_of(const std::vector<InputCharacters>& inputs, const SheetLayout& layout) {
    const auto columns = static_cast<std::size_t>(layout.columns);
    std::size_t symbols = 0;
    std::uint64_t rows = 0;
    for_each_row(inputs, columns, [&](const CellRow& row) {
        font2c::NumberText text;
        symbols =
            std::max(symbols, label_of(text, (*row.characters)[row.first].code, layout.names, 0).size());
        ++rows;
    });
    return {columns,
            rows,
            symbols,
            symbols * CELL_UNITS + 1 + columns * PITCH_UNITS,
            1 + rows * PITCH_UNITS,
            static_cast<std::uint64_t>(layout.scale)};
}

// The most rows of the sheet's width and scale that stay within the limits.
std::uint64_t most_rows(const SheetGeometry& sheet) {
    const std::uint64_t most_height = std::min(MOST_PIXELS_A_SIDE, MOST_PIXELS / sheet.width());
    const std::uint64_t most_height_units = most_height / sheet.scale;
    return most_height_units == 0 ? 0 : (most_height_units - 1) / PITCH_UNITS;
}

std::size_t characters_in(const std::vector<InputCharacters>& inputs) {
    return std::accumulate(
        inputs.begin(), inputs.end(), std::size_t{0},
        [](std::size_t count, const InputCharacters& input) { return count + input.characters.size(); });
}

// The most characters from the first that fit in the sheet's width and
// scale: each input starts a row of its own.
std::uint64_t characters_that_fit(const SheetGeometry& sheet, const std::vector<InputCharacters>& inputs) {
    std::uint64_t rows_left = most_rows(sheet);
    std::uint64_t characters = 0;
    for (const InputCharacters& input : inputs) {
        const std::uint64_t rows = (input.characters.size() + sheet.columns - 1) / sheet.columns;
        if (rows > rows_left) return characters + rows_left * sheet.columns;
        characters += input.characters.size();
        rows_left -= rows;
    }
    return characters;
}

// The layout's width never passes the limits; a sheet too tall is refused
// with the count of characters that would fit.
std::optional<std::string> too_large(const SheetGeometry& sheet, const std::vector<InputCharacters>& inputs) {
    if (sheet.height() <= MOST_PIXELS_A_SIDE && sheet.width() * sheet.height() <= MOST_PIXELS)
        return std::nullopt;
    return std::to_string(characters_in(inputs)) + " characters make a sheet of " +
           std::to_string(sheet.width()) + " x " + std::to_string(sheet.height()) +
           " pixels, more than font8 draws (" + std::to_string(MOST_PIXELS_A_SIDE) + " a side, " +
           std::to_string(MOST_PIXELS) + " in all): draw them in parts with --from and --count " +
           std::to_string(characters_that_fit(sheet, inputs)) + ", or use a smaller --scale";
}

// A pixel row of a label symbol: a hexadecimal digit of the sample font, a dash or a blank.
std::uint8_t symbol_row(char symbol, std::size_t row) {
    if (symbol == '-') return DASH[row];
    return HEXDIGITS_FONT[static_cast<unsigned char>(symbol) * std::size_t{8} + row];
}

// One row of pixels that repeats for each of the `scale` pixel rows of a unit row.
class UnitRow {
public:
    explicit UnitRow(const SheetGeometry& sheet) : scale_(sheet.scale), pixels_(sheet.width(), GAP) {}

    void fill(std::uint8_t level) { std::fill(pixels_.begin(), pixels_.end(), level); }

    // Eight units from unit `x`: ink where a bit of `bits` is set (leftmost
    // in bit 7), paper elsewhere, in their changed levels where `changed` has a bit.
    void draw_bits(std::size_t x, std::uint8_t bits, std::uint8_t changed = 0) {
        auto pixel = pixels_.begin() + static_cast<std::ptrdiff_t>(x * scale_);
        for (int column = 7; column >= 0; --column) {
            const bool set = (bits >> column & 1) != 0;
            const bool marked = (changed >> column & 1) != 0;
            const std::uint8_t level = marked ? (set ? CHANGED_INK : CHANGED_PAPER) : (set ? INK : PAPER);
            pixel = std::fill_n(pixel, scale_, level);
        }
    }

    png_const_bytep data() const { return pixels_.data(); }

private:
    std::size_t scale_;
    std::vector<std::uint8_t> pixels_;
};

// Draws pixel row `pixel_row` of a row of cells: of each label symbol and each cell.
void draw_unit_row(UnitRow& line, const SheetGeometry& sheet, const CellRow& row, std::string_view label,
                   std::size_t pixel_row) {
    line.fill(GAP);
    for (std::size_t i = 0; i < label.size(); ++i)
        line.draw_bits(i * CELL_UNITS, symbol_row(label[i], pixel_row));
    for (std::size_t at = row.first; at < row.end; ++at) {
        const Character& character = (*row.characters)[at];
        line.draw_bits(sheet.grid_x() + (at - row.first) * PITCH_UNITS, character.rows[pixel_row],
                       character.changed[pixel_row]);
    }
}

// Where libpng's output goes, and why it stopped.
struct PngTarget {
    std::FILE* file;
    int write_error = 0;
    std::array<char, 128> message{};
};

PngTarget& target_of(png_structp png) {
    return *static_cast<PngTarget*>(png_get_io_ptr(png));
}

void write_png_bytes(png_structp png, png_bytep data, png_size_t size) {
    PngTarget& target = target_of(png);
    if (std::fwrite(data, 1, size, target.file) == size) return;
    target.write_error = errno;
    png_error(png, "write error");
}

void flush_png(png_structp png) {
    PngTarget& target = target_of(png);
    if (std::fflush(target.file) == 0) return;
    target.write_error = errno;
    png_error(png, "write error");
}

// libpng calls this, then must not return: the jump goes back to write_png.
[[noreturn]] void stop_png(png_structp png, png_const_charp message) {
    PngTarget& target = target_of(png);
    std::strncpy(target.message.data(), message, target.message.size() - 1);
    png_longjmp(png, 1);
}

void ignore_png_warning(png_structp /*png*/, png_const_charp /*message*/) {}

// The libpng write structures, destroyed on every way out.
class PngWriter {
public:
    explicit PngWriter(PngTarget& target)
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignore_png_warning)) {
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
        if (info_ == nullptr) throw std::bad_alloc();
        // The error handler finds the target through the io pointer, so the io functions come first.
        png_set_write_fn(png_, &target, write_png_bytes, flush_png);
        png_set_error_fn(png_, &target, stop_png, ignore_png_warning);
    }
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_ = nullptr;
};

void write_unit_row(const PngWriter& writer, const SheetGeometry& sheet, const UnitRow& line) {
    for (std::uint64_t repeat = 0; repeat < sheet.scale; ++repeat) png_write_row(writer.png(), line.data());
}

// Gap above the first row of cells and below each, in ink below an input's last.
void write_png_rows(const PngWriter& writer, const SheetGeometry& sheet,
                    const std::vector<InputCharacters>& inputs, const SheetLayout& layout, UnitRow& line) {
    line.fill(GAP);
    write_unit_row(writer, sheet, line);
    for_each_row(inputs, sheet.columns, [&](const CellRow& row) {
        font2c::NumberText text;
        const std::string_view label =
            label_of(text, (*row.characters)[row.first].code, layout.names, sheet.label_symbols);
        for (std::size_t pixel_row = 0; pixel_row < CELL_UNITS; ++pixel_row) {
            draw_unit_row(line, sheet, row, label, pixel_row);
            write_unit_row(writer, sheet, line);
        }
        line.fill(row.ends_input ? INK : GAP);
        write_unit_row(writer, sheet, line);
    });
}

// "row N: NAME" for each input, N its first row of cells counted from 1.
std::vector<std::string> input_rows(const std::vector<InputCharacters>& inputs, std::size_t columns) {
    std::vector<std::string> texts;
    std::uint64_t row = 1;
    for (const InputCharacters& input : inputs) {
        texts.push_back("row " + std::to_string(row) + ": " + input.name);
        row += (input.characters.size() + columns - 1) / columns;
    }
    return texts;
}

bool marks_changes(const std::vector<InputCharacters>& inputs) {
    return std::any_of(inputs.begin(), inputs.end(), [](const InputCharacters& input) {
        return std::any_of(input.characters.begin(), input.characters.end(), [](const Character& character) {
            return std::any_of(character.changed.begin(), character.changed.end(),
                               [](std::uint8_t bits) { return bits != 0; });
        });
    });
}

// What reading the sheet back needs; none for a sheet of marked changes,
// whose marks are no font's pixels.
std::optional<std::string> metadata_of(const std::vector<InputCharacters>& inputs,
                                       const SheetLayout& layout) {
    if (marks_changes(inputs)) return std::nullopt;
    SheetMetadata metadata;
    metadata.scale = static_cast<std::uint32_t>(layout.scale);
    metadata.columns = static_cast<std::uint32_t>(layout.columns);
    metadata.layout = layout.pixel_layout;
    metadata.first = layout.first;
    for (const InputCharacters& input : inputs)
        metadata.inputs.push_back({input.characters.front().code, input.characters.size(), input.last_bytes});
    return metadata_text(metadata);
}

// An iTXt "Comment" chunk for each text, and the tEXt "font8" chunk of
// `metadata` when there is one, pointing into them.
std::vector<png_text> text_chunks(const std::vector<std::string>& texts,
                                  const std::optional<std::string>& metadata) {
    std::vector<png_text> chunks(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        chunks[i].compression = PNG_ITXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<png_charp>("Comment");  // libpng copies, never writes
        chunks[i].text = const_cast<png_charp>(texts[i].c_str());
    }
    if (metadata) {
        png_text chunk{};
        chunk.compression = PNG_TEXT_COMPRESSION_NONE;
        chunk.key = const_cast<png_charp>(SHEET_METADATA_KEYWORD);
        chunk.text = const_cast<png_charp>(metadata->c_str());
        chunks.push_back(chunk);
    }
    return chunks;
}

void write_png_start(const PngWriter& writer, const SheetGeometry& sheet,
                     const std::vector<png_text>& chunks) {
    png_set_IHDR(writer.png(), writer.info(), static_cast<png_uint_32>(sheet.width()),
                 static_cast<png_uint_32>(sheet.height()), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Flat areas of three gray levels: filters gain little and cost time.
    png_set_filter(writer.png(), PNG_FILTER_TYPE_BASE, PNG_NO_FILTERS);
    png_set_compression_level(writer.png(), 3);
    png_set_text(writer.png(), writer.info(), chunks.data(), static_cast<int>(chunks.size()));
    png_write_info(writer.png(), writer.info());
}

// libpng ends an error with a long jump to here: only its own frames and
// those of the functions called here, whose locals need no destruction, are
// skipped.
bool write_png(const PngWriter& writer, const SheetGeometry& sheet, const std::vector<png_text>& chunks,
               const std::vector<InputCharacters>& inputs, const SheetLayout& layout, UnitRow& line) {
    if (setjmp(png_jmpbuf(writer.png())) != 0) return false;
    write_png_start(writer, sheet, chunks);
    write_png_rows(writer, sheet, inputs, layout, line);
    png_write_end(writer.png(), nullptr);
    return true;
}

}  // namespace

std::optional<std::string> too_large(const std::vector<InputCharacters>& inputs, const SheetLayout& layout) {
    return too_large(geometry_of(inputs, layout), inputs);
}

void write_sheet(System& system, const std::vector<InputCharacters>& inputs, const SheetLayout& layout,
                 const std::string& path) {
    const SheetGeometry sheet = geometry_of(inputs, layout);
    if (const auto reason = too_large(sheet, inputs)) throw Failure(path, *reason);
    const std::vector<std::string> texts = input_rows(inputs, sheet.columns);
    const std::optional<std::string> metadata = metadata_of(inputs, layout);
    const std::vector<png_text> chunks = text_chunks(texts, metadata);
    UnitRow line(sheet);
    system.write_output(path, [&](std::FILE* file) {
        PngTarget target{file};
        const PngWriter writer(target);
        if (write_png(writer, sheet, chunks, inputs, layout, line)) return true;
        if (target.write_error == 0) throw Failure(path, std::string("libpng: ") + target.message.data());
        errno = target.write_error;
        return false;
    });
}

}  // namespace font8
