// PSF2 headers made field by field, for the tests of font8's PSF reader and
// of the hostile inputs it refuses.
#pragma once

#include <cstdint>
#include <string>

namespace font8::testing {

// `value` in `size` bytes, least significant first.
inline std::string little_endian(std::uint32_t value, int size = 4) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

struct Psf2Header {
    std::uint32_t header_size = 32;
    std::uint32_t flags = 0;
    std::uint32_t count = 1;
    std::uint32_t glyph_size = 8;
    std::uint32_t height = 8;
    std::uint32_t width = 8;
    std::uint32_t version = 0;
};

// A PSF2 header, padded with 0xEE to its header size when that is a small one.
inline std::string psf2(const Psf2Header& h) {
    std::string bytes = "\x72\xb5\x4a\x86";
    for (const std::uint32_t field :
         {h.version, h.header_size, h.flags, h.count, h.glyph_size, h.height, h.width})
        bytes += little_endian(field);
    if (h.header_size > bytes.size() && h.header_size <= 64)
        bytes.append(h.header_size - bytes.size(), '\xEE');
    return bytes;
}

}  // namespace font8::testing
