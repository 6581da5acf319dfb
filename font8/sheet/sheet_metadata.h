// What a sheet says of itself, so that font8 can read it back: kept in a
// text chunk of keyword "font8", one "name value" line each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "inputs/pixel_layout.h"
#include "sheet/sheet_format.h"

namespace font8 {

inline constexpr const char* SHEET_METADATA_KEYWORD = "font8";

// The characters of one input of a sheet: `count` consecutive codes from
// `first_code`, the last of which holds `last_bytes` bytes of the font
// (fewer than 8 for the partial last character of a font file).
struct SheetInput {
    std::uint32_t first_code = 0;
    std::uint64_t count = 0;
    std::uint32_t last_bytes = 8;

    bool operator==(const SheetInput&) const = default;
};

struct SheetMetadata {
    std::uint32_t version = SHEET_VERSION;
    std::uint32_t scale = 4;
    std::uint32_t columns = 32;
    PixelLayout layout = PixelLayout::rows;
    std::uint32_t first = 0;  // the code of a font file's first byte
    std::vector<SheetInput> inputs;

    bool operator==(const SheetMetadata&) const = default;
};

std::string metadata_text(const SheetMetadata& metadata);
// The metadata of `text`, or what keeps this font8 from reading it.
std::variant<SheetMetadata, std::string> parse_metadata(std::string_view text);

}  // namespace font8
