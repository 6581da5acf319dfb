// font8 build: the font files it writes from fonts drawn for the tests and
// from the fonts Debian ships, and what it reports of them.
#include <gtest/gtest.h>
#include <iconv.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

// The same glyphs in the columns layout, derived pixel by pixel.
std::string in_columns(const std::string& rows_font) {
    // Takes the font 8 bytes at a time, one glyph to a step, so its size must be a multiple of 8:
    // copy_n reads a whole glyph from every start. An empty font gives an empty font.
    std::string font;
    for (std::size_t at = 0; at < rows_font.size(); at += 8) {
        Glyph glyph{};
        std::copy_n(rows_font.begin() + static_cast<std::ptrdiff_t>(at), 8, glyph.begin());
        Glyph out{};
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // In the result byte x is column x and bit y is row y, the top row in the lowest
                // bit: a pixel at x 2, y 5 sets 0x20 in byte 2.
                if (pixel(glyph, x, y)) out[static_cast<std::size_t>(x)] |= static_cast<std::uint8_t>(1 << y);
            }
        }
        font += glyph_bytes(out);
    }
    return font;
}

// The font expected in jis0208 order: 94 rows of 94 cells of 8 bytes, 70688 bytes, blank but for
// the one cell filled here.
std::string jis_tiny_font() {
    std::string font(std::size_t{94} * 94 * 8, '\0');
    // Rows and cells count from 1, and U+3042 is at row 4, cell 2: index 3 * 94 + 1 = 283, so its
    // glyph starts at byte 2264.
    font.replace(std::size_t{(4 - 1) * 94 + (2 - 1)} * 8, 8, glyph_bytes(TINY_BDF.at(U'\u3042')));
    return font;
}

std::string gunzip(const fs::path& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    std::string bytes;
    char block[4096];
    int count = 0;
    // gzread gives the count of bytes unpacked, 0 at the end and a negative value on an error;
    // either of the last two ends the loop. The count is appended rather than the block size,
    // since the last block can be short.
    while ((count = gzread(file, block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(count));
    gzclose(file);
    return bytes;
}

// One build of the tiny fixture: the options follow the common arguments, expected_font is
// compared byte for byte, and expected_summary is the whole of standard error.
struct BuildCase {
    const char* what;
    std::vector<std::string> options;
    std::string expected_font;
    std::string expected_summary;
};

class BuildTest : public ::testing::TestWithParam<BuildCase> {};

// The BDF fixture, and the PCF and gzipped PCF that bdftopcf makes of it at
// build time: all three must give the same font file.
TEST_P(BuildTest, BdfPcfAndGzippedPcfGiveTheFontFile) {
    const BuildCase& c = GetParam();
    for (const fs::path& input : {fixture("tiny.bdf"), pcf_fixture("tiny.pcf"), pcf_fixture("tiny.pcf.gz")}) {
        SCOPED_TRACE(input.filename().string());
        // A new folder for every input, so that the listing below shows what this run wrote and a
        // file left by the run before can't pass for its output.
        ScratchDir dir;
        std::vector<std::string> args{"build", input.string(), "-o", "tiny.fnt"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = run_font8(dir.path(), args);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.error_output, c.expected_summary);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(file_names(dir.path()), std::vector<std::string>{"tiny.fnt"});
        EXPECT_EQ(read_file(dir / "tiny.fnt"), c.expected_font);
    }
}

// The range 0x21-0x67 has 0x67 - 0x21 + 1 = 71 cells, 68 of them without a glyph, so three are
// filled; 0x0046 is named as losing pixels. The last case gives --layout first on the command
// line, yet expects the font put in order and then turned to columns.
INSTANTIATE_TEST_SUITE_P(Font8Build, BuildTest,
                         ::testing::Values(BuildCase{"unicode range",
                                                     {"--order", "unicode:0x21-0x67"},
                                                     tiny_font(0x21, 0x67),
                                                     summary("tiny.fnt", 71, 68, {"0x0046"})},
                                           BuildCase{"jis0208 order",
                                                     {"--order", "jis0208"},
                                                     jis_tiny_font(),
                                                     summary("tiny.fnt", 8836, 8835)},
                                           BuildCase{"columns layout after the order",
                                                     {"--layout", "columns", "--order", "unicode:0x21-0x67"},
                                                     in_columns(tiny_font(0x21, 0x67)),
                                                     summary("tiny.fnt", 71, 68, {"0x0046"})}),
                         NameFromWhat());

// FreeType reads BDF lines ended by CR, LF or both, after comment lines
// before STARTFONT: font8's checks take them alike.
TEST(Font8Build, BdfOfOtherLineEndsOrLeadingCommentsGivesTheFontFile) {
    const std::string bdf = read_file(fixture("tiny.bdf"));
    std::string cr = bdf;
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    std::string crlf;
    for (const char c : bdf) c == '\n' ? crlf += "\r\n" : crlf += c;
    // The third input puts a comment, an empty line, a line holding the byte 0x1A and a COMMENT
    // line before the fixture's text. None of these may alter the font or the summary.
    for (const std::string& input : {cr, crlf, "# drawn by hand\n\n\x1a\nCOMMENT tiny\n" + bdf}) {
        ScratchDir dir;
        write_file(dir / "tiny.bdf", input);
        const ToolRun run =
            run_font8(dir.path(), {"build", "tiny.bdf", "-o", "tiny.fnt", "--order", "unicode:0x21-0x67"});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.error_output, summary("tiny.fnt", 71, 68, {"0x0046"}));
        EXPECT_EQ(read_file(dir / "tiny.fnt"), tiny_font(0x21, 0x67));
    }
}

TEST(Font8Build, PsfGlyphsAreTakenAsStored) {
    ScratchDir dir;
    const ToolRun run =
        run_font8(dir.path(), {"build", fixture("tiny.psf").string(), "-o", "psf.fnt", "--order", "native"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_output, summary("psf.fnt", 4, 0));
    // The fixture's 4 glyphs of 8 bytes start at byte 32, so native order must give bytes 32 to 63
    // unchanged.
    EXPECT_EQ(read_file(dir / "psf.fnt"), read_file(fixture("tiny.psf")).substr(32, 32));
}

TEST(Font8Build, PsfUnicodeTableGivesEveryCodePointOfAGlyphButNotSequences) {
    ScratchDir dir;
    const std::string psf = fixture("tiny.psf").string();
    // The second glyph, bytes 40 to 47 of the file. Both 0x58 and 0xD7 must lead to it.
    const std::string x = read_file(psf).substr(32 + 8, 8);
    for (const char* order : {"unicode:0x58-0x58", "unicode:0xD7-0xD7"}) {
        ASSERT_EQ(run_font8(dir.path(), {"build", psf, "-o", "x.fnt", "--order", order}).exit_status, 0);
        EXPECT_EQ(read_file(dir / "x.fnt"), x) << order;
    }
    // A code point that must find no glyph: the summary counts one cell and one without a glyph,
    // and the cell is 8 zero bytes.
    const ToolRun run = run_font8(dir.path(), {"build", psf, "-o", "a.fnt", "--order", "unicode:0x41-0x41"});
    EXPECT_EQ(run.error_output, summary("a.fnt", 1, 1));
    EXPECT_EQ(read_file(dir / "a.fnt"), std::string(8, '\0'));
}

TEST(Font8Build, DebianConsoleFontOf8RowsIsTakenAsStored) {
    // The font belongs to the system, so a machine without it skips the test and prints the
    // reason.
    if (const auto why = missing(LAT15_VGA8)) GTEST_SKIP() << *why;
    ScratchDir dir;
    const ToolRun run =
        run_font8(dir.path(), {"build", LAT15_VGA8.path.string(), "-o", "vga8.fnt", "--order", "native"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_output, summary("vga8.fnt", 256, 0));
    // The unpacked file has a 4-byte header, then 256 glyphs of 8 bytes; substr stops after these
    // 2048 bytes and so leaves out whatever follows them.
    EXPECT_EQ(read_file(dir / "vga8.fnt"), gunzip(LAT15_VGA8.path).substr(4, std::size_t{256} * 8));
}

// Its top 8 rows kept: the rows below are lost, and the characters that
// lose pixels named.
TEST(Font8Build, DebianConsoleFontOf14RowsKeepsTheRowsAskedForAndNamesTheCharactersCut) {
    if (const auto why = missing(LAT15_TERMINUS14)) GTEST_SKIP() << *why;
    const std::string psf = gunzip(LAT15_TERMINUS14.path);
    // Byte 3 of this header is the glyph height. The offsets below step by 14, so another height
    // stops the test here.
    ASSERT_EQ(psf[3], 14);
    std::string expected;
    std::vector<std::string> cut;
    for (std::size_t glyph = 0; glyph < 256; ++glyph) {
        const std::string rows = psf.substr(4 + glyph * 14, 14);
        expected += rows.substr(0, 8);
        // The search starts at row 8, so a set pixel in rows 8 to 13 names the character, while
        // one whose lower rows are blank loses nothing and isn't named.
        if (rows.find_first_not_of('\0', 8) != std::string::npos) cut.push_back(code_name(glyph));
    }
    ScratchDir dir;
    const ToolRun run = run_font8(dir.path(), {"build", LAT15_TERMINUS14.path.string(), "-o", "t14.fnt",
                                               "--order", "native", "--rows", "0-7"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_output, summary("t14.fnt", 256, 0, cut));
    EXPECT_EQ(read_file(dir / "t14.fnt"), expected);
}

// The Unicode character of JIS X 0208 row r, cell c, as the C library converts EUC-JP.
std::optional<char32_t> jis_to_unicode(int row, int cell) {
    iconv_t converter = iconv_open("UTF-32LE", "EUC-JP");
    // EUC-JP codes a cell as two bytes, each 0xA0 above its number: row 4, cell 2 is A4 A2, which
    // converts to U+3042.
    char in[2] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + cell)};
    unsigned char out[4] = {};
    char* in_at = in;
    char* out_at = reinterpret_cast<char*>(out);
    std::size_t in_left = 2;
    std::size_t out_left = 4;
    const bool converted =
        iconv(converter, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    // A cell with no character makes iconv fail. Asking also for out_left to be 0 makes sure that
    // all four bytes of one UTF-32 character were written.
    if (!converted || out_left != 0) return std::nullopt;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

// Misaki lacks none of JIS X 0208, so every drawable cell is drawn.
TEST(Font8Build, JisOrderOfMisakiGothicHoldsInEachCellTheGlyphOfItsCodePoint) {
    if (const auto why = missing(MISAKI_GOTHIC)) GTEST_SKIP() << *why;
    const std::string misaki = MISAKI_GOTHIC.path.string();
    ScratchDir dir;
    const ToolRun jis = run_font8(dir.path(), {"build", misaki, "-o", "jis.fnt", "--order", "jis0208"});
    ASSERT_EQ(jis.exit_status, 0) << jis.error_output;
    // This font holds the glyph of code point c at byte c * 8, which makes it the reference for
    // the JIS cells. ASSERT is used because both files are read next.
    ASSERT_EQ(
        run_font8(dir.path(), {"build", misaki, "-o", "bmp.fnt", "--order", "unicode:0-0xFFFF"}).exit_status,
        0);
    const std::string jis_font = read_file(dir / "jis.fnt");
    const std::string bmp_font = read_file(dir / "bmp.fnt");
    ASSERT_EQ(jis_font.size(), 8836U * 8);
    int unmapped = 0;
    int drawn = 0;
    for (int row = 1; row <= 94; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            const std::string glyph =
                jis_font.substr(static_cast<std::size_t>((row - 1) * 94 + cell - 1) * 8, 8);
            const auto code_point = jis_to_unicode(row, cell);
            // A cell without a character must be blank, and is counted for the summary checked at
            // the end.
            if (!code_point) {
                ++unmapped;
                EXPECT_EQ(glyph, std::string(8, '\0'));
                continue;
            }
            EXPECT_EQ(glyph, bmp_font.substr(std::size_t{*code_point} * 8, 8))
                << "row " << row << " cell " << cell;
            drawn += glyph != std::string(8, '\0') ? 1 : 0;
        }
    }
    // Only the cells without a character may count as lacking a glyph: a mapped cell that the
    // build couldn't fill would raise its count above unmapped.
    EXPECT_EQ(jis.error_output, summary("jis.fnt", 8836, unmapped));
    EXPECT_GT(drawn, 6000);  // all but the blank of JIS X 0208's 6879 characters
}

}  // namespace
}  // namespace font8::testing
