// font8 build's orders of characters, through the real executable in scratch
// folders: the default for fonts with and without a Unicode map, JIS X 0208
// fonts in JIS order, ranges of a font's own codes, the gaps of a font's own
// order, and the size that font2c takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

// The glyphs of jis.bdf as drawn there: an 8-pixel font with 7 rows above
// the baseline, so each glyph keeps its rows.
const Glyph JIS_A_HIRAGANA = {0x20, 0xFC, 0x20, 0x7C, 0xAA, 0xB2, 0x64, 0x00};  // row 4, cell 2
const Glyph JIS_A_KANJI = {0xFE, 0x28, 0xFE, 0xAA, 0xFE, 0x28, 0xFE, 0x00};     // row 16, cell 1
const Glyph JIS_LAST = {0x00, 0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};        // row 84, cell 6, 1 below
// A font file of `characters` empty characters but those given by code.
std::string font_of(std::size_t characters, const std::map<std::size_t, Glyph>& glyphs) {
    // Eight zero bytes a character, one for each pixel row, so a code without an entry in glyphs
    // stays blank, which is also how a missing character is expected in the tool's output.
    std::string font(characters * 8, '\0');
    // Code 2 goes to bytes 16 to 23. Codes must lie below characters: one equal to it would make
    // the string 8 bytes longer instead of failing, and one above it throws std::out_of_range.
    for (const auto& [code, glyph] : glyphs)
        font.replace(code * 8, 8, std::string(glyph.begin(), glyph.end()));
    return font;
}

// Position of a character in the 94 x 94 table written row after row. Rows and cells count from 1:
// row 4, cell 2 gives 3 * 94 + 1 = 283, and row 84, cell 6 gives 83 * 94 + 5 = 7807, below the
// table's 94 * 94 = 8836.
std::size_t jis_index(int row, int cell) {
    return static_cast<std::size_t>((row - 1) * 94 + cell - 1);
}

// One build and its outcome. The options go after the fixed arguments, and both expected texts are
// compared whole, so an extra or absent summary line fails the case just as a wrong byte does.
struct OrderCase {
    const char* what;
    std::vector<fs::path> sources;  // each gives the same font file
    std::vector<std::string> options;
    // The complete out.fnt, 8 bytes a character from the order's first code on.
    std::string expected_font;
    std::string expected_summary;
};

class BuildOrderTest : public ::testing::TestWithParam<OrderCase> {};

// Builds the font once from each source. The checks are EXPECTs, so a format that fails does not
// keep the next one from being tried.
TEST_P(BuildOrderTest, WritesTheCharactersAtTheirCodes) {
    const OrderCase& c = GetParam();
    for (const fs::path& source : c.sources) {
        // The sources of a case share one test name, so the trace tells which format failed.
        SCOPED_TRACE(source.filename().string());
        // A new folder for each source: a run that wrote nothing cannot pass by means of the
        // out.fnt of the source before.
        ScratchDir dir;
        std::vector<std::string> args{"build", source.string(), "-o", "out.fnt"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = run_font8(dir.path(), args);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.error_output, c.expected_summary);
        // The summary belongs on the error output alone; standard output stays empty even when the
        // build succeeds.
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(read_file(dir / "out.fnt"), c.expected_font);
    }
}

// 0x00-0x1F are 32 codes and 0x7F-0x9F another 33, together 65. They are taken off the missing
// count: 65536 characters are 65465 missing, 65 control codes and the 6 glyphs of tiny.bdf.
const std::string SIXTY_FIVE_CONTROL_CODES =
    "font8: out.fnt: 65 control codes without a glyph left blank, not counted as missing\n";
// One font as text, as binary and as gzipped binary, which must give the same bytes and the same
// summary.
const std::vector<fs::path> TINY = {fixture("tiny.bdf"), pcf_fixture("tiny.pcf"), pcf_fixture("tiny.pcf.gz")};
const std::vector<fs::path> JIS = {fixture("jis.bdf"), pcf_fixture("jis.pcf"), pcf_fixture("jis.pcf.gz")};

// The counts follow from the length of the order, its last code + 1 where it starts at 0. In the
// JIS font's own order 0x7426 + 1 = 29735 characters less 3 glyphs leave 29732 missing. By
// Shift_JIS 0xFCFD = 64765 less 3 glyphs and 33 control codes leave 64729. By 8-bit JIS the 220
// missing are 155 codes that the font lacks and the 65 codes outside the set's 191. The PSF case
// skips 32 bytes of header and the 8 of glyph 0 to compare glyphs 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Font8, BuildOrderTest,
    ::testing::Values(
        OrderCase{
            "a Unicode font by default in the Basic Multilingual Plane",
            TINY,
            {},
            tiny_font(0, 0xFFFF),
            "font8: out.fnt: 65536 characters written, 65465 missing, 3 cut\n"
            "font8: out.fnt: 3 characters lost pixels outside the cell: 0x0067, 0x00C5, 0x2588\n" +
                SIXTY_FIVE_CONTROL_CODES +
                "font8: out.fnt: the font's glyphs lie in 0x0021-0x3042: --order unicode:0x0000-0x3042 keeps "
                "their codes and would write 12355 characters (98840 bytes)\n"},
        OrderCase{"a Unicode range asked for, even the default one, offers no other",
                  TINY,
                  {"--order", "unicode:0-0xFFFF"},
                  tiny_font(0, 0xFFFF),
                  "font8: out.fnt: 65536 characters written, 65465 missing, 3 cut\n"
                  "font8: out.fnt: 3 characters lost pixels outside the cell: 0x0067, 0x00C5, 0x2588\n" +
                      SIXTY_FIVE_CONTROL_CODES},
        OrderCase{"a Unicode font in its own order, whose gaps are named",
                  TINY,
                  {"--order", "native"},
                  tiny_font(0, 0x3042),
                  "font8: out.fnt: 12355 characters written, 12349 missing, 3 cut\n"
                  "font8: out.fnt: 3 characters lost pixels outside the cell: 0x0067, 0x00C5, 0x2588\n"
                  "font8: out.fnt: the font's own codes 0x0000 to 0x3042, 12349 of them without a glyph; "
                  "--order encoding:FIRST-LAST takes a part of them\n"},
        OrderCase{"a JIS X 0208 font in JIS order by its codes",
                  JIS,
                  {"--order", "jis0208"},
                  font_of(8836, {{jis_index(4, 2), JIS_A_HIRAGANA},
                                 {jis_index(16, 1), JIS_A_KANJI},
                                 {jis_index(84, 6), JIS_LAST}}),
                  "font8: out.fnt: 8836 characters written, 8833 missing, 0 cut\n"},
        OrderCase{"a JIS X 0208 font by default in its own order, whose gaps are named",
                  JIS,
                  {},
                  font_of(0x7427, {{0x2422, JIS_A_HIRAGANA}, {0x3021, JIS_A_KANJI}, {0x7426, JIS_LAST}}),
                  "font8: out.fnt: 29735 characters written, 29732 missing, 0 cut\n"
                  "font8: out.fnt: the font's own codes 0x0000 to 0x7426, 29732 of them without a glyph; "
                  "--order jis0208 takes its 94 x 94 table\n"},
        OrderCase{"a range of a JIS font's own codes",
                  JIS,
                  {"--order", "encoding:0x3020-0x3021"},
                  font_of(2, {{1, JIS_A_KANJI}}),
                  "font8: out.fnt: 2 characters written, 1 missing, 0 cut\n"},
        OrderCase{"a range of a PSF font's own codes, its glyph positions",
                  {fixture("tiny.psf")},
                  {"--order", "encoding:1-2"},
                  read_file(fixture("tiny.psf")).substr(32 + 8, 16),
                  "font8: out.fnt: 2 characters written, 0 missing, 0 cut\n"},
        OrderCase{"a range of a Unicode font's own codes",
                  TINY,
                  {"--order", "encoding:65-65"},
                  tiny_font(0x41, 0x41),
                  "font8: out.fnt: 1 character written, 0 missing, 0 cut\n"},
        OrderCase{"a Unicode font in the IBM PC's order",
                  TINY,
                  {"--order", "cp437"},
                  font_of(256, {{0x21, TINY_BDF.at(U'!')},
                                {0x41, TINY_BDF.at(U'A')},
                                {0x67, TINY_BDF.at(U'g')},
                                {0x8F, TINY_BDF.at(U'\u00C5')},
                                {0xDB, TINY_BDF.at(U'\u2588')}}),
                  "font8: out.fnt: 256 characters written, 250 missing, 3 cut\n"
                  "font8: out.fnt: 3 characters lost pixels outside the cell: 0x0067, 0x008F, 0x00DB\n"
                  "font8: out.fnt: 1 control code without a glyph left blank, not counted as missing\n"
                  "font8: out.fnt: 250 of the 256 codes of cp437 without a glyph: "
                  "0x0001, 0x0002, 0x0003, 0x0004, 0x0005 and 245 more\n"},
        OrderCase{
            "a Unicode font in 8-bit JIS, which has no A with ring nor full block",
            TINY,
            {"--order", "jisx0201"},
            font_of(256, {{0x21, TINY_BDF.at(U'!')}, {0x41, TINY_BDF.at(U'A')}, {0x67, TINY_BDF.at(U'g')}}),
            "font8: out.fnt: 256 characters written, 220 missing, 1 cut\n"
            "font8: out.fnt: 1 character lost pixels outside the cell: 0x0067\n"
            "font8: out.fnt: 33 control codes without a glyph left blank, not counted as missing\n"
            "font8: out.fnt: 155 of the 191 codes of jisx0201 without a glyph: "
            "0x0020, 0x0022, 0x0023, 0x0024, 0x0025 and 150 more\n"},
        OrderCase{"a JIS X 0208 font by JIS code",
                  JIS,
                  {"--order", "jis"},
                  font_of(0x7E7F, {{0x2422, JIS_A_HIRAGANA}, {0x3021, JIS_A_KANJI}, {0x7426, JIS_LAST}}),
                  "font8: out.fnt: 32383 characters written, 32380 missing, 0 cut\n"
                  "font8: out.fnt: 8833 of the 8836 codes of jis without a glyph: "
                  "0x2121, 0x2122, 0x2123, 0x2124, 0x2125 and 8828 more\n"},
        OrderCase{"a JIS X 0208 font by Shift_JIS code",
                  JIS,
                  {"--order", "sjis"},
                  font_of(0xFCFD, {{0x82A0, JIS_A_HIRAGANA}, {0x889F, JIS_A_KANJI}, {0xEAA4, JIS_LAST}}),
                  "font8: out.fnt: 64765 characters written, 64729 missing, 0 cut\n"
                  "font8: out.fnt: 33 control codes without a glyph left blank, not counted as missing\n"
                  "font8: out.fnt: 8833 of the 8836 codes of sjis without a glyph: "
                  "0x8140, 0x8141, 0x8142, 0x8143, 0x8144 and 8828 more\n"}),
    NameFromWhat());

// A JIS X 0208 font has none of the IBM PC's or the half-width characters:
// refused before any file is made.
TEST(Font8BuildOrder, CodeOrdersBeyondJisX0208AreRefusedForJisFonts) {
    // A std::string, not a const char*: the expected text below joins it to literals with +, which
    // two pointers do not allow.
    for (const std::string order : {"cp437", "jisx0201"}) {
        ScratchDir dir;
        const ToolRun run =
            run_font8(dir.path(), {"build", fixture("jis.bdf").string(), "-o", "out.fnt", "--order", order});
        // Status 2 marks a refusal, as against 0 for a build that merely finds characters missing.
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.error_output,
                  "font8: out.fnt: --order " + order +
                      " takes a font with a Unicode map; a JIS X 0208 font gives --order sjis, "
                      "jis or jis0208\n");
        // An empty list means that not even a partial out.fnt was left behind.
        EXPECT_EQ(file_names(dir.path()), std::vector<std::string>{});
    }
}

// misaki's characters in the code orders are its Unicode characters, each
// at its code: cp437, sjis and jis against one-character Unicode builds.
TEST(Font8BuildOrder, CodeOrdersOfMisakiHoldItsUnicodeCharacters) {
    // A reason in why skips the test instead of failing it, so the suite can still pass on a
    // machine without this font.
    if (const auto why = missing(MISAKI_GOTHIC)) GTEST_SKIP() << *why;
    // The field characters is the length of the whole order, its last code + 1; code is the place
    // in it, and code_point the character expected there.
    struct Expected {
        const char* order;
        std::size_t characters;
        std::uint32_t code;
        char32_t code_point;
    };
    // The rows cover codes that are easy to mix up: in sjis 0x5C is the backslash and 0x815F its
    // full-width form, 0xB1 is a half-width katakana of one byte and 0x82A0 a hiragana of two. In
    // jis the same hiragana is 0x2422: row 4, cell 2, with 0x20 added to each.
    const std::vector<Expected> expected = {
        {"cp437", 0x100, 0x41, U'A'},     {"cp437", 0x100, 0xE0, 0x03B1},
        {"cp437", 0x100, 0xC4, 0x2500},   {"cp437", 0x100, 0xF8, 0x00B0},
        {"sjis", 0xFCFD, 0x5C, U'\\'},    {"sjis", 0xFCFD, 0xB1, 0xFF71},
        {"sjis", 0xFCFD, 0x815F, 0xFF3C}, {"sjis", 0xFCFD, 0x82A0, 0x3042},
        {"sjis", 0xFCFD, 0x889F, 0x4E9C}, {"jis", 0x7E7F, 0x2422, 0x3042},
        {"jis", 0x7E7F, 0x3021, 0x4E9C},  {"jisx0201", 0x100, 0xB1, 0xFF71}};
    ScratchDir dir;
    // Each order is built once and kept here, as several rows of the table can look into the same
    // font.
    std::map<std::string, std::string> built;
    for (const char* order : {"cp437", "sjis", "jis", "jisx0201"}) {
        const std::string file = std::string(order) + ".fnt";
        const ToolRun run =
            run_font8(dir.path(), {"build", MISAKI_GOTHIC.path.string(), "-o", file, "--order", order});
        // An ASSERT, since the second loop has nothing to compare when a build has failed.
        ASSERT_EQ(run.exit_status, 0) << run.error_output;
        // misaki has every character of JIS X 0208 (32383 - 6879 missing) and
        // of 8-bit JIS but its control codes, and not every one of the others.
        if (std::string(order) == "jis") {
            // The exact text also shows that no line of codes without a glyph follows: the 25504
            // missing are places to which JIS X 0208 gives no character.
            EXPECT_EQ(run.error_output, "font8: jis.fnt: 32383 characters written, 25504 missing, 0 cut\n");
        } else if (std::string(order) == "jisx0201") {
            // 256 - 65 - 33 leaves 158 glyphs; the 65 missing are the codes outside the 191 that
            // 8-bit JIS has.
            EXPECT_EQ(run.error_output,
                      "font8: jisx0201.fnt: 256 characters written, 65 missing, 0 cut\n"
                      "font8: jisx0201.fnt: 33 control codes without a glyph left blank, not counted as "
                      "missing\n");
        } else {
            // For cp437 and sjis the line must be there, but its count is left open.
            EXPECT_NE(run.error_output.find(std::string(" codes of ") + order + " without a glyph: "),
                      std::string::npos)
                << run.error_output;
        }
        built[order] = read_file(dir / file);
    }
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::string(e.order) + " " + code_name(e.code));
        // The longest text, with two numbers of 8 hex digits, takes 29 characters and the end
        // mark, so 40 is enough.
        char range[40];
        std::snprintf(range, sizeof range, "unicode:0x%X-0x%X", static_cast<unsigned>(e.code_point),
                      static_cast<unsigned>(e.code_point));
        // The file one.fnt is written anew for each row. The run must succeed, or the character of
        // the row before would be read below.
        ASSERT_EQ(
            run_font8(dir.path(), {"build", MISAKI_GOTHIC.path.string(), "-o", "one.fnt", "--order", range})
                .exit_status,
            0);
        const std::string glyph = read_file(dir / "one.fnt");
        // Without this, a character that is blank in both builds would count as a match.
        EXPECT_NE(glyph, std::string(8, '\0'));
        // Stops before substr, which throws when the font is too short for the code. An order that
        // was not built above would show here too, since operator[] then gives an empty string.
        ASSERT_EQ(built[e.order].size(), e.characters * 8);
        // At 0x82A0 = 33440 the cell starts at byte 33440 * 8 = 267520.
        EXPECT_EQ(built[e.order].substr(std::size_t{e.code} * 8, 8), glyph);
    }
}

// The IBM PC's symbols of a console font that has them: cp437 puts each
// at its code, as a one-character Unicode build gives it.
TEST(Font8BuildOrder, Cp437OfAConsoleFontHoldsThePcSymbols) {
    if (const auto why = missing(UNI2_VGA8)) GTEST_SKIP() << *why;
    ScratchDir dir;
    const ToolRun run =
        run_font8(dir.path(), {"build", UNI2_VGA8.path.string(), "-o", "cp437.fnt", "--order", "cp437"});
    ASSERT_EQ(run.exit_status, 0) << run.error_output;
    const std::string cp437 = read_file(dir / "cp437.fnt");
    // With 256 cells the highest code compared, 0xDB, lies within the font, so the substr below
    // cannot throw.
    ASSERT_EQ(cp437.size(), 256U * 8);
    struct Expected {
        std::uint32_t code;
        char32_t code_point;
    };
    // 0x01 to 0x1F and 0x7F are control codes in Unicode, but cp437 has pictures there, so a glyph
    // is expected at each. A and the full block check an ordinary code in each half of the table.
    for (const Expected& e :
         {Expected{0x01, 0x263A}, Expected{0x02, 0x263B}, Expected{0x03, 0x2665}, Expected{0x0F, 0x263C},
          Expected{0x1F, 0x25BC}, Expected{0x7F, 0x2302}, Expected{0x41, U'A'}, Expected{0xDB, 0x2588}}) {
        SCOPED_TRACE(code_name(e.code));
        char range[40];
        // First and last are the same code point, so the build holds one character and its 8 bytes
        // can be compared directly.
        std::snprintf(range, sizeof range, "unicode:0x%X-0x%X", static_cast<unsigned>(e.code_point),
                      static_cast<unsigned>(e.code_point));
        ASSERT_EQ(run_font8(dir.path(), {"build", UNI2_VGA8.path.string(), "-o", "one.fnt", "--order", range})
                      .exit_status,
                  0);
        const std::string glyph = read_file(dir / "one.fnt");
        // Rules out a match of two blanks, which a font without the symbol would give.
        EXPECT_NE(glyph, std::string(8, '\0'));
        EXPECT_EQ(cp437.substr(std::size_t{e.code} * 8, 8), glyph);
    }
}

// A console font of 8 rows whose last glyph, the replacement character,
// lies far beyond the others is offered the range without it.
TEST(Font8BuildOrder, ConsoleFontWithAReplacementCharacterIsOfferedTheRangeWithoutIt) {
    if (const auto why = missing(LAT15_VGA8)) GTEST_SKIP() << *why;
    ScratchDir dir;
    const ToolRun run = run_font8(dir.path(), {"build", LAT15_VGA8.path.string(), "-o", "vga8.fnt"});
    ASSERT_EQ(run.exit_status, 0) << run.error_output;
    // The one glyph at 0xFFFD would stretch the range to nearly the full 65536 characters. Without
    // it the last glyph is at 0x2BBD = 11197, so 11198 characters of 8 bytes, 89584 in all, are
    // enough.
    EXPECT_EQ(
        run.error_output,
        "font8: vga8.fnt: 65536 characters written, 64941 missing, 0 cut\n"
        "font8: vga8.fnt: 65 control codes without a glyph left blank, not counted as missing\n"
        "font8: vga8.fnt: the font's glyphs but 0xFFFD lie in 0x0020-0x2BBD: --order "
        "unicode:0x0000-0x2BBD keeps their codes and would write 11198 characters (89584 bytes); 0xFFFD "
        "is not in it\n");
    // The range offered is asked for just as it was printed, to show that the advice can be
    // followed.
    const ToolRun smaller = run_font8(dir.path(), {"build", LAT15_VGA8.path.string(), "-o", "smaller.fnt",
                                                   "--order", "unicode:0x0000-0x2BBD"});
    ASSERT_EQ(smaller.exit_status, 0) << smaller.error_output;
    // Both fonts start at code 0, so the smaller must equal the first 0x2BBE characters of the
    // larger, its last code + 1.
    EXPECT_EQ(read_file(dir / "smaller.fnt"), read_file(dir / "vga8.fnt").substr(0, std::size_t{0x2BBE} * 8));
}

// A TrueType font's own codes are those of its character map: Unicode for
// misaki, so the range gives what the Unicode order gives.
TEST(Font8BuildOrder, TrueTypeCodesAreItsCharacterMap) {
    if (const auto why = missing(MISAKI_GOTHIC)) GTEST_SKIP() << *why;
    ScratchDir dir;
    ASSERT_EQ(run_font8(dir.path(), {"build", MISAKI_GOTHIC.path.string(), "-o", "own.fnt", "--order",
                                     "encoding:0x3040-0x30FF"})
                  .exit_status,
              0);
    ASSERT_EQ(run_font8(dir.path(), {"build", MISAKI_GOTHIC.path.string(), "-o", "uni.fnt", "--order",
                                     "unicode:0x3040-0x30FF"})
                  .exit_status,
              0);
    EXPECT_EQ(read_file(dir / "own.fnt"), read_file(dir / "uni.fnt"));
    // The range has 0x30FF - 0x3040 + 1 = 0xC0 characters. Two builds that found no glyph would be
    // equal as well, so one of them must hold some ink.
    EXPECT_NE(read_file(dir / "own.fnt"), std::string(std::size_t{0xC0} * 8, '\0'));
}

// By default a TrueType font is in Unicode order, never by glyph index:
// misaki's A is at 0x41, as its Unicode range puts it.
TEST(Font8BuildOrder, TrueTypeByDefaultInUnicodeOrder) {
    if (const auto why = missing(MISAKI_GOTHIC)) GTEST_SKIP() << *why;
    ScratchDir dir;
    const ToolRun run = run_font8(dir.path(), {"build", MISAKI_GOTHIC.path.string(), "-o", "all.fnt"});
    ASSERT_EQ(run.exit_status, 0) << run.error_output;
    // A one-character build gives the reference for the cell cut out of the full font.
    ASSERT_EQ(run_font8(dir.path(),
                        {"build", MISAKI_GOTHIC.path.string(), "-o", "a.fnt", "--order", "unicode:0x41-0x41"})
                  .exit_status,
              0);
    const std::string all = read_file(dir / "all.fnt");
    // Needed before the substr, and shows that the default runs from 0x0000 to 0xFFFF.
    ASSERT_EQ(all.size(), std::size_t{0x10000} * 8);
    EXPECT_EQ(all.substr(std::size_t{0x41} * 8, 8), read_file(dir / "a.fnt"));
    // Compares up to the first comma, because the counts after it depend on the glyphs of the
    // installed font.
    EXPECT_EQ(run.error_output.substr(0, run.error_output.find(',')),
              "font8: all.fnt: 65536 characters written");
}

// FreeType keeps a glyph beyond the last code point without a code: no
// order reaches it, and the summary says so.
TEST(Font8BuildOrder, GlyphBeyondTheCodePointsIsNamedAsLeftOut) {
    ScratchDir dir;
    std::string text = read_file(fixture("tiny.bdf"));
    // 12354 is 0x3042, and 1114112 is 0x110000, one above the last code point 0x10FFFF. The 14 is
    // the length of the text replaced. If the fixture did not hold that text, find would give npos
    // and replace would throw, so the test cannot pass on an unchanged font.
    text.replace(text.find("ENCODING 12354"), 14, "ENCODING 1114112");
    write_file(dir / "far.bdf", text);
    // The range holds A alone. Glyphs with other codes are merely outside it and go unmentioned,
    // while the one without a code is reported.
    const ToolRun run =
        run_font8(dir.path(), {"build", "far.bdf", "-o", "out.fnt", "--order", "encoding:0x41-0x41"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_output,
              "font8: out.fnt: 1 character written, 0 missing, 0 cut\n"
              "font8: out.fnt: 1 glyph without a code (none, or beyond 0x10FFFF) left out\n");
    EXPECT_EQ(read_file(dir / "out.fnt"), tiny_font(0x41, 0x41));
}

}  // namespace
}  // namespace font8::testing
