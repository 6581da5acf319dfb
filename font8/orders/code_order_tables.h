// The codes of font8's code orders and the Unicode characters they stand
// for, by code, as the C library's iconv gives them (but the IBM PC's
// symbols at cp437's control codes): generated into code_order_tables.cpp by
// generate_code_order_tables.py.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace font8 {

struct CodeMapping {
    std::uint16_t code;
    std::uint16_t code_point;
};

// Sorted by code; a code that iconv does not convert is left out.
extern const std::span<const CodeMapping> CP437_MAPPINGS;     // CP437, the PC's symbols at 0x01-0x1F, 0x7F
extern const std::span<const CodeMapping> SJIS_MAPPINGS;      // CP932, single and double bytes
extern const std::span<const CodeMapping> JISX0201_MAPPINGS;  // SJIS single bytes
extern const std::span<const CodeMapping> JIS_MAPPINGS;       // EUC-JP bytes minus 0x8080

}  // namespace font8
