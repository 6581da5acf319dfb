/*
 * Turns numbers into decimal or hexadecimal text and builds or recognises the names of font source
 * files. The two formatters fill a caller's buffer from its end backwards, and the code and file
 * name builders put fixed text around what they return. Name parsing runs the name builder again,
 * so both directions accept the same spelling.
 */
#include "font_source_format.h"

#include <algorithm>
#include <limits>

namespace font2c {

// The view returned points into `out`, so it holds only until that buffer is reused or destroyed.
// `width` is a minimum and must not exceed the buffer's size: with width 2 and pad '0', 7 gives
// "07" and 123 stays "123".
std::string_view format_decimal(NumberText& out, std::uint32_t value, std::size_t width, char pad) {
    std::size_t start = out.size();
    // The body runs before the test, so that zero still gives one digit.
    do {
        out[--start] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (out.size() - start < width) out[--start] = pad;
    return {out.data() + start, out.size() - start};
}

std::string_view format_hex(NumberText& out, std::uint32_t value, std::size_t digits) {
    constexpr std::string_view hex_digits = "0123456789ABCDEF";
    std::size_t start = out.size();
    do {
        out[--start] = hex_digits[value & 15];
        value >>= 4;
    } while (value != 0);
    while (out.size() - start < digits) out[--start] = '0';
    return {out.data() + start, out.size() - start};
}

std::string code_text(std::uint32_t code) {
    NumberText digits;
    return std::string("0x").append(format_hex(digits, code, 4));
}

FontSourceName font_source_name(std::int32_t font_number) {
    FontSourceName name{};
    NumberText digits;
    const std::string_view number = format_decimal(digits, static_cast<std::uint32_t>(font_number), 2, '0');
    char* out = name.text.data();
    out = std::copy_n("font", 4, out);
    out = std::copy(number.begin(), number.end(), out);
    std::copy_n(".c", 2, out);
    return name;
}

std::optional<std::int32_t> font_number_of_name(std::string_view file_name) {
    constexpr std::string_view prefix = "font";
    constexpr std::string_view suffix = ".c";
    // The `<=` demands at least one character between prefix and suffix, so "font.c" is refused
    // here.
    if (file_name.size() <= prefix.size() + suffix.size() || file_name.substr(0, prefix.size()) != prefix ||
        file_name.substr(file_name.size() - suffix.size()) != suffix) {
        return std::nullopt;
    }
    const std::string_view digits =
        file_name.substr(prefix.size(), file_name.size() - prefix.size() - suffix.size());
    std::uint64_t number = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(digit - '0');
        // Checked after each digit, so the 64-bit number cannot overflow however long the name is.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
    }
    const auto font_number = static_cast<std::int32_t>(number);
    // Only the name that the number gives: "font7.c" and "font007.c" are not.
    if (font_number == 0 || font_source_name(font_number).c_str() != file_name) return std::nullopt;
    return font_number;
}

}  // namespace font2c
