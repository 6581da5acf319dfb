// The decisions of the font builder without the executable: which glyph
// each character of an order takes, and the font files that font2c refuses.
#include "building/font_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "sample_glyphs.h"
#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::NameFromWhat;
using testing::Bytes;
using namespace testing::glyphs;

// An input font of a few glyphs, by code point (also its own codes) and in
// its own order, which may claim more places than it has glyphs.
class FewGlyphs final : public InputFont {
public:
    std::map<char32_t, Cell> by_code_point;
    std::vector<std::optional<Cell>> in_order;
    std::optional<std::uint64_t> claimed_places;
    FontEncoding own_encoding = FontEncoding::unicode;  // jis_x0208: by_code_point holds JIS codes
    std::optional<SuggestedRows> suggested;             // placed in rows not chosen

    bool has_unicode_map() override { return !by_code_point.empty(); }
    std::optional<Cell> unicode_glyph(char32_t code_point) override {
        const auto found = by_code_point.find(code_point);
        return found == by_code_point.end() ? std::nullopt : std::optional<Cell>(found->second);
    }
    FontEncoding encoding() override { return own_encoding; }
    std::optional<Cell> coded_glyph(std::uint32_t code) override { return unicode_glyph(code); }
    NativeOrder native_order() override { return {claimed_places.value_or(in_order.size())}; }
    std::optional<Cell> native_glyph(std::uint32_t place) override {
        return place < in_order.size() ? in_order[place] : std::nullopt;
    }
    std::optional<SuggestedRows> suggested_rows() const override { return suggested; }
};

// The font file and the summary of a build.
struct Built {
    std::string bytes;
    BuildSummary summary;
};

Built built(FewGlyphs& font, const CharacterOrder& order, PixelLayout layout) {
    Built result;
    const auto summary =
        build_font(font, plan_build(font, order, "out.fnt"), layout, [&](const Bytes& bytes) {
            result.bytes.append(bytes.begin(), bytes.end());
            return true;
        });
    result.summary = summary.value();
    return result;
}

constexpr Cell WHOLE{L_SHAPE, false};
constexpr Cell CUT{SECOND_OF_TOP_ROW, true};
constexpr Bytes NONE{};  // what a missing character gives

std::string bytes_of(std::initializer_list<Bytes> glyphs) {
    std::string bytes;
    for (const Bytes& glyph : glyphs) bytes.append(glyph.begin(), glyph.end());
    return bytes;
}

TEST(FontBuilder, UnicodeOrderTakesEachCodePointOfTheRangeAndCountsMissingAndCut) {
    FewGlyphs font;
    font.by_code_point = {{0x40, WHOLE}, {0x41, WHOLE}, {0x43, CUT}, {0x45, WHOLE}};
    const Built b = built(font, CharacterOrder{CharacterOrder::Kind::unicode, 0x41, 0x44}, PixelLayout::rows);
    EXPECT_EQ(b.bytes, bytes_of({L_SHAPE, NONE, SECOND_OF_TOP_ROW, NONE}));
    EXPECT_EQ(b.summary.characters, 4U);
    EXPECT_EQ(b.summary.missing, 2U);
    EXPECT_EQ(b.summary.cut, 1U);
    EXPECT_EQ(b.summary.cut_codes, std::vector<std::uint32_t>{2});
}

TEST(FontBuilder, NativeOrderTakesEveryPlaceOfTheFont) {
    FewGlyphs font;
    font.in_order = {CUT, std::nullopt, WHOLE};
    const Built b = built(font, CharacterOrder{CharacterOrder::Kind::native}, PixelLayout::rows);
    EXPECT_EQ(b.bytes, bytes_of({SECOND_OF_TOP_ROW, NONE, L_SHAPE}));
    EXPECT_EQ(b.summary.characters, 3U);
    EXPECT_EQ(b.summary.missing, 1U);
    EXPECT_EQ(b.summary.cut, 1U);
}

TEST(FontBuilder, LayoutAppliesToEveryCharacter) {
    FewGlyphs font;
    font.in_order = {WHOLE, CUT};
    const Built b = built(font, CharacterOrder{CharacterOrder::Kind::native}, PixelLayout::columns);
    EXPECT_EQ(b.bytes, bytes_of({L_SHAPE_IN_COLUMNS, SECOND_OF_TOP_ROW_IN_COLUMNS}));
}

// 94 rows of 94 cells, row by row; row 1 cell 1 is the ideographic space,
// row 3 cell 33 the fullwidth A, row 4 cell 2 hiragana a.
TEST(FontBuilder, JisOrderPutsEachCharacterInItsRowAndCell) {
    FewGlyphs font;
    font.by_code_point = {{U'\u3000', WHOLE}, {U'\uFF21', CUT}, {U'\u3042', WHOLE}, {U'A', WHOLE}};
    const Built b = built(font, CharacterOrder{CharacterOrder::Kind::jis0208}, PixelLayout::rows);
    std::string expected(std::size_t{8836} * 8, '\0');
    const auto place = [&](int row, int cell, const Bytes& glyph) {
        expected.replace(static_cast<std::size_t>((row - 1) * 94 + (cell - 1)) * 8, 8, bytes_of({glyph}));
    };
    place(1, 1, L_SHAPE);
    place(3, 33, SECOND_OF_TOP_ROW);
    place(4, 2, L_SHAPE);
    EXPECT_EQ(b.bytes, expected);
    EXPECT_EQ(b.summary.characters, 8836U);
    EXPECT_EQ(b.summary.missing, 8836U - 3);
    EXPECT_EQ(b.summary.cut, 1U);
}

// A font with a Unicode map gets the Basic Multilingual Plane, code by code
// point; one without keeps its own order.
// The glyph at `code` of a font file.
std::string glyph_at(const std::string& font_file, std::uint32_t code) {
    return font_file.substr(std::size_t{code} * 8, 8);
}

CharacterOrder code_order(CodeOrder order) {
    return {CharacterOrder::Kind::code_order, 0, 0, order};
}

// A code order puts each character at its code; the summary counts the codes
// of the order the font lacks apart from the places the order leaves unused.
TEST(FontBuilder, CodeOrderPutsUnicodeCharactersAtTheirCodes) {
    FewGlyphs font;
    font.by_code_point = {{U'A', WHOLE}, {0xFF71, CUT}, {0x3042, WHOLE}, {0x2588, WHOLE}};
    const Built sjis = built(font, code_order(CodeOrder::sjis), PixelLayout::rows);
    ASSERT_EQ(sjis.bytes.size(), 0xFCFDU * 8);
    EXPECT_EQ(glyph_at(sjis.bytes, 0x41), bytes_of({L_SHAPE}));
    EXPECT_EQ(glyph_at(sjis.bytes, 0xB1), bytes_of({SECOND_OF_TOP_ROW}));
    EXPECT_EQ(glyph_at(sjis.bytes, 0x82A0), bytes_of({L_SHAPE}));
    EXPECT_EQ(sjis.bytes.find_first_not_of('\0', 0x82A0 * 8 + 8), std::string::npos);
    EXPECT_EQ(sjis.summary.missing, 0xFCFDU - 3 - 33);  // control codes 0x00-0x1F and 0x7F aside
    EXPECT_GT(sjis.summary.codes, 9000U);
    EXPECT_LT(sjis.summary.codes, 0x2000U + 0x100U + 94U * 94U);
    EXPECT_EQ(sjis.summary.lacking, sjis.summary.codes - 3 - 33);
    EXPECT_EQ(sjis.summary.lacking_codes, (std::vector<std::uint32_t>{0x20, 0x21, 0x22, 0x23, 0x24}));

    const Built cp437 = built(font, code_order(CodeOrder::cp437), PixelLayout::rows);
    ASSERT_EQ(cp437.bytes.size(), 256U * 8);
    EXPECT_EQ(glyph_at(cp437.bytes, 0x41), bytes_of({L_SHAPE}));
    EXPECT_EQ(glyph_at(cp437.bytes, 0xDB), bytes_of({L_SHAPE}));
    EXPECT_EQ(cp437.summary.codes, 256U);
    EXPECT_EQ(cp437.summary.lacking, 253U);  // 0x00 aside
}

// A JIS X 0208 font gives jis by its own codes and sjis through the
// arithmetic from Shift_JIS to JIS, the rows' 8836 cells being the codes.
TEST(FontBuilder, CodeOrderTakesJisX0208FontsByCode) {
    FewGlyphs font;
    font.own_encoding = FontEncoding::jis_x0208;
    font.by_code_point = {{0x2422, WHOLE}, {0x7426, CUT}, {0x41, WHOLE}};
    const Built jis = built(font, code_order(CodeOrder::jis), PixelLayout::rows);
    ASSERT_EQ(jis.bytes.size(), 0x7E7FU * 8);
    EXPECT_EQ(glyph_at(jis.bytes, 0x2422), bytes_of({L_SHAPE}));
    EXPECT_EQ(glyph_at(jis.bytes, 0x7426), bytes_of({SECOND_OF_TOP_ROW}));
    EXPECT_EQ(glyph_at(jis.bytes, 0x41), bytes_of({NONE}));
    EXPECT_EQ(jis.summary.codes, 94U * 94U);
    EXPECT_EQ(jis.summary.lacking, 94U * 94U - 2);
    EXPECT_EQ(jis.summary.lacking_codes,
              (std::vector<std::uint32_t>{0x2121, 0x2122, 0x2123, 0x2124, 0x2125}));

    const Built sjis = built(font, code_order(CodeOrder::sjis), PixelLayout::rows);
    EXPECT_EQ(glyph_at(sjis.bytes, 0x82A0), bytes_of({L_SHAPE}));
    EXPECT_EQ(glyph_at(sjis.bytes, 0xEAA4), bytes_of({SECOND_OF_TOP_ROW}));
    EXPECT_EQ(glyph_at(sjis.bytes, 0x41), bytes_of({NONE}));
    EXPECT_EQ(sjis.summary.codes, 94U * 94U);
    EXPECT_EQ(sjis.summary.lacking_codes,
              (std::vector<std::uint32_t>{0x8140, 0x8141, 0x8142, 0x8143, 0x8144}));
}

using Kind = CharacterOrder::Kind;

// The IBM PC's symbols at cp437's control codes: the smiling face at 0x01,
// the house at 0x7F.
TEST(FontBuilder, Cp437TakesThePcSymbolsAtControlCodes) {
    FewGlyphs font;
    font.by_code_point = {{0x263A, WHOLE}, {0x2302, CUT}, {0x01, WHOLE}, {0x7F, WHOLE}};
    const Built cp437 = built(font, code_order(CodeOrder::cp437), PixelLayout::rows);
    EXPECT_EQ(glyph_at(cp437.bytes, 0x01), bytes_of({L_SHAPE}));
    EXPECT_EQ(glyph_at(cp437.bytes, 0x7F), bytes_of({SECOND_OF_TOP_ROW}));
    EXPECT_EQ(cp437.bytes.find_first_not_of('\0', std::size_t{0x02} * 8), std::size_t{0x7F} * 8);
}

struct ControlCase {
    const char* what;
    CharacterOrder order;
    FontEncoding encoding;
    std::map<char32_t, Cell> glyphs;
    std::uint32_t blank_control_codes;
    std::uint32_t missing;
    std::optional<std::uint32_t> first_lacking;  // a code of the order without a glyph
};

class ControlCodeTest : public ::testing::TestWithParam<ControlCase> {};

// Control codes that the font does not draw are written blank without being
// missing; those it draws are written as any character.
TEST_P(ControlCodeTest, WithoutGlyphAreNotMissing) {
    const ControlCase& c = GetParam();
    FewGlyphs font;
    font.own_encoding = c.encoding;
    font.by_code_point = c.glyphs;
    font.in_order = {std::nullopt, WHOLE};
    const Built b = built(font, c.order, PixelLayout::rows);
    EXPECT_EQ(b.summary.blank_control_codes, c.blank_control_codes);
    EXPECT_EQ(b.summary.missing, c.missing);
    EXPECT_EQ(b.summary.lacking_codes.empty() ? std::nullopt : std::optional(b.summary.lacking_codes[0]),
              c.first_lacking);
}

const std::map<char32_t, Cell> LETTER_A = {{U'A', WHOLE}};
const std::map<char32_t, Cell> A_AND_CONTROL_1 = {{U'A', WHOLE}, {0x01, CUT}};

INSTANTIATE_TEST_SUITE_P(
    FontBuilder, ControlCodeTest,
    ::testing::Values(
        ControlCase{"unicode C0, DEL and C1",
                    {Kind::unicode, 0, 0xFF},
                    FontEncoding::unicode,
                    LETTER_A,
                    65,
                    256 - 65 - 1,
                    0x20},
        ControlCase{"unicode beside them",
                    {Kind::unicode, 0x20, 0x7E},
                    FontEncoding::unicode,
                    LETTER_A,
                    0,
                    0x5F - 1,
                    0},
        ControlCase{"unicode, a control code drawn",
                    {Kind::unicode, 0, 0x1F},
                    FontEncoding::unicode,
                    A_AND_CONTROL_1,
                    31,
                    0,
                    std::nullopt},
        ControlCase{"the font's own codes, Unicode",
                    {Kind::encoding, 0, 0x41},
                    FontEncoding::unicode,
                    LETTER_A,
                    32,
                    0x41 - 32,
                    0x20},
        ControlCase{"the font's own codes, another encoding",
                    {Kind::encoding, 0, 0x41},
                    FontEncoding::other,
                    LETTER_A,
                    0,
                    0x41,
                    0},
        ControlCase{"the font's own order", {Kind::native}, FontEncoding::other, {}, 0, 1, 0},
        ControlCase{"cp437: 0x00 alone", code_order(CodeOrder::cp437), FontEncoding::unicode, LETTER_A, 1,
                    256 - 1 - 1, 0x01},
        ControlCase{"sjis: 0x00-0x1F and 0x7F", code_order(CodeOrder::sjis), FontEncoding::unicode, LETTER_A,
                    33, 0xFCFD - 33 - 1, 0x20},
        ControlCase{"jisx0201: 0x00-0x1F and 0x7F", code_order(CodeOrder::jisx0201), FontEncoding::unicode,
                    LETTER_A, 33, 256 - 33 - 1, 0x20},
        ControlCase{"jis: none", code_order(CodeOrder::jis), FontEncoding::unicode, LETTER_A, 0, 0x7E7F,
                    0x2121},
        ControlCase{"JIS X 0208: none", {Kind::jis0208}, FontEncoding::unicode, LETTER_A, 0, 94 * 94, 0}),
    NameFromWhat());

TEST(FontBuilder, CodeOrdersBeyondJisX0208AreRefusedForJisFonts) {
    FewGlyphs font;
    font.own_encoding = FontEncoding::jis_x0208;
    font.by_code_point = {{0x2422, WHOLE}};
    for (const CodeOrder order : {CodeOrder::cp437, CodeOrder::jisx0201}) {
        try {
            plan_build(font, code_order(order), "out.fnt");
            ADD_FAILURE() << name_of(order) << " taken";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.file(), "out.fnt");
            EXPECT_NE(std::string(failure.what()).find(name_of(order)), std::string::npos) << failure.what();
        }
    }
}

// The summary keeps the first glyph and the last few, whatever the font's
// size, for the smaller range it offers.
TEST(FontBuilder, SummaryKeepsTheFirstAndTheLastFewGlyphs) {
    FewGlyphs font;
    for (char32_t code_point = 0x20; code_point <= 0x4FF; ++code_point)
        font.by_code_point[code_point] = WHOLE;
    font.by_code_point[0xFFFD] = CUT;
    const Built b = built(font, CharacterOrder{}, PixelLayout::rows);
    EXPECT_EQ(b.summary.first_glyph, 0x20U);
    EXPECT_EQ(b.summary.last_glyphs, (std::vector<std::uint32_t>{0x4FB, 0x4FC, 0x4FD, 0x4FE, 0x4FF, 0xFFFD}));
    EXPECT_EQ(b.summary.last_glyphs.size(), GLYPHS_LEFT_OUT + 1);
}

TEST(FontBuilder, DefaultOrderIsUnicodeWhereTheFontHasAMap) {
    FewGlyphs mapped;
    mapped.by_code_point = {{0x41, WHOLE}, {0xFFFF, CUT}, {0x10000, WHOLE}};
    const Built b = built(mapped, CharacterOrder{}, PixelLayout::rows);
    EXPECT_EQ(b.summary.characters, 0x10000U);
    EXPECT_EQ(b.bytes.substr(std::size_t{0x41} * 8, 8), bytes_of({L_SHAPE}));
    EXPECT_EQ(b.bytes.substr(std::size_t{0xFFFF} * 8), bytes_of({SECOND_OF_TOP_ROW}));
    FewGlyphs unmapped;
    unmapped.in_order = {WHOLE, CUT};
    EXPECT_EQ(built(unmapped, CharacterOrder{}, PixelLayout::rows).bytes,
              bytes_of({L_SHAPE, SECOND_OF_TOP_ROW}));
}

// A font placed in rows that the user did not choose is refused, naming the
// rows and counting the characters of the order that they cut as the build
// counts them: each code of a glyph, and only codes of the order.
TEST(FontBuilder, RowsNotChosenAreRefusedWithTheCharactersTheyCut) {
    struct Case {
        CharacterOrder order;
        std::string cutting;
    };
    FewGlyphs font;
    font.by_code_point = {{U'A', CUT}, {0x391, CUT}, {0x410, CUT}, {U'B', WHOLE}, {0x3042, CUT}};
    font.suggested = SuggestedRows{"tall.psf", "size 16 is 16 pixels tall; --rows 4-11 keeps them"};
    for (const Case& c : {Case{{Kind::unicode, 0, 0x4FF}, "cutting 3 characters"},
                          Case{{Kind::unicode, 0, 0x41}, "cutting 1 character"},
                          Case{{Kind::unicode, 0x42, 0x42}, "cutting 0 characters"},
                          Case{{Kind::jis0208}, "cutting 3 characters"},  // Greek and Cyrillic A, hiragana a
                          Case{code_order(CodeOrder::cp437), "cutting 1 character"}}) {
        try {
            plan_build(font, c.order, "out.fnt");
            ADD_FAILURE() << c.cutting << ": taken";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.file(), "tall.psf");
            EXPECT_EQ(std::string(failure.what()),
                      "size 16 is 16 pixels tall; --rows 4-11 keeps them, " + c.cutting);
        }
        font.suggested.reset();
        const std::string count = c.cutting.substr(std::string("cutting ").size());
        EXPECT_EQ(std::to_string(built(font, c.order, PixelLayout::rows).summary.cut),
                  count.substr(0, count.find(' ')));
        font.suggested = SuggestedRows{"tall.psf", "size 16 is 16 pixels tall; --rows 4-11 keeps them"};
    }
}

constexpr std::uint64_t LARGEST = (std::uint64_t{1} << 28) - 1;  // 2^31 - 8 bytes

struct PlanCase {
    const char* what;
    std::uint64_t places;  // claimed by the font's own order
    CharacterOrder order;
    std::optional<std::uint64_t> characters;  // none: refused
};

class BuildPlanTest : public ::testing::TestWithParam<PlanCase> {};

// A font file of 2^31 bytes or more, which font2c refuses, is refused
// before anything is written, whatever the font claims.
TEST_P(BuildPlanTest, KeepsBelowFont2cLimit) {
    const PlanCase& c = GetParam();
    FewGlyphs font;
    font.claimed_places = c.places;
    if (c.characters) {
        EXPECT_EQ(plan_build(font, c.order, "out.fnt").characters, *c.characters);
    } else {
        EXPECT_THROW(plan_build(font, c.order, "out.fnt"), Failure);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FontBuilder, BuildPlanTest,
    ::testing::Values(PlanCase{"own order just below 2 GiB", LARGEST, {Kind::native}, LARGEST},
                      PlanCase{"own order of 2 GiB", LARGEST + 1, {Kind::native}, std::nullopt},
                      PlanCase{
                          "own order beyond 32 bits", std::uint64_t{1} << 32, {Kind::native}, std::nullopt},
                      PlanCase{"default order of a font without Unicode map", LARGEST + 1, {}, std::nullopt},
                      PlanCase{"code range just below 2 GiB", 0, {Kind::encoding, 1, LARGEST}, LARGEST},
                      PlanCase{"code range of 2 GiB", 0, {Kind::encoding, 0, LARGEST}, std::nullopt},
                      PlanCase{"every 32-bit code", 0, {Kind::encoding, 0, UINT32_MAX}, std::nullopt},
                      PlanCase{"JIS X 0208", 0, {Kind::jis0208}, 94 * 94},
                      PlanCase{"cp437", 0, {Kind::code_order, 0, 0, CodeOrder::cp437}, 0x100},
                      PlanCase{"sjis up to 0xFCFC", 0, {Kind::code_order, 0, 0, CodeOrder::sjis}, 0xFCFD},
                      PlanCase{"jisx0201", 0, {Kind::code_order, 0, 0, CodeOrder::jisx0201}, 0x100},
                      PlanCase{"jis up to 0x7E7E", 0, {Kind::code_order, 0, 0, CodeOrder::jis}, 0x7E7F}),
    NameFromWhat());

}  // namespace
}  // namespace font8
