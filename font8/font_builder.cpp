#include "font_builder.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "failure.h"
#include "numbers.h"

namespace font8 {
namespace {

constexpr int JIS_ROWS = 94;
constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

// The Unicode character that the C library's iconv makes of EUC-JP bytes.
class EucJpDecoder {
public:
    EucJpDecoder() : converter_(iconv_open("UTF-32LE", "EUC-JP")) {
        // iconv_open's failure is (iconv_t)-1.
        if (converter_ == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
            throw Failure("iconv", std::string("no EUC-JP conversion: ") + std::strerror(errno));
        }
    }
    ~EucJpDecoder() { iconv_close(converter_); }
    EucJpDecoder(const EucJpDecoder&) = delete;
    EucJpDecoder& operator=(const EucJpDecoder&) = delete;

    // None for a cell that JIS X 0208 leaves empty.
    std::optional<char32_t> decode(std::uint8_t first, std::uint8_t second) {
        char in[2] = {static_cast<char>(first), static_cast<char>(second)};
        char out[8];
        char* in_at = in;
        char* out_at = out;
        std::size_t in_left = sizeof in;
        std::size_t out_left = sizeof out;
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
            out_left != 4) {
            return std::nullopt;
        }
        char32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(out[i]);
        return value;
    }

private:
    iconv_t converter_;
};

std::uint8_t reversed_bits(std::uint8_t byte) {
    std::uint8_t result = 0;
    for (int bit = 0; bit < 8; ++bit)
        result = static_cast<std::uint8_t>(result | ((byte >> bit & 1) << (7 - bit)));
    return result;
}

void add(BuiltFont& built, const std::optional<Cell>& cell, PixelLayout layout) {
    ++built.characters;
    if (!cell) {
        ++built.missing;
        built.bytes.append(8, '\0');
        return;
    }
    if (cell->cut) ++built.cut;
    const auto bytes = laid_out(*cell, layout);
    built.bytes.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

constexpr std::string_view UNICODE_PREFIX = "unicode:";

// A range "FIRST-LAST" of code points; `mistake` says what is wrong when the text is not one.
struct CodePointRange {
    char32_t first = 0;
    char32_t last = 0;
    std::string mistake;
};

std::string not_a_number(std::string_view text) {
    return "\"" + std::string(text) + "\" is not a number: decimal, or hexadecimal after 0x";
}

CodePointRange parse_code_point_range(std::string_view text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return {0, 0, "not a range FIRST-LAST"};
    const std::string_view first_text = text.substr(0, dash);
    const std::string_view last_text = text.substr(dash + 1);
    const auto first = parse_number(first_text);
    const auto last = parse_number(last_text);
    if (!first) return {0, 0, not_a_number(first_text)};
    if (!last) return {0, 0, not_a_number(last_text)};
    if (*last > LAST_CODE_POINT)
        return {0, 0, std::string(last_text) + " is beyond 0x10FFFF, the last code point"};
    if (*first > *last) {
        return {0, 0,
                "a reversed range: " + std::string(first_text) + " comes after " + std::string(last_text)};
    }
    return {static_cast<char32_t>(*first), static_cast<char32_t>(*last), ""};
}

}  // namespace

std::optional<CharacterOrder> parse_order(std::string_view text) {
    if (text == "jis0208") return CharacterOrder{CharacterOrder::Kind::jis0208};
    if (text == "native") return CharacterOrder{CharacterOrder::Kind::native};
    if (!text.starts_with(UNICODE_PREFIX)) return std::nullopt;
    const CodePointRange range = parse_code_point_range(text.substr(UNICODE_PREFIX.size()));
    if (!range.mistake.empty()) return std::nullopt;
    return CharacterOrder{CharacterOrder::Kind::unicode, range.first, range.last};
}

std::string order_mistake(std::string_view text) {
    if (!text.starts_with(UNICODE_PREFIX)) return "--order is jis0208, unicode:FIRST-LAST or native";
    return "--order " + std::string(text) + ": " +
           parse_code_point_range(text.substr(UNICODE_PREFIX.size())).mistake;
}

std::optional<PixelLayout> parse_layout(std::string_view text) {
    if (text == "rows") return PixelLayout::rows;
    if (text == "rows-lsb") return PixelLayout::rows_lsb;
    if (text == "columns") return PixelLayout::columns;
    return std::nullopt;
}

std::array<std::uint8_t, 8> laid_out(const Cell& cell, PixelLayout layout) {
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t y = 0; y < 8; ++y) {
        switch (layout) {
            case PixelLayout::rows:
                bytes[y] = cell.rows[y];
                break;
            case PixelLayout::rows_lsb:
                bytes[y] = reversed_bits(cell.rows[y]);
                break;
            case PixelLayout::columns:
                // Byte x is pixel column x, the top pixel in bit 0.
                for (std::size_t x = 0; x < 8; ++x) {
                    bytes[x] = static_cast<std::uint8_t>(bytes[x] | ((cell.rows[y] >> (7 - x) & 1) << y));
                }
                break;
        }
    }
    return bytes;
}

std::array<std::uint8_t, 8> rows_of(const std::array<std::uint8_t, 8>& bytes, PixelLayout layout) {
    std::array<std::uint8_t, 8> rows{};
    for (std::size_t y = 0; y < 8; ++y) {
        switch (layout) {
            case PixelLayout::rows:
                rows[y] = bytes[y];
                break;
            case PixelLayout::rows_lsb:
                rows[y] = reversed_bits(bytes[y]);
                break;
            case PixelLayout::columns:
                for (std::size_t x = 0; x < 8; ++x)
                    rows[y] = static_cast<std::uint8_t>(rows[y] | ((bytes[x] >> y & 1) << (7 - x)));
                break;
        }
    }
    return rows;
}

BuiltFont build_font(InputFont& font, const CharacterOrder& order, PixelLayout layout) {
    BuiltFont built;
    switch (order.kind) {
        case CharacterOrder::Kind::jis0208: {
            EucJpDecoder decoder;
            for (int row = 1; row <= JIS_ROWS; ++row) {
                for (int cell = 1; cell <= JIS_ROWS; ++cell) {
                    const auto code_point = decoder.decode(static_cast<std::uint8_t>(0xA0 + row),
                                                           static_cast<std::uint8_t>(0xA0 + cell));
                    add(built, code_point ? font.unicode_glyph(*code_point) : std::nullopt, layout);
                }
            }
            break;
        }
        case CharacterOrder::Kind::unicode:
            for (char32_t code_point = order.first; code_point <= order.last; ++code_point) {
                add(built, font.unicode_glyph(code_point), layout);
            }
            break;
        case CharacterOrder::Kind::native: {
            const std::uint32_t count = font.native_count();
            for (std::uint32_t place = 0; place < count; ++place)
                add(built, font.native_glyph(place), layout);
            break;
        }
    }
    return built;
}

}  // namespace font8
