// Numbers as font8's command line takes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace font8 {

// A number in decimal, or in hexadecimal after "0x" or "0X"; none when the
// text is anything else or the number does not fit 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view text);

}  // namespace font8
