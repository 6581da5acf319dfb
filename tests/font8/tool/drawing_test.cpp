// What sheet and show draw: every layout that build writes, codes from
// --first or as JIS row-cell, each input in rows of its own under its name,
// font source files in font-number order, all through the real executable.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "expected_layout.h"
#include "font8_process.h"
#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;
using font2c::testing::expected_font_sources;

// An F with a pixel at the bottom right: no two layouts store it alike.
//   #######.
//   #.......
//   ####....
//   #.......  (and two more such rows)
//   #.......
//   .......#
constexpr Glyph F_GLYPH = {0xFE, 0x80, 0xF0, 0x80, 0x80, 0x80, 0x80, 0x01};
// The F as show draws it: two pixel rows a line.
constexpr std::string_view F_SHOWN =
    "\u2588\u2580\u2580\u2580\u2580\u2580\u2580 \n"
    "\u2588\u2580\u2580\u2580    \n"
    "\u2588       \n"
    "\u2580      \u2584\n";

// A font file of `count` characters, character i holding the byte i in each of its 8 bytes.
std::string numbered_font(std::size_t count) {
    std::string font;
    for (std::size_t i = 0; i < count; ++i) font.append(8, static_cast<char>(i));
    return font;
}

// The first line of show's output.
std::string first_line(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// The texts of the iTXt chunks of a PNG file, read chunk by chunk apart from libpng.
std::vector<std::string> itxt_texts(const fs::path& path) {
    const std::string png = read_file(path);
    std::vector<std::string> texts;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<std::uint8_t>(png[i]));
        };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (png.compare(at + 4, 4, "iTXt") == 0) {
            // keyword NUL, compression flag and method, language NUL, translated keyword NUL, text
            const std::string data = png.substr(at + 8, length);
            std::size_t text = data.find('\0') + 3;
            text = data.find('\0', text) + 1;
            text = data.find('\0', text) + 1;
            texts.push_back(data.substr(0, data.find('\0')) + ": " + data.substr(text));
        }
        at += 12 + length;
    }
    return texts;
}

// --- layouts ---

struct LayoutCase {
    const char* what;
    const char* layout;
    Glyph stored;  // F_GLYPH as build writes it in the layout
};

class DrawnLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DrawnLayoutTest, ShowDrawsTheGlyph) {
    ScratchDir dir;
    write_file(dir / "f.fnt", glyph_bytes(GetParam().stored));
    const ToolRun ended = run_font8(dir.path(), {"show", "f.fnt", "--layout", GetParam().layout});
    EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
    EXPECT_EQ(ended.output, "0x0000\n" + std::string(F_SHOWN));
}

// The sheet of the one character: its cell holds the F, whatever the layout it was stored in.
TEST_P(DrawnLayoutTest, SheetDrawsTheGlyph) {
    ScratchDir dir;
    write_file(dir / "f.fnt", glyph_bytes(GetParam().stored));
    const ToolRun ended = run_font8(
        dir.path(), {"sheet", "f.fnt", "-o", "f.png", "--scale", "1", "--layout", GetParam().layout});
    ASSERT_EQ(ended.exit_status, 0) << ended.error_output;
    const SheetPage page = page_of(rows_of({{0, {F_GLYPH}}}, 32), 1, 32, Numbering::hexadecimal);
    EXPECT_TRUE(same_pixels(decode_png(dir / "f.png"), draw_page(page, Numbering::hexadecimal), 1));
}

// rows-lsb mirrors each row; columns makes byte x pixel column x, the top pixel in bit 0.
INSTANTIATE_TEST_SUITE_P(
    Font8, DrawnLayoutTest,
    ::testing::Values(LayoutCase{"rows", "rows", F_GLYPH},
                      LayoutCase{"rows_lsb", "rows-lsb", {0x7F, 0x01, 0x0F, 0x01, 0x01, 0x01, 0x01, 0x80}},
                      LayoutCase{"columns", "columns", {0x7F, 0x05, 0x05, 0x05, 0x01, 0x01, 0x01, 0x80}}),
    NameFromWhat());

// --- codes ---

struct CodesCase {
    const char* what;
    std::vector<std::string> args;
    std::string codes;  // the first line of show's output
};

class ShownCodesTest : public ::testing::TestWithParam<CodesCase> {};

// A font file of 200 characters, and font01.c made of it.
TEST_P(ShownCodesTest, AreTheCharactersReal) {
    ScratchDir dir;
    const std::string font = numbered_font(200);
    write_file(dir / "f.fnt", font);
    write_file(dir / "font01.c", expected_font_sources(font).at(0));
    std::vector<std::string> args{"show"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ToolRun ended = run_font8(dir.path(), args);
    EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
    EXPECT_EQ(first_line(ended.output), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Font8, ShownCodesTest,
    ::testing::Values(
        CodesCase{"from_0_without_first", {"f.fnt", "--count", "2"}, "0x0000   0x0001"},
        CodesCase{"from_first", {"f.fnt", "--first", "0x20", "--count", "2"}, "0x0020   0x0021"},
        CodesCase{"from_chooses_among_the_real_codes",
                  {"f.fnt", "--first", "0x20", "--from", "0x41", "--count", "2"},
                  "0x0041   0x0042"},
        CodesCase{"first_moves_a_font_source_file_too",
                  {"font01.c", "--first", "0x3000", "--count", "1"},
                  "0x3000"},
        CodesCase{"first_beyond_four_digits", {"f.fnt", "--first", "0x1F600", "--count", "1"}, "0x1F600"},
        CodesCase{
            "jis_row_cell_of_the_first", {"f.fnt", "--order", "jis0208", "--count", "2"}, "01-01    01-02"},
        CodesCase{"jis_row_cell_at_the_end_of_a_row",
                  {"f.fnt", "--order", "jis0208", "--from", "93", "--count", "2"},
                  "01-94    02-01"},
        CodesCase{"cp437_in_two_digits",
                  {"f.fnt", "--order", "cp437", "--from", "0xC6", "--count", "2"},
                  "0xC6     0xC7"},
        CodesCase{
            "jisx0201_in_two_digits", {"f.fnt", "--order", "jisx0201", "--count", "2"}, "0x00     0x01"},
        CodesCase{"single_byte_order_beyond_a_byte",
                  {"f.fnt", "--order", "cp437", "--first", "0x100", "--count", "1"},
                  "0x100"},
        CodesCase{"sjis_in_four_digits",
                  {"f.fnt", "--order", "sjis", "--first", "0x8140", "--count", "2"},
                  "0x8140   0x8141"},
        CodesCase{"jis_in_four_digits",
                  {"font01.c", "--order", "jis", "--from", "0x21", "--count", "1"},
                  "0x0021"}),
    NameFromWhat());

struct LabelCase {
    const char* what;
    std::vector<std::string> options;
    Numbering numbering;
    std::uint32_t code;       // of the one character drawn, byte `code` in each of its rows
    std::string label;        // its row's label
    std::string last_header;  // of the last of 11 columns
};

class SheetLabelTest : public ::testing::TestWithParam<LabelCase> {};

// A character of a font file of 200, drawn in 11 columns at scale 1: its
// row's label and the headers are in the order's numbering, in the sample font's
// digits (and a dash), and the sheet is as wide as its label.
TEST_P(SheetLabelTest, NamesTheRowInTheOrdersNumbering) {
    const LabelCase& c = GetParam();
    ScratchDir dir;
    write_file(dir / "f.fnt", numbered_font(200));
    std::vector<std::string> args{"sheet", "f.fnt",     "-o", "f.png",   "--scale",
                                  "1",     "--columns", "11", "--count", "1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun ended = run_font8(dir.path(), args);
    ASSERT_EQ(ended.exit_status, 0) << ended.error_output;
    ASSERT_EQ(row_label(c.code, c.numbering), c.label);
    ASSERT_EQ(column_header(10, 11, c.numbering), c.last_header);
    const auto byte = static_cast<std::uint8_t>(c.code);
    const SheetPage page = page_of(
        rows_of({{c.code, {Glyph{byte, byte, byte, byte, byte, byte, byte, byte}}}}, 11), 1, 11, c.numbering);
    const Picture picture = decode_png(dir / "f.png");
    EXPECT_EQ(picture.width, 1 + 8 * static_cast<int>(c.label.size()) + 4 + 9 * 11 + 1);
    EXPECT_TRUE(same_pixels(picture, draw_page(page, c.numbering), 1));
}

// The character at code 94 + 1 is JIS row 2, cell 2; a single-byte order
// labels its rows in two digits; codes past 0xFFFF take more than four.
// JIS row-cell sheets number their columns in decimal.
INSTANTIATE_TEST_SUITE_P(
    Font8, SheetLabelTest,
    ::testing::Values(
        LabelCase{"jis_row_cell",
                  {"--order", "jis0208", "--from", "95"},
                  Numbering::jis_row_cell,
                  95,
                  "02-02",
                  "10"},
        LabelCase{"single_byte_in_two_digits",
                  {"--order", "cp437", "--from", "0x20"},
                  Numbering::single_byte,
                  0x20,
                  "20",
                  "A"},
        LabelCase{"four_digits", {"--from", "0x41"}, Numbering::hexadecimal, 0x41, "0041", "A"},
        LabelCase{"five_digits", {"--first", "0x1F600"}, Numbering::hexadecimal, 0x1F600, "1F600", "A"}),
    NameFromWhat());

// --- inputs ---

// Two inputs of 3 and 2 characters, 2 a row: the second starts the third
// row of cells, under a line of ink across the sheet; each is named in the PNG.
TEST(Font8Drawing, SheetStartsEachInputOnARowOfItsOwn) {
    ScratchDir dir;
    write_file(dir / "a.fnt", std::string(std::size_t{3} * 8, '\xFF'));
    write_file(dir / "b.fnt", std::string(std::size_t{2} * 8, '\x81'));
    const ToolRun ended =
        run_font8(dir.path(), {"sheet", "a.fnt", "b.fnt", "-o", "s.png", "--scale", "1", "--columns", "2"});
    ASSERT_EQ(ended.exit_status, 0) << ended.error_output;
    const std::vector<SheetRow> rows =
        rows_of({{0, std::vector<Glyph>(3, Glyph{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
                 {0, std::vector<Glyph>(2, Glyph{0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81})}},
                2);
    ASSERT_EQ(rows.size(), 3U);
    ASSERT_TRUE(rows[1].line_below);
    const Picture picture = decode_png(dir / "s.png");
    // Headers of one digit: the grid starts at unit y 1 + 8 + 4 = 13; the
    // gap below row 2 is at 13 + 9 * 2 = 31, the one below row 1 at 22.
    for (const int x : {0, picture.width - 1}) {
        EXPECT_EQ(picture.at(x, 31), INK) << "between the inputs, at " << x;
        EXPECT_EQ(picture.at(x, 22), GAP) << "between rows of one input, at " << x;
    }
    EXPECT_TRUE(same_pixels(
        picture, draw_page(page_of(rows, 1, 2, Numbering::hexadecimal), Numbering::hexadecimal), 1));
    EXPECT_EQ(itxt_texts(dir / "s.png"),
              (std::vector<std::string>{"Comment: row 1: a.fnt", "Comment: row 3: b.fnt"}));
}

TEST(Font8Drawing, ShowHeadsEachInputWithItsName) {
    ScratchDir dir;
    write_file(dir / "a.fnt", glyph_bytes(F_GLYPH));
    write_file(dir / "b.fnt", glyph_bytes(F_GLYPH));
    const ToolRun ended = run_font8(dir.path(), {"show", "a.fnt", "b.fnt", "--first", "7"});
    EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
    EXPECT_EQ(ended.output, "==> a.fnt <==\n0x0007\n" + std::string(F_SHOWN) + "\n==> b.fnt <==\n0x0007\n" +
                                std::string(F_SHOWN));
}

// Writes the font source files of the given numbers, of a font of 11 files, into `folder`.
void write_font_sources(const fs::path& folder, const std::vector<int>& numbers) {
    const std::vector<std::string> sources = expected_font_sources(numbered_font(std::size_t{11} * 2048));
    fs::create_directories(folder);
    for (const int number : numbers) {
        const std::string name = "font" + std::string(number < 10 ? "0" : "") + std::to_string(number) + ".c";
        write_file(folder / name, sources.at(static_cast<std::size_t>(number - 1)));
    }
}

struct OrderCase {
    const char* what;
    std::vector<std::string> inputs;
    std::vector<std::string> named;  // the sheet's iTXt texts, 2048 characters being 2 rows
};

class InputOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(InputOrderTest, TakesFontSourceFilesByFontNumber) {
    ScratchDir dir;
    write_font_sources(dir.path(), {1, 2, 9, 10, 11});
    write_font_sources(dir / "b", {1, 2});
    write_file(dir / "x.fnt", std::string(8, '\0'));
    std::vector<std::string> args{"sheet", "-o", "s.png", "--scale", "1", "--columns", "1024"};
    args.insert(args.end(), GetParam().inputs.begin(), GetParam().inputs.end());
    const ToolRun ended = run_font8(dir.path(), args);
    ASSERT_EQ(ended.exit_status, 0) << ended.error_output;
    EXPECT_EQ(itxt_texts(dir / "s.png"), GetParam().named);
}

INSTANTIATE_TEST_SUITE_P(Font8, InputOrderTest,
                         ::testing::Values(OrderCase{"as_the_shell_sorts_font1_and_font0",
                                                     {"font10.c", "font11.c", "font09.c"},
                                                     {"Comment: row 1: font09.c", "Comment: row 3: font10.c",
                                                      "Comment: row 5: font11.c"}},
                                           OrderCase{
                                               "each_folder_where_its_first_file_is_given",
                                               {"b/font02.c", "font02.c", "x.fnt", "b/font01.c", "font01.c"},
                                               {"Comment: row 1: b/font01.c", "Comment: row 3: b/font02.c",
                                                "Comment: row 5: font01.c", "Comment: row 7: font02.c",
                                                "Comment: row 9: x.fnt"}}),
                         NameFromWhat());

struct RefusedCase {
    const char* what;
    std::vector<std::string> args;
    std::string error;
};

class RefusedDrawingTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedDrawingTest, SaysWhyAndWritesNothing) {
    ScratchDir dir;
    write_font_sources(dir / "src", {1, 2, 9, 11});
    write_file(dir / "f.fnt", std::string(8, '\0'));
    write_file(dir / "empty.fnt", "");
    const ToolRun ended = run_font8(dir.path(), GetParam().args);
    EXPECT_EQ(ended.exit_status, 2);
    EXPECT_EQ(first_line(ended.error_output) + "\n", GetParam().error);
    EXPECT_EQ(ended.output, "");
    EXPECT_EQ(file_names(dir.path()), (std::vector<std::string>{"empty.fnt", "f.fnt", "src"}));
}

INSTANTIATE_TEST_SUITE_P(
    Font8, RefusedDrawingTest,
    ::testing::Values(RefusedCase{"a_gap_between_font_source_files",
                                  {"show", "src/font11.c", "src/font09.c"},
                                  "font8: src/font10.c: missing (between font09.c and font11.c)\n"},
                      RefusedCase{"a_gap_of_several_files",
                                  {"sheet", "src/font02.c", "src/font09.c", "-o", "s.png"},
                                  "font8: src/font03.c: missing (between font02.c and font09.c)\n"},
                      RefusedCase{"a_font_source_file_given_twice",
                                  {"show", "src/font01.c", "src/font02.c", "src/font01.c"},
                                  "font8: src/font01.c: given twice\n"},
                      RefusedCase{
                          "an_order_of_no_name",
                          {"show", "f.fnt", "--order", "ascii"},
                          "font8: --order is jis0208, cp437, sjis, jisx0201, jis, unicode:FIRST-LAST, "
                          "encoding:FIRST-LAST or native\n"},
                      RefusedCase{"first_with_jis_row_cell",
                                  {"sheet", "f.fnt", "-o", "s.png", "--order", "jis0208", "--first", "1"},
                                  "font8: --first and --order jis0208 exclude each other\n"},
                      RefusedCase{"an_unknown_layout",
                                  {"show", "f.fnt", "--layout", "cols"},
                                  "font8: --layout is rows, rows-lsb or columns\n"},
                      RefusedCase{"a_sheet_of_no_character",
                                  {"sheet", "empty.fnt", "-o", "s.png"},
                                  "font8: s.png: no character to draw: the inputs hold none\n"},
                      RefusedCase{"a_sheet_of_no_character_to_standard_output",
                                  {"sheet", "empty.fnt", "-o", "-"},
                                  "font8: standard output: no character to draw: the inputs hold none\n"},
                      RefusedCase{"a_sheet_of_no_character_asked_for",
                                  {"sheet", "f.fnt", "-o", "s.png", "--count", "0"},
                                  "font8: --count takes a number from 1 to 4294967295\n"},
                      RefusedCase{"codes_beyond_32_bits",
                                  {"show", "src/font02.c", "--first", "0xFFFFF800"},
                                  "font8: src/font02.c: codes beyond 0xFFFFFFFF from --first 0xFFFFF800\n"}),
    NameFromWhat());

}  // namespace
}  // namespace font8::testing
