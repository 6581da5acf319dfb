// Lays the glyphs of a font out as a font file: 8 bytes per character, in
// the chosen order of characters and pixel layout.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inputs/input_font.h"
#include "inputs/pixel_layout.h"
#include "orders/code_orders.h"

namespace font8 {

// The last code of the order a font with a Unicode map gets by default: the
// Basic Multilingual Plane holds the characters of every script in use, and
// its codes keep the four hexadecimal digits of font2c's code comments.
constexpr char32_t DEFAULT_LAST_CODE_POINT = 0xFFFF;
// font2c takes font files of less than 2^31 bytes.
constexpr std::uint64_t MAX_CHARACTERS = (std::uint64_t{1} << 31) / 8 - 1;

struct CharacterOrder {
    // `automatic`: unicode from 0 to DEFAULT_LAST_CODE_POINT for a font with
    // a Unicode map, native for any other.
    enum class Kind { automatic, jis0208, unicode, encoding, native, code_order };
    Kind kind = Kind::automatic;
    std::uint32_t first = 0;  // unicode, encoding: the range of codes
    std::uint32_t last = 0;
    CodeOrder code_order = CodeOrder::cp437;  // code_order: which
};

// The order a font gets, and how many characters it writes.
struct BuildPlan {
    CharacterOrder order;
    std::uint32_t characters = 0;
};

// Throws Failure naming `output` for a font file that font2c would refuse,
// or for a code order that a JIS X 0208 font has no characters of; naming
// the font's reader when the font cannot give the order; and naming the
// font, with the rows it suggests and the characters of the plan that they
// cut, when the font is taller than the cell and no rows were chosen.
BuildPlan plan_build(InputFont& font, const CharacterOrder& order, const std::string& output);

// How many of the last glyphs the summary may leave out of the smaller range
// it offers, each named.
constexpr std::size_t GLYPHS_LEFT_OUT = 5;

struct BuildSummary {
    std::uint32_t characters = 0;
    std::uint32_t missing = 0;       // written as 8 bytes 0
    std::uint32_t cut = 0;           // lost pixels outside the cell
    std::uint32_t unrenderable = 0;  // counted as missing too
    std::uint32_t codes = 0;         // codes of the order: not its unused places
    std::uint32_t lacking = 0;       // codes of the order without a glyph, control codes aside
    // Control codes without a glyph, which fonts do not draw: written as 8
    // bytes 0, and counted neither as missing nor as lacking.
    std::uint32_t blank_control_codes = 0;
    // The first character that has a glyph, and the last few (GLYPHS_LEFT_OUT
    // + 1, in order), counted from 0.
    std::optional<std::uint32_t> first_glyph;
    std::vector<std::uint32_t> last_glyphs;
    // The codes of the first few characters cut, unrenderable and lacking.
    std::vector<std::uint32_t> cut_codes;
    std::vector<std::uint32_t> unrenderable_codes;
    std::vector<std::uint32_t> lacking_codes;
};

// Hands `write` the 8 bytes of every character in order; none when `write`
// returns false.
std::optional<BuildSummary> build_font(InputFont& font, const BuildPlan& plan, PixelLayout layout,
                                       const std::function<bool(const std::array<std::uint8_t, 8>&)>& write);

// The font file that build writes of `font`, in memory, for the commands
// that draw or compare a real font as they would its font file; throws
// Failure naming `path` when it would be larger than a font file input may
// be (INPUT_LIMIT).
std::string font_file_in_memory(InputFont& font, const BuildPlan& plan, PixelLayout layout,
                                const std::string& path);

}  // namespace font8
