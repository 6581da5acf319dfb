// The format of font source files (font01.c, font02.c...), in one place: the
// sizes, the fixed texts, the file names and the way numbers are written.
// The writer lays files out by it and the reader checks them against it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace font2c {

// Bytes of the font file that one font source file holds at most.
inline constexpr std::int32_t FONT_SOURCE_BYTES = 16384;
// Bytes of one character, and entries on one data line.
inline constexpr std::int32_t BYTES_PER_CHARACTER = 8;
// Every character that starts such a run of bytes gets a code comment.
inline constexpr std::int32_t CODE_COMMENT_INTERVAL = 2048;

inline constexpr std::int32_t CHARACTERS_PER_FONT_SOURCE = FONT_SOURCE_BYTES / BYTES_PER_CHARACTER;
inline constexpr std::int32_t CHARACTERS_PER_CODE_COMMENT = CODE_COMMENT_INTERVAL / BYTES_PER_CHARACTER;
// Rows of eight entries 0xFF after the end-of-data line.
inline constexpr int FILL_ROWS = 3;

// Every line of a font source file ends in CR LF.
inline constexpr std::string_view LINE_END = "\r\n";

// The header block, line by line; the numbers go between the pieces.
inline constexpr std::string_view HEADER_STARS = "/*************************/";
inline constexpr std::string_view FONT_NUMBER_LINE_START = "/* Japanese Font #";  // %02d
inline constexpr std::string_view FONT_NUMBER_LINE_END = "     */";
inline constexpr std::string_view HEADER_BLANK = "/*                       */";
inline constexpr std::string_view CODE_LINE_START = "/* code: 0x";  // %04X
inline constexpr std::string_view CODE_LINE_MIDDLE = " - 0x";       // %04X
inline constexpr std::string_view CODE_LINE_END = " */";
inline constexpr std::string_view COUNT_LINE_START = "/* ";             // %4d
inline constexpr std::string_view COUNT_LINE_MIDDLE = " characters, ";  // %2d
inline constexpr std::string_view COUNT_LINE_END = "KB */";
inline constexpr std::string_view ARRAY_OPENING_START = "unsigned char j_font";  // %02d
inline constexpr std::string_view ARRAY_OPENING_END = "[] = {";
// The 1-based lines of the header that hold the codes and the counts.
inline constexpr std::size_t CODE_LINE = 4;
inline constexpr std::size_t COUNT_LINE = 5;

// The body: data lines open with the indent; comments follow the entries.
inline constexpr std::string_view INDENT = "    ";
inline constexpr std::string_view CODE_COMMENT = "  // 0x";  // %04X
inline constexpr std::string_view END_COMMENT = "  //  0x";  // %04X
inline constexpr std::string_view END_OF_DATA = "    /* END OF DATA */";
inline constexpr std::string_view FILL_ENTRY = "0xFF,";
// The last line: no line end follows it.
inline constexpr std::string_view ARRAY_CLOSING = "};   ";

// The first character code of font source file `font_number`.
constexpr std::uint32_t first_code_of(std::int32_t font_number) {
    return (static_cast<std::uint32_t>(font_number) - 1) * CHARACTERS_PER_FONT_SOURCE;
}

// How many font source files a font file of `total_size` bytes gives: one
// per started block of FONT_SOURCE_BYTES.
constexpr std::int32_t font_source_count(std::int32_t total_size) {
    return total_size / FONT_SOURCE_BYTES + (total_size % FONT_SOURCE_BYTES != 0 ? 1 : 0);
}

// Room for any 32-bit number in decimal or hexadecimal, padded to 10.
using NumberText = std::array<char, 16>;

// `value` as printf's "%*d" or "%0*d" writes it: decimal, right-aligned in at
// least `width` columns filled with `pad`. The text lives in `out`.
std::string_view format_decimal(NumberText& out, std::uint32_t value, std::size_t width, char pad);
// `value` as printf's "%0*X" writes it: uppercase hexadecimal with at least `digits` digits.
std::string_view format_hex(NumberText& out, std::uint32_t value, std::size_t digits);

// A character code as font source files write it: "0x" and at least four
// uppercase hexadecimal digits.
std::string code_text(std::uint32_t code);

// "font%02d.c" for a font number.
struct FontSourceName {
    std::array<char, 128> text;
    const char* c_str() const { return text.data(); }
};
FontSourceName font_source_name(std::int32_t font_number);

// The font number in a font source file's name ("font07.c" gives 7), or none
// when the name is not one that font_source_name gives.
std::optional<std::int32_t> font_number_of_name(std::string_view file_name);

}  // namespace font2c
