// The build summary's offer of a smaller --order: made for the default order
// only, and only when it writes at most a quarter of the characters, leaving
// out a few of the last glyphs if need be, fewer than it keeps; and its line
// on control codes written blank.
#include "building/build_summary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::NameFromWhat;

// One report of a 65536-character build and the text that must follow its first line; an empty
// expected means that no offer is made.
struct OfferCase {
    const char* what;
    bool default_order;
    std::uint32_t first_glyph;
    // Codes in ascending order. The offered range ends at the highest of them that is below
    // 0x4000: with 0x4FF and 0xFFFD it ends at 0x4FF, and 0xFFFD is named as left out.
    std::vector<std::uint32_t> last_glyphs;
    std::string expected;
    // The glyphs in the font are the characters less this count, so the default stands for 65536 -
    // 65534 = 2. Cases whose offer leaves glyphs out set it themselves, since the offer depends on
    // more glyphs being kept than left out.
    std::uint32_t missing = 65534;
};

class SmallerOrderTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(SmallerOrderTest, IsOfferedWhenMuchSmaller) {
    const OfferCase& c = GetParam();
    BuildReport built;
    built.summary.characters = 65536;
    built.summary.missing = c.missing;
    built.summary.first_glyph = c.first_glyph;
    built.summary.last_glyphs = c.last_glyphs;
    built.default_order = c.default_order;
    // The whole text is compared, so a case with an empty expected also fails if any further line
    // is printed.
    EXPECT_EQ(summary_text("out.fnt", built), "font8: out.fnt: 65536 characters written, " +
                                                  std::to_string(c.missing) + " missing, 0 cut\n" +
                                                  c.expected);
}

// The offered range starts at 0x0000 even where the first glyph is 0x20, so that codes stay the
// same: up to 0x4FF it is 1280 characters of 8 bytes, 10240 bytes. A quarter of 65536 is 16384,
// which a last glyph of 0x3FFF just meets and 0x4000 exceeds by one. Five glyphs may be left out;
// with six beyond the quarter, none of the listed glyphs can end a range. Of two glyphs, one kept
// and one left out gives no offer; of three, two kept and one left out does, with 0x21 + 1 = 34
// characters.
INSTANTIATE_TEST_SUITE_P(
    BuildSummary, SmallerOrderTest,
    ::testing::Values(
        OfferCase{
            "a console font",
            true,
            0x20,
            {0x4FB, 0x4FC, 0x4FD, 0x4FE, 0x4FF},
            "font8: out.fnt: the font's glyphs lie in 0x0020-0x04FF: --order unicode:0x0000-0x04FF keeps "
            "their codes and would write 1280 characters (10240 bytes)\n"},
        OfferCase{
            "one glyph at code 0",
            true,
            0,
            {0},
            "font8: out.fnt: the font's glyphs lie in 0x0000-0x0000: --order unicode:0x0000-0x0000 keeps "
            "their codes and would write 1 character (8 bytes)\n"},
        OfferCase{
            "a quarter of the characters",
            true,
            0x41,
            {0x3FFF},
            "font8: out.fnt: the font's glyphs lie in 0x0041-0x3FFF: --order unicode:0x0000-0x3FFF keeps "
            "their codes and would write 16384 characters (131072 bytes)\n"},
        OfferCase{"one character more than a quarter", true, 0x41, {0x4000}, ""},
        OfferCase{"glyphs up to U+FFFD", true, 0x20, {0xFFFD}, ""},
        OfferCase{"a console font with a replacement character",
                  true,
                  0x20,
                  {0x4FC, 0x4FD, 0x4FE, 0x4FF, 0xFFFD},
                  "font8: out.fnt: the font's glyphs but 0xFFFD lie in 0x0020-0x04FF: --order "
                  "unicode:0x0000-0x04FF "
                  "keeps their codes and would write 1280 characters (10240 bytes); 0xFFFD is not in it\n",
                  65536 - 530},
        OfferCase{"five glyphs beyond a quarter",
                  true,
                  0x20,
                  {0x4FF, 0xF000, 0xF001, 0xF002, 0xF003, 0xFFFD},
                  "font8: out.fnt: the font's glyphs but 0xF000, 0xF001, 0xF002, 0xF003, 0xFFFD lie in "
                  "0x0020-0x04FF: --order unicode:0x0000-0x04FF keeps their codes and would write 1280 "
                  "characters (10240 bytes); 0xF000, 0xF001, 0xF002, 0xF003, 0xFFFD are not in it\n",
                  65536 - 530},
        OfferCase{"six glyphs beyond a quarter",
                  true,
                  0x20,
                  {0xF000, 0xF001, 0xF002, 0xF003, 0xF004, 0xFFFD},
                  "",
                  65536 - 530},
        OfferCase{"as many glyphs left out as kept", true, 0x20, {0x20, 0xFFFD}, "", 65536 - 2},
        OfferCase{"fewer glyphs left out than kept",
                  true,
                  0x20,
                  {0x20, 0x21, 0xFFFD},
                  "font8: out.fnt: the font's glyphs but 0xFFFD lie in 0x0020-0x0021: --order "
                  "unicode:0x0000-0x0021 keeps their codes and would write 34 characters (272 bytes); 0xFFFD "
                  "is not in it\n",
                  65536 - 3},
        OfferCase{"an order asked for", false, 0x20, {0x4FF}, ""},
        OfferCase{"an order asked for, with a replacement character",
                  false,
                  0x20,
                  {0x4FF, 0xFFFD},
                  "",
                  65536 - 530}),
    NameFromWhat());

// Control codes without a glyph are neither missing nor lacking: one line
// says how many were written blank.
TEST(BuildSummary, TellsTheControlCodesLeftBlank) {
    BuildReport built;
    built.summary.characters = 256;
    built.summary.missing = 3;
    // This count stands apart from the 3 missing: the first line must still say 3, not 36.
    built.summary.blank_control_codes = 33;
    EXPECT_EQ(summary_text("out.fnt", built),
              "font8: out.fnt: 256 characters written, 3 missing, 0 cut\n"
              "font8: out.fnt: 33 control codes without a glyph left blank, not counted as missing\n");
    // The same report with a count of one checks the singular "code"; the first line must not
    // change.
    built.summary.blank_control_codes = 1;
    EXPECT_EQ(summary_text("out.fnt", built),
              "font8: out.fnt: 256 characters written, 3 missing, 0 cut\n"
              "font8: out.fnt: 1 control code without a glyph left blank, not counted as missing\n");
}

TEST(BuildSummary, AFontWithoutGlyphsIsOfferedNothing) {
    BuildReport built;
    built.summary.characters = 65536;
    built.summary.missing = 65536;
    // With the default order set, only the lack of glyphs can hold the offer back: missing equals
    // characters, and no first or last glyph is filled in.
    built.default_order = true;
    EXPECT_EQ(summary_text("out.fnt", built),
              "font8: out.fnt: 65536 characters written, 65536 missing, 0 cut\n");
}

}  // namespace
}  // namespace font8
