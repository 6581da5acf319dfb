// The build summary's offer of a smaller --order: made for the default order
// only, and only when it writes at most a quarter of the characters.
#include "building/build_summary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::NameFromWhat;

const std::string FIRST_LINE = "font8: out.fnt: 65536 characters written, 65534 missing, 0 cut\n";

struct OfferCase {
    const char* what;
    bool default_order;
    std::uint32_t first_glyph;
    std::uint32_t last_glyph;
    std::string expected;
};

class SmallerOrderTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(SmallerOrderTest, IsOfferedWhenMuchSmaller) {
    const OfferCase& c = GetParam();
    BuildReport built;
    built.summary.characters = 65536;
    built.summary.missing = 65534;
    built.summary.first_glyph = c.first_glyph;
    built.summary.last_glyph = c.last_glyph;
    built.default_order = c.default_order;
    EXPECT_EQ(summary_text("out.fnt", built), FIRST_LINE + c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    BuildSummary, SmallerOrderTest,
    ::testing::Values(
        OfferCase{
            "a console font", true, 0x20, 0x4FF,
            "font8: out.fnt: the font's glyphs lie in 0x0020-0x04FF: --order unicode:0x0000-0x04FF keeps "
            "their codes and would write 1280 characters (10240 bytes)\n"},
        OfferCase{
            "one glyph at code 0", true, 0, 0,
            "font8: out.fnt: the font's glyphs lie in 0x0000-0x0000: --order unicode:0x0000-0x0000 keeps "
            "their codes and would write 1 character (8 bytes)\n"},
        OfferCase{
            "a quarter of the characters", true, 0x41, 0x3FFF,
            "font8: out.fnt: the font's glyphs lie in 0x0041-0x3FFF: --order unicode:0x0000-0x3FFF keeps "
            "their codes and would write 16384 characters (131072 bytes)\n"},
        OfferCase{"one character more than a quarter", true, 0x41, 0x4000, ""},
        OfferCase{"glyphs up to U+FFFD", true, 0x20, 0xFFFD, ""},
        OfferCase{"an order asked for", false, 0x20, 0x4FF, ""}),
    NameFromWhat());

TEST(BuildSummary, AFontWithoutGlyphsIsOfferedNothing) {
    BuildReport built;
    built.summary.characters = 65536;
    built.summary.missing = 65536;
    built.default_order = true;
    EXPECT_EQ(summary_text("out.fnt", built),
              "font8: out.fnt: 65536 characters written, 65536 missing, 0 cut\n");
}

}  // namespace
}  // namespace font8
