// The input font that font8 builds a font file from (BDF, PCF, PSF,
// TrueType...), seen as 8 x 8 cells: its glyphs by Unicode code point, by
// its own codes or in its own order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace font8 {

// One character: 8 pixel rows, the top row first, the leftmost pixel in the
// most significant bit; `cut` when pixels of the glyph fell outside the cell,
// `unrenderable` when the glyph exists but could not be drawn (its cell is
// then empty).
struct Cell {
    std::array<std::uint8_t, 8> rows{};
    bool cut = false;
    bool unrenderable = false;
};

// What the font's own codes mean.
enum class FontEncoding {
    unicode,
    jis_x0208,  // row r, cell c at (0x20 + r) << 8 | (0x20 + c)
    other,
};

// Rows of a font's box, counted from 0 at its top (the ascent line).
struct RowRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// The size the user asks for: a bitmap strike or outline size in pixels,
// or outlines at that size even where the font has strikes of its own; the
// rows of the font to keep when it is taller than the cell; and the face of
// a collection.
struct SizeChoice {
    std::optional<std::uint32_t> size;
    std::optional<RowRange> rows;
    bool outlines = false;
    std::optional<std::uint32_t> face;
};

// The rows kept of a font taller than the cell that the user did not choose
// with --rows: those that lose the fewest pixels of its glyphs, in which its
// glyphs are placed so that the build can count the characters they cut
// before it refuses them. `reason` names the size and the rows.
struct SuggestedRows {
    std::string path;
    std::string reason;
};

// A font's own order: how many places it has (beyond 32 bits when the font
// claims so; the builder refuses what it cannot write); whether a place is
// a code of the font, from 0 to its highest; and, in an order by code, the
// glyphs left out for having no code that FreeType keeps.
struct NativeOrder {
    std::uint64_t places = 0;
    bool by_code = false;
    std::uint64_t glyphs_without_code = 0;
};

class InputFont {
public:
    virtual ~InputFont() = default;

    virtual bool has_unicode_map() = 0;
    // The glyph of a Unicode code point, or none when the font lacks it.
    // Throws Failure when the font has no Unicode mapping at all.
    virtual std::optional<Cell> unicode_glyph(char32_t code_point) = 0;

    // The font's own codes: a BDF or PCF font's encodings, a TrueType or
    // OpenType font's character map, a PSF font's glyph positions.
    virtual FontEncoding encoding() = 0;
    virtual std::optional<Cell> coded_glyph(std::uint32_t code) = 0;

    // The font's own order, and the glyph at each of its places.
    virtual NativeOrder native_order() = 0;
    virtual std::optional<Cell> native_glyph(std::uint32_t place) = 0;

    // What the build summary tells of the font beside its counts, such as
    // the face taken of a collection.
    virtual std::vector<std::string> remarks() const { return {}; }

    // Rows that the font's glyphs were placed in without the user's choice.
    virtual std::optional<SuggestedRows> suggested_rows() const { return std::nullopt; }
};

}  // namespace font8
