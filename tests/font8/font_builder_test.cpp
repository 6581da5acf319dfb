// The decisions of the font builder without the executable: the words of
// --order and --layout, where each pixel of a cell goes and how sheet and
// show read it back, and which glyph each character of an order takes.
#include "font_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "failure.h"
#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::NameFromWhat;
using Bytes = std::array<std::uint8_t, 8>;

// Flattens a parse result to one string so that the case table can state its expectations as plain
// text; a refused text becomes "none".
std::string described(const std::optional<CharacterOrder>& order) {
    if (!order) return "none";
    switch (order->kind) {
        case CharacterOrder::Kind::jis0208:
            return "jis0208";
        case CharacterOrder::Kind::native:
            return "native";
        case CharacterOrder::Kind::automatic:
            return "automatic";
        case CharacterOrder::Kind::code_order:
            return "code order " + std::string(name_of(order->code_order));
        case CharacterOrder::Kind::unicode:
        // Both range kinds leave the switch and share the formatting below; the other kinds have
        // no numbers to show and have already returned.
        case CharacterOrder::Kind::encoding:
            break;
    }
    // Both ends come out in lower-case hexadecimal without a prefix, whatever base the option
    // used: "unicode:65-90" gives "unicode 41-5a".
    std::ostringstream text;
    text << std::hex << (order->kind == CharacterOrder::Kind::unicode ? "unicode " : "encoding ")
         << std::uint32_t{order->first} << "-" << std::uint32_t{order->last};
    return text.str();
}

struct OrderCase {
    // Names the case through NameFromWhat, so it must give a distinct name within its suite:
    // googletest rejects duplicate test names.
    const char* what;
    const char* text;
    const char* order;  // as described() puts it
};

class ParseOrderTest : public ::testing::TestWithParam<OrderCase> {};

// One comparison covers both outcomes, since a refusal is text too. A case that expects "none"
// fails if the parser takes the word, and the message then shows the order it took.
TEST_P(ParseOrderTest, TakesTheOrderOrRefusesIt) {
    EXPECT_EQ(described(parse_order(GetParam().text)), GetParam().order);
}

// The oversized numbers are picked so that wrapping would show. 18446744073709551617 is 2^64 + 1
// and would wrap to 1, and 0x100000000 would become 0 in 32 bits; either would then pass as a
// valid range. Ranges include both ends, so first and last may be equal. Words match exactly, in
// case and without blanks.
INSTANTIATE_TEST_SUITE_P(
    FontBuilder, ParseOrderTest,
    ::testing::Values(
        OrderCase{"jis0208", "jis0208", "jis0208"}, OrderCase{"native", "native", "native"},
        OrderCase{"cp437", "cp437", "code order cp437"}, OrderCase{"sjis", "sjis", "code order sjis"},
        OrderCase{"jisx0201", "jisx0201", "code order jisx0201"}, OrderCase{"jis", "jis", "code order jis"},
        OrderCase{"code order capitalized", "SJIS", "none"}, OrderCase{"code page number", "cp932", "none"},
        OrderCase{"code order with a range", "jis:0x2121-0x7E7E", "none"},
        OrderCase{"unicode range in hexadecimal", "unicode:0x21-0x7E", "unicode 21-7e"},
        OrderCase{"unicode range in decimal", "unicode:65-90", "unicode 41-5a"},
        OrderCase{"unicode range of mixed bases", "unicode:0X100-512", "unicode 100-200"},
        OrderCase{"unicode range of one code point", "unicode:0x41-0x41", "unicode 41-41"},
        OrderCase{"unicode range up to the last code point", "unicode:0-0x10FFFF", "unicode 0-10ffff"},
        OrderCase{"unicode range beyond the last code point", "unicode:0x10FFFF-0x110000", "none"},
        OrderCase{"unicode range backwards", "unicode:0x7E-0x20", "none"},
        OrderCase{"unicode range without its last", "unicode:0x20-", "none"},
        OrderCase{"unicode range without its first", "unicode:-0x20", "none"},
        OrderCase{"unicode range without a dash", "unicode:0x20", "none"},
        OrderCase{"unicode range of three numbers", "unicode:1-2-3", "none"},
        OrderCase{"unicode range with blanks", "unicode: 1-2", "none"},
        OrderCase{"unicode range too large for 64 bits", "unicode:0-18446744073709551617", "none"},
        OrderCase{"unicode without a range", "unicode", "none"},
        OrderCase{"encoding range", "encoding:0x2121-0x7E7E", "encoding 2121-7e7e"},
        OrderCase{"encoding range up to 32 bits", "encoding:0-0xFFFFFFFF", "encoding 0-ffffffff"},
        OrderCase{"encoding range beyond 32 bits", "encoding:0-0x100000000", "none"},
        OrderCase{"encoding range backwards", "encoding:2-1", "none"},
        OrderCase{"capitalized", "Native", "none"}, OrderCase{"with a trailing blank", "jis0208 ", "none"},
        OrderCase{"empty", "", "none"}),
    NameFromWhat());

struct LayoutCase {
    const char* what;
    const char* text;
    // std::nullopt means the word must be refused.
    std::optional<PixelLayout> layout;
};

class ParseLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ParseLayoutTest, TakesTheLayoutOrRefusesIt) {
    EXPECT_EQ(parse_layout(GetParam().text), GetParam().layout);
}

// The option word has a dash, "rows-lsb", while the enumerator has an underscore; the underscore
// spelling must be refused as an option.
INSTANTIATE_TEST_SUITE_P(FontBuilder, ParseLayoutTest,
                         ::testing::Values(LayoutCase{"rows", "rows", PixelLayout::rows},
                                           LayoutCase{"rows_lsb", "rows-lsb", PixelLayout::rows_lsb},
                                           LayoutCase{"columns", "columns", PixelLayout::columns},
                                           LayoutCase{"abbreviated", "cols", std::nullopt},
                                           LayoutCase{"capitalized", "Rows", std::nullopt},
                                           LayoutCase{"with an underscore", "rows_lsb", std::nullopt},
                                           LayoutCase{"with a trailing blank", "rows ", std::nullopt},
                                           LayoutCase{"empty", "", std::nullopt}),
                         NameFromWhat());

// Glyphs whose pixels say where they went: an L in the top left corner, one
// pixel next to the top left, one in the bottom right corner; and the same
// mirrored (rows-lsb) and turned into columns, the top pixel in bit 0.
constexpr Bytes L_SHAPE = {0x80, 0x80, 0x80, 0xF0, 0, 0, 0, 0};
// Reversing the bits of each row turns 0x80 into 0x01 and 0xF0 into 0x0F; the order of the rows
// stays.
constexpr Bytes L_SHAPE_MIRRORED = {0x01, 0x01, 0x01, 0x0F, 0, 0, 0, 0};
// The left column has pixels in rows 0 to 3, so byte 0 has bits 0 to 3 set, 0x0F. The next three
// columns have only the foot of the L in row 3, bit 3, 0x08.
constexpr Bytes L_SHAPE_IN_COLUMNS = {0x0F, 0x08, 0x08, 0x08, 0, 0, 0, 0};
constexpr Bytes SECOND_OF_TOP_ROW = {0x40, 0, 0, 0, 0, 0, 0, 0};
constexpr Bytes SECOND_OF_TOP_ROW_MIRRORED = {0x02, 0, 0, 0, 0, 0, 0, 0};
// Column 1, row 0: the column picks byte 1 and the row picks bit 0.
constexpr Bytes SECOND_OF_TOP_ROW_IN_COLUMNS = {0, 0x01, 0, 0, 0, 0, 0, 0};
constexpr Bytes BOTTOM_RIGHT = {0, 0, 0, 0, 0, 0, 0, 0x01};
constexpr Bytes BOTTOM_RIGHT_MIRRORED = {0, 0, 0, 0, 0, 0, 0, 0x80};
// Column 7, row 7 is bit 7 of byte 7. The mirrored rows give the same bytes here, so this glyph
// alone can't tell the two layouts apart; the other two glyphs do.
constexpr Bytes BOTTOM_RIGHT_IN_COLUMNS = {0, 0, 0, 0, 0, 0, 0, 0x80};

// Each case is used in both directions: rows to bytes through laid_out, and bytes back to rows
// through rows_of.
struct LaidOutCase {
    const char* what;
    Bytes rows;
    PixelLayout layout;
    Bytes bytes;
};

class LaidOutTest : public ::testing::TestWithParam<LaidOutCase> {};

TEST_P(LaidOutTest, PutsEveryPixelInItsBit) {
    const LaidOutCase& c = GetParam();
    EXPECT_EQ(laid_out(Cell{c.rows, false}, c.layout), c.bytes);
    // The flag only marks the cell as cut; it must not change the bytes.
    EXPECT_EQ(laid_out(Cell{c.rows, true}, c.layout), c.bytes) << "a cut cell";
}

// Sheet and show read the bytes back as the pixels they were made of.
TEST_P(LaidOutTest, IsReadBackByRowsOf) {
    EXPECT_EQ(rows_of(GetParam().bytes, GetParam().layout), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(FontBuilder, LaidOutTest,
                         ::testing::Values(LaidOutCase{"rows as drawn", L_SHAPE, PixelLayout::rows, L_SHAPE},
                                           LaidOutCase{"rows_lsb mirrors each row", L_SHAPE,
                                                       PixelLayout::rows_lsb, L_SHAPE_MIRRORED},
                                           LaidOutCase{"rows_lsb of the second pixel", SECOND_OF_TOP_ROW,
                                                       PixelLayout::rows_lsb, SECOND_OF_TOP_ROW_MIRRORED},
                                           LaidOutCase{"rows_lsb of the bottom right", BOTTOM_RIGHT,
                                                       PixelLayout::rows_lsb, BOTTOM_RIGHT_MIRRORED},
                                           LaidOutCase{"columns of an L", L_SHAPE, PixelLayout::columns,
                                                       L_SHAPE_IN_COLUMNS},
                                           LaidOutCase{"columns of the second pixel", SECOND_OF_TOP_ROW,
                                                       PixelLayout::columns, SECOND_OF_TOP_ROW_IN_COLUMNS},
                                           LaidOutCase{"columns of the bottom right", BOTTOM_RIGHT,
                                                       PixelLayout::columns, BOTTOM_RIGHT_IN_COLUMNS}),
                         NameFromWhat());

// The parameter here is the enumerator itself, with no text to name the case by, so the names are
// spelled out. They use an underscore because googletest allows no dash in a test name.
std::string layout_name(const ::testing::TestParamInfo<PixelLayout>& info) {
    switch (info.param) {
        case PixelLayout::rows:
            return "rows";
        case PixelLayout::rows_lsb:
            return "rows_lsb";
        case PixelLayout::columns:
            return "columns";
    }
    // Reached only by a value outside the enumerators; it gives every path a return value.
    return "unknown";
}

class RowsOfRoundTripTest : public ::testing::TestWithParam<PixelLayout> {};

// Every pixel of random cells, not only those of the glyphs above.
TEST_P(RowsOfRoundTripTest, UndoesLaidOut) {
    // The fixed seed makes each run test the same cells, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i) {
        Cell cell;
        // Each draw has 32 bits; the cast keeps the low eight, one row of the cell.
        std::generate(cell.rows.begin(), cell.rows.end(),
                      [&] { return static_cast<std::uint8_t>(random()); });
        // A round trip alone would also pass if both functions misplaced a pixel in matching ways.
        // The fixed bytes of LaidOutTest pin down the layout itself, so the two tests need each
        // other.
        EXPECT_EQ(rows_of(laid_out(cell, GetParam()), GetParam()), cell.rows);
    }
}

INSTANTIATE_TEST_SUITE_P(FontBuilder, RowsOfRoundTripTest,
                         ::testing::Values(PixelLayout::rows, PixelLayout::rows_lsb, PixelLayout::columns),
                         layout_name);

// An input font of a few glyphs, by code point (also its own codes) and in
// its own order, which may claim more places than it has glyphs.
class FewGlyphs final : public InputFont {
public:
    std::map<char32_t, Cell> by_code_point;
    // An empty entry is a place the font has but with no glyph in it; it still counts as a place.
    std::vector<std::optional<Cell>> in_order;
    // When set, replaces the size of in_order, so a test can claim hundreds of millions of places
    // without storing a glyph.
    std::optional<std::uint64_t> claimed_places;
    FontEncoding own_encoding = FontEncoding::unicode;  // jis_x0208: by_code_point holds JIS codes

    // Tests choose a font without a map by leaving by_code_point empty. Once the map holds JIS
    // codes this still answers true, so such fonts are told apart by encoding() and not by this.
    bool has_unicode_map() override { return !by_code_point.empty(); }
    std::optional<Cell> unicode_glyph(char32_t code_point) override {
        const auto found = by_code_point.find(code_point);
        return found == by_code_point.end() ? std::nullopt : std::optional<Cell>(found->second);
    }
    FontEncoding encoding() override { return own_encoding; }
    // Looks in the same map as unicode_glyph, so the meaning of the keys depends on own_encoding.
    std::optional<Cell> coded_glyph(std::uint32_t code) override { return unicode_glyph(code); }
    NativeOrder native_order() override { return {claimed_places.value_or(in_order.size())}; }
    std::optional<Cell> native_glyph(std::uint32_t place) override {
        // The bound check lets claimed_places exceed the stored glyphs: a place past the end is
        // simply a missing glyph.
        return place < in_order.size() ? in_order[place] : std::nullopt;
    }
};

// The font file and the summary of a build.
struct Built {
    // Eight bytes per character, one after another in the order of the build.
    std::string bytes;
    BuildSummary summary;
};

// Runs the two steps in order, plan then build, and collects in memory what would go to the file.
// The plan is made from the same font and order that are then built, as build_font takes its
// extent from it.
Built built(FewGlyphs& font, const CharacterOrder& order, PixelLayout layout) {
    Built result;
    const auto summary =
        build_font(font, plan_build(font, order, "out.fnt"), layout, [&](const Bytes& bytes) {
            // Appending by iterators keeps zero bytes, which blank rows are full of; appending as
            // a C string would stop at the first one.
            result.bytes.append(bytes.begin(), bytes.end());
            return true;
        });
    result.summary = summary.value();
    return result;
}

// WHOLE and CUT differ in their pixels as well as in the flag, so the bytes of a build show which
// of the two landed where.
constexpr Cell WHOLE{L_SHAPE, false};
constexpr Cell CUT{SECOND_OF_TOP_ROW, true};
constexpr Bytes NONE{};  // what a missing character gives

// Gives the same format as Built::bytes, so expected and built fonts compare as whole strings.
std::string bytes_of(std::initializer_list<Bytes> glyphs) {
    std::string bytes;
    for (const Bytes& glyph : glyphs) bytes.append(glyph.begin(), glyph.end());
    return bytes;
}

TEST(FontBuilder, UnicodeOrderTakesEachCodePointOfTheRangeAndCountsMissingAndCut) {
    FewGlyphs font;
    // The glyphs at 0x40 and 0x45 lie just outside the range 0x41 to 0x44; an end off by one would
    // bring one of them in.
    font.by_code_point = {{0x40, WHOLE}, {0x41, WHOLE}, {0x43, CUT}, {0x45, WHOLE}};
    const Built b = built(font, CharacterOrder{CharacterOrder::Kind::unicode, 0x41, 0x44}, PixelLayout::rows);
    EXPECT_EQ(b.bytes, bytes_of({L_SHAPE, NONE, SECOND_OF_TOP_ROW, NONE}));
    EXPECT_EQ(b.summary.characters, 4U);
    EXPECT_EQ(b.summary.missing, 2U);
    EXPECT_EQ(b.summary.cut, 1U);
    // Cut characters are listed by their place in the font file, not by code point: 0x43 - 0x41 =
    // 2.
    EXPECT_EQ(b.summary.cut_codes, std::vector<std::uint32_t>{2});
}

TEST(FontBuilder, NativeOrderTakesEveryPlaceOfTheFont) {
    FewGlyphs font;
    // The empty middle place must be written as a blank glyph; skipping it would shift WHOLE from
    // place 2 to place 1.
    font.in_order = {CUT, std::nullopt, WHOLE};
    const Built b = built(font, CharacterOrder{CharacterOrder::Kind::native}, PixelLayout::rows);
    EXPECT_EQ(b.bytes, bytes_of({SECOND_OF_TOP_ROW, NONE, L_SHAPE}));
    EXPECT_EQ(b.summary.characters, 3U);
    EXPECT_EQ(b.summary.missing, 1U);
    EXPECT_EQ(b.summary.cut, 1U);
}

// LaidOutTest checks the conversion by itself; this checks that a build applies it to what it
// writes, cut cells included.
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
    // The plain A, U+0041, is a decoy: cell 33 of row 3 takes the fullwidth U+FF21, so only three
    // of the four glyphs are used and 8836 - 3 are missing.
    font.by_code_point = {{U'\u3000', WHOLE}, {U'\uFF21', CUT}, {U'\u3042', WHOLE}, {U'A', WHOLE}};
    const Built b = built(font, CharacterOrder{CharacterOrder::Kind::jis0208}, PixelLayout::rows);
    // Starts as 94 * 94 blank glyphs, 70688 bytes, which is what missing characters give; only the
    // three found are then filled in.
    std::string expected(std::size_t{8836} * 8, '\0');
    // Rows and cells count from 1, the file from 0. Row 3 cell 33 is glyph 2 * 94 + 32 = 220, at
    // byte 1760.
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
    // substr throws if the code lies past the end of the font, which is why callers check the size
    // with ASSERT_EQ where it matters.
    return font_file.substr(std::size_t{code} * 8, 8);
}

CharacterOrder code_order(CodeOrder order) {
    // A code order has no range; the two zeros only fill first and last to reach the fourth
    // member.
    return {CharacterOrder::Kind::code_order, 0, 0, order};
}

// A code order puts each character at its code; the summary counts the codes
// of the order the font lacks apart from the places the order leaves unused.
TEST(FontBuilder, CodeOrderPutsUnicodeCharactersAtTheirCodes) {
    FewGlyphs font;
    // Four characters with known codes: A is 0x41 in both orders tested, U+FF71 is 0xB1 and U+3042
    // is 0x82A0 in Shift_JIS, and the full block U+2588 is 0xDB in cp437. Shift_JIS has no code
    // for the block, so each order finds only part of the font.
    font.by_code_point = {{U'A', WHOLE}, {0xFF71, CUT}, {0x3042, WHOLE}, {0x2588, WHOLE}};
    const Built sjis = built(font, code_order(CodeOrder::sjis), PixelLayout::rows);
    // Codes run from 0 to 0xFCFC inclusive, hence 0xFCFD glyphs. ASSERT stops the test here on a
    // wrong size, before glyph_at reads by code.
    ASSERT_EQ(sjis.bytes.size(), 0xFCFDU * 8);
    EXPECT_EQ(glyph_at(sjis.bytes, 0x41), bytes_of({L_SHAPE}));
    EXPECT_EQ(glyph_at(sjis.bytes, 0xB1), bytes_of({SECOND_OF_TOP_ROW}));
    EXPECT_EQ(glyph_at(sjis.bytes, 0x82A0), bytes_of({L_SHAPE}));
    // The search starts at the first byte after the glyph of 0x82A0, so everything from there to
    // the end must be blank.
    EXPECT_EQ(sjis.bytes.find_first_not_of('\0', 0x82A0 * 8 + 8), std::string::npos);
    // missing counts every blank place of the file, including those to which the order assigns no
    // character; lacking, below, counts only the order's own codes.
    EXPECT_EQ(sjis.summary.missing, 0xFCFDU - 3);
    EXPECT_GT(sjis.summary.codes, 9000U);
    // The bound is 8192 + 256 + 8836 = 17284, far below the 64765 places of the file, so unused
    // places can't have been counted as codes.
    EXPECT_LT(sjis.summary.codes, 0x2000U + 0x100U + 94U * 94U);
    EXPECT_EQ(sjis.summary.lacking, sjis.summary.codes - 3);
    // The list holds only the first five lacking codes in ascending order, while lacking gives the
    // full number.
    EXPECT_EQ(sjis.summary.lacking_codes, (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));

    const Built cp437 = built(font, code_order(CodeOrder::cp437), PixelLayout::rows);
    ASSERT_EQ(cp437.bytes.size(), 256U * 8);
    EXPECT_EQ(glyph_at(cp437.bytes, 0x41), bytes_of({L_SHAPE}));
    EXPECT_EQ(glyph_at(cp437.bytes, 0xDB), bytes_of({L_SHAPE}));
    EXPECT_EQ(cp437.summary.codes, 256U);
    // Only A and the full block are found, 256 - 2.
    EXPECT_EQ(cp437.summary.lacking, 254U);
}

// A JIS X 0208 font gives jis by its own codes and sjis through the
// arithmetic from Shift_JIS to JIS, the rows' 8836 cells being the codes.
TEST(FontBuilder, CodeOrderTakesJisX0208FontsByCode) {
    FewGlyphs font;
    font.own_encoding = FontEncoding::jis_x0208;
    // The keys are JIS codes here. 0x41 is a decoy: it lies outside the 94 by 94 grid that starts
    // at 0x2121, so neither order may use it even though the font answers for it.
    font.by_code_point = {{0x2422, WHOLE}, {0x7426, CUT}, {0x41, WHOLE}};
    const Built jis = built(font, code_order(CodeOrder::jis), PixelLayout::rows);
    ASSERT_EQ(jis.bytes.size(), 0x7E7FU * 8);
    EXPECT_EQ(glyph_at(jis.bytes, 0x2422), bytes_of({L_SHAPE}));
    EXPECT_EQ(glyph_at(jis.bytes, 0x7426), bytes_of({SECOND_OF_TOP_ROW}));
    EXPECT_EQ(glyph_at(jis.bytes, 0x41), bytes_of({NONE}));
    // The file has 0x7E7F places, 32383, but only the 8836 cells of the grid count as codes.
    EXPECT_EQ(jis.summary.codes, 94U * 94U);
    EXPECT_EQ(jis.summary.lacking, 94U * 94U - 2);
    EXPECT_EQ(jis.summary.lacking_codes,
              (std::vector<std::uint32_t>{0x2121, 0x2122, 0x2123, 0x2124, 0x2125}));

    const Built sjis = built(font, code_order(CodeOrder::sjis), PixelLayout::rows);
    EXPECT_EQ(glyph_at(sjis.bytes, 0x82A0), bytes_of({L_SHAPE}));
    // 0x7426 is row 84, cell 6. Rows go in pairs to a lead byte: (84 - 1) / 2 = 41 gives 0x81 + 41
    // = 0xAA, and 0x40 more past 0x9F makes 0xEA. An even row has trail bytes from 0x9F, so cell 6
    // is 0xA4.
    EXPECT_EQ(glyph_at(sjis.bytes, 0xEAA4), bytes_of({SECOND_OF_TOP_ROW}));
    EXPECT_EQ(glyph_at(sjis.bytes, 0x41), bytes_of({NONE}));
    EXPECT_EQ(sjis.summary.codes, 94U * 94U);
    // The same first five cells as for jis, row 1 cells 1 to 5, now as Shift_JIS codes: 0x2121
    // becomes 0x8140.
    EXPECT_EQ(sjis.summary.lacking_codes,
              (std::vector<std::uint32_t>{0x8140, 0x8141, 0x8142, 0x8143, 0x8144}));
}

TEST(FontBuilder, CodeOrdersBeyondJisX0208AreRefusedForJisFonts) {
    FewGlyphs font;
    font.own_encoding = FontEncoding::jis_x0208;
    font.by_code_point = {{0x2422, WHOLE}};
    for (const CodeOrder order : {CodeOrder::cp437, CodeOrder::jisx0201}) {
        // A try block instead of EXPECT_THROW, because the exception's file and message are
        // checked too. ADD_FAILURE doesn't leave the loop, so the second order is tested even if
        // the first is taken.
        try {
            plan_build(font, code_order(order), "out.fnt");
            ADD_FAILURE() << name_of(order) << " taken";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.file(), "out.fnt");
            EXPECT_NE(std::string(failure.what()).find(name_of(order)), std::string::npos) << failure.what();
        }
    }
}

TEST(FontBuilder, DefaultOrderIsUnicodeWhereTheFontHasAMap) {
    FewGlyphs mapped;
    // U+FFFF and U+10000 stand on either side of the end of the range: the first must be the last
    // glyph written, the second must be left out.
    mapped.by_code_point = {{0x41, WHOLE}, {0xFFFF, CUT}, {0x10000, WHOLE}};
    const Built b = built(mapped, CharacterOrder{}, PixelLayout::rows);
    EXPECT_EQ(b.summary.characters, 0x10000U);
    EXPECT_EQ(b.bytes.substr(std::size_t{0x41} * 8, 8), bytes_of({L_SHAPE}));
    // Without a length, substr runs to the end of the font, so this also proves that nothing
    // follows the glyph of 0xFFFF.
    EXPECT_EQ(b.bytes.substr(std::size_t{0xFFFF} * 8), bytes_of({SECOND_OF_TOP_ROW}));
    FewGlyphs unmapped;
    // With by_code_point left empty, has_unicode_map() is false, and the same default order falls
    // back to the places of the font.
    unmapped.in_order = {WHOLE, CUT};
    EXPECT_EQ(built(unmapped, CharacterOrder{}, PixelLayout::rows).bytes,
              bytes_of({L_SHAPE, SECOND_OF_TOP_ROW}));
}

constexpr std::uint64_t LARGEST = (std::uint64_t{1} << 28) - 1;  // 2^31 - 8 bytes

struct PlanCase {
    const char* what;
    // The explicit orders below set this to 0: their number of characters must come from the
    // order, not from the font.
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
    // Only the plan is made, no glyph is stored or built, so even the largest cases need next to
    // no memory.
    font.claimed_places = c.places;
    if (c.characters) {
        EXPECT_EQ(plan_build(font, c.order, "out.fnt").characters, *c.characters);
    } else {
        EXPECT_THROW(plan_build(font, c.order, "out.fnt"), Failure);
    }
}

using Kind = CharacterOrder::Kind;

// Ranges include both ends: 1 to LARGEST is LARGEST characters and fits, while 0 to LARGEST is one
// more, 2^28, and reaches 2^31 bytes. The cases with 2^32 characters guard the width of the count:
// in 32 bits it would wrap to 0 and look small enough to take.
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
