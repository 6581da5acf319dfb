#include "building/build_summary.h"

#include <vector>

#include "font_source_format.h"

namespace font8 {
namespace {

// "1 character", "2 characters".
std::string count_of(std::uint64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// A few codes, and how many more there are.
std::string codes_named(const std::vector<std::uint32_t>& codes, std::uint32_t count) {
    std::string text;
    for (const std::uint32_t code : codes) text += (text.empty() ? "" : ", ") + font2c::code_text(code);
    if (count > codes.size()) text += " and " + std::to_string(count - codes.size()) + " more";
    return text;
}

// The default order writes every code of the Basic Multilingual Plane; a
// font whose glyphs end early, such as a console font of 256 or 512 glyphs,
// fits in a far smaller file, even when a few glyphs lie far beyond the
// others (a replacement character at U+FFFD): the smallest range that holds
// all but the fewest of the last glyphs, each named, and fewer of them than
// it holds. The range offered starts at 0, so that each glyph keeps its code
// point as its code in the font file.
std::string smaller_order(const BuildSummary& s) {
    constexpr std::uint64_t MUCH_SMALLER = 4;
    if (!s.first_glyph) return "";
    const std::uint64_t glyphs = std::uint64_t{s.characters} - s.missing - s.blank_control_codes;
    for (std::size_t left_out = 0; left_out < s.last_glyphs.size(); ++left_out) {
        const std::uint32_t last_glyph = s.last_glyphs[s.last_glyphs.size() - 1 - left_out];
        const std::uint64_t characters = std::uint64_t{last_glyph} + 1;
        if (characters * MUCH_SMALLER > s.characters || left_out * 2 >= glyphs) continue;
        const std::vector<std::uint32_t> outside(s.last_glyphs.end() - static_cast<std::ptrdiff_t>(left_out),
                                                 s.last_glyphs.end());
        const std::string last = font2c::code_text(last_glyph);
        const std::string named = codes_named(outside, static_cast<std::uint32_t>(left_out));
        std::string offer = "the font's glyphs";
        if (!outside.empty()) offer.append(" but ").append(named);
        offer.append(" lie in ").append(font2c::code_text(*s.first_glyph)).append("-").append(last);
        offer.append(": --order unicode:0x0000-").append(last).append(" keeps their codes and would write ");
        offer.append(count_of(characters, "character"))
            .append(" (" + std::to_string(characters * 8) + " bytes)");
        if (!outside.empty())
            offer.append("; ").append(named).append(left_out == 1 ? " is" : " are").append(" not in it");
        return offer + "\n";
    }
    return "";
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
    if (s.blank_control_codes > 0) {
        text += file + count_of(s.blank_control_codes, "control code") +
                " without a glyph left blank, not counted as missing\n";
    }
    if (built.sparse_native && s.missing > 0) {
        text += file + "the font's own codes 0x0000 to " + font2c::code_text(s.characters - 1) + ", " +
                std::to_string(s.missing) + " of them without a glyph; " +
                (built.jis_encoded ? "--order jis0208 takes its 94 x 94 table"
                                   : "--order encoding:FIRST-LAST takes a part of them") +
                "\n";
    }
    if (built.code_order && s.lacking > 0) {
        text += file + std::to_string(s.lacking) + " of the " + std::to_string(s.codes) + " codes of " +
                std::string(name_of(*built.code_order)) +
                " without a glyph: " + codes_named(s.lacking_codes, s.lacking) + "\n";
    }
    if (built.default_order) {
        if (const std::string offer = smaller_order(s); !offer.empty()) text += file + offer;
    }
    if (built.glyphs_without_code > 0) {
        text += file + count_of(built.glyphs_without_code, "glyph") +
                " without a code (none, or beyond 0x10FFFF) left out\n";
    }
    for (const std::string& remark : built.remarks) text += "font8: " + built.input + ": " + remark + "\n";
    return text;
}

std::string count_text(BuildCount what, const BuildPlan& plan) {
    if (what == BuildCount::characters) return std::to_string(plan.characters) + "\n";
    const auto bytes =
        static_cast<std::int32_t>(plan.characters * std::uint64_t{font2c::BYTES_PER_CHARACTER});
    return std::to_string(font2c::font_source_count(bytes)) + "\n";
}

}  // namespace font8
