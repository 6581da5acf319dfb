// What check says of font source files that editors and checkouts damaged:
// each typical damage named, with its remedy, and plain differences placed.
#include "check/source_damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "converter.h"
#include "fake_platform.h"
#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::FakePlatform;
using font2c::testing::font_bytes;
using font2c::testing::NameFromWhat;

// font01.c as font2c writes it for a font file of `size` bytes.
std::string font01_of(std::size_t size) {
    FakePlatform platform;
    platform.font = font_bytes(size, 5);
    // Without this check, a failed conversion could pass for the text that the damage is measured
    // against.
    EXPECT_EQ(font2c::convert("font.fnt", platform).status, font2c::EXIT_CONVERTED);
    return platform.files.at("font01.c");
}

// 3 characters: a header of 8 lines, data lines 9 to 11, the end-of-data
// line 12, fill rows 13 to 15 and the array closing on line 16.
const std::string EXPECTED = font01_of(24);

// Changes the first occurrence only. `from` must be in the text, or `replace` throws for a
// position past the end, so a case cannot silently compare undamaged text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::string without_cr(std::string text) {
    std::erase(text, '\r');
    return text;
}

// Goes with added, missing or changed line ends, which a checkout can cause as well as an editor;
// even the single line end an editor adds at the end gets this remedy.
const std::string LINE_END_REMEDY =
    "; convert the font file again with font2c, and keep font*.c out of line-end conversion (the "
    ".gitattributes line \"font*.c -text\")";
const std::string EDITOR_REMEDY =
    "; convert the font file again with font2c, and keep editors from saving font*.c";

// For damage with no typical cause to name: converting again is all the advice there is.
const std::string AGAIN = "; convert the font file again with font2c";

struct DamageCase {
    const char* what;
    // Called inside the test body, so each damaged text is built from `EXPECTED` when its case
    // runs.
    std::function<std::string()> found;
    std::string said;
};

class DamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageTest, NamesTheDamageAndTheRemedy) {
    EXPECT_EQ(describe_difference(EXPECTED, GetParam().found(), 1).value_or("(the same)"), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Check, DamageTest,
    ::testing::Values(
        DamageCase{"the same", [] { return EXPECTED; }, "(the same)"},
        DamageCase{"a line end added at the end by an editor", [] { return EXPECTED + "\n"; },
                   "a line end after the array closing, where font2c writes none" + LINE_END_REMEDY},
        DamageCase{"a CR LF added at the end", [] { return EXPECTED + "\r\n"; },
                   "a line end after the array closing, where font2c writes none" + LINE_END_REMEDY},
        DamageCase{"a letter after the closing", [] { return EXPECTED + "x"; },
                   "text after the array closing, where font2c writes none: \"x\"" + AGAIN},
        DamageCase{"two line ends after the closing", [] { return EXPECTED + "\r\n\r\n"; },
                   "text after the array closing, where font2c writes none: \"\\r\\n\\r\\n\"" + AGAIN},
        DamageCase{
            "a line end and a comment after the closing",
            [] { return EXPECTED + "\n/* kept by hand, a long comment */\n"; },
            "text after the array closing, where font2c writes none: \"\\n/* kept by hand\"... (36 bytes)" +
                AGAIN},
        DamageCase{"blanks trimmed from the last line",
                   [] { return EXPECTED.substr(0, EXPECTED.size() - 3); },
                   "blanks at the ends of its lines were removed" + EDITOR_REMEDY},
        DamageCase{"blanks trimmed and a line end added",
                   [] { return EXPECTED.substr(0, EXPECTED.size() - 3) + "\n"; },
                   "blanks at the ends of its lines were removed" + EDITOR_REMEDY},
        DamageCase{"a byte order mark in front", [] { return "\xEF\xBB\xBF" + EXPECTED; },
                   "begins with a byte order mark, which font2c never writes" + EDITOR_REMEDY},
        DamageCase{"LF line ends", [] { return without_cr(EXPECTED); },
                   "its lines end in LF, not CR LF" + LINE_END_REMEDY},
        DamageCase{"an empty line inserted after the header",
                   [] { return replaced(EXPECTED, "{\r\n", "{\r\n\r\n"); },
                   "an extra line end in line 9" + LINE_END_REMEDY},
        DamageCase{"two lines joined",
                   [] { return replaced(EXPECTED, "*/\r\n\r\nunsigned", "*/\r\nunsigned"); },
                   "no line end after line 7" + LINE_END_REMEDY},
        DamageCase{
            "made from a font file of another size", [] { return font01_of(16); },
            "made from a font file of another size: it holds 2 characters, the font file gives 3; convert "
            "the font file again with font2c"},
        DamageCase{"an entry changed", [] { return replaced(EXPECTED, "    0x", "    0y"); },
                   "differs at line 9 (character 0x0000)"},
        DamageCase{"a header line changed", [] { return replaced(EXPECTED, "Japanese", "japanese"); },
                   "differs at line 2 (header)"},
        DamageCase{"the end-of-data line changed",
                   [] { return replaced(EXPECTED, "END OF DATA", "END OF FILE"); },
                   "differs at line 12 (end of the array)"},
        DamageCase{"cut short in the data", [] { return EXPECTED.substr(0, EXPECTED.find("    0x") + 6); },
                   "ends early, at line 9 (character 0x0000)"},
        DamageCase{"LF line ends and an entry changed",
                   [] { return without_cr(replaced(EXPECTED, "    0x", "    0y")); },
                   "differs at line 1 (header), its lines end in LF, not CR LF"}),
    NameFromWhat());

}  // namespace
}  // namespace font8
