/*
 * Parses the whole text or nothing: signs, spaces, trailing characters and a bare "0x" give none,
 * as does overflow. So "0x1F" is 31, but "1F" is refused.
 */
#include "numbers.h"

#include <charconv>

namespace font8 {

std::optional<std::uint64_t> parse_number(std::string_view text) {
    int base = 10;
    if (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X") {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace font8
