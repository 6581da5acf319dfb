// Unsigned numbers of `count` bytes as files store them, read from `bytes`
// at `at`; the caller has checked that they lie inside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace font8 {

// Most significant byte first, as PNG, TrueType and OpenType store them.
template <typename Number = std::uint64_t>
Number big_endian(std::string_view bytes, std::size_t at, std::size_t count) {
    Number value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = static_cast<Number>(value << 8U | static_cast<std::uint8_t>(bytes[at + i]));
    return value;
}

// Least significant byte first, as PSF and PCF store them.
template <typename Number = std::uint64_t>
Number little_endian(std::string_view bytes, std::size_t at, std::size_t count) {
    Number value = 0;
    for (std::size_t i = count; i > 0; --i)
        value = static_cast<Number>(value << 8U | static_cast<std::uint8_t>(bytes[at + i - 1]));
    return value;
}

}  // namespace font8
