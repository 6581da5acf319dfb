#include "sheet.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "failure.h"
#include "files.h"
#include "hexdigits.h"

namespace font8 {
namespace {

constexpr int CELL_UNITS = 8;
constexpr int PITCH_UNITS = CELL_UNITS + 1;
constexpr int LEAST_LABEL_DIGITS = 4;

int hex_digits(std::uint32_t value) {
    int digits = 1;
    while ((value >>= 4) != 0) ++digits;
    return digits;
}

// Where everything goes on the sheet, in units, and its size in pixels.
struct SheetGeometry {
    std::size_t columns;
    std::uint64_t rows;
    int label_digits;
    std::uint64_t width_units;
    std::uint64_t height_units;
    std::uint64_t scale;

    std::uint64_t width() const { return width_units * scale; }
    std::uint64_t height() const { return height_units * scale; }
    std::size_t grid_x() const { return static_cast<std::size_t>(label_digits) * CELL_UNITS + 1; }
};

SheetGeometry geometry_of(const std::vector<Character>& characters, const SheetLayout& layout) {
    const auto columns = static_cast<std::size_t>(layout.columns);
    int digits = LEAST_LABEL_DIGITS;
    for (std::size_t at = 0; at < characters.size(); at += columns)
        digits = std::max(digits, hex_digits(characters[at].code));
    const std::uint64_t rows = (characters.size() + columns - 1) / columns;
    return {columns,
            rows,
            digits,
            static_cast<std::uint64_t>(digits) * CELL_UNITS + 1 + columns * PITCH_UNITS,
            1 + rows * PITCH_UNITS,
            static_cast<std::uint64_t>(layout.scale)};
}

// The most rows of the sheet's width and scale that stay within the limits.
std::uint64_t most_rows(const SheetGeometry& sheet) {
    const std::uint64_t most_height = std::min(MOST_PIXELS_A_SIDE, MOST_PIXELS / sheet.width());
    const std::uint64_t most_height_units = most_height / sheet.scale;
    return most_height_units == 0 ? 0 : (most_height_units - 1) / PITCH_UNITS;
}

// The layout's width never passes the limits; a sheet too tall is refused
// with the count of characters that would fit.
void refuse_too_large(const SheetGeometry& sheet, std::size_t characters, const std::string& path) {
    if (sheet.height() <= MOST_PIXELS_A_SIDE && sheet.width() * sheet.height() <= MOST_PIXELS) return;
    throw Failure(path, std::to_string(characters) + " characters make a sheet of " +
                            std::to_string(sheet.width()) + " x " + std::to_string(sheet.height()) +
                            " pixels, more than font8 draws (" + std::to_string(MOST_PIXELS_A_SIDE) +
                            " a side, " + std::to_string(MOST_PIXELS) +
                            " in all): draw them in parts with --from and --count " +
                            std::to_string(most_rows(sheet) * sheet.columns) + ", or use a smaller --scale");
}

std::uint8_t digit_row(int digit, std::size_t row) {
    const char code = "0123456789ABCDEF"[digit];
    return HEXDIGITS_FONT[static_cast<std::size_t>(code) * 8 + row];
}

// One row of pixels that repeats for each of the `scale` pixel rows of a unit row.
class UnitRow {
public:
    explicit UnitRow(const SheetGeometry& sheet) : scale_(sheet.scale), pixels_(sheet.width(), GAP) {}

    void clear() { std::fill(pixels_.begin(), pixels_.end(), GAP); }

    // Eight units from unit `x`: ink where a bit of `bits` is set (leftmost in bit 7), paper elsewhere.
    void draw_bits(std::size_t x, std::uint8_t bits) {
        auto pixel = pixels_.begin() + static_cast<std::ptrdiff_t>(x * scale_);
        for (int column = 7; column >= 0; --column) {
            const std::uint8_t level = (bits >> column & 1) != 0 ? INK : PAPER;
            pixel = std::fill_n(pixel, scale_, level);
        }
    }

    png_const_bytep data() const { return pixels_.data(); }

private:
    std::size_t scale_;
    std::vector<std::uint8_t> pixels_;
};

// Draws unit row `y` of the sheet: gap above the first row and below each
// row of cells, otherwise one pixel row of each label digit and cell.
void draw_unit_row(UnitRow& line, const SheetGeometry& sheet, const std::vector<Character>& characters,
                   std::uint64_t y) {
    line.clear();
    if (y == 0 || (y - 1) % PITCH_UNITS == CELL_UNITS) return;
    const std::uint64_t row = (y - 1) / PITCH_UNITS;
    const auto pixel_row = static_cast<std::size_t>((y - 1) % PITCH_UNITS);
    const auto first = static_cast<std::size_t>(row * sheet.columns);
    const std::uint32_t label = characters[first].code;
    for (int i = 0; i < sheet.label_digits; ++i) {
        const int digit = static_cast<int>(label >> (4 * (sheet.label_digits - 1 - i)) & 15);
        line.draw_bits(static_cast<std::size_t>(i) * CELL_UNITS, digit_row(digit, pixel_row));
    }
    const std::size_t end = std::min(characters.size(), first + sheet.columns);
    for (std::size_t at = first; at < end; ++at)
        line.draw_bits(sheet.grid_x() + (at - first) * PITCH_UNITS, characters[at].rows[pixel_row]);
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

void write_png_rows(const PngWriter& writer, const SheetGeometry& sheet,
                    const std::vector<Character>& characters, UnitRow& line) {
    png_set_IHDR(writer.png(), writer.info(), static_cast<png_uint_32>(sheet.width()),
                 static_cast<png_uint_32>(sheet.height()), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Flat areas of three gray levels: filters gain little and cost time.
    png_set_filter(writer.png(), PNG_FILTER_TYPE_BASE, PNG_NO_FILTERS);
    png_set_compression_level(writer.png(), 3);
    png_write_info(writer.png(), writer.info());
    for (std::uint64_t y = 0; y < sheet.height_units; ++y) {
        draw_unit_row(line, sheet, characters, y);
        for (std::uint64_t repeat = 0; repeat < sheet.scale; ++repeat)
            png_write_row(writer.png(), line.data());
    }
    png_write_end(writer.png(), nullptr);
}

// libpng ends an error with a long jump to here: only its own frames and
// write_png_rows, whose locals need no destruction, are skipped.
bool write_png(const PngWriter& writer, const SheetGeometry& sheet, const std::vector<Character>& characters,
               UnitRow& line) {
    if (setjmp(png_jmpbuf(writer.png())) != 0) return false;
    write_png_rows(writer, sheet, characters, line);
    return true;
}

}  // namespace

void write_sheet(const std::vector<Character>& characters, const SheetLayout& layout,
                 const std::string& path) {
    const SheetGeometry sheet = geometry_of(characters, layout);
    refuse_too_large(sheet, characters.size(), path);
    UnitRow line(sheet);
    write_output(path, [&](std::FILE* file) {
        PngTarget target{file};
        const PngWriter writer(target);
        if (write_png(writer, sheet, characters, line)) return true;
        if (target.write_error == 0) throw Failure(path, std::string("libpng: ") + target.message.data());
        errno = target.write_error;
        return false;
    });
}

}  // namespace font8
