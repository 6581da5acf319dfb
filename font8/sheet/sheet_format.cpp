/*
 * Converts codes to labels, symbols to glyphs and counts of symbols and rows to unit positions,
 * and each of these back again. Codes go out through row_label and return through code_of_label;
 * symbols go out through symbol_glyph and return through symbol_of. geometry_of_size inverts the
 * size arithmetic of SheetGeometry, trying header counts until grid_y() leaves whole rows. The
 * functions keep no state, and most failures to read something back come out as nullopt.
 */
#include "sheet/sheet_format.h"

#include <algorithm>
#include <charconv>

#include "sheet/hexdigits.h"

namespace font8 {
namespace {

constexpr std::size_t LEAST_LABEL_DIGITS = 4;
constexpr std::size_t LEAST_BYTE_LABEL_DIGITS = 2;
constexpr std::uint32_t JIS_CELLS = 94;

// The label font's one symbol beside the hexadecimal digits, for row-cell labels.
constexpr SymbolGlyph DASH = {0, 0, 0, 0x3C, 0, 0, 0, 0};
constexpr std::string_view SYMBOLS = "0123456789ABCDEF- ";

std::string with_leading_zeros(std::string digits, std::size_t width) {
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string digits_of(std::uint64_t value, int base) {
    // 24 characters hold the 20 decimal digits of the largest value, so base 10 and 16 cannot run
    // out of room. Letters are raised because parse_digits refuses small ones.
    std::array<char, 24> text{};
    auto* const end = std::to_chars(text.data(), text.data() + text.size(), value, base).ptr;
    std::string digits(text.data(), end);
    std::transform(digits.begin(), digits.end(), digits.begin(),
                   [](char c) { return static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c); });
    return digits;
}

template <typename Number>
bool parse_digits(std::string_view text, Number& value, int base) {
    // The whole text must be digits: "12G" stops at G and is refused, as are an empty text and a
    // value too large for Number.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    const bool upper = std::none_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    return !text.empty() && upper && error == std::errc{} && end == text.data() + text.size();
}

int header_base(CodeNames names) {
    return names == CodeNames::jis0208 ? 10 : 16;
}

// How many symbols a label band or a header band of `units` holds: a band
// of symbols and its gap, or nothing at all (cropped off). None when neither.
std::optional<std::size_t> symbols_in(std::uint64_t units, std::uint64_t band_margin) {
    if (units == 0) return 0;
    // The first test keeps the subtraction from wrapping. With a band_margin of 5, 37 units hold 4
    // symbols, while 40 leave 35, which 8 does not divide.
    if (units < band_margin + SYMBOL_UNITS || (units - band_margin) % SYMBOL_UNITS != 0) return std::nullopt;
    return (units - band_margin) / SYMBOL_UNITS;
}

}  // namespace

SymbolGlyph symbol_glyph(char symbol) {
    if (symbol == '-') return DASH;
    if (symbol == ' ') return {};
    SymbolGlyph glyph{};
    // Each glyph takes 8 bytes: 'A', 65, starts at 520. Through unsigned char the offset stays at
    // most 2040, inside the table.
    std::copy_n(HEXDIGITS_FONT.begin() + static_cast<std::ptrdiff_t>(static_cast<unsigned char>(symbol) * 8),
                8, glyph.begin());
    return glyph;
}

std::optional<char> symbol_of(const SymbolGlyph& glyph) {
    const auto* const symbol = std::find_if(SYMBOLS.begin(), SYMBOLS.end(),
                                            [&](char candidate) { return symbol_glyph(candidate) == glyph; });
    if (symbol == SYMBOLS.end()) return std::nullopt;
    return *symbol;
}

std::string row_label(std::uint32_t code, CodeNames names, std::size_t width) {
    if (names == CodeNames::hexadecimal)
        return with_leading_zeros(digits_of(code, 16), std::max(width, LEAST_LABEL_DIGITS));
    if (names == CodeNames::byte_hexadecimal)
        return with_leading_zeros(digits_of(code, 16), std::max(width, LEAST_BYTE_LABEL_DIGITS));
    font2c::NumberText text;
    std::string label(jis_row_cell(text, code));
    if (label.size() < width) label.append(width - label.size(), ' ');
    return label;
}

bool is_row_cell_label(std::string_view label) {
    return label.find('-') != std::string_view::npos;
}

std::optional<std::uint32_t> code_of_label(std::string_view label) {
    // A label of blanks alone gives npos, whose + 1 wraps to 0: the text is then empty and
    // refused.
    label = label.substr(0, label.find_last_not_of(' ') + 1);
    if (!is_row_cell_label(label)) {
        std::uint32_t code = 0;
        if (!parse_digits(label, code, 16)) return std::nullopt;
        return code;
    }
    const std::size_t dash = label.find('-');
    std::uint64_t row = 0;
    std::uint64_t cell = 0;
    // At least two row digits and exactly two cell digits: "100-01" passes, "5-03" does not.
    // Refusing row 0 and cell 0 keeps the subtractions below from wrapping.
    if (dash < 2 || label.size() - dash != 3 || !parse_digits(label.substr(0, dash), row, 10) ||
        !parse_digits(label.substr(dash + 1), cell, 10) || row == 0 || cell == 0 || cell > JIS_CELLS)
        return std::nullopt;
    // "16-01" is 15 * 94 + 0 = 1410.
    const std::uint64_t code = (row - 1) * JIS_CELLS + (cell - 1);
    if (code > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(code);
}

std::size_t header_symbols(std::uint32_t columns, CodeNames names) {
    // Needs at least one column. The last offset sets the width: 1024 columns end at 3FF, three
    // symbols, or in decimal at 1023, four.
    return digits_of(columns - 1, header_base(names)).size();
}

std::string column_header(std::uint32_t column, std::uint32_t columns, CodeNames names) {
    return with_leading_zeros(digits_of(column, header_base(names)), header_symbols(columns, names));
}

std::uint64_t SheetGeometry::grid_x() const {
    if (!has_labels()) return 0;
    if (version < 2) return label_symbols * SYMBOL_UNITS;
    return label_x() + label_symbols * SYMBOL_UNITS + LABEL_GAP_UNITS;
}

std::uint64_t SheetGeometry::grid_y() const {
    if (!has_headers()) return 0;
    return MARGIN_UNITS + header_symbols * SYMBOL_UNITS + LABEL_GAP_UNITS;
}

std::optional<SheetGeometry> geometry_of_size(std::uint32_t version, std::uint32_t scale,
                                              std::uint32_t columns, std::uint64_t width,
                                              std::uint64_t height) {
    if (width % scale != 0 || height % scale != 0) return std::nullopt;
    const std::uint64_t width_units = width / scale;
    const std::uint64_t height_units = height / scale;
    const std::uint64_t grid_width = std::uint64_t{columns} * PITCH_UNITS + 1;
    // Without this test width_units - grid_width could wrap below.
    if (width_units < grid_width || height_units < 1 + PITCH_UNITS) return std::nullopt;
    SheetGeometry sheet;
    sheet.version = version;
    sheet.scale = scale;
    sheet.columns = columns;
    const std::uint64_t label_margin = version >= 2 ? 1 + LABEL_GAP_UNITS : 0;
    const auto labels = symbols_in(width_units - grid_width, label_margin);
    if (!labels) return std::nullopt;
    sheet.label_symbols = *labels;
    // Headers only in version 2; their band's height tells their symbols
    // apart from whole rows of cells, as LABEL_GAP_UNITS was chosen to.
    for (std::size_t headers = 0; headers <= (version >= 2 ? 4U : 0U); ++headers) {
        sheet.header_symbols = headers;
        const std::uint64_t above = sheet.grid_y() + 1;
        // From 0 to 4 header symbols grid_y() is 0, 13, 21, 29 or 37, with remainders 0, 4, 3, 2
        // and 1 by 9, so at most one count fits. A height of 112 units fails with 0 and 1, then
        // with 2 leaves 112 - 22 = 90, ten rows.
        if (height_units >= above + PITCH_UNITS && (height_units - above) % PITCH_UNITS == 0) {
            sheet.rows = (height_units - above) / PITCH_UNITS;
            return sheet;
        }
    }
    return std::nullopt;
}

std::string page_path(const std::string& path, std::size_t page) {
    constexpr std::string_view PNG = ".png";
    // Page 3 of "sheet.png" is "sheet-03.png". Without a lower-case ending the name is kept whole:
    // "sheet.PNG" gives "sheet.PNG-03.png".
    const bool named_png =
        path.size() > PNG.size() && path.compare(path.size() - PNG.size(), PNG.size(), PNG) == 0;
    const std::string stem = named_png ? path.substr(0, path.size() - PNG.size()) : path;
    return stem + "-" + with_leading_zeros(std::to_string(page), 2) + ".png";
}

}  // namespace font8
