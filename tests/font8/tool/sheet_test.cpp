// font8 sheet: the PNG it draws of font files and of font source files,
// decoded and compared pixel by pixel with the sheet that the tests' own
// geometry draws: margin, column headers, row labels, cells and the lines
// between inputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

const fs::path EXAMPLES = fs::path(FONT8_TEST_DIR) / "../../examples";

// The one page of `inputs` at that scale and columns, labelled in hexadecimal.
Picture expected_sheet(const std::vector<SheetInput>& inputs, int scale, int columns) {
    return draw_page(page_of(rows_of(inputs, columns), scale, columns, Numbering::hexadecimal),
                     Numbering::hexadecimal);
}

// 300 characters in rows of 20: 15 rows, labels of four digits, headers of two (0x13 the last).
TEST(Font8Sheet, HasThePixelsOfTheFontFileAtTheScaleAndColumnsAskedFor) {
    ScratchDir dir;
    const std::string font = font_bytes(std::size_t{300} * 8, 7);
    write_file(dir / "font.fnt", font);
    const ToolRun run =
        run_font8(dir.path(), {"sheet", "font.fnt", "-o", "sheet.png", "--scale", "3", "--columns", "20"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_output, "");
    EXPECT_TRUE(same_pixels(decode_png(dir / "sheet.png"), expected_sheet({{0, glyphs_of(font)}}, 3, 20), 3));
    EXPECT_EQ(font8_chunk(dir / "sheet.png"),
              "version 2\nscale 3\ncolumns 20\nlayout rows\nfirst 0\ninput 0 300 8\n");
}

// By default at scale 4 in 32 columns: five files, each an input on rows of
// its own under a line, read back to the end of data.
TEST(Font8Sheet, OfFontSourceFilesIsThatOfTheirFontFile) {
    ScratchDir dir;
    const std::string font = font_bytes(4 * 16384 + 8 * 100 + 5, 8);
    write_file(dir / "font.fnt", font);
    ASSERT_EQ(font2c_in(dir.path(), {"font.fnt"}).exit_status, 0);
    ASSERT_EQ(run_font8(dir.path(), {"sheet", "font01.c", "font02.c", "font03.c", "font04.c", "font05.c",
                                     "-o", "files.png"})
                  .exit_status,
              0);
    std::vector<SheetInput> files;
    for (std::uint32_t file = 0; file < 5; ++file)
        files.push_back({2048 * file, glyphs_of(font.substr(std::size_t{16384} * file, 16384))});
    EXPECT_TRUE(same_pixels(decode_png(dir / "files.png"), expected_sheet(files, 4, 32), 4));
}

// The README's picture is what sheet draws of the sample font today, as the
// format lays it out, and reads back into it.
TEST(Font8Sheet, OfTheSampleFontIsTheReadmesPicture) {
    ScratchDir dir;
    ASSERT_EQ(run_font8(dir.path(), {"sheet", (EXAMPLES / "hexdigits.fnt").string(), "-o", "drawn.png",
                                     "--columns", "16"})
                  .exit_status,
              0);
    const Picture kept = decode_png(EXAMPLES / "hexdigits.png");
    EXPECT_TRUE(same_pixels(decode_png(dir / "drawn.png"), kept, 4))
        << "examples/hexdigits.png is not what sheet draws: redraw it with "
           "font8 sheet examples/hexdigits.fnt -o examples/hexdigits.png --columns 16";
    EXPECT_TRUE(
        same_pixels(kept, expected_sheet({{0, glyphs_of(read_file(EXAMPLES / "hexdigits.fnt"))}}, 4, 16), 4));
    EXPECT_EQ(font8_chunk(EXAMPLES / "hexdigits.png"), font8_chunk(dir / "drawn.png"));
    ASSERT_EQ(
        run_font8(dir.path(), {"build", (EXAMPLES / "hexdigits.png").string(), "-o", "back.fnt"}).exit_status,
        0);
    EXPECT_EQ(read_file(dir / "back.fnt"), read_file(EXAMPLES / "hexdigits.fnt"));
}

}  // namespace
}  // namespace font8::testing
