/*
 * Turns the counts of a finished build into text, each line starting with the program's name and
 * the output's. The first line is unconditional; every other needs a count above zero. Nothing is
 * printed here: the caller gets the string.
 */
#include "build_summary.h"

#include <vector>

#include "font_source_format.h"

namespace font8 {
namespace {

// "1 character", "2 characters".
std::string count_of(std::uint64_t count, const std::string& noun) {
    // Only exactly 1 is singular, so 0 gives "0 characters"; the noun must take a plain "s".
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// A few codes, and how many more there are.
std::string codes_named(const std::vector<std::uint32_t>& codes, std::uint32_t count) {
    std::string text;
    for (const std::uint32_t code : codes) text += (text.empty() ? "" : ", ") + font2c::code_text(code);
    // `count` is the full total, `codes` perhaps only its first few: 7 with 5 named ends in " and
    // 2 more". The test also keeps the unsigned subtraction from wrapping.
    if (count > codes.size()) text += " and " + std::to_string(count - codes.size()) + " more";
    return text;
}

}  // namespace

std::string summary_text(const std::string& output, const BuildReport& built) {
    const BuildSummary& s = built.summary;
    const std::string file = "font8: " + output + ": ";
    std::string text = file + count_of(s.characters, "character") + " written, " + std::to_string(s.missing) +
                       " missing, " + std::to_string(s.cut) + " cut\n";
    if (s.cut > 0) {
        text += file + count_of(s.cut, "character") +
                " lost pixels outside the cell: " + codes_named(s.cut_codes, s.cut) + "\n";
    }
    if (s.unrenderable > 0) {
        text += file + count_of(s.unrenderable, "glyph") +
                " that FreeType cannot render written as missing: " +
                codes_named(s.unrenderable_codes, s.unrenderable) + "\n";
    }
    if (built.sparse_native && s.missing > 0) {
        // These codes start at 0, so 256 characters end at code 255; a missing one implies at
        // least one character, so the subtraction cannot wrap.
        text += file + "the font's own codes 0x0000 to " + font2c::code_text(s.characters - 1) + ", " +
                std::to_string(s.missing) + " of them without a glyph; " +
                (built.jis_encoded ? "--order jis0208 takes its 94 x 94 table"
                                   : "--order encoding:FIRST-LAST takes a part of them") +
                "\n";
    }
    if (built.glyphs_without_code > 0) {
        text += file + count_of(built.glyphs_without_code, "glyph") +
                " without a code (none, or beyond 0x10FFFF) left out\n";
    }
    return text;
}

}  // namespace font8
