/*
 * Turns a cell's pixel rows into the 8 bytes of a layout and back. The two switches mirror each
 * other, so a change to a layout in laid_out needs its counterpart in rows_of. Names go both ways
 * through PIXEL_LAYOUTS, where a new layout needs an entry as well.
 */
#include "inputs/pixel_layout.h"

#include <algorithm>

namespace font8 {
namespace {

// Mirrors a row left to right: bit 0 goes to bit 7, so 0xD0 becomes 0x0B.
std::uint8_t reversed_bits(std::uint8_t byte) {
    std::uint8_t result = 0;
    for (int bit = 0; bit < 8; ++bit)
        result = static_cast<std::uint8_t>(result | ((byte >> bit & 1) << (7 - bit)));
    return result;
}

}  // namespace

std::array<std::uint8_t, 8> laid_out(const Cell& cell, PixelLayout layout) {
    // Starts at zero because the columns case only ORs bits in, and its bytes are complete only
    // after all 8 rows.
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
                    // The leftmost pixel of row 2 (0x80) sets bit 2 of byte 0, giving 0x04.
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
                // Gathers bit y of each column byte: 0x04 in byte 0 comes back as 0x80 in row 2.
                for (std::size_t x = 0; x < 8; ++x)
                    rows[y] = static_cast<std::uint8_t>(rows[y] | ((bytes[x] >> y & 1) << (7 - x)));
                break;
        }
    }
    return rows;
}

std::string_view name_of(PixelLayout layout) {
    const auto* const entry =
        std::find_if(PIXEL_LAYOUTS.begin(), PIXEL_LAYOUTS.end(),
                     [&](const PixelLayoutName& named) { return named.layout == layout; });
    // An empty name stands for a value that the table does not hold.
    return entry == PIXEL_LAYOUTS.end() ? std::string_view() : entry->name;
}

std::optional<PixelLayout> parse_layout(std::string_view text) {
    // The match is exact, case included: "Rows" gives none.
    const auto* const entry = std::find_if(PIXEL_LAYOUTS.begin(), PIXEL_LAYOUTS.end(),
                                           [&](const PixelLayoutName& named) { return named.name == text; });
    return entry == PIXEL_LAYOUTS.end() ? std::nullopt : std::optional<PixelLayout>(entry->layout);
}

}  // namespace font8
