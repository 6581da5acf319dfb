#include "sheet.h"

#include <png.h>

#include <algorithm>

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

// A gray picture drawn in units of `scale` pixels.
class Canvas {
public:
    Canvas(int width_units, int height_units, int scale)
        : scale_(scale),
          width_(width_units * scale),
          height_(height_units * scale),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), GAP) {}

    void fill(int x, int y, int width, int height, std::uint8_t level) {
        for (int row = y * scale_; row < (y + height) * scale_; ++row) {
            std::uint8_t* line =
                pixels_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
            std::fill(line + std::ptrdiff_t{x} * scale_, line + std::ptrdiff_t{x + width} * scale_, level);
        }
    }

    // 8 x 8 units: ink where a bit of `rows` is set (leftmost pixel in bit 7), paper elsewhere.
    void draw_cell(int x, int y, const std::array<std::uint8_t, 8>& rows) {
        fill(x, y, CELL_UNITS, CELL_UNITS, PAPER);
        for (int row = 0; row < CELL_UNITS; ++row) {
            for (int column = 0; column < CELL_UNITS; ++column) {
                if ((rows[static_cast<std::size_t>(row)] >> (7 - column) & 1) != 0)
                    fill(x + column, y + row, 1, 1, INK);
            }
        }
    }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint8_t* data() const { return pixels_.data(); }

private:
    int scale_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

std::array<std::uint8_t, 8> digit_glyph(int digit) {
    const char code = "0123456789ABCDEF"[digit];
    std::array<std::uint8_t, 8> rows{};
    std::copy_n(HEXDIGITS_FONT.begin() + static_cast<std::ptrdiff_t>(code) * 8, 8, rows.begin());
    return rows;
}

void draw_label(Canvas& canvas, int y, std::uint32_t code, int digits) {
    for (int i = 0; i < digits; ++i) {
        const int digit = static_cast<int>(code >> (4 * (digits - 1 - i)) & 15);
        canvas.draw_cell(i * CELL_UNITS, y, digit_glyph(digit));
    }
}

}  // namespace

void write_sheet(const std::vector<Character>& characters, const SheetLayout& layout,
                 const std::string& path) {
    const int rows = static_cast<int>((characters.size() + static_cast<std::size_t>(layout.columns) - 1) /
                                      static_cast<std::size_t>(layout.columns));
    int digits = LEAST_LABEL_DIGITS;
    for (std::size_t at = 0; at < characters.size(); at += static_cast<std::size_t>(layout.columns)) {
        digits = std::max(digits, hex_digits(characters[at].code));
    }
    const int grid_x = digits * CELL_UNITS;
    Canvas canvas(grid_x + 1 + layout.columns * PITCH_UNITS, 1 + rows * PITCH_UNITS, layout.scale);
    for (int row = 0; row < rows; ++row) {
        const int y = 1 + row * PITCH_UNITS;
        const std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(layout.columns);
        draw_label(canvas, y, characters[first].code, digits);
        for (int column = 0;
             column < layout.columns && first + static_cast<std::size_t>(column) < characters.size();
             ++column) {
            canvas.draw_cell(grid_x + 1 + column * PITCH_UNITS, y,
                             characters[first + static_cast<std::size_t>(column)].rows);
        }
    }

    write_file_atomically(path, [&](std::FILE* file) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(canvas.width());
        image.height = static_cast<png_uint_32>(canvas.height());
        image.format = PNG_FORMAT_GRAY;
        image.flags = PNG_IMAGE_FLAG_FAST;
        const bool written = png_image_write_to_stdio(&image, file, 0, canvas.data(), 0, nullptr) != 0;
        const std::string message = image.message;
        png_image_free(&image);
        if (!written) throw Failure(path, "libpng: " + message);
        return true;
    });
}

}  // namespace font8
