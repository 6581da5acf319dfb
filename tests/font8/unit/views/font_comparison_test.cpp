// diff's comparison and report on characters in memory: which codes differ,
// the pixels marked, and what is printed, byte for byte, for each count of
// changes shown.
#include "views/diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "core/failure.h"
#include "sample_glyphs.h"
#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::NameFromWhat;
using font2c::testing::ScratchDir;
using testing::Bytes;

// Builds small fonts in memory and checks what diff makes of them: the list of changes, the
// printed report and the characters to draw. font_of makes the two fonts, compare_fonts turns them
// into changes, and write_changes or changes_to_draw takes those changes on; font_characters,
// tested apart, joins several inputs into one such font. Glyphs are 8 rows of one byte with the
// leftmost pixel in the highest bit, so 0x81 prints as "#......#".
constexpr Bytes CORNERS = {0x81, 0, 0, 0, 0, 0, 0, 0};
// Differs from CORNERS only in the last row, 0x18 or "...##...", so the marked pixels of a change
// between the two are exactly that row.
constexpr Bytes CORNERS_AND_FOOT = {0x81, 0, 0, 0, 0, 0, 0, 0x18};
constexpr Bytes EMPTY = {};

// A font of characters at `codes`, all CORNERS but where `glyphs` says.
FontCharacters font_of(const std::string& name, const std::vector<std::uint32_t>& codes,
                       std::uint32_t last_bytes = 8,
                       const std::vector<std::pair<std::uint32_t, Bytes>>& glyphs = {}) {
    FontCharacters font{name, {}, last_bytes};
    // Keeps the order of `codes`, which the tests give ascending and without repeats.
    for (const std::uint32_t code : codes) font.characters.push_back({code, CORNERS, {}});
    // Replaces rows by code; a glyph whose code is not in the font changes nothing.
    for (const auto& [code, rows] : glyphs) {
        for (Character& character : font.characters) {
            if (character.code == code) character.rows = rows;
        }
    }
    return font;
}

// What a change says of its code: which sides have it.
struct Seen {
    std::uint32_t code;
    bool in_a;
    bool in_b;
    bool operator==(const Seen&) const = default;
};

std::vector<std::uint32_t> codes_of(const std::vector<Character>& characters) {
    std::vector<std::uint32_t> codes(characters.size());
    std::transform(characters.begin(), characters.end(), codes.begin(),
                   [](const Character& character) { return character.code; });
    return codes;
}

// Drops the glyphs, so that a case states only codes and sides; the rows and marks are checked in
// a test of their own.
std::vector<Seen> seen(const std::vector<CharacterChange>& changes) {
    std::vector<Seen> result(changes.size());
    std::transform(changes.begin(), changes.end(), result.begin(), [](const CharacterChange& change) {
        return Seen{change.code, change.in_a, change.in_b};
    });
    return result;
}

struct ComparisonCase {
    const char* what;
    FontCharacters a;
    FontCharacters b;
    // What is expected, in ascending order of code whichever side a code comes from; empty when
    // the fonts are equal.
    std::vector<Seen> changes;
};

class Comparison : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(Comparison, FindsTheCodesThatDiffer) {
    const std::vector<CharacterChange> changes = compare_fonts(GetParam().a, GetParam().b);
    EXPECT_EQ(seen(changes), GetParam().changes);
}

// The byte counts matter because only the last character of a font can be partial. With 5 bytes in
// one font and 8 in the other, code 2 differs although its rows are equal. When b goes on to code
// 3, its code 2 is whole, so it differs from a partial one in a but equals a whole one.
INSTANTIATE_TEST_SUITE_P(
    Diff, Comparison,
    ::testing::Values(
        ComparisonCase{"the same", font_of("a", {1, 2, 3}), font_of("b", {1, 2, 3}), {}},
        ComparisonCase{"both empty", font_of("a", {}), font_of("b", {}), {}},
        ComparisonCase{"a pixel differs",
                       font_of("a", {1, 2, 3}),
                       font_of("b", {1, 2, 3}, 8, {{2, CORNERS_AND_FOOT}}),
                       {{2, true, true}}},
        ComparisonCase{"a code only in a", font_of("a", {1, 2, 3}), font_of("b", {1, 3}), {{2, true, false}}},
        ComparisonCase{"a code only in b", font_of("a", {1, 3}), font_of("b", {1, 2, 3}), {{2, false, true}}},
        ComparisonCase{"codes interleaved",
                       font_of("a", {1, 3, 5}),
                       font_of("b", {2, 3, 4}),
                       {{1, true, false}, {2, false, true}, {4, false, true}, {5, true, false}}},
        ComparisonCase{
            "b empty", font_of("a", {7, 8}), font_of("b", {}), {{7, true, false}, {8, true, false}}},
        ComparisonCase{"a empty", font_of("a", {}), font_of("b", {7}), {{7, false, true}}},
        ComparisonCase{"the last characters hold other byte counts",
                       font_of("a", {1, 2}, 5),
                       font_of("b", {1, 2}, 8),
                       {{2, true, true}}},
        ComparisonCase{
            "both last characters partial alike", font_of("a", {1, 2}, 5), font_of("b", {1, 2}, 5), {}},
        ComparisonCase{"a partial last character that b follows",
                       font_of("a", {1, 2}, 5),
                       font_of("b", {1, 2, 3}, 5),
                       {{2, true, true}, {3, false, true}}},
        ComparisonCase{"a whole last character that b follows",
                       font_of("a", {1, 2}, 8),
                       font_of("b", {1, 2, 3}, 5),
                       {{3, false, true}}}),
    NameFromWhat());

TEST(Comparison, MarksThePixelsThatDiffer) {
    const auto changes =
        compare_fonts(font_of("a", {1, 2}), font_of("b", {1, 3}, 8, {{1, CORNERS_AND_FOOT}}));
    // One change for each code: 1 is in both fonts with other rows, 2 only in a, 3 only in b.
    // Fatal, as the lines below index all three.
    ASSERT_EQ(changes.size(), 3U);
    const Bytes foot = {0, 0, 0, 0, 0, 0, 0, 0x18};
    // Both sides.
    EXPECT_EQ(changes[0].a.rows, CORNERS);
    EXPECT_EQ(changes[0].b.rows, CORNERS_AND_FOOT);
    EXPECT_EQ(changes[0].a.changed, foot);
    EXPECT_EQ(changes[0].b.changed, foot);
    // One side: the other is an empty character of the code, and every pixel of the one is marked.
    EXPECT_EQ(changes[1].code, 2U);
    EXPECT_EQ(changes[1].b.code, 2U);
    EXPECT_EQ(changes[1].b.rows, EMPTY);
    EXPECT_EQ(changes[1].a.changed, CORNERS);
    EXPECT_EQ(changes[2].code, 3U);
    EXPECT_EQ(changes[2].a.code, 3U);
    EXPECT_EQ(changes[2].a.rows, EMPTY);
    EXPECT_EQ(changes[2].b.changed, CORNERS);
}

TEST(FontCharacters, JoinsInputsInCodeOrder) {
    // The input with the higher codes comes first and is the partial one, so neither the order nor
    // the last bytes can be right by just following the order given.
    std::vector<InputCharacters> inputs = {{"x", {{10, CORNERS, {}}, {11, EMPTY, {}}}, 3},
                                           {"y", {{1, CORNERS_AND_FOOT, {}}, {2, CORNERS, {}}}, 8}};
    const FontCharacters font = font_characters(inputs, "f");
    EXPECT_EQ(font.name, "f");
    EXPECT_EQ(codes_of(font.characters), (std::vector<std::uint32_t>{1, 2, 10, 11}));
    EXPECT_EQ(font.characters[0].rows, CORNERS_AND_FOOT);
    EXPECT_EQ(font.characters[3].rows, EMPTY);
    // The last bytes are those of the input of the highest codes, given first.
    EXPECT_EQ(font.last_bytes, 3U);
}

struct TwiceCase {
    const char* what;
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> second;
    std::string failure;
};

class CodeTwice : public ::testing::TestWithParam<TwiceCase> {};

TEST_P(CodeTwice, IsRefused) {
    // The inputs get no names, so the "f" in the expected failure can only be the name passed for
    // the joined font.
    std::vector<InputCharacters> inputs(2);
    for (const std::uint32_t code : GetParam().first) inputs[0].characters.push_back({code, CORNERS, {}});
    for (const std::uint32_t code : GetParam().second) inputs[1].characters.push_back({code, CORNERS, {}});
    try {
        font_characters(inputs, "f");
        // Reached only when nothing was thrown; without it a font with a doubled code would pass
        // the test.
        FAIL() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.file() + ": " + failure.what(), GetParam().failure);
    }
}

// The doubled code sits at the end of one input, inside the other's range, or at the start of
// both, so comparing only the ends of the inputs would not find each of them.
INSTANTIATE_TEST_SUITE_P(
    Diff, CodeTwice,
    ::testing::Values(TwiceCase{"the first of one is the last of the other",
                                {1, 2, 3},
                                {3, 4},
                                "f: character 0x0003 comes twice: give one font"},
                      TwiceCase{"one inside the other",
                                {5},
                                {1, 2, 3, 4, 5, 6},
                                "f: character 0x0005 comes twice: give one font"},
                      TwiceCase{
                          "the same start", {9, 10}, {9}, "f: character 0x0009 comes twice: give one font"}),
    NameFromWhat());

// Three changes between these: 0x41 in both, 0x43 only in a.fnt, 0x44 only in b.fnt.
const FontCharacters A = font_of("a.fnt", {0x41, 0x42, 0x43});
// Both fonts also have 0x42 with the same rows; it must not show up in the report, though it
// counts among the 3 characters of each.
const FontCharacters B = font_of("b.fnt", {0x41, 0x42, 0x44}, 8, {{0x41, CORNERS_AND_FOOT}});

const std::string BLANK_PAIR = "........ ........\n";
const std::string HEAD =
    "3 characters differ (3 in a.fnt, 3 in b.fnt)\n"
    "each code: a.fnt left, b.fnt right\n";
// One text for each change, in code order, each beginning with the blank line that parts it from
// what precedes. Every glyph takes 8 lines; a code that one font lacks gets a "none in" line and
// an empty glyph on that side.
const std::vector<std::string> SHOWN = {
    "\n0x0041   0x0041\n#......# #......#\n" + BLANK_PAIR + BLANK_PAIR + BLANK_PAIR + BLANK_PAIR +
        BLANK_PAIR + BLANK_PAIR + "........ ...##...\n",
    "\nnone in b.fnt:\n0x0043   0x0043\n#......# ........\n" + BLANK_PAIR + BLANK_PAIR + BLANK_PAIR +
        BLANK_PAIR + BLANK_PAIR + BLANK_PAIR + BLANK_PAIR,
    "\nnone in a.fnt:\n0x0044   0x0044\n........ #......#\n" + BLANK_PAIR + BLANK_PAIR + BLANK_PAIR +
        BLANK_PAIR + BLANK_PAIR + BLANK_PAIR + BLANK_PAIR};

// What write_changes writes to a temporary file, or "(failed)".
std::string written(const std::vector<CharacterChange>& changes, const FontCharacters& a,
                    const FontCharacters& b, std::size_t shown, ShowStyle style = ShowStyle::plain) {
    std::FILE* stream = std::tmpfile();
    if (stream == nullptr) return "(no temporary file)";
    const bool done = write_changes(changes, a, b, shown, style, stream);
    // The position after writing is the number of bytes written, so it has to be taken before the
    // rewind.
    std::string bytes(static_cast<std::size_t>(std::ftell(stream)), '\0');
    // Also needed by the C rules for a stream used both ways: reading may follow writing only
    // after a flush or a repositioning.
    std::rewind(stream);
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), stream);
    std::fclose(stream);
    // Checked after the stream is closed, so that a failed write does not leave it open.
    if (!done) return "(failed)";
    return bytes.substr(0, read);
}

struct ShownCase {
    const char* what;
    std::size_t shown;
    std::string text;
};

class ChangesWritten : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ChangesWritten, ShowsTheFirstAndCountsTheRest) {
    EXPECT_EQ(written(compare_fonts(A, B), A, B, GetParam().shown), GetParam().text);
}

// The three changes of A and B are tried with bounds below, at and above 3; the "more" line
// appears only while some are left out. The largest std::size_t would show a bound that wraps when
// something is added to it.
INSTANTIATE_TEST_SUITE_P(
    Diff, ChangesWritten,
    ::testing::Values(ShownCase{"none shown", 0, HEAD + "\nand 3 more\n"},
                      ShownCase{"one shown", 1, HEAD + SHOWN[0] + "\nand 2 more\n"},
                      ShownCase{"all but one shown", 2, HEAD + SHOWN[0] + SHOWN[1] + "\nand 1 more\n"},
                      ShownCase{"exactly all shown", 3, HEAD + SHOWN[0] + SHOWN[1] + SHOWN[2]},
                      ShownCase{"more than all shown", 4, HEAD + SHOWN[0] + SHOWN[1] + SHOWN[2]},
                      ShownCase{"no bound", std::numeric_limits<std::size_t>::max(),
                                HEAD + SHOWN[0] + SHOWN[1] + SHOWN[2]}),
    NameFromWhat());

TEST(ChangesWritten, OfNoneOnlyTheCount) {
    // The changes are passed in as empty rather than compared, so the totals can only come from
    // the fonts. With no change there is also no line about left and right.
    EXPECT_EQ(written({}, A, font_of("c.fnt", {0x41, 0x42, 0x43}), 0),
              "0 characters differ (3 in a.fnt, 3 in c.fnt)\n");
    EXPECT_EQ(written({}, A, font_of("c.fnt", {}), 10), "0 characters differ (3 in a.fnt, 0 in c.fnt)\n");
}

TEST(ChangesWritten, OfOneInTheSingular) {
    // Lacks only 0x43, so exactly one change remains; with none shown, the line for the rest still
    // counts it.
    const FontCharacters c = font_of("c.fnt", {0x41, 0x42});
    EXPECT_EQ(written(compare_fonts(A, c), A, c, 0),
              "1 character differs (3 in a.fnt, 2 in c.fnt)\n"
              "each code: a.fnt left, c.fnt right\n"
              "\nand 1 more\n");
}

TEST(ChangesWritten, InBlocksTwoPixelRowsALine) {
    // Nine spaces, the gap and an empty right side; with the 8 spaces put before it, a line is 17
    // wide. Eight pixel rows make four lines: row 0 is the upper half of the first, row 7 the
    // lower half of the fourth.
    const std::string blank = "         \n";
    EXPECT_EQ(written(compare_fonts(A, B), A, B, 1, ShowStyle::blocks),
              HEAD + "\n0x0041   0x0041\n\u2580      \u2580 \u2580      \u2580\n" + "        " + blank +
                  "        " + blank + "            \u2584\u2584   \n" + "\nand 2 more\n");
}

TEST(ChangesWritten, AStreamThatTakesNothingFails) {
    const ScratchDir dir;
    font2c::testing::write_file(dir / "read-only", "");
    // Opened for reading, so every write to it fails whatever the file's permissions are.
    std::FILE* stream = std::fopen((dir / "read-only").string().c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(write_changes(compare_fonts(A, B), A, B, 3, ShowStyle::plain, stream));
    std::fclose(stream);
}

TEST(ChangesToDraw, PairsTheSidesOfEachChange) {
    const std::vector<InputCharacters> drawn = changes_to_draw(compare_fonts(A, B));
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].name, "changes");
    EXPECT_EQ(drawn[0].last_bytes, 8U);
    // Each code comes twice, first as it is in a and then as it is in b. A code that one font
    // lacks still gets its pair, with an empty glyph on that side.
    EXPECT_EQ(codes_of(drawn[0].characters),
              (std::vector<std::uint32_t>{0x41, 0x41, 0x43, 0x43, 0x44, 0x44}));
    std::vector<Bytes> rows(drawn[0].characters.size());
    std::transform(drawn[0].characters.begin(), drawn[0].characters.end(), rows.begin(),
                   [](const Character& character) { return character.rows; });
    EXPECT_EQ(rows, (std::vector<Bytes>{CORNERS, CORNERS_AND_FOOT, CORNERS, EMPTY, EMPTY, CORNERS}));
    const Bytes foot = {0, 0, 0, 0, 0, 0, 0, 0x18};
    EXPECT_EQ(drawn[0].characters[0].changed, foot);
    EXPECT_EQ(drawn[0].characters[1].changed, foot);
    // This is b's empty side of 0x43. It has no pixel of its own, yet carries the marks, since
    // they tell where the two sides differ and not what is drawn.
    EXPECT_EQ(drawn[0].characters[3].changed, CORNERS);
}

// No change, no input: a sheet draws no input of no characters.
TEST(ChangesToDraw, OfNoChangeIsNothing) {
    EXPECT_TRUE(changes_to_draw(compare_fonts(A, A)).empty());
}

}  // namespace
}  // namespace font8
