// font8 build's sizes, through the real executable in scratch folders:
// strikes of 5, 6, 7 and 9 pixels placed on one baseline, fonts taller than
// the cell refused unless rows are chosen, outline fonts rendered with their
// descenders, every loss of pixels or glyphs named, and what build refuses
// before writing anything.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

// Joins cells into the bytes of a font file: 8 a glyph, in the order given, with no header or
// separator. An empty list gives an empty string.
std::string bytes_of(const std::vector<Glyph>& glyphs) {
    std::string bytes;
    for (const Glyph& glyph : glyphs) bytes.append(glyph.begin(), glyph.end());
    return bytes;
}

// Each strike fixture has an A standing on the baseline and a g: the cells
// hold them with the baseline under row 6 where the font leaves room, as in
// 8-pixel fonts, so that A's last row is row 6 in all but the 7-pixel font,
// whose 2 rows of descent raise it by one.
struct StrikeCase {
    const char* what;
    // The name without its extension, since the test adds .bdf and .pcf itself.
    const char* fixture;
    std::vector<std::string> options;
    // The cells as they must stand in out.fnt, top row first, with the leftmost pixel in the high
    // bit.
    Glyph a;
    Glyph g;
    std::string expected_summary;
};

class StrikeTest : public ::testing::TestWithParam<StrikeCase> {};

// A at code 0, g at 0x26: unicode:0x41-0x67.
TEST_P(StrikeTest, PlacesTheStrikeOnTheBaseline) {
    const StrikeCase& c = GetParam();
    const std::string name = c.fixture;
    // 0x67 - 0x41 + 1 = 0x27 = 39 cells, zero-filled. The 37 between A and g stay blank, and they
    // are the 37 missing of the summaries.
    std::vector<Glyph> expected(0x27);
    expected.front() = c.a;
    expected.back() = c.g;
    // The strike must land on the same rows whether it is read as text or as binary.
    for (const fs::path& source : {fixture(name + ".bdf"), pcf_fixture(name + ".pcf")}) {
        SCOPED_TRACE(source.filename().string());
        ScratchDir dir;
        std::vector<std::string> args{"build",   source.string(), "-o",
                                      "out.fnt", "--order",       "unicode:0x41-0x67"};
        // Added after the order, so a case can give --size, --rows or nothing at all.
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = run_font8(dir.path(), args);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.error_output, c.expected_summary);
        EXPECT_EQ(read_file(dir / "out.fnt"), bytes_of(expected));
    }
}

// The summary where both glyphs fit: 39 characters less A and g leave 37 missing.
const std::string NONE_CUT = "font8: out.fnt: 39 characters written, 37 missing, 0 cut\n";

// With one row of descent g fills rows 4 to 7 and A ends at row 6. The 7-pixel strike has 2 rows
// below the baseline where the cell leaves room for one, so both letters move up: A ends at row 5,
// g at row 7. With --rows the baseline no longer counts: the first row chosen becomes row 0 of the
// cell, so 4-6 fills rows 0 to 2 and the rest stays blank. The codes named as cut are places in
// the output: g is 0x0026, not 0x0067.
INSTANTIATE_TEST_SUITE_P(
    Font8, StrikeTest,
    ::testing::Values(StrikeCase{"5 pixels without descent",
                                 "strike5",
                                 {},
                                 {0x00, 0x00, 0x40, 0xA0, 0xE0, 0xA0, 0xA0, 0x00},
                                 {0x00, 0x00, 0x00, 0x60, 0xA0, 0x60, 0xC0, 0x00},
                                 NONE_CUT},
                      StrikeCase{"6 pixels with 1 of descent",
                                 "strike6",
                                 {},
                                 {0x00, 0x00, 0x40, 0xA0, 0xE0, 0xA0, 0xA0, 0x00},
                                 {0x00, 0x00, 0x00, 0x00, 0x60, 0xA0, 0x60, 0xC0},
                                 NONE_CUT},
                      StrikeCase{"7 pixels with 2 of descent, raised by one",
                                 "strike7",
                                 {},
                                 {0x00, 0x40, 0xA0, 0xE0, 0xA0, 0xA0, 0x00, 0x00},
                                 {0x00, 0x00, 0x00, 0x60, 0xA0, 0x60, 0x20, 0xC0},
                                 NONE_CUT},
                      StrikeCase{"7 pixels at its own size",
                                 "strike7",
                                 {"--size", "7"},
                                 {0x00, 0x40, 0xA0, 0xE0, 0xA0, 0xA0, 0x00, 0x00},
                                 {0x00, 0x00, 0x00, 0x60, 0xA0, 0x60, 0x20, 0xC0},
                                 NONE_CUT},
                      StrikeCase{"9 pixels, its top 8 rows kept",
                                 "strike9",
                                 {"--rows", "0-7"},
                                 {0x20, 0x50, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x00},
                                 {0x00, 0x00, 0x00, 0x70, 0x90, 0x90, 0x70, 0x10},  // its last row is lost
                                 "font8: out.fnt: 39 characters written, 37 missing, 1 cut\n"
                                 "font8: out.fnt: 1 character lost pixels outside the cell: 0x0026\n"},
                      StrikeCase{"9 pixels, its bottom 8 rows kept",
                                 "strike9",
                                 {"--rows", "1-8"},
                                 {0x50, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x00, 0x00},  // its top row is lost
                                 {0x00, 0x00, 0x70, 0x90, 0x90, 0x70, 0x10, 0xE0},
                                 "font8: out.fnt: 39 characters written, 37 missing, 1 cut\n"
                                 "font8: out.fnt: 1 character lost pixels outside the cell: 0x0000\n"},
                      StrikeCase{
                          "9 pixels, 3 rows kept at the cell's top",
                          "strike9",
                          {"--rows", "4-6"},
                          {0xF8, 0x88, 0x88, 0x00, 0x00, 0x00, 0x00, 0x00},
                          {0x90, 0x90, 0x70, 0x00, 0x00, 0x00, 0x00, 0x00},
                          "font8: out.fnt: 39 characters written, 37 missing, 2 cut\n"
                          "font8: out.fnt: 2 characters lost pixels outside the cell: 0x0000, 0x0026\n"}),
    NameFromWhat());

// The TrueType fixtures of make_strike_ttfs.py: strikes taller than the
// cell taken with --rows, with or without --size; outlines beside a strike
// rendered when asked for; a collection's faces. A at code 0, g at 0x26.
struct TrueTypeCase {
    const char* what;
    // With its extension, unlike the strike cases, as it may be a .ttf or a .ttc.
    const char* fixture;
    std::vector<std::string> options;
    Glyph a;
    Glyph g;
    // Compared with the whole error output, so the line of counts is part of it, followed by the
    // line on the face where a collection is read.
    std::string expected_summary;  // after the first line
};

class TrueTypeStrikeTest : public ::testing::TestWithParam<TrueTypeCase> {};

// As with the strikes, A and g stand at the two ends of the range with blanks between. Each font
// comes in one format, so one run a case is enough.
TEST_P(TrueTypeStrikeTest, TakesTheSizeAndFaceAskedFor) {
    const TrueTypeCase& c = GetParam();
    ScratchDir dir;
    std::vector<std::string> args{"build",   fixture(c.fixture).string(), "-o", "out.fnt",
                                  "--order", "unicode:0x41-0x67"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::vector<Glyph> expected(0x27);
    expected.front() = c.a;
    expected.back() = c.g;
    const ToolRun run = run_font8(dir.path(), args);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_output, c.expected_summary);
    EXPECT_EQ(read_file(dir / "out.fnt"), bytes_of(expected));
}

// Row n of the cell is row n + 1 of the 12-pixel strike. The same cells are expected from the font
// that has strikes alone and from the one with outlines beside its strike, so the outlines must
// not take part once --size 12 names the strike.
const Glyph A12_ROWS_1_TO_8 = {0x20, 0x50, 0x50, 0x88, 0xF8, 0x88, 0x88, 0x88};
// The rows of g below row 8 of the strike fall outside, so the cell ends with the bottom of its
// bowl and lacks the tail.
const Glyph G12_ROWS_1_TO_8 = {0x00, 0x00, 0x00, 0x00, 0x70, 0x90, 0x90, 0x70};
// Rows 1-8 cut both letters, at places 0 and 0x26 of the range.
const std::string TWO_CUT =
    "font8: out.fnt: 39 characters written, 37 missing, 2 cut\n"
    "font8: out.fnt: 2 characters lost pixels outside the cell: 0x0000, 0x0026\n";
// This line names the font that was read, by the path given to the tool, where the lines before it
// name out.fnt. The cases add the number of the face and the rest of the sentence.
const std::string FACE_OF_TWO = "font8: " + fixture("two_faces.ttc").string() + ": face ";

// Without --size the strike of 10 is taken; rows 2-9 drop its rows 0 and 1, which cuts A but not
// g. With --outlines 8 the outlines are drawn although there is a strike: A fills rows 0 to 5 and
// g rows 3 to 7, so the baseline lies under row 5. The two faces differ in A, filled in face 0 and
// hollow in face 1, while g is the same in both, so it is A's cell that tells which face was
// taken.
INSTANTIATE_TEST_SUITE_P(
    Font8, TrueTypeStrikeTest,
    ::testing::Values(TrueTypeCase{"the smallest of two tall strikes by default, with the rows it suggests",
                                   "strikes10_12.ttf",
                                   {"--rows", "2-9"},
                                   {0x88, 0x88, 0xF8, 0x88, 0x88, 0x88, 0x00, 0x00},
                                   {0x00, 0x00, 0x00, 0x70, 0x90, 0x70, 0x10, 0xE0},
                                   "font8: out.fnt: 39 characters written, 37 missing, 1 cut\n"
                                   "font8: out.fnt: 1 character lost pixels outside the cell: 0x0000\n"},
                      TrueTypeCase{"the larger of two tall strikes by --size",
                                   "strikes10_12.ttf",
                                   {"--size", "12", "--rows", "1-8"},
                                   A12_ROWS_1_TO_8,
                                   G12_ROWS_1_TO_8,
                                   TWO_CUT},
                      TrueTypeCase{"a strike beside outlines by --size",
                                   "outlines_strike12.ttf",
                                   {"--size", "12", "--rows", "1-8"},
                                   A12_ROWS_1_TO_8,
                                   G12_ROWS_1_TO_8,
                                   TWO_CUT},
                      TrueTypeCase{"outlines below the strike by --outlines",
                                   "outlines_strike12.ttf",
                                   {"--outlines", "8"},
                                   {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0x00, 0x00},
                                   {0x00, 0x00, 0x00, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0},
                                   NONE_CUT},
                      TrueTypeCase{"the first face of a collection, named",
                                   "two_faces.ttc",
                                   {},
                                   {0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0x00},
                                   {0x00, 0x00, 0x00, 0x00, 0x70, 0x90, 0x70, 0xE0},
                                   NONE_CUT + FACE_OF_TWO +
                                       "0 taken of the 2 in the collection; --face N picks another\n"},
                      TrueTypeCase{"the second face of a collection by --face",
                                   "two_faces.ttc",
                                   {"--face", "1"},
                                   {0xF8, 0x88, 0x88, 0x88, 0x88, 0x88, 0xF8, 0x00},
                                   {0x00, 0x00, 0x00, 0x00, 0x70, 0x90, 0x70, 0xE0},
                                   NONE_CUT + FACE_OF_TWO +
                                       "1 taken of the 2 in the collection; --face N picks another\n"}),
    NameFromWhat());

// A PSF2 font of one glyph 8 pixels wide and as tall as its rows, without
// Unicode table.
std::string psf2(const std::vector<std::uint8_t>& rows) {
    // The magic number of PSF2. None of its four bytes is zero, so the conversion from a C string
    // keeps them all.
    std::string font = "\x72\xb5\x4a\x86";
    const auto height = static_cast<std::uint32_t>(rows.size());
    // Version, header size, flags, number of glyphs, bytes a glyph, height and width. The 4 magic
    // bytes and 7 * 4 bytes of fields make the 32 of the header. Flags of 0 mean no Unicode table.
    // At 8 pixels wide a row is one byte, so bytes a glyph and height are the same number.
    for (const std::uint32_t field : {0U, 32U, 0U, 1U, height, height, 8U}) {
        // Lowest byte first, as PSF2 stores its fields: 32 becomes 20 00 00 00. The shift binds
        // before the &, so no further brackets are needed.
        for (int byte = 0; byte < 4; ++byte) font += static_cast<char>(field >> (8 * byte) & 0xFF);
    }
    // The glyph's rows follow the header directly, and the file ends with them.
    return font + std::string(rows.begin(), rows.end());
}

// Rows 1, 2, 3, ... so that each row tells where it went.
std::vector<std::uint8_t> numbered_rows(int count) {
    std::vector<std::uint8_t> rows;
    // Row r of the font, counted from 0, holds r + 1. Starting at 1 keeps a row of the glyph apart
    // from a blank row and gives each row some ink to lose. Above 255 the byte would wrap around
    // to 0; the cases stay at 16 or less.
    for (int row = 1; row <= count; ++row) rows.push_back(static_cast<std::uint8_t>(row));
    return rows;
}

// Why a case that reads a Debian font cannot run; none when it reads none.
std::optional<std::string> missing_if_needed(const DebianFont* font) {
    // A null pointer stands for a case that needs no installed font. The test must come first, as
    // the pointer is dereferenced for the call.
    return font != nullptr ? missing(*font) : std::nullopt;
}

struct PsfCase {
    const char* what;
    // Pixel rows of the generated glyph; its width is fixed at 8.
    int height;
    std::vector<std::string> options;
    // The one cell of out.fnt. Each value is the number of a font row counted from 1, and 0 is a
    // blank row.
    Glyph expected;
    std::string expected_summary;
};

class PsfSizeTest : public ::testing::TestWithParam<PsfCase> {};

// A PSF font has no baseline: its glyph's bottom row stands on it.
TEST_P(PsfSizeTest, PlacesTheGlyphAsOtherFonts) {
    const PsfCase& c = GetParam();
    ScratchDir dir;
    // The tool runs in the scratch folder, so the bare name font.psf finds this file.
    write_file(dir / "font.psf", psf2(numbered_rows(c.height)));
    // Without --order a font that has no Unicode map comes out in its own order, here one
    // character at code 0.
    std::vector<std::string> args{"build", "font.psf", "-o", "out.fnt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = run_font8(dir.path(), args);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_output, c.expected_summary);
    EXPECT_EQ(read_file(dir / "out.fnt"), bytes_of({c.expected}));
}

// Each row of the test glyph has a bit set, so leaving out any of them counts the one character as
// cut.
const std::string ONE_CUT =
    "font8: out.fnt: 1 character written, 0 missing, 1 cut\n"
    "font8: out.fnt: 1 character lost pixels outside the cell: 0x0000\n";

// Eight rows fill the cell. Six rows stand at rows 1 to 6 with a blank row above and one below,
// the baseline being under row 6. Of 16 rows, --rows 4-11 keeps those numbered 5 to 12, since the
// option counts from 0 and the values from 1. Naming the font's own size with --size 16 still
// leaves --rows to choose the part that fits.
INSTANTIATE_TEST_SUITE_P(Font8, PsfSizeTest,
                         ::testing::Values(PsfCase{"8 pixels as stored",
                                                   8,
                                                   {},
                                                   {1, 2, 3, 4, 5, 6, 7, 8},
                                                   "font8: out.fnt: 1 character written, 0 missing, 0 cut\n"},
                                           PsfCase{"6 pixels on the usual baseline",
                                                   6,
                                                   {},
                                                   {0, 1, 2, 3, 4, 5, 6, 0},
                                                   "font8: out.fnt: 1 character written, 0 missing, 0 cut\n"},
                                           PsfCase{"16 pixels, 8 of its rows kept",
                                                   16,
                                                   {"--rows", "4-11"},
                                                   {5, 6, 7, 8, 9, 10, 11, 12},
                                                   ONE_CUT},
                                           PsfCase{"16 pixels at its own size, its top rows kept",
                                                   16,
                                                   {"--size", "16", "--rows", "0-7"},
                                                   {1, 2, 3, 4, 5, 6, 7, 8},
                                                   ONE_CUT}),
                         NameFromWhat());

// strike9.bdf's A loses one pixel in rows 1-8, its g three in rows 0-7.
const std::string STRIKE9_ROWS =
    "--rows 1-8 keeps the 8 rows that lose the fewest pixels, cutting 1 character\n";

struct RefusalCase {
    const char* what;
    // The full command line, build included, since the cases differ in font and output name as
    // well as in options.
    std::vector<std::string> args;
    std::string error_output;
    // Stays null for cases that read fixtures or tall.psf. It comes last and has a default, so
    // those cases can leave it out.
    const DebianFont* needs = nullptr;
};

class BuildRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// One line naming the sizes found or the limit, exit status 2, no font file.
TEST_P(BuildRefusalTest, WritesNothing) {
    const RefusalCase& c = GetParam();
    // Checked before the run: without its font the tool would fail for another reason than the one
    // expected.
    if (const auto why = missing_if_needed(c.needs)) GTEST_SKIP() << *why;
    ScratchDir dir;
    // Written for each case, even where another font is read, so that the check of the folder has
    // one answer for all of them.
    write_file(dir / "tall.psf", psf2(numbered_rows(16)));
    const ToolRun run = run_font8(dir.path(), c.args);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.error_output, c.error_output);
    // The input is still the one entry of the folder, so neither out.fnt nor big.fnt was begun.
    EXPECT_EQ(file_names(dir.path()), std::vector<std::string>{"tall.psf"});
}

// In tall.psf rows 7-14 hold the values 8 to 15, with 20 of the font's 33 set bits. Rows 8-15, the
// values 9 to 16, have 20 as well, and the expected text names the upper window of the two; rows
// 6-13 have 19. The range 0-0xFFFFFFF has 2^28 = 268435456 characters, which at 8 bytes each is
// exactly 2^31, where the refusal begins. Rows are checked against the strike taken: 4-11 goes
// beyond the 10 rows of the smallest strike, yet it is the advice for size 12.
INSTANTIATE_TEST_SUITE_P(
    Font8, BuildRefusalTest,
    ::testing::Values(
        RefusalCase{"a BDF strike of 9 pixels",
                    {"build", fixture("strike9.bdf").string(), "-o", "out.fnt"},
                    "font8: " + fixture("strike9.bdf").string() +
                        ": size 9 is 9 pixels tall, more than the cell's 8 (sizes: 9); " + STRIKE9_ROWS},
        RefusalCase{"a PCF strike of 9 pixels",
                    {"build", pcf_fixture("strike9.pcf").string(), "-o", "out.fnt"},
                    "font8: " + pcf_fixture("strike9.pcf").string() +
                        ": size 9 is 9 pixels tall, more than the cell's 8 (sizes: 9); " + STRIKE9_ROWS},
        RefusalCase{"a PSF font of 16 pixels",
                    {"build", "tall.psf", "-o", "out.fnt"},
                    "font8: tall.psf: size 16 is 16 pixels tall, more than the cell's 8 (sizes: 16); "
                    "--rows 7-14 keeps the 8 rows that lose the fewest pixels, cutting 1 character\n"},
        RefusalCase{"rows beyond the PSF font's",
                    {"build", "tall.psf", "-o", "out.fnt", "--rows", "9-16"},
                    "font8: tall.psf: --rows 9-16 goes beyond the 16 rows of size 16 (0 to 15)\n"},
        RefusalCase{"rows beyond the strike's",
                    {"build", fixture("strike7.bdf").string(), "-o", "out.fnt", "--rows", "0-7"},
                    "font8: " + fixture("strike7.bdf").string() +
                        ": --rows 0-7 goes beyond the 7 rows of size 7 (0 to 6)\n"},
        RefusalCase{
            "strikes all taller than the cell: the smallest named",
            {"build", fixture("strikes10_12.ttf").string(), "-o", "out.fnt"},
            "font8: " + fixture("strikes10_12.ttf").string() +
                ": size 10 is 10 pixels tall, more than the cell's 8 (sizes: 10, 12); --rows 2-9 keeps "
                "the 8 rows that lose the fewest pixels, cutting 1 character\n"},
        RefusalCase{
            "strikes all taller than the cell: the one asked for named",
            {"build", fixture("strikes10_12.ttf").string(), "-o", "out.fnt", "--size", "12"},
            "font8: " + fixture("strikes10_12.ttf").string() +
                ": size 12 is 12 pixels tall, more than the cell's 8 (sizes: 10, 12); --rows 4-11 keeps "
                "the 8 rows that lose the fewest pixels, cutting 1 character\n"},
        RefusalCase{"rows beyond the smallest strike, taken without --size",
                    {"build", fixture("strikes10_12.ttf").string(), "-o", "out.fnt", "--rows", "4-11"},
                    "font8: " + fixture("strikes10_12.ttf").string() +
                        ": --rows 4-11 goes beyond the 10 rows of size 10 (0 to 9)\n"},
        RefusalCase{
            "outlines below the font's bitmaps, by default",
            {"build", fixture("outlines_strike12.ttf").string(), "-o", "out.fnt"},
            "font8: " + fixture("outlines_strike12.ttf").string() +
                ": its outlines at 8 pixels would lose strokes: its bitmaps start at 12 (sizes: 12 and "
                "any as outlines); --size 12 with --rows FIRST-LAST takes that strike, --outlines 8 "
                "renders the outlines anyway\n"},
        RefusalCase{
            "outlines below the font's bitmaps, by --size",
            {"build", fixture("outlines_strike12.ttf").string(), "-o", "out.fnt", "--size", "7"},
            "font8: " + fixture("outlines_strike12.ttf").string() +
                ": its outlines at 7 pixels would lose strokes: its bitmaps start at 12 (sizes: 12 and "
                "any as outlines); --size 12 with --rows FIRST-LAST takes that strike, --outlines 7 "
                "renders the outlines anyway\n"},
        RefusalCase{"outlines of a font of bitmaps only",
                    {"build", fixture("strikes10_12.ttf").string(), "-o", "out.fnt", "--outlines", "8"},
                    "font8: " + fixture("strikes10_12.ttf").string() + ": has no outlines (sizes: 10, 12)\n"},
        RefusalCase{"a face beyond the collection's",
                    {"build", fixture("two_faces.ttc").string(), "-o", "out.fnt", "--face", "2"},
                    "font8: " + fixture("two_faces.ttc").string() +
                        ": no face 2: the collection has 2 faces, from 0 to 1\n"},
        RefusalCase{"a face of a font that is no collection",
                    {"build", fixture("tiny.bdf").string(), "-o", "out.fnt", "--face", "1"},
                    "font8: " + fixture("tiny.bdf").string() + ": no face 1: the font has one face, 0\n"},
        RefusalCase{"a size the PSF font lacks",
                    {"build", "tall.psf", "-o", "out.fnt", "--size", "8"},
                    "font8: tall.psf: no size 8 (sizes: 16)\n"},
        RefusalCase{
            "a size the strike font lacks",
            {"build", fixture("strike9.bdf").string(), "-o", "out.fnt", "--size", "8", "--rows", "0-7"},
            "font8: " + fixture("strike9.bdf").string() + ": no size 8 (sizes: 9)\n"},
        RefusalCase{"an outline font whose ascender and descender pass the cell",
                    {"build", DEJAVU_SANS_MONO.path.string(), "-o", "out.fnt", "--size", "8"},
                    "font8: " + DEJAVU_SANS_MONO.path.string() +
                        ": size 8 is 10 pixels tall, more than the cell's 8 (sizes: any, as outlines); "
                        "--rows 2-9 keeps the 8 rows that lose the fewest pixels, cutting 656 characters\n",
                    &DEJAVU_SANS_MONO},
        RefusalCase{
            "a range of 2^28 characters, 2 GiB",
            {"build", fixture("jis.bdf").string(), "-o", "big.fnt", "--order", "encoding:0-0xFFFFFFF"},
            "font8: big.fnt: would hold 268435456 characters, 2^31 bytes or more, which font2c refuses; "
            "--order encoding:FIRST-LAST takes fewer\n"},
        RefusalCase{"Unicode order of a font without a Unicode map",
                    {"build", fixture("jis.bdf").string(), "-o", "out.fnt", "--order", "unicode:0-0x7F"},
                    "font8: " + fixture("jis.bdf").string() +
                        ": has no Unicode character map, so only --order native or encoding applies\n"}),
    NameFromWhat());

// Pixel rows of a cell that hold ink.
bool inked_below(const std::string& cell, std::size_t row) {
    // Looks from the given row itself down to the last one, so 6 means rows 6 and 7. A row past
    // the end finds nothing and gives false.
    return cell.find_first_not_of('\0', row) != std::string::npos;
}

// DejaVu Sans Mono by default: rendered so that its ascender and descender fit,
// the baseline under row 5 (its descent takes 2 rows); the capitals stand on
// it, the descenders hang below it, and no ASCII character loses a pixel.
TEST(Font8BuildSize, OutlineFontKeepsItsDescenders) {
    if (const auto why = missing(DEJAVU_SANS_MONO)) GTEST_SKIP() << *why;
    ScratchDir dir;
    const ToolRun run = run_font8(dir.path(), {"build", DEJAVU_SANS_MONO.path.string(), "-o", "d.fnt"});
    ASSERT_EQ(run.exit_status, 0) << run.error_output;
    const std::string font = read_file(dir / "d.fnt");
    // Also guards the cells cut out below: the highest character asked for is y, 0x79, far within
    // the font.
    ASSERT_EQ(font.size(), std::size_t{0x10000} * 8);
    // In the default Unicode order a character's code is its place, so g, 0x67 = 103, starts at
    // byte 824. The cast suits ASCII; a negative char would turn into a huge offset and make
    // substr throw.
    const auto cell = [&](char ch) { return font.substr(static_cast<std::size_t>(ch) * 8, 8); };
    // Rows 6 and 7 lie below the baseline, so each of these characters must have ink in at least
    // one of them.
    for (const char ch : std::string("gjpqy,_")) {
        EXPECT_TRUE(inked_below(cell(ch), 6)) << ch << " has nothing below the baseline";
    }
    for (const char ch : std::string("AEHMZ")) {
        // Row 5 is the last one above the baseline. Together with the next check this puts the
        // lowest ink of each capital in exactly that row.
        EXPECT_NE(cell(ch)[5], '\0') << ch << " does not reach the baseline";
        EXPECT_FALSE(inked_below(cell(ch), 6)) << ch << " hangs below the baseline";
    }
    // The second line names the characters cut, lowest first: none of ASCII.
    const std::string named = "characters lost pixels outside the cell: 0x";
    // The plural wording is searched for, so the check needs a font that loses at least two
    // characters. If the line is absent the test stops here, as there is no code to read.
    const std::size_t at = run.error_output.find(named);
    ASSERT_NE(at, std::string::npos) << run.error_output;
    // Reads the four hex digits after 0x. The list starts with the lowest code, so a first one of
    // 0x80 or more shows that no ASCII character was cut.
    EXPECT_GE(std::stoul(run.error_output.substr(at + named.size(), 4), nullptr, 16), 0x80UL)
        << run.error_output;
}

// tiny.bdf with a B whose bitmap no font of these sizes has: 1100 pixels
// wide.
std::string bdf_with_wide_glyph() {
    std::string text = read_file(fixture("tiny.bdf"));
    // The header's count of glyphs has to agree with the list, which grows by one below.
    text.replace(text.find("CHARS 6"), 7, "CHARS 7");
    // Puts the glyph in front of the closing ENDFONT and writes that word again after it. Code 66
    // is B. A row of 1100 pixels takes 138 whole bytes, hence 276 hex digits. The advance stays at
    // 8 pixels, so it is the bitmap alone that is out of proportion.
    text.replace(text.find("ENDFONT"), 7,
                 "STARTCHAR wide\nENCODING 66\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 1100 1 0 0\nBITMAP\n" +
                     std::string(276, 'F') + "\nENDCHAR\nENDFONT");
    return text;
}

// DejaVu Sans Mono with every outline damaged: its glyph table overwritten,
// so that each glyph claims contours that it does not hold.
std::string truetype_with_damaged_outlines() {
    // The damage is done to a copy in memory; the installed font is left as it is.
    std::string font = read_file(DEJAVU_SANS_MONO.path);
    // Reads a big-endian number, as TrueType stores them: the bytes 01 2C give 300. The cast to an
    // unsigned byte keeps values from 0x80 on from being sign-extended, and at() throws if the
    // file is shorter than its own tables say.
    const auto number = [&](std::size_t at, int bytes) {
        std::size_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | static_cast<std::uint8_t>(font.at(at + i));
        return value;
    };
    // The number of tables is the 16-bit value at byte 4 of the file.
    for (std::size_t table = 0; table < number(4, 2); ++table) {
        // The table records follow the 12-byte header, 16 bytes each: tag, checksum, offset at + 8
        // and length at + 12.
        const std::size_t record = 12 + 16 * table;
        // Writes as many bytes as the table had, so the offsets of the other tables stay valid and
        // the character map still leads from A and B to their glyphs. The contour count of a glyph
        // then reads as 0x7F7F = 32639.
        if (font.compare(record, 4, "glyf") == 0)
            font.replace(number(record + 8, 4), number(record + 12, 4), number(record + 12, 4), '\x7F');
    }
    return font;
}

struct UnrenderableCase {
    const char* what;
    // A function rather than a ready string: one of the fonts is made from DejaVu Sans Mono, which
    // must not be read before the test has found it installed.
    std::string (*font)();
    std::string expected_font;  // A and B
    std::string expected_summary;
    // Null where the font is made from a fixture.
    const DebianFont* needs = nullptr;
};

class UnrenderableTest : public ::testing::TestWithParam<UnrenderableCase> {};

// A glyph that cannot be drawn does not stop the build: it is counted as
// missing, and named.
TEST_P(UnrenderableTest, CountsTheGlyphAsMissingAndNamesIt) {
    const UnrenderableCase& c = GetParam();
    // Must come before the call of c.font(), which may read the installed font.
    if (const auto why = missing_if_needed(c.needs)) GTEST_SKIP() << *why;
    ScratchDir dir;
    // Both cases use this one name without an extension, so a BDF and a TrueType font have to be
    // told apart by their content.
    write_file(dir / "font", c.font());
    // Two characters, A at place 0 and B at place 1; the summary names the glyphs by these places.
    const ToolRun run =
        run_font8(dir.path(), {"build", "font", "-o", "out.fnt", "--order", "unicode:0x41-0x42"});
    // A glyph that cannot be drawn is reported but is not an error, unlike the refusals, which end
    // with status 2.
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_output, c.expected_summary);
    EXPECT_EQ(read_file(dir / "out.fnt"), c.expected_font);
}

// In the BDF font A can still be drawn, so its cell is written and B leaves 8 blank bytes. In the
// damaged font neither can be drawn, which gives 16 zero bytes and a count of 2 missing.
INSTANTIATE_TEST_SUITE_P(
    Font8, UnrenderableTest,
    ::testing::Values(
        UnrenderableCase{"a BDF glyph 1100 pixels wide", bdf_with_wide_glyph,
                         bytes_of({{0x10, 0x28, 0x44, 0x82, 0xFE, 0x82, 0x82, 0x00}, Glyph{}}),
                         "font8: out.fnt: 2 characters written, 1 missing, 0 cut\n"
                         "font8: out.fnt: 1 glyph that FreeType cannot render written as missing: 0x0001\n"},
        UnrenderableCase{"damaged TrueType outlines", truetype_with_damaged_outlines, std::string(16, '\0'),
                         "font8: out.fnt: 2 characters written, 2 missing, 0 cut\n"
                         "font8: out.fnt: 2 glyphs that FreeType cannot render written as missing: 0x0000, "
                         "0x0001\n",
                         &DEJAVU_SANS_MONO}),
    NameFromWhat());

struct SuggestionCase {
    const char* what;
    // Set in each case and dereferenced without a check, unlike the optional needs of the tables
    // above.
    const DebianFont* font;
    // Given to both runs, so that the refusal and the build speak of the same size and order.
    std::vector<std::string> options;
    std::string rows;  // those the refusal suggests
};

class SuggestedRowsTest : public ::testing::TestWithParam<SuggestionCase> {};

// The characters that the refusal says its rows cut are those that the
// build with these rows reports cut: each code of a glyph that the order
// holds, whether it loses pixels below, above or to the right.
TEST_P(SuggestedRowsTest, CutWhatTheBuildWithThemCuts) {
    const SuggestionCase& c = GetParam();
    if (const auto why = missing(*c.font)) GTEST_SKIP() << *why;
    ScratchDir dir;
    std::vector<std::string> args{"build", c.font->path.string(), "-o", "out.fnt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // The first run has no --rows, so it must be refused, and its message carries the advice to be
    // tested.
    const ToolRun refused = run_font8(dir.path(), args);
    EXPECT_EQ(refused.exit_status, 2);
    // The rows and the wording are fixed here. The number that follows is read out of the message,
    // so the table need not hold a count that depends on the installed font.
    const std::string suggestion =
        "--rows " + c.rows + " keeps the 8 rows that lose the fewest pixels, cutting ";
    const std::size_t at = refused.error_output.find(suggestion);
    ASSERT_NE(at, std::string::npos) << refused.error_output;
    // Takes the text from the end of the suggestion to the next space: of "cutting 1 character" it
    // keeps "1".
    const std::string cut = refused.error_output.substr(
        at + suggestion.size(),
        refused.error_output.find(' ', at + suggestion.size()) - at - suggestion.size());
    // Repeats the refused command with the suggested rows added and nothing else changed.
    args.insert(args.end(), {"--rows", c.rows});
    const ToolRun built = run_font8(dir.path(), args);
    ASSERT_EQ(built.exit_status, 0) << built.error_output;
    const std::string first_line = built.error_output.substr(0, built.error_output.find('\n'));
    // The counts line ends like "37 missing, 1 cut". The search from the right finds its last
    // comma, and + 2 steps over the comma and the space, which leaves "1 cut" to compare with the
    // number from the refusal.
    EXPECT_EQ(first_line.substr(first_line.rfind(", ") + 2), cut + " cut") << refused.error_output;
}

// In the first font one glyph can stand for several codes, so a refusal that counted glyphs could
// name a lower number than the build, which counts characters written. In the second, pixels lost
// at the right edge are lost whichever rows are kept, and both runs have to count them; glyphs
// outside the JIS table must count in neither.
INSTANTIATE_TEST_SUITE_P(
    Font8, SuggestedRowsTest,
    ::testing::Values(SuggestionCase{"a console font of 16 rows whose glyphs have several codes",
                                     &LAT15_TERMINUS16,
                                     {},
                                     "4-11"},
                      SuggestionCase{"misaki's outlines at 12 pixels in JIS order, wider than the cell",
                                     &MISAKI_GOTHIC,
                                     {"--order", "jis0208", "--outlines", "12"},
                                     "1-8"}),
    NameFromWhat());

}  // namespace
}  // namespace font8::testing
