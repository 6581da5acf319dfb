#include "sheet/sheet_reader.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <iterator>
#include <numeric>

#include "core/byte_order.h"
#include "core/failure.h"
#include "core/files.h"
#include "font_source_format.h"
#include "sheet/sheet_writer.h"

namespace font8 {
namespace {

constexpr std::uint32_t CELL_UNITS = 8;
constexpr std::uint32_t PITCH_UNITS = CELL_UNITS + 1;
constexpr std::uint32_t LEAST_LABEL_SYMBOLS = 4;

// Where libpng's input comes from, and why it stopped.
struct PngSource {
    std::string_view bytes;
    std::uint64_t offset = 0;
    std::array<char, 160> message{};
};

PngSource& source_of(png_structp png) {
    return *static_cast<PngSource*>(png_get_io_ptr(png));
}

// Only trivial objects live in these callbacks: an error leaves them by a long jump.
void read_png_bytes(png_structp png, png_bytep data, png_size_t size) {
    PngSource& source = source_of(png);
    if (size > source.bytes.size() - source.offset) png_error(png, "the PNG ends too soon");
    std::memcpy(data, source.bytes.data() + source.offset, size);
    source.offset += size;
}

// libpng calls this, then must not return: the jump goes back to the
// function that called libpng, which set it.
[[noreturn]] void stop_png(png_structp png, png_const_charp message) {
    PngSource& source = source_of(png);
    std::strncpy(source.message.data(), message, source.message.size() - 1);
    png_longjmp(png, 1);
}

void ignore_png_warning(png_structp /*png*/, png_const_charp /*message*/) {}

// The libpng read structures, destroyed on every way out.
class PngReader {
public:
    explicit PngReader(PngSource& source)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignore_png_warning)) {
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
        if (info_ == nullptr) {
            png_destroy_read_struct(&png_, nullptr, nullptr);
            throw std::bad_alloc();
        }
        // The error handler finds the source through the io pointer, so the io function comes first.
        png_set_read_fn(png_, &source, read_png_bytes);
        png_set_error_fn(png_, &source, stop_png, ignore_png_warning);
        png_set_user_limits(png_, static_cast<png_uint_32>(MOST_PIXELS_A_SIDE),
                            static_cast<png_uint_32>(MOST_PIXELS_A_SIDE));
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_ = nullptr;
};

// Each of these calls libpng under a setjmp of its own, and returns false
// when libpng's error handler jumped back: no object needing destruction
// lives in their frames or in libpng's.
bool read_png_info(const PngReader& reader, int& passes) {
    if (setjmp(png_jmpbuf(reader.png())) != 0) return false;
    png_read_info(reader.png(), reader.info());
    // Any PNG as 8-bit gray, with alpha where it has transparency.
    png_set_expand(reader.png());
    png_set_strip_16(reader.png());
    if ((png_get_color_type(reader.png(), reader.info()) & PNG_COLOR_MASK_COLOR) != 0)
        png_set_rgb_to_gray_fixed(reader.png(), 1, -1, -1);
    passes = png_set_interlace_handling(reader.png());
    png_read_update_info(reader.png(), reader.info());
    return true;
}

bool read_png_row(const PngReader& reader, png_bytep row) {
    if (setjmp(png_jmpbuf(reader.png())) != 0) return false;
    png_read_row(reader.png(), row, nullptr);
    return true;
}

bool read_png_image(const PngReader& reader, png_bytepp rows) {
    if (setjmp(png_jmpbuf(reader.png())) != 0) return false;
    png_read_image(reader.png(), rows);
    return true;
}

bool read_png_end(const PngReader& reader) {
    if (setjmp(png_jmpbuf(reader.png())) != 0) return false;
    png_read_end(reader.png(), nullptr);
    return true;
}

[[noreturn]] void fail_png(const PngSource& source, const std::string& name) {
    throw Failure(name, std::string("not a PNG that font8 reads: ") + source.message.data());
}

// The metadata of the "font8" chunk; none when it is not there.
std::optional<SheetMetadata> chunk_metadata(const PngReader& reader, const std::string& name) {
    png_textp texts = nullptr;
    const int count = png_get_text(reader.png(), reader.info(), &texts, nullptr);
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(texts[i].key, SHEET_METADATA_KEYWORD) != 0) continue;
        auto metadata = parse_metadata({texts[i].text, texts[i].text_length});
        if (!metadata) throw Failure(name, "its font8 chunk is not one that this font8 reads");
        return metadata;
    }
    return std::nullopt;
}

// A row of cells: `cells` characters from `first_code` (all its places when
// the count is left to the sheet), and whether an input ends with it and
// another follows, below an ink line.
struct CellRow {
    std::uint32_t first_code = 0;
    std::uint32_t cells = 0;
    bool ends_input = false;
    std::size_t input = 0;
};

// Where the cells are, in pixels.
struct Grid {
    std::uint32_t scale = 0;
    std::uint32_t columns = 0;
    std::uint64_t grid_x = 0;  // the first cell's left edge, in units
    std::uint64_t width = 0;
    std::vector<CellRow> rows;
    bool counted = true;  // false: the last row's cells are found on the sheet
};

std::string size_text(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// How many rows of cells the inputs take, counted before any is made: a
// chunk's counts may be any, and the picture's height bounds the rows.
std::uint64_t row_count_of_inputs(const SheetMetadata& metadata) {
    return std::accumulate(metadata.inputs.begin(), metadata.inputs.end(), std::uint64_t{0},
                           [&](std::uint64_t rows, const SheetInput& input) {
                               return rows + (input.count + metadata.columns - 1) / metadata.columns;
                           });
}

// The rows of cells that the chunk's inputs, or the guess, give.
std::vector<CellRow> rows_of_inputs(const SheetMetadata& metadata) {
    std::vector<CellRow> rows;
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

// Whether a sheet of that many units holds labels of four symbols or more,
// cells `cells_units` wide, and whole rows of cells.
bool is_sheet_size(std::uint64_t width_units, std::uint64_t height_units, std::uint64_t cells_units) {
    if (width_units < cells_units + std::uint64_t{LEAST_LABEL_SYMBOLS} * CELL_UNITS) return false;
    return (width_units - cells_units) % CELL_UNITS == 0 && height_units % PITCH_UNITS == 1;
}

// The geometry of a sheet of `width` x `height` pixels drawn as `metadata`
// says; throws Failure when the size cannot be such a sheet.
Grid grid_of(const SheetMetadata& metadata, std::uint64_t width, std::uint64_t height, bool counted,
             const std::string& name) {
    Grid grid{metadata.scale, metadata.columns, 0, width, {}, counted};
    const std::uint64_t scale = metadata.scale;
    const std::uint64_t cells_units = 1 + std::uint64_t{metadata.columns} * PITCH_UNITS;
    const std::uint64_t width_units = width / scale;
    const std::uint64_t height_units = height / scale;
    const bool fits =
        width % scale == 0 && height % scale == 0 && is_sheet_size(width_units, height_units, cells_units);
    const std::string drawn =
        "scale " + std::to_string(scale) + " and " + std::to_string(metadata.columns) + " columns";
    if (!fits) {
        throw Failure(name, size_text(width, height) + " make no sheet of " + drawn +
                                ": cropped or scaled, or drawn with other --scale and --columns");
    }
    grid.grid_x = width_units - cells_units + 1;
    const std::uint64_t rows = height_units / PITCH_UNITS;
    if (counted) {
        const std::uint64_t counted_rows = row_count_of_inputs(metadata);
        if (counted_rows != rows) {
            throw Failure(name, size_text(width, height) + " hold " + std::to_string(rows) +
                                    " rows of cells where the sheet had " + std::to_string(counted_rows) +
                                    ": cropped or scaled");
        }
        grid.rows = rows_of_inputs(metadata);
        return grid;
    }
    const std::uint32_t first = metadata.inputs.front().first_code;
    for (std::uint64_t row = 0; row < rows; ++row) {
        const std::uint64_t code = first + row * metadata.columns;
        if (code > UINT32_MAX) throw Failure(name, "codes beyond 0xFFFFFFFF");
        grid.rows.push_back({static_cast<std::uint32_t>(code), metadata.columns, false, 0});
    }
    return grid;
}

// What a pixel is.
enum class Tone : std::uint8_t { ink, paper, between };

Tone tone_of(int level) {
    if (level <= MOST_INK_LEVEL) return Tone::ink;
    if (level >= LEAST_PAPER_LEVEL) return Tone::paper;
    return Tone::between;
}

std::string cell_place(std::uint32_t code, std::uint64_t x, std::uint64_t y) {
    return "character " + font2c::code_text(code) + ": pixel (" + std::to_string(x) + ", " +
           std::to_string(y) + ") of its cell, counted from 0 at the top left,";
}

// Turns the sheet's pixel rows, top to bottom, into characters.
class SheetDecoder {
public:
    SheetDecoder(Grid grid, SheetMetadata metadata, std::string name)
        : grid_(std::move(grid)),
          metadata_(std::move(metadata)),
          name_(std::move(name)),
          tones_(std::size_t{grid_.columns} * CELL_UNITS),
          glyphs_(grid_.columns) {
        std::transform(metadata_.inputs.begin(), metadata_.inputs.end(), std::back_inserter(inputs_),
                       [&](const SheetInput& input) {
                           return InputCharacters{name_, {}, input.last_bytes};
                       });
    }

    // Pixel row `y`: `levels` gray (and alpha when `channels` is 2) of each pixel.
    void take_row(std::uint64_t y, const std::uint8_t* levels, int channels) {
        const std::uint64_t unit_y = y / grid_.scale;
        const bool first_of_unit = y % grid_.scale == 0;
        if (unit_y % PITCH_UNITS == 0) {
            take_gap_row(y, unit_y / PITCH_UNITS, levels, channels);
            return;
        }
        const std::size_t row = unit_y / PITCH_UNITS;
        const std::uint32_t glyph_row = unit_y % PITCH_UNITS - 1;
        if (glyph_row == 0 && first_of_unit) start_cell_row(row, levels, channels);
        take_cell_row(y, row, glyph_row, first_of_unit, levels, channels);
        if (glyph_row == CELL_UNITS - 1 && (y + 1) % grid_.scale == 0) end_cell_row(row);
    }

    // The characters read, and the metadata of the inputs that have any.
    SheetContents contents() && {
        SheetContents read{metadata_, {}};
        read.metadata.inputs.clear();
        for (InputCharacters& input : inputs_) {
            if (input.characters.empty()) continue;
            read.metadata.inputs.push_back(
                {input.characters.front().code, input.characters.size(), input.last_bytes});
            read.inputs.push_back(std::move(input));
        }
        if (read.inputs.empty()) throw Failure(name_, "no character on the sheet");
        return read;
    }

private:
    static int level_at(const std::uint8_t* levels, int channels, std::uint64_t x) {
        if (channels == 1) return levels[x];
        const int gray = levels[2 * x];
        const int alpha = levels[2 * x + 1];
        return (gray * alpha + 255 * (255 - alpha) + 127) / 255;
    }

    // The first cell column's left gap, in pixels: left of it are the labels, which are not read.
    std::uint64_t grid_left() const { return (grid_.grid_x - 1) * grid_.scale; }

    // A gap between rows of cells holds no ink but the line that ends an input.
    void take_gap_row(std::uint64_t y, std::uint64_t gap, const std::uint8_t* levels, int channels) const {
        const bool between_rows = gap > 0 && gap < grid_.rows.size();
        if (!grid_.counted && between_rows) refuse_unknown_input(gap, levels, channels);
        const bool separator = between_rows && grid_.rows[gap - 1].ends_input;
        if (separator) return;
        for (std::uint64_t x = grid_left(); x < grid_.width; ++x) {
            if (tone_of(level_at(levels, channels, x)) == Tone::ink) refuse_ink_outside(x, y);
        }
    }

    // Without the chunk, a row of cells is all of one input: a row that ends
    // early, or a line in ink below it, shows another input after it.
    void refuse_unknown_input(std::uint64_t gap, const std::uint8_t* levels, int channels) const {
        const bool line = tone_of(level_at(levels, channels, grid_left())) == Tone::ink;
        if (line || grid_.rows[gap - 1].cells < grid_.columns) {
            throw Failure(name_,
                          "row " + std::to_string(gap) + " of cells ends an input" +
                              (line ? " (the line below it)" : " (its last places are empty)") +
                              ", and without its font8 chunk the codes of the next are unknown: draw the "
                              "inputs on sheets of their own");
        }
    }

    [[noreturn]] void refuse_ink_outside(std::uint64_t x, std::uint64_t y) const {
        throw Failure(name_, "ink outside the cells at pixel (" + std::to_string(x) + ", " +
                                 std::to_string(y) +
                                 ") of the sheet: each character's 8 x 8 cell is all it holds");
    }

    // Without a count, a row's characters are the places from its start
    // whose top left pixel is not the gap's tone.
    void start_cell_row(std::size_t row, const std::uint8_t* levels, int channels) {
        CellRow& cells = grid_.rows[row];
        if (grid_.counted) return;
        std::uint32_t found = 0;
        while (found < grid_.columns && tone_of(level_at(levels, channels,
                                                         (grid_.grid_x + std::uint64_t{found} * PITCH_UNITS) *
                                                             grid_.scale)) != Tone::between)
            ++found;
        cells.cells = found;
    }

    void take_cell_row(std::uint64_t y, std::size_t row, std::uint32_t glyph_row, bool first_of_unit,
                       const std::uint8_t* levels, int channels) {
        const CellRow& cells = grid_.rows[row];
        for (std::uint64_t x = grid_left(); x < grid_.width; ++x) {
            const std::uint64_t unit = x / grid_.scale - (grid_.grid_x - 1);
            const Tone tone = tone_of(level_at(levels, channels, x));
            if (unit == 0 || unit % PITCH_UNITS == 0) {
                if (tone == Tone::ink) refuse_ink_outside(x, y);
                continue;
            }
            const std::uint64_t column = (unit - 1) / PITCH_UNITS;
            const auto glyph_column = static_cast<std::uint32_t>((unit - 1) % PITCH_UNITS);
            if (column >= cells.cells) {
                take_empty_place(cells, column, glyph_column, glyph_row, tone);
                continue;
            }
            const std::uint32_t code = cells.first_code + static_cast<std::uint32_t>(column);
            if (tone == Tone::between) {
                throw Failure(name_, cell_place(code, glyph_column, glyph_row) +
                                         " is neither dark nor light (level " +
                                         std::to_string(level_at(levels, channels, x)) +
                                         "): ink is darker than 25%, paper lighter than 75%");
            }
            std::uint8_t& known = tones_[column * CELL_UNITS + glyph_column];
            if (first_of_unit && x % grid_.scale == 0) {
                known = static_cast<std::uint8_t>(tone);
                if (tone == Tone::ink)
                    glyphs_[column][glyph_row] |= static_cast<std::uint8_t>(0x80U >> glyph_column);
            } else if (known != static_cast<std::uint8_t>(tone)) {
                throw Failure(name_,
                              cell_place(code, glyph_column, glyph_row) + " is not one tone across its " +
                                  std::to_string(grid_.scale) + " x " + std::to_string(grid_.scale) +
                                  " pixels: the sheet is shifted or scaled, or an edit missed the grid");
            }
        }
    }

    // A place past a row's last character shows the gap's tone only.
    void take_empty_place(const CellRow& cells, std::uint64_t column, std::uint32_t x, std::uint32_t y,
                          Tone tone) const {
        if (tone == Tone::between) return;
        const std::uint64_t code = std::uint64_t{cells.first_code} + column;
        throw Failure(
            name_,
            "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of the place of code " +
                font2c::code_text(static_cast<std::uint32_t>(std::min<std::uint64_t>(code, UINT32_MAX))) +
                ", after the last character of its row, is drawn: a sheet holds no more "
                "characters than it was drawn with");
    }

    void end_cell_row(std::size_t row) {
        const CellRow& cells = grid_.rows[row];
        std::vector<Character>& characters = inputs_[cells.input].characters;
        for (std::uint32_t column = 0; column < cells.cells; ++column) {
            characters.push_back({cells.first_code + column, glyphs_[column], {}});
            glyphs_[column] = {};
        }
    }

    Grid grid_;
    SheetMetadata metadata_;
    std::string name_;
    std::vector<std::uint8_t> tones_;  // the tone of each unit of the unit row, as its first pixel showed
    std::vector<std::array<std::uint8_t, 8>> glyphs_;  // the row of cells being read
    std::vector<InputCharacters> inputs_;
};

// The metadata of a sheet without its chunk, from the options it was drawn with.
SheetMetadata guessed_metadata(const SheetGuess& guess) {
    SheetMetadata metadata;
    metadata.scale = guess.scale;
    metadata.columns = guess.columns;
    metadata.layout = guess.layout;
    metadata.first = guess.first;
    metadata.inputs.push_back({std::max(guess.first, guess.from), guess.count.value_or(0), 8});
    return metadata;
}

// Refuses a header beyond what sheet draws, before anything is allocated.
void refuse_too_large(std::uint64_t width, std::uint64_t height, const std::string& name) {
    if (width <= MOST_PIXELS_A_SIDE && height <= MOST_PIXELS_A_SIDE && width * height <= MOST_PIXELS) return;
    throw Failure(name, size_text(width, height) + ", more than any sheet font8 draws (" +
                            std::to_string(MOST_PIXELS_A_SIDE) + " a side, " + std::to_string(MOST_PIXELS) +
                            " in all)");
}

// The rows of an interlaced PNG come only all at once: a whole image held,
// bounded by the input limit.
void decode_interlaced(const PngReader& reader, const PngSource& source, SheetDecoder& decoder,
                       std::uint64_t height, std::size_t row_bytes, int channels, const std::string& name) {
    if (height * row_bytes > INPUT_LIMIT) {
        throw Failure(name, "an interlaced PNG of " + std::to_string(height * row_bytes) +
                                " bytes unpacked, more than font8 holds (" + OVER_INPUT_LIMIT +
                                "): save it without interlacing");
    }
    std::vector<std::uint8_t> pixels(height * row_bytes);
    std::vector<png_bytep> rows(height);
    for (std::uint64_t y = 0; y < height; ++y) rows[y] = pixels.data() + y * row_bytes;
    if (!read_png_image(reader, rows.data())) fail_png(source, name);
    for (std::uint64_t y = 0; y < height; ++y) decoder.take_row(y, rows[y], channels);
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

SheetContents decode_sheet(PngSource& source, const SheetGuess& guess, const std::string& name) {
    refuse_chunk_past_end(source.bytes, name);
    const PngReader reader(source);
    int passes = 1;
    if (!read_png_info(reader, passes)) fail_png(source, name);
    const std::uint64_t width = png_get_image_width(reader.png(), reader.info());
    const std::uint64_t height = png_get_image_height(reader.png(), reader.info());
    refuse_too_large(width, height, name);
    const auto chunk = chunk_metadata(reader, name);
    if (chunk && chunk->inputs.empty()) throw Failure(name, "no character on the sheet");
    const SheetMetadata metadata = chunk ? *chunk : guessed_metadata(guess);
    const bool counted = chunk.has_value() || guess.count.has_value();
    Grid grid = grid_of(metadata, width, height, counted, name);
    if (!chunk && guess.count) grid.rows = rows_of_inputs(metadata);
    SheetDecoder decoder(std::move(grid), metadata, name);
    const int channels = png_get_channels(reader.png(), reader.info());
    const std::size_t row_bytes = png_get_rowbytes(reader.png(), reader.info());
    if (passes > 1) {
        decode_interlaced(reader, source, decoder, height, row_bytes, channels, name);
    } else {
        std::vector<std::uint8_t> row(row_bytes);
        for (std::uint64_t y = 0; y < height; ++y) {
            if (!read_png_row(reader, row.data())) fail_png(source, name);
            decoder.take_row(y, row.data(), channels);
        }
    }
    if (!read_png_end(reader)) fail_png(source, name);
    return std::move(decoder).contents();
}

}  // namespace

SheetContents read_sheet(System& system, const std::string& path, const SheetGuess& guess) {
    return read_sheet_bytes(system.read_whole_file(path), guess, path);
}

SheetContents read_sheet_bytes(std::string_view bytes, const SheetGuess& guess, const std::string& name) {
    PngSource source;
    source.bytes = bytes;
    return decode_sheet(source, guess, name);
}

}  // namespace font8
