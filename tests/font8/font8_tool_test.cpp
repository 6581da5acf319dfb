// The real font8 executable in scratch folders: the font files it builds
// from fonts drawn for the tests and from the fonts Debian ships, its sheets
// decoded back, its verdicts on font2c's real output, and its errors.
#include <gtest/gtest.h>
#include <iconv.h>
#include <png.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"
#include "tool_runner.h"

namespace font8 {
namespace {

namespace fs = std::filesystem;
using font2c::testing::file_names;
using font2c::testing::font_bytes;
using font2c::testing::NameFromWhat;
using font2c::testing::read_file;
using font2c::testing::run_tool;
using font2c::testing::ScratchDir;
using font2c::testing::Tool;
using font2c::testing::ToolRun;
using font2c::testing::write_file;

using Glyph = std::array<std::uint8_t, 8>;

const fs::path FIXTURES = fs::path(FONT8_TEST_DIR) / "fixtures";
const fs::path MISAKI = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf";
const fs::path CONSOLE_FONTS = "/usr/share/consolefonts";

// The Tool is built on the first call and shared by the later ones, so its construction does not
// depend on the order of static initialization.
const Tool& font8() {
    static const Tool tool{FONT8_EXE, ""};
    return tool;
}
const Tool& font2c() {
    static const Tool tool{FONT2C_EXE, ""};
    return tool;
}

// The tool runs with dir as its folder, so relative names in args, such as "tiny.fnt", are found
// and written there.
ToolRun font8_in(const fs::path& dir, const std::vector<std::string>& args) {
    return run_tool(dir, args, font8());
}

// The glyphs of tiny.bdf in the cell, as the placement rule puts them: the
// top row on the ascender line 7 pixels above the baseline, each glyph at its
// own offsets, what falls outside dropped.
const std::map<char32_t, Glyph> TINY_BDF = {
    {U'!', {0x18, 0x18, 0x18, 0x18, 0x18, 0x00, 0x18, 0x00}},
    {U'A', {0x10, 0x28, 0x44, 0x82, 0xFE, 0x82, 0x82, 0x00}},
    {U'g', {0x00, 0x00, 0x00, 0x3C, 0x42, 0x42, 0x3E, 0x02}},        // its last row hangs below: cut
    {U'\u00C5', {0x28, 0x10, 0x28, 0x44, 0xFE, 0x82, 0x82, 0x00}},   // its top row sticks out: cut
    {U'\u2588', {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},   // 9 pixels wide: cut
    {U'\u3042', {0x20, 0xFC, 0x20, 0x7C, 0xAA, 0xB2, 0x64, 0x00}}};  // JIS row 4, cell 2

// Builds the string from the iterator range, so zero bytes are kept and do not end it.
std::string glyph_bytes(const Glyph& glyph) {
    return {glyph.begin(), glyph.end()};
}

// The font file that `order` should give of tiny.bdf, code point by code point.
std::string tiny_font(char32_t first, char32_t last) {
    std::string font;
    for (char32_t code_point = first; code_point <= last; ++code_point) {
        const auto glyph = TINY_BDF.find(code_point);
        font += glyph == TINY_BDF.end() ? std::string(8, '\0') : glyph_bytes(glyph->second);
    }
    return font;
}

// The noun stays plural for every count, as in "1 characters written". The text includes the final
// newline because tests compare it with the whole of standard error.
std::string summary(const std::string& file, int written, int missing, int cut) {
    return "font8: " + file + ": " + std::to_string(written) + " characters written, " +
           std::to_string(missing) + " missing, " + std::to_string(cut) + " cut\n";
}

// Pixel (x, y) of a glyph in the rows layout.
bool pixel(const Glyph& glyph, int x, int y) {
    return (glyph[static_cast<std::size_t>(y)] >> (7 - x) & 1) != 0;
}

// The same glyph in another layout, derived pixel by pixel.
std::string in_layout(const std::string& rows_font, const std::string& layout) {
    std::string font;
    // Takes eight bytes at a time, so rows_font must hold whole characters.
    for (std::size_t at = 0; at < rows_font.size(); at += 8) {
        Glyph glyph{};
        std::copy_n(rows_font.begin() + static_cast<std::ptrdiff_t>(at), 8, glyph.begin());
        Glyph out{};
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (!pixel(glyph, x, y)) continue;
                // Pixel (1, 2) is bit 0x40 of byte 2 in rows. It becomes bit 0x02 of byte 2 in
                // rows-lsb and bit 0x04 of byte 1 in columns. A layout name that matches neither
                // test leaves the glyph blank.
                if (layout == "rows-lsb")
                    out[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(1 << x);
                if (layout == "columns")
                    out[static_cast<std::size_t>(x)] |= static_cast<std::uint8_t>(1 << y);
            }
        }
        font += glyph_bytes(out);
    }
    return font;
}

std::string gunzip(const fs::path& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    std::string bytes;
    char block[4096];
    int count = 0;
    // gzread gives 0 at the end of the data and -1 on an error. Both end the loop, so after an
    // error the caller gets what was read before it.
    while ((count = gzread(file, block, sizeof block)) > 0)
        bytes.append(block, static_cast<std::size_t>(count));
    gzclose(file);
    return bytes;
}

// One build of the tiny font: options are added after the source and output arguments, and both
// the file and standard error must match exactly.
struct BuildCase {
    const char* what;
    std::vector<std::string> options;
    std::string expected_font;
    std::string expected_summary;
};

class BuildTest : public ::testing::TestWithParam<BuildCase> {};

// The BDF fixture, and the PCF and gzipped PCF that bdftopcf makes of it at
// build time: all three must give the same font file.
TEST_P(BuildTest, WritesTheFontFile) {
    const BuildCase& c = GetParam();
    for (const fs::path& source : {FIXTURES / "tiny.bdf", fs::path(FONT8_PCF_DIR) / "tiny.pcf",
                                   fs::path(FONT8_PCF_DIR) / "tiny.pcf.gz"}) {
        SCOPED_TRACE(source.filename().string());
        // A new folder for each source, so that the listing below sees the files of this run
        // alone.
        ScratchDir dir;
        std::vector<std::string> args{"build", source.string(), "-o", "tiny.fnt"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ToolRun run = font8_in(dir.path(), args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.error_output, c.expected_summary);
        EXPECT_EQ(run.output, "");
        // The font file must be the only one there: a leftover temporary file would fail here.
        EXPECT_EQ(file_names(dir.path()), std::vector<std::string>{"tiny.fnt"});
        EXPECT_EQ(read_file(dir / "tiny.fnt"), c.expected_font);
    }
}

// The JIS table has 94 rows of 94 cells, so the file holds 8836 characters of eight bytes, 70688
// in all, blank but for one.
std::string jis_tiny_font() {
    std::string font(std::size_t{94} * 94 * 8, '\0');
    // Rows and cells count from 1, so row 4, cell 2 is character 3 * 94 + 1 = 283, at byte 2264.
    font.replace(std::size_t{(4 - 1) * 94 + (2 - 1)} * 8, 8, glyph_bytes(TINY_BDF.at(U'\u3042')));
    return font;
}

// From 0x21 to 0x67 there are 71 code points, of which TINY_BDF draws three, so 68 are missing,
// and only g is cut. The native order runs from 0 to the highest encoding, 0x3042, which makes
// 0x3043 characters: six are drawn and three of them cut. Missing glyphs do not change the exit
// status, which stays 0.
INSTANTIATE_TEST_SUITE_P(
    Font8, BuildTest,
    ::testing::Values(
        BuildCase{"unicode range",
                  {"--order", "unicode:0x21-0x67"},
                  tiny_font(0x21, 0x67),
                  summary("tiny.fnt", 71, 68, 1)},
        BuildCase{"unicode range in decimal",
                  {"--order", "unicode:65-65"},
                  tiny_font(0x41, 0x41),
                  summary("tiny.fnt", 1, 0, 0)},
        BuildCase{
            "native order by encoding", {}, tiny_font(0, 0x3042), summary("tiny.fnt", 0x3043, 0x3043 - 6, 3)},
        BuildCase{"jis0208", {"--order", "jis0208"}, jis_tiny_font(), summary("tiny.fnt", 8836, 8835, 0)},
        BuildCase{"rows-lsb",
                  {"--order", "unicode:0xC5-0xC5", "--layout", "rows-lsb"},
                  in_layout(tiny_font(0xC5, 0xC5), "rows-lsb"),
                  summary("tiny.fnt", 1, 0, 1)},
        BuildCase{"columns",
                  {"--layout", "columns", "--order", "unicode:0x21-0x67"},
                  in_layout(tiny_font(0x21, 0x67), "columns"),
                  summary("tiny.fnt", 71, 68, 1)}),
    NameFromWhat());

TEST(Font8, PsfGlyphsAreTakenAsStored) {
    ScratchDir dir;
    const ToolRun run = font8_in(dir.path(), {"build", (FIXTURES / "tiny.psf").string(), "-o", "psf.fnt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.error_output, summary("psf.fnt", 4, 0, 0));
    // The PSF2 header takes 32 bytes, and the four glyphs of eight bytes that follow take 32 more.
    // Comparing with that slice shows that no row was moved or mirrored.
    EXPECT_EQ(read_file(dir / "psf.fnt"), read_file(FIXTURES / "tiny.psf").substr(32, 32));
}

TEST(Font8, PsfUnicodeTableGivesEveryCodePointOfAGlyphButNotSequences) {
    ScratchDir dir;
    const std::string glyphs = read_file(FIXTURES / "tiny.psf").substr(32, 32);
    // Glyph 1, the second, starts eight bytes into the glyph data; both code points below must
    // lead to it.
    const std::string x = glyphs.substr(8, 8);
    for (const char* order : {"unicode:0x58-0x58", "unicode:0xD7-0xD7"}) {
        ASSERT_EQ(
            font8_in(dir.path(), {"build", (FIXTURES / "tiny.psf").string(), "-o", "x.fnt", "--order", order})
                .status,
            0);
        EXPECT_EQ(read_file(dir / "x.fnt"), x) << order;
    }
    const ToolRun run = font8_in(dir.path(), {"build", (FIXTURES / "tiny.psf").string(), "-o", "a.fnt",
                                              "--order", "unicode:0x41-0x41"});
    // The single code point asked for is counted as missing, yet its eight zero bytes are still
    // written, so the file keeps its length.
    EXPECT_EQ(run.error_output, summary("a.fnt", 1, 1, 0));
    EXPECT_EQ(read_file(dir / "a.fnt"), std::string(8, '\0'));
}

// Debian's console fonts: a PSF1 font of 8 x 8 as stored, and one of 8 x 14
// whose rows below the cell are dropped and counted.
TEST(Font8, DebianConsoleFonts) {
    ScratchDir dir;
    const fs::path vga8 = CONSOLE_FONTS / "Lat15-VGA8.psf.gz";
    ToolRun run = font8_in(dir.path(), {"build", vga8.string(), "-o", "vga8.fnt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.error_output, summary("vga8.fnt", 256, 0, 0));
    // A PSF1 header is four bytes long, and 256 glyphs of eight bytes follow it; the slice leaves
    // out what comes after them.
    EXPECT_EQ(read_file(dir / "vga8.fnt"), gunzip(vga8).substr(4, std::size_t{256} * 8));

    const fs::path terminus14 = CONSOLE_FONTS / "Lat15-Terminus14.psf.gz";
    const std::string psf = gunzip(terminus14);
    // Byte 3 of a PSF1 header is the height of a glyph in bytes. The loop below steps by 14, so
    // any other height must stop the test here.
    ASSERT_EQ(psf[3], 14);
    std::string expected;
    int cut = 0;
    for (std::size_t glyph = 0; glyph < 256; ++glyph) {
        const std::string rows = psf.substr(4 + glyph * 14, 14);
        expected += rows.substr(0, 8);
        // The search starts at row 8, so a glyph counts as cut only if it has ink in rows 8 to 13.
        // Blank rows that are dropped lose nothing and are not counted.
        cut += rows.find_first_not_of('\0', 8) != std::string::npos ? 1 : 0;
    }
    run = font8_in(dir.path(), {"build", terminus14.string(), "-o", "t14.fnt"});
    EXPECT_EQ(run.error_output, summary("t14.fnt", 256, 0, cut));
    EXPECT_EQ(read_file(dir / "t14.fnt"), expected);
}

// The Unicode character of JIS X 0208 row r, cell c, as the C library converts EUC-JP.
std::optional<char32_t> jis_to_unicode(int row, int cell) {
    // Naming the byte order in UTF-32LE keeps iconv from writing a byte order mark first, so four
    // bytes of output hold exactly one character.
    iconv_t converter = iconv_open("UTF-32LE", "EUC-JP");
    // EUC-JP writes a JIS X 0208 character as row and cell, each with 0xA0 added. Row 4, cell 2
    // gives 0xA4 0xA2, which converts to U+3042. Both numbers must lie in 1 to 94.
    char in[2] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + cell)};
    unsigned char out[4] = {};
    char* in_at = in;
    char* out_at = reinterpret_cast<char*>(out);
    std::size_t in_left = 2;
    std::size_t out_left = 4;
    const bool converted =
        iconv(converter, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    // Besides an error, output that does not fill the four bytes also counts as no character, so
    // that a partly written buffer is never read.
    if (!converted || out_left != 0) return std::nullopt;
    // Puts the bytes together from the lowest up, which gives the same value on a host of either
    // byte order.
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

// The misaki gothic font in JIS order: every cell holds the glyph that the
// Unicode order holds at its code point, and misaki lacks none of JIS X 0208.
TEST(Font8, MisakiGothicInJisOrder) {
    ScratchDir dir;
    const ToolRun jis =
        font8_in(dir.path(), {"build", MISAKI.string(), "-o", "jis.fnt", "--order", "jis0208"});
    ASSERT_EQ(jis.status, 0) << jis.error_output;
    // The reference font covers 0 to 0xFFFF without gaps, so the glyph of a code point starts at
    // code point times 8.
    ASSERT_EQ(font8_in(dir.path(), {"build", MISAKI.string(), "-o", "bmp.fnt", "--order", "unicode:0-0xFFFF"})
                  .status,
              0);
    const std::string jis_font = read_file(dir / "jis.fnt");
    const std::string bmp_font = read_file(dir / "bmp.fnt");
    // Checked before the loops, because they cut glyphs out of this string at offsets up to 8835 *
    // 8.
    ASSERT_EQ(jis_font.size(), 8836U * 8);
    int unmapped = 0;
    int drawn = 0;
    for (int row = 1; row <= 94; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            const std::string glyph =
                jis_font.substr(static_cast<std::size_t>((row - 1) * 94 + cell - 1) * 8, 8);
            const auto code_point = jis_to_unicode(row, cell);
            // A cell that EUC-JP does not define must be blank. These cells are the only ones the
            // summary may report as missing, so their count is its expected number.
            if (!code_point) {
                ++unmapped;
                EXPECT_EQ(glyph, std::string(8, '\0'));
                continue;
            }
            // The characters of JIS X 0208 lie below 0x10000, so this offset stays inside the
            // reference font.
            EXPECT_EQ(glyph, bmp_font.substr(std::size_t{*code_point} * 8, 8))
                << "row " << row << " cell " << cell;
            // Counts cells with ink. Two fonts that were both blank would pass every comparison
            // above, and only the check on this total would notice.
            drawn += glyph != std::string(8, '\0') ? 1 : 0;
        }
    }
    EXPECT_EQ(jis.error_output, summary("jis.fnt", 8836, unmapped, 0));
    EXPECT_GT(drawn, 6000);  // all but the blank of JIS X 0208's 6879 characters
}

// --- sheets ---

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> gray;
    std::uint8_t at(int x, int y) const {
        // Nothing checks the range here; the size assertions in expect_sheet_of come before any
        // read.
        return gray[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
};

Picture decode_png(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    // The test does not stop here on a file that cannot be read: the picture of size 0 x 0 then
    // fails the size check of the caller.
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
    image.format = PNG_FORMAT_GRAY;
    picture.gray.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 tells libpng to pack the rows tightly, and Picture::at relies on that when
    // it multiplies y by width.
    if (png_image_finish_read(&image, nullptr, picture.gray.data(), 0, nullptr) == 0) return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

// Whether the 8 x 8 units at unit (x, y) show `glyph`: black ink where its
// bits are set, white paper elsewhere, every unit `scale` pixels square.
::testing::AssertionResult shows(const Picture& picture, int scale, int x, int y, const Glyph& glyph) {
    // The loop covers every pixel of the enlarged cell, so a unit that is only partly inked fails
    // too. At scale 3 it checks 24 x 24 pixels, and px 3 to 5 all belong to glyph column 1.
    for (int py = 0; py < 8 * scale; ++py) {
        for (int px = 0; px < 8 * scale; ++px) {
            const std::uint8_t expected = pixel(glyph, px / scale, py / scale) ? 0 : 255;
            if (picture.at(x * scale + px, y * scale + py) != expected) {
                return ::testing::AssertionFailure()
                       << "pixel " << px << "," << py << " of the cell at unit " << x << "," << y;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The sample font is indexed by character code, so the digit's own letter picks its glyph: 10
// gives 'A', code 65, at byte 520. The argument must lie in 0 to 15.
Glyph hexdigit(int digit) {
    const std::string sample = read_file(fs::path(FONT8_TEST_DIR) / "../../examples/hexdigits.fnt");
    Glyph glyph{};
    std::copy_n(sample.begin() + std::ptrdiff_t{"0123456789ABCDEF"[digit]} * 8, 8, glyph.begin());
    return glyph;
}

// Every cell of the sheet holds its character's pixels, and every row its
// label: the code of its first character in four hexadecimal digits.
void expect_sheet_of(const Picture& picture, const std::string& font, int scale, int columns) {
    const int characters = static_cast<int>(font.size() / 8);
    // Rounds up, so a last row that is not full still counts: 33 characters in 32 columns make two
    // rows.
    const int rows = (characters + columns - 1) / columns;
    // Four label digits take 32 units and a gap one more; each column then adds eight units and a
    // gap. With 20 columns at scale 3 the width is (33 + 180) * 3 = 639 pixels. A wrong size must
    // stop the function, since the pixel reads below depend on it.
    ASSERT_EQ(picture.width, (4 * 8 + 1 + 9 * columns) * scale);
    ASSERT_EQ(picture.height, (1 + 9 * rows) * scale);
    for (int i = 0; i < characters; ++i) {
        Glyph glyph{};
        std::copy_n(font.begin() + std::ptrdiff_t{i} * 8, 8, glyph.begin());
        // Character 21 in 20 columns stands in column 1 of row 1, so its cell starts at unit (42,
        // 10).
        EXPECT_TRUE(shows(picture, scale, 33 + 9 * (i % columns), 1 + 9 * (i / columns), glyph))
            << "character " << i;
    }
    for (int row = 0; row < rows; ++row) {
        const int code = row * columns;
        for (int digit = 0; digit < 4; ++digit) {
            // Digit 0 is the highest four bits. In 32 columns row 1 begins with code 0x0020, and
            // digit 2 shifts by 4 and gives 2.
            EXPECT_TRUE(
                shows(picture, scale, 8 * digit, 1 + 9 * row, hexdigit(code >> (4 * (3 - digit)) & 15)))
                << "label of row " << row;
        }
    }
}

TEST(Font8, SheetHasThePixelsOfTheFontFile) {
    ScratchDir dir;
    // In 20 columns, 300 characters fill 15 rows exactly, and the height is (1 + 9 * 15) * 3 = 408
    // pixels.
    const std::string font = font_bytes(std::size_t{300} * 8, 7);
    write_file(dir / "font.fnt", font);
    const ToolRun run =
        font8_in(dir.path(), {"sheet", "font.fnt", "-o", "sheet.png", "--scale", "3", "--columns", "20"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.error_output, "");
    expect_sheet_of(decode_png(dir / "sheet.png"), font, 3, 20);
}

// font2c's files of a font file give the same sheet as the font file, by
// default at scale 4 in 32 columns: five files, read back to the end of data.
TEST(Font8, SheetOfFontSourceFilesIsThatOfTheFontFile) {
    ScratchDir dir;
    // Four source files hold 16384 bytes each, and the fifth takes the remaining 805. Those are
    // 100 whole characters and five bytes of another, so a partial character is covered as well.
    const std::string font = font_bytes(4 * 16384 + 8 * 100 + 5, 8);
    write_file(dir / "font.fnt", font);
    ASSERT_EQ(run_tool(dir.path(), {"font.fnt"}, font2c()).status, 0);
    // The files are named in order, and neither --scale nor --columns is given, so the defaults of
    // 4 and 32 are what the comparison below tests.
    ASSERT_EQ(font8_in(dir.path(), {"sheet", "font01.c", "font02.c", "font03.c", "font04.c", "font05.c", "-o",
                                    "files.png"})
                  .status,
              0);
    std::string padded = font;
    padded.append(3, '\0');  // the partial last character, as the sheet draws it
    expect_sheet_of(decode_png(dir / "files.png"), padded, 4, 32);
}

// --- show ---

// The pixels that the block characters of `show` stand for, two rows a line.
std::vector<Glyph> glyphs_shown(const std::string& text, std::size_t count) {
    std::vector<std::string> lines;
    // A line counts only once its newline is found, so text after the last newline is left out.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(text.substr(at, end - at));
    }
    std::vector<Glyph> glyphs(count);
    for (std::size_t pair = 0; pair < 4; ++pair) {
        const std::string& line = lines.at(1 + pair);
        std::size_t at = 0;
        // The position is carried along rather than computed, because a character's width in bytes
        // depends on how many of its pixels are blank.
        for (std::size_t g = 0; g < count; ++g, ++at) {  // one blank between characters
            for (int x = 0; x < 8; ++x) {
                // Block characters take three bytes in UTF-8 and a blank takes one, which decides
                // how far to step. A full block inks both rows, and the half blocks only the upper
                // or the lower one. Trailing blanks must be present in the line, since compare
                // throws when it starts past the end.
                const bool full = line.compare(at, 3, "\u2588") == 0;
                const bool top = full || line.compare(at, 3, "\u2580") == 0;
                const bool bottom = full || line.compare(at, 3, "\u2584") == 0;
                at += top || bottom ? 3 : 1;
                // Line pair 0 fills rows 0 and 1, pair 1 rows 2 and 3, and so on; x = 0 sets bit
                // 0x80, the leftmost pixel.
                glyphs[g][2 * pair] |= static_cast<std::uint8_t>(top ? 0x80 >> x : 0);
                glyphs[g][2 * pair + 1] |= static_cast<std::uint8_t>(bottom ? 0x80 >> x : 0);
            }
        }
    }
    return glyphs;
}

TEST(Font8, ShowDrawsTheCharactersWithTheirCodes) {
    ScratchDir dir;
    // The file numbers its characters from 0, so code 0x20 of the file is code point 0x21 + 0x20 =
    // 0x41, the A, and 0x21 is a blank. One drawn and one empty character are shown side by side.
    const std::string font = tiny_font(0x21, 0x67);
    write_file(dir / "tiny.fnt", font);
    const ToolRun run = font8_in(dir.path(), {"show", "tiny.fnt", "--from", "0x20", "--count", "2"});
    EXPECT_EQ(run.status, 0);
    // Each code takes six places and three blanks follow, which matches the eight pixels and one
    // blank of a drawn character. The last code has no blanks after it.
    ASSERT_EQ(run.output.substr(0, run.output.find('\n')), "0x0020   0x0021");
    const std::vector<Glyph> glyphs = glyphs_shown(run.output, 2);
    EXPECT_EQ(glyph_bytes(glyphs[0]), font.substr(std::size_t{0x20} * 8, 8));
    EXPECT_EQ(glyph_bytes(glyphs[1]), font.substr(std::size_t{0x21} * 8, 8));
}

// --- check ---

struct CheckCase {
    const char* what;
    std::function<void(const fs::path&)> change;
    int status;
    std::string error_output;
};

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

// A five-file conversion by the real font2c, then one change to its files.
TEST_P(CheckTest, GivesTheVerdict) {
    const CheckCase& c = GetParam();
    ScratchDir dir;
    fs::create_directory(dir / "src");
    // The size gives four full source files and a fifth of 1000 bytes, so that font03.c lies in
    // the middle and font05.c is the short last one.
    write_file(dir / "font.fnt", font_bytes(4 * 16384 + 1000, 9));
    ASSERT_EQ(run_tool(dir / "src", {"../font.fnt"}, font2c()).status, 0);
    c.change(dir / "src");
    const ToolRun in_folder = font8_in(dir / "src", {"check", "../font.fnt"});
    EXPECT_EQ(in_folder.status, c.status);
    EXPECT_EQ(in_folder.error_output, c.error_output);
    EXPECT_EQ(in_folder.output, "");
    // The same from elsewhere, with the folder named: file names include it.
    const ToolRun named = font8_in(dir.path(), {"check", "font.fnt", "src"});
    EXPECT_EQ(named.status, c.status);
    std::string with_folder = c.error_output;
    // The prefix "font8: " is seven characters long, so the folder lands before the file name:
    // "font8: src/font04.c: missing". An empty message has no name to extend and is left alone.
    if (!with_folder.empty()) with_folder.insert(7, "src/");
    EXPECT_EQ(named.error_output, with_folder);
    // A folder typed with its slash: the names as the user would type them.
    const ToolRun slashed = font8_in(dir.path(), {"check", "font.fnt", "src/"});
    EXPECT_EQ(slashed.status, c.status);
    EXPECT_EQ(slashed.error_output, with_folder);
}

// Replaces the first digit of the entry for byte `byte` of character `code`,
// which font03.c holds on line 9 + code - 0x1000.
void change_entry(const fs::path& file, std::uint32_t code, int byte) {
    std::string text = read_file(file);
    std::size_t at = 0;
    for (std::uint32_t line = 1; line < 9 + code - 0x1000; ++line) at = text.find('\n', at) + 1;
    // The entries start after four characters and take five each, and two more skip the "0x". For
    // byte 5 the offset is 4 + 25 + 2 = 31.
    char& digit = text[at + 4 + static_cast<std::size_t>(byte) * 5 + 2];
    // Whatever the digit was, the new one differs from it, so the byte always changes.
    digit = digit == '0' ? '1' : '0';
    write_file(file, text);
}

// The file that shares font2c's prefix but has a single digit, font6.c, must be ignored with
// status 0, while font06.c counts as extra even when empty. A missing file and a short one are
// told apart, and the short one is reported at the line where its data stop.
INSTANTIATE_TEST_SUITE_P(
    Font8, CheckTest,
    ::testing::Values(
        CheckCase{"the same", [](const fs::path&) {}, 0, ""},
        CheckCase{"one byte changed in font03.c",
                  [](const fs::path& d) { change_entry(d / "font03.c", 0x1234, 5); }, 1,
                  "font8: font03.c: differs at line " + std::to_string(9 + 0x234) + " (character 0x1234)\n"},
        CheckCase{
            "font03.c with LF line ends",
            [](const fs::path& d) {
                // Removes every carriage return, which alters every line that had one. The verdict
                // must then name the line ends as the cause instead of the first differing line.
                std::string text = read_file(d / "font03.c");
                std::erase(text, '\r');
                write_file(d / "font03.c", text);
            },
            1,
            "font8: font03.c: its lines end in LF, not CR LF; convert the font file again with font2c, and "
            "keep font*.c out of line-end conversion (the .gitattributes line \"font*.c -text\")\n"},
        CheckCase{
            "font05.c cut short",
            [](const fs::path& d) { write_file(d / "font05.c", read_file(d / "font05.c").substr(0, 240)); },
            1, "font8: font05.c: ends early, at line 9 (character 0x2000)\n"},
        CheckCase{"font04.c missing", [](const fs::path& d) { fs::remove(d / "font04.c"); }, 1,
                  "font8: font04.c: missing\n"},
        CheckCase{"an extra font06.c", [](const fs::path& d) { write_file(d / "font06.c", ""); }, 1,
                  "font8: font06.c: extra file\n"},
        CheckCase{"a file that only looks like one", [](const fs::path& d) { write_file(d / "font6.c", ""); },
                  0, ""}),
    NameFromWhat());

// --- errors ---

struct ErrorCase {
    const char* what;
    std::function<void(const fs::path&)> set_up;
    std::vector<std::string> args;
    std::string error_output;
};

class ErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// One line naming the file and the reason, exit status 2, and no file left
// behind but those there before.
TEST_P(ErrorTest, ReportsOneLineAndLeavesNothing) {
    const ErrorCase& c = GetParam();
    ScratchDir dir;
    c.set_up(dir.path());
    // Listed after set_up, so the files a case puts there are expected to remain and only new ones
    // fail the comparison.
    const std::vector<std::string> before = file_names(dir.path());
    const ToolRun run = font8_in(dir.path(), c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.error_output, c.error_output);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(file_names(dir.path()), before);
}

// For cases that need no files; it takes the folder only to fit the type of set_up.
void nothing(const fs::path& /*dir*/) {}

// A size cuts the copy after that many bytes, which is how the truncated inputs are made; the
// default copies the whole file.
void copy_of(const fs::path& from, const fs::path& to, std::size_t size = std::string::npos) {
    write_file(to, read_file(from).substr(0, size));
}

std::string tiny_bdf_of_size(int pixels) {
    std::string text = read_file(FIXTURES / "tiny.bdf");
    // The 12 is the length of "PIXEL_SIZE 8", so the whole entry is replaced. If the text were not
    // found, replace would throw. Only the declared size changes; the bitmaps stay as they are.
    text.replace(text.find("PIXEL_SIZE 8"), 12, "PIXEL_SIZE " + std::to_string(pixels));
    return text;
}

// The cuts in tiny.psf fall in different parts: 50 bytes hold the header of 32 and 18 of the 32
// glyph bytes, while 70 reach six bytes into the Unicode table. Each therefore gives its own
// message. A source that exists is used for the missing output folder, so that only the output can
// fail.
INSTANTIATE_TEST_SUITE_P(
    Font8, ErrorTest,
    ::testing::Values(
        ErrorCase{"missing source",
                  nothing,
                  {"build", "missing.bdf", "-o", "out.fnt"},
                  "font8: missing.bdf: No such file or directory\n"},
        ErrorCase{"not a font",
                  [](const fs::path& d) { write_file(d / "junk.ttf", font_bytes(3000)); },
                  {"build", "junk.ttf", "-o", "out.fnt"},
                  "font8: junk.ttf: not a font (BDF, PCF, TrueType, OpenType or PSF)\n"},
        ErrorCase{"truncated PSF",
                  [](const fs::path& d) { copy_of(FIXTURES / "tiny.psf", d / "cut.psf", 50); },
                  {"build", "cut.psf", "-o", "out.fnt"},
                  "font8: cut.psf: truncated: glyphs missing\n"},
        ErrorCase{"truncated PSF table",
                  [](const fs::path& d) { copy_of(FIXTURES / "tiny.psf", d / "cut.psf", 70); },
                  {"build", "cut.psf", "-o", "out.fnt"},
                  "font8: cut.psf: truncated or malformed Unicode table\n"},
        ErrorCase{
            "truncated gzip",
            [](const fs::path& d) { copy_of(CONSOLE_FONTS / "Lat15-VGA8.psf.gz", d / "cut.psf.gz", 900); },
            {"build", "cut.psf.gz", "-o", "out.fnt"},
            "font8: cut.psf.gz: truncated gzip data\n"},
        ErrorCase{"truncated BDF",
                  [](const fs::path& d) { copy_of(FIXTURES / "tiny.bdf", d / "cut.bdf", 300); },
                  {"build", "cut.bdf", "-o", "out.fnt"},
                  "font8: cut.bdf: not a font (BDF, PCF, TrueType, OpenType or PSF)\n"},
        ErrorCase{"no 8-pixel size",
                  [](const fs::path& d) { write_file(d / "big.bdf", tiny_bdf_of_size(16)); },
                  {"build", "big.bdf", "-o", "out.fnt"},
                  "font8: big.bdf: no 8-pixel size (bitmap sizes: 16)\n"},
        ErrorCase{"output folder missing",
                  nothing,
                  {"build", (FIXTURES / "tiny.psf").string(), "-o", "no/out.fnt"},
                  "font8: no/out.fnt: No such file or directory\n"},
        ErrorCase{"sheet of a malformed font source file",
                  [](const fs::path& d) {
                      std::string text(read_file(FIXTURES / "../../font2c/golden/font01_16_bytes.c"));
                      // The replacement is as long as the entry it overwrites, so the line keeps
                      // its shape and only the digits are wrong.
                      text.replace(text.find("0x0A"), 4, "0xZZ");
                      write_file(d / "font01.c", text);
                  },
                  {"sheet", "font01.c", "-o", "sheet.png"},
                  "font8: font01.c: line 10: malformed entry\n"},
        ErrorCase{"sheet of a font source file under another name",
                  [](const fs::path& d) {
                      // The contents are those of a valid source file, so the name alone can be
                      // the reason for the error.
                      copy_of(FIXTURES / "../../font2c/golden/font01_16_bytes.c", d / "glyphs.c");
                  },
                  {"sheet", "glyphs.c", "-o", "sheet.png"},
                  "font8: glyphs.c: not named as font2c names its files (font01.c, font02.c, ...)\n"},
        ErrorCase{"check of a missing font file",
                  nothing,
                  {"check", "missing.fnt"},
                  "font8: missing.fnt: No such file or directory\n"},
        ErrorCase{"check of a missing folder",
                  [](const fs::path& d) { write_file(d / "font.fnt", "12345678"); },
                  {"check", "font.fnt", "nowhere"},
                  "font8: nowhere: No such file or directory\n"}),
    NameFromWhat());

// A wrong command line and the first line it must print, newline included.
struct UsageCase {
    const char* what;
    std::vector<std::string> args;
    std::string first_line;
};

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

// A wrong command line: its reason, then the usage; exit status 2, no file.
TEST_P(UsageTest, ReportsTheReasonAndTheUsage) {
    const UsageCase& c = GetParam();
    ScratchDir dir;
    // Gives the commands a file that exists, so the error comes from the command line and not from
    // a missing input.
    write_file(dir / "font.fnt", font_bytes(64));
    const ToolRun run = font8_in(dir.path(), c.args);
    EXPECT_EQ(run.status, 2);
    // Adding 1 keeps the newline in the comparison. If there were none, npos + 1 wraps to 0 and
    // the empty string fails the test.
    EXPECT_EQ(run.error_output.substr(0, run.error_output.find('\n') + 1), c.first_line);
    // The newline at the front of the searched text requires the usage to begin a line of its own
    // after the reason.
    EXPECT_NE(run.error_output.find("\nusage: font8 build INPUT_FONT -o FONT_FILE"), std::string::npos);
    EXPECT_EQ(file_names(dir.path()), std::vector<std::string>{"font.fnt"});
}

// The first line names only the option or command at fault. A range whose first code is above its
// last, 0x7E-0x20, gets the same message as a malformed order, and a scale of 0 lies just below
// the accepted 1 to 64.
INSTANTIATE_TEST_SUITE_P(
    Font8, UsageTest,
    ::testing::Values(
        UsageCase{"no command", {}, "font8: no command\n"},
        UsageCase{"unknown command", {"draw", "font.fnt"}, "font8: unknown command draw\n"},
        UsageCase{"no output", {"build", "font.fnt"}, "font8: build takes one INPUT_FONT and -o FONT_FILE\n"},
        UsageCase{"range backwards",
                  {"build", (FIXTURES / "tiny.bdf").string(), "-o", "x.fnt", "--order", "unicode:0x7E-0x20"},
                  "font8: --order is jis0208, unicode:FIRST-LAST or native\n"},
        UsageCase{"unknown layout",
                  {"build", (FIXTURES / "tiny.bdf").string(), "-o", "x.fnt", "--layout", "cols"},
                  "font8: --layout is rows, rows-lsb or columns\n"},
        UsageCase{"scale 0",
                  {"sheet", "font.fnt", "-o", "x.png", "--scale", "0"},
                  "font8: --scale takes a number from 1 to 64\n"},
        UsageCase{"unknown option", {"show", "font.fnt", "--form", "3"}, "font8: unknown option --form\n"},
        UsageCase{"check with three names",
                  {"check", "font.fnt", ".", "."},
                  "font8: check takes FONT_FILE [DIR]\n"}),
    NameFromWhat());

}  // namespace
}  // namespace font8
