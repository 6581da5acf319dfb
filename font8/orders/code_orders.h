// The code orders that firmware looks characters up by: a character's code
// in the order is its index in the font file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace font8 {

enum class CodeOrder {
    cp437,     // the IBM PC's 256 characters, its symbols at 0x01-0x1F and 0x7F
    sjis,      // Shift_JIS as Windows' code page 932: single bytes and 0x8140-0xFCFC
    jisx0201,  // 8-bit JIS: JIS-Roman and half-width katakana
    jis,       // the JIS X 0208 code itself, 0x2121-0x7E7E
};

constexpr std::array<CodeOrder, 4> CODE_ORDERS = {CodeOrder::cp437, CodeOrder::sjis, CodeOrder::jisx0201,
                                                  CodeOrder::jis};

// The order an --order value names; none for any other text.
std::optional<CodeOrder> code_order_named(std::string_view name);
std::string_view name_of(CodeOrder order);
// The characters of its font file: its highest code + 1.
std::uint32_t characters_of(CodeOrder order);
// Whether its codes are single bytes, which users write in two hexadecimal digits.
bool is_single_byte(CodeOrder order);

// The Unicode character of a code; none for a code that is not one of the order.
std::optional<char32_t> unicode_of(CodeOrder order, std::uint32_t code);

// Whether a character is a control code (U+0000-U+001F, U+007F-U+009F),
// which fonts do not draw.
constexpr bool is_control_code(char32_t code_point) {
    return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

// Whether a JIS X 0208 font has the characters of the order.
bool reaches_jis_x0208(CodeOrder order);
// The JIS X 0208 code (row r, cell c at (0x20 + r) << 8 | (0x20 + c)) that a
// code of the order stands for; none for any other code.
std::optional<std::uint32_t> jis_x0208_code_of(CodeOrder order, std::uint32_t code);

}  // namespace font8
