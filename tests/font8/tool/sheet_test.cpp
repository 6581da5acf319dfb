// font8 sheet: the PNG it draws of font files and of font source files,
// decoded back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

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
    const int rows = (characters + columns - 1) / columns;
    ASSERT_EQ(picture.width, (4 * 8 + 1 + 9 * columns) * scale);
    ASSERT_EQ(picture.height, (1 + 9 * rows) * scale);
    for (int i = 0; i < characters; ++i) {
        Glyph glyph{};
        std::copy_n(font.begin() + std::ptrdiff_t{i} * 8, 8, glyph.begin());
        EXPECT_TRUE(shows(picture, scale, 33 + 9 * (i % columns), 1 + 9 * (i / columns), glyph))
            << "character " << i;
    }
    for (int row = 0; row < rows; ++row) {
        const int code = row * columns;
        for (int digit = 0; digit < 4; ++digit) {
            EXPECT_TRUE(
                shows(picture, scale, 8 * digit, 1 + 9 * row, hexdigit(code >> (4 * (3 - digit)) & 15)))
                << "label of row " << row;
        }
    }
}

TEST(Font8Sheet, HasThePixelsOfTheFontFileAtTheScaleAndColumnsAskedFor) {
    ScratchDir dir;
    const std::string font = font_bytes(std::size_t{300} * 8, 7);
    write_file(dir / "font.fnt", font);
    const ToolRun run =
        run_font8(dir.path(), {"sheet", "font.fnt", "-o", "sheet.png", "--scale", "3", "--columns", "20"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_output, "");
    expect_sheet_of(decode_png(dir / "sheet.png"), font, 3, 20);
}

// By default at scale 4 in 32 columns: five files, read back to the end of data.
TEST(Font8Sheet, OfFontSourceFilesIsThatOfTheirFontFile) {
    ScratchDir dir;
    const std::string font = font_bytes(4 * 16384 + 8 * 100 + 5, 8);
    write_file(dir / "font.fnt", font);
    ASSERT_EQ(font2c_in(dir.path(), {"font.fnt"}).exit_status, 0);
    ASSERT_EQ(run_font8(dir.path(), {"sheet", "font01.c", "font02.c", "font03.c", "font04.c", "font05.c",
                                     "-o", "files.png"})
                  .exit_status,
              0);
    std::string padded = font;
    padded.append(3, '\0');  // the partial last character, as the sheet draws it
    expect_sheet_of(decode_png(dir / "files.png"), padded, 4, 32);
}

// The README's picture is what sheet draws of the sample font today, and reads back into it.
TEST(Font8Sheet, OfTheSampleFontIsTheReadmesPicture) {
    ScratchDir dir;
    const fs::path examples = fs::path(FONT8_TEST_DIR) / "../../examples";
    ASSERT_EQ(run_font8(dir.path(), {"sheet", (examples / "hexdigits.fnt").string(), "-o", "drawn.png",
                                     "--columns", "16"})
                  .exit_status,
              0);
    const Picture kept = decode_png(examples / "hexdigits.png");
    const Picture drawn = decode_png(dir / "drawn.png");
    EXPECT_EQ(kept.width, drawn.width);
    EXPECT_EQ(kept.height, drawn.height);
    EXPECT_TRUE(kept.gray == drawn.gray)
        << "examples/hexdigits.png is not what sheet draws: redraw it with "
           "font8 sheet examples/hexdigits.fnt -o examples/hexdigits.png --columns 16";
    EXPECT_EQ(font8_chunk(examples / "hexdigits.png"), font8_chunk(dir / "drawn.png"));
    ASSERT_EQ(
        run_font8(dir.path(), {"build", (examples / "hexdigits.png").string(), "-o", "back.fnt"}).exit_status,
        0);
    EXPECT_EQ(read_file(dir / "back.fnt"), read_file(examples / "hexdigits.fnt"));
}

}  // namespace
}  // namespace font8::testing
