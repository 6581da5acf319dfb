// font8 build of a sheet: what sheet drew reads back bit for bit, an edit
// changes exactly its bit, a sheet saved again by a paint program reads the
// same, and everything that would be a wrong byte is refused by name.
#include <gtest/gtest.h>

#include <cstddef>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <zlib.h>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

// Pixel (x, y) of a picture.
std::uint8_t& pixel_at(Picture& picture, int x, int y) {
    // Pixels lie row after row, one byte each, so (x, y) is at y * width + x. The casts come
    // before the multiplication, so a large picture cannot overflow int. Nothing checks the range:
    // callers must keep x and y inside the picture. The reference lets them assign to the pixel.
    return picture.gray[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                        static_cast<std::size_t>(x)];
}

// Where the cells lie on the sheet of one font file of `characters` from
// code 0: labels of four digits, headers of the columns' digits.
SheetPlan plan_of(int characters, int scale, int columns) {
    // The glyphs are blank because only their number affects where cells lie. The plan comes from
    // font8's own page layout, so the tests follow it if the spacing changes. It fits only sheets
    // drawn with the same scale and columns, and not those with other labels, such as a JIS order
    // or a high first code.
    return page_of(rows_of({{0, std::vector<Glyph>(static_cast<std::size_t>(characters))}}, columns), scale,
                   columns, Numbering::hexadecimal)
        .plan;
}

// Pixel (x, y) of the first pixel of unit (x, y) of character `index`'s cell.
int pixel_x(const SheetPlan& plan, int index, int x) {
    // The plan counts in units, so x is added before multiplying by the scale. Character 10 in 8
    // columns is in column 2. An x of 8 is allowed and gives the first unit right of the cell,
    // which the gap case uses.
    return (plan.cell_x(index % plan.columns) + x) * plan.scale;
}
int pixel_y(const SheetPlan& plan, int index, int y) {
    // Dividing by the columns gives the row of cells: character 10 in 8 columns is in row 1,
    // counted from 0.
    return (plan.cell_y(index / plan.columns) + y) * plan.scale;
}

// Paints unit (x, y) of character `index`'s cell at `level`, every pixel of its block.
void paint_unit(Picture& picture, const SheetPlan& plan, int index, int x, int y, std::uint8_t level) {
    // The full block of scale x scale pixels is painted, 9 pixels at scale 3. Painting fewer would
    // leave the unit in two tones, which build refuses.
    for (int py = 0; py < plan.scale; ++py) {
        for (int px = 0; px < plan.scale; ++px)
            pixel_at(picture, pixel_x(plan, index, x) + px, pixel_y(plan, index, y) + py) = level;
    }
}

// The size is in bytes, not characters, so a case can end in the middle of a character. The
// options go to sheet alone.
struct Geometry {
    const char* name;
    std::size_t bytes;
    std::vector<std::string> options;
};

class Font8SheetRoundTrip : public ::testing::TestWithParam<Geometry> {};

// A sheet of a whole font file reads back into that font file, bit for bit.
TEST_P(Font8SheetRoundTrip, BuildsTheFontFileThatSheetDrew) {
    ScratchDir dir;
    const std::string font = font_bytes(GetParam().bytes, 11);
    write_file(dir / "font.fnt", font);
    std::vector<std::string> sheet = {"sheet", "font.fnt", "-o", "sheet.png"};
    sheet.insert(sheet.end(), GetParam().options.begin(), GetParam().options.end());
    ASSERT_EQ(run_font8(dir.path(), sheet).exit_status, 0);
    // Build gets no options here, though sheet had some: scale, columns, layout and length must
    // all come from what sheet stored in the PNG.
    const ToolRun run = run_font8(dir.path(), {"build", "sheet.png", "-o", "back.fnt"});
    EXPECT_EQ(run.exit_status, 0) << run.error_output;
    EXPECT_EQ(run.error_output, "");
    // Comparing whole strings checks the length too. For 100 * 8 + 3 bytes, 803 must come back,
    // not 808 with the last character filled up.
    EXPECT_EQ(read_file(dir / "back.fnt"), font);
}

// The sizes and options are chosen for their edges. FirstCode has 65 places from 0x1FFF0, so its
// codes run past 0x20000 to 0x20030. WholePlane0 makes 256 rows of 256 characters at one pixel per
// unit, which leaves no spare pixel in a block to compare with.
INSTANTIATE_TEST_SUITE_P(
    Geometries, Font8SheetRoundTrip,
    ::testing::Values(
        Geometry{"Defaults", 256 * std::size_t{8}, {}}, Geometry{"OneCharacter", 8, {}},
        Geometry{"PartialLastCharacter", 100 * std::size_t{8} + 3, {}},
        Geometry{"OnlyAPartialCharacter", 5, {"--layout", "columns"}},
        Geometry{"Scale1", 300 * std::size_t{8}, {"--scale", "1", "--columns", "17"}},
        Geometry{"Scale7Columns1", 20 * std::size_t{8}, {"--scale", "7", "--columns", "1"}},
        Geometry{"RowsLsb", 70 * std::size_t{8} + 6, {"--layout", "rows-lsb", "--columns", "9"}},
        Geometry{"Columns", 70 * std::size_t{8}, {"--layout", "columns", "--scale", "2"}},
        Geometry{"FirstCode", 64 * std::size_t{8} + 1, {"--first", "0x1FFF0", "--columns", "5"}},
        Geometry{"JisLabels", 200 * std::size_t{8}, {"--order", "jis0208", "--columns", "94"}},
        Geometry{"WholePlane0", 65536 * std::size_t{8}, {"--scale", "1", "--columns", "256"}}),
    [](const ::testing::TestParamInfo<Geometry>& info) { return std::string(info.param.name); });

// The font source files of a font, drawn on one sheet (one input each), read back into their font file.
TEST(Font8SheetBack, OfFontSourceFilesIsTheirFontFile) {
    ScratchDir dir;
    // This makes 32826 bytes, which font2c splits into 16384, 16384 and 58. The last file holds 7
    // whole characters and 2 bytes of an eighth, so the partial end has to survive both
    // conversions.
    const std::string font = font_bytes(2 * 16384 + 8 * 7 + 2, 5);
    write_file(dir / "font.fnt", font);
    ASSERT_EQ(font2c_in(dir.path(), {"font.fnt"}).exit_status, 0);
    // A full source file has 2048 characters, which is 68 rows of 30 and 8 over. The inputs
    // therefore do not end at the end of a row, and build must join them without filling the rest
    // of the row.
    ASSERT_EQ(
        run_font8(dir.path(), {"sheet", "font01.c", "font02.c", "font03.c", "-o", "s.png", "--columns", "30"})
            .exit_status,
        0);
    const ToolRun run = run_font8(dir.path(), {"build", "s.png", "-o", "back.fnt"});
    EXPECT_EQ(run.exit_status, 0) << run.error_output;
    EXPECT_EQ(read_file(dir / "back.fnt"), font);
}

// Names one bit twice: x and y say where it is seen in the cell, byte and bit where the layout
// stores it. Both must describe the same bit, or the test fails.
struct Edit {
    const char* name;
    const char* layout;
    int index;  // the character
    int x;
    int y;
    std::size_t byte;  // the byte of the character that changes, and its bit
    std::uint8_t bit;
};

class Font8SheetEdit : public ::testing::TestWithParam<Edit> {};

// One pixel painted over changes that bit of that character and nothing else.
TEST_P(Font8SheetEdit, ChangesExactlyThatBit) {
    const Edit& edit = GetParam();
    ScratchDir dir;
    const std::string font = font_bytes(50 * std::size_t{8}, 3);
    write_file(dir / "font.fnt", font);
    // Scale 3, 16 columns and 50 characters must agree with the plan_of call below, or the paint
    // would land off the intended unit.
    ASSERT_EQ(run_font8(dir.path(), {"sheet", "font.fnt", "-o", "s.png", "--scale", "3", "--columns", "16",
                                     "--layout", edit.layout})
                  .exit_status,
              0);
    Picture picture = decode_png(dir / "s.png");
    // The old value decides the colour: a set bit is painted as paper and a clear one as ink.
    // Painting the colour already there would change nothing, while the expected font has the bit
    // flipped.
    const bool was_set =
        (static_cast<std::uint8_t>(font[std::size_t{8} * edit.index + edit.byte]) & edit.bit) != 0;
    paint_unit(picture, plan_of(50, 3, 16), edit.index, edit.x, edit.y, was_set ? PAPER : INK);
    // The font8 chunk is carried over from the original sheet, so build needs no options to read
    // the edited picture.
    ASSERT_TRUE(save_png(dir / "edited.png", picture, PngForm::gray, font8_chunk(dir / "s.png")));
    const ToolRun run = run_font8(dir.path(), {"build", "edited.png", "-o", "back.fnt"});
    ASSERT_EQ(run.exit_status, 0) << run.error_output;
    std::string expected = font;
    // The exclusive or flips just the one bit, and comparing the whole file shows that no other
    // character changed.
    expected[std::size_t{8} * edit.index + edit.byte] =
        static_cast<char>(expected[std::size_t{8} * edit.index + edit.byte] ^ edit.bit);
    EXPECT_EQ(read_file(dir / "back.fnt"), expected);
}

// In rows the byte is y and the bit 0x80 >> x, so (5, 6) is byte 6, bit 0x04. In rows-lsb the bit
// is 1 << x, so (1, 2) is byte 2, bit 0x02. In columns the byte is x and the bit 1 << y, so (7, 7)
// is byte 7, bit 0x80.
INSTANTIATE_TEST_SUITE_P(Pixels, Font8SheetEdit,
                         ::testing::Values(Edit{"RowsTopLeft", "rows", 0, 0, 0, 0, 0x80},
                                           Edit{"RowsInside", "rows", 17, 5, 6, 6, 0x04},
                                           Edit{"RowsLsb", "rows-lsb", 33, 1, 2, 2, 0x02},
                                           Edit{"ColumnsBottomRight", "columns", 49, 7, 7, 7, 0x80}),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                             return std::string(info.param.name);
                         });

struct Resave {
    const char* name;
    PngForm form;
};

class Font8SheetResaved : public ::testing::TestWithParam<Resave> {};

// Saved again without the font8 chunk: the options that sheet took tell the geometry.
TEST_P(Font8SheetResaved, ReadsTheSameWithSheetsOptions) {
    ScratchDir dir;
    // 45 characters fill five rows of 8 and 5 places of a sixth. With no chunk to give the count,
    // build must still stop at 360 bytes and not add the 3 empty places as characters.
    const std::string font = font_bytes(45 * std::size_t{8}, 9);
    write_file(dir / "font.fnt", font);
    // One list serves both commands, because without the chunk build reads the sheet correctly
    // only when told the same scale, columns and layout.
    const std::vector<std::string> options = {"--scale", "2", "--columns", "8", "--layout", "columns"};
    std::vector<std::string> sheet = {"sheet", "font.fnt", "-o", "s.png"};
    sheet.insert(sheet.end(), options.begin(), options.end());
    ASSERT_EQ(run_font8(dir.path(), sheet).exit_status, 0);
    // The omitted last argument means no chunk is written. The next assertion confirms it, since
    // with a chunk the test would pass without depending on the options.
    ASSERT_TRUE(save_png(dir / "saved.png", decode_png(dir / "s.png"), GetParam().form));
    ASSERT_EQ(font8_chunk(dir / "saved.png"), std::nullopt);
    std::vector<std::string> build = {"build", "saved.png", "-o", "back.fnt"};
    build.insert(build.end(), options.begin(), options.end());
    const ToolRun run = run_font8(dir.path(), build);
    EXPECT_EQ(run.exit_status, 0) << run.error_output;
    EXPECT_EQ(read_file(dir / "back.fnt"), font);
}

// The picture is the same in each case and only its PNG encoding differs, so a failure points at
// the decoding of that one form.
INSTANTIATE_TEST_SUITE_P(
    Forms, Font8SheetResaved,
    ::testing::Values(Resave{"Gray", PngForm::gray}, Resave{"GrayAlpha", PngForm::gray_alpha},
                      Resave{"Rgb", PngForm::rgb}, Resave{"Rgba", PngForm::rgba},
                      Resave{"Palette", PngForm::palette}, Resave{"Gray16", PngForm::gray16},
                      Resave{"Interlaced", PngForm::interlaced},
                      Resave{"TransparentPaper", PngForm::transparent_paper}),
    [](const ::testing::TestParamInfo<Resave>& info) { return std::string(info.param.name); });

// A sheet of part of a font replaces those characters of the base, which may be the output itself.
TEST(Font8SheetBack, PartOfAFontGoesOntoItsBase) {
    ScratchDir dir;
    const std::string font = font_bytes(300 * std::size_t{8} + 4, 2);
    std::string other = font_bytes(300 * std::size_t{8} + 4, 8);
    write_file(dir / "base.fnt", font);
    // The same length as the base but other contents, so characters taken from the sheet can be
    // told from those kept.
    write_file(dir / "other.fnt", other);
    ASSERT_EQ(run_font8(dir.path(), {"sheet", "other.fnt", "-o", "part.png", "--from", "40", "--count", "25"})
                  .exit_status,
              0);
    // The base is also the output, so it must be read completely before it is overwritten.
    const ToolRun run = run_font8(dir.path(), {"build", "part.png", "--base", "base.fnt", "-o", "base.fnt"});
    ASSERT_EQ(run.exit_status, 0) << run.error_output;
    std::string expected = font;
    // Characters 40 to 64 are bytes 320 to 519. Everything before and after must stay as the base
    // had it, including the 4 bytes of the partial last character.
    expected.replace(40 * std::size_t{8}, 25 * std::size_t{8}, other, 40 * std::size_t{8},
                     25 * std::size_t{8});
    EXPECT_EQ(read_file(dir / "base.fnt"), expected);
}

// One sheet that build must refuse. The test itself adds the words "font8: bad.png: " before the
// message and the newline after it, so the message holds neither.
struct Refusal {
    const char* name;
    // Makes "bad.png" in the folder, which holds "s.png", the sheet of
    // "font.fnt" (40 characters, scale 2, 8 columns), and "font.fnt".
    void (*make)(const fs::path& dir);
    // Extra words for build, not for sheet. They are empty except where the chunk is dropped and
    // the geometry has to be told.
    std::vector<std::string> options;
    const char* message;
};

Picture sheet_picture(const fs::path& dir) {
    return decode_png(dir / "s.png");
}

// Writes the altered picture with the original sheet's chunk, so build knows the true geometry and
// can tell what no longer fits it. With keep_chunk false it has only the options to go by.
void save_bad(const fs::path& dir, const Picture& picture, bool keep_chunk = true) {
    ASSERT_TRUE(save_png(dir / "bad.png", picture, PngForm::gray,
                         keep_chunk ? font8_chunk(dir / "s.png") : std::nullopt));
}

// The sheet with one pixel made ink.
void save_with_ink_at(const fs::path& dir, int x, int y) {
    // A single pixel, not a full unit, is enough: outside the cells there are no blocks to
    // compare, and any ink is refused.
    Picture picture = sheet_picture(dir);
    pixel_at(picture, x, y) = INK;
    save_bad(dir, picture);
}

// `picture` moved `right` and `down` pixels, keeping its size, gap where nothing was.
Picture shifted(const Picture& picture, int right, int down) {
    // The copy only supplies the size. Pixels are read from the untouched original, so none is
    // overwritten before it is used.
    Picture moved = picture;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int from_x = x - right;
            const int from_y = y - down;
            // With right = 1, column 0 would come from column -1, which does not exist, so it gets
            // 160. That level lies between the limits for ink and paper, so it counts as neither.
            // What moves past the right or bottom edge is lost.
            const bool inside =
                from_x >= 0 && from_y >= 0 && from_x < picture.width && from_y < picture.height;
            pixel_at(moved, x, y) = inside ? picture.at(from_x, from_y) : 160;
        }
    }
    return moved;
}

// Keeps the top left corner, so the remaining cells stay on their grid. The width and height must
// not exceed the picture's. Pixels are appended row by row, the order in which they are looked up.
Picture cropped(const Picture& picture, int width, int height) {
    Picture part{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) part.gray.push_back(picture.at(x, y));
    }
    return part;
}

Picture doubled(const Picture& picture) {
    Picture twice{picture.width * 2, picture.height * 2, {}};
    for (int y = 0; y < twice.height; ++y) {
        // Halving with integer division turns each pixel into a 2 x 2 block: columns 0 and 1 both
        // come from column 0. The 220 x 118 sheet becomes 440 x 236.
        for (int x = 0; x < twice.width; ++x) twice.gray.push_back(picture.at(x / 2, y / 2));
    }
    return twice;
}

class Font8SheetRefusal : public ::testing::TestWithParam<Refusal> {};

// Refused with the message, exit status 2 and no output file.
TEST_P(Font8SheetRefusal, NamesWhatIsWrong) {
    ScratchDir dir;
    write_file(dir / "font.fnt", font_bytes(40 * std::size_t{8}, 4));
    // These options and the 40 characters must match SHEET below, whose plan the cases use to find
    // their pixels.
    ASSERT_EQ(run_font8(dir.path(), {"sheet", "font.fnt", "-o", "s.png", "--scale", "2", "--columns", "8"})
                  .exit_status,
              0);
    // Runs after the sheet is drawn because most cases start from it. A case may also draw s.png
    // anew before altering it.
    GetParam().make(dir.path());
    std::vector<std::string> build = {"build", "bad.png", "-o", "out.fnt"};
    build.insert(build.end(), GetParam().options.begin(), GetParam().options.end());
    const ToolRun run = run_font8(dir.path(), build);
    EXPECT_EQ(run.exit_status, 2);
    // The complete error output is compared, so a second line or a usage text after the message
    // would fail.
    EXPECT_EQ(run.error_output, std::string("font8: bad.png: ") + GetParam().message + "\n");
    EXPECT_FALSE(fs::exists(dir / "out.fnt"));
}

// The sheet of "font.fnt": 40 characters at scale 2 in 8 columns, labels of
// four digits and headers of one: 110 x 59 units, 220 x 118 pixels.
const SheetPlan SHEET = plan_of(40, 2, 8);

// Each case breaks one thing, so that the message can only come from that check. In NotAPng the
// text after the signature is read as a chunk header: its first four characters as the length and
// the next four, "real", as the type, which is why the message speaks of a real chunk.
INSTANTIATE_TEST_SUITE_P(
    Sheets, Font8SheetRefusal,
    ::testing::Values(
        Refusal{"AntiAliased",
                [](const fs::path& dir) {
                    Picture picture = sheet_picture(dir);
                    // The whole unit gets the level 128, about half way between black and white.
                    // Being even across its pixels, it passes the check for one tone and is
                    // refused for its level.
                    paint_unit(picture, SHEET, 9, 3, 5, 128);
                    save_bad(dir, picture);
                },
                {},
                "character 0x0009: pixel (3, 5) of its cell, counted from 0 at the top left, is neither dark "
                "nor light (level 128): ink is darker than 25%, paper lighter than 75%"},
        Refusal{"NotUniform",
                [](const fs::path& dir) {
                    Picture picture = sheet_picture(dir);
                    // Adding 1 to both coordinates picks the lower right pixel of the 2 x 2 block,
                    // not the first one.
                    const int x = pixel_x(SHEET, 10, 4) + 1;
                    const int y = pixel_y(SHEET, 10, 7) + 1;
                    // Turning the pixel to the opposite of its present colour makes it differ from
                    // the other three whether the font's bit is set or clear.
                    pixel_at(picture, x, y) = picture.at(x, y) == INK ? PAPER : INK;
                    save_bad(dir, picture);
                },
                {},
                "character 0x000A: pixel (4, 7) of its cell, counted from 0 at the top left, is not one tone "
                "across its 2 x 2 pixels: the sheet is shifted or scaled, or an edit missed the grid"},
        // The gap right of the first cell, level with its row 3: unit (38 + 8, 14 + 3).
        Refusal{"InkInAGap",
                [](const fs::path& dir) {
                    Picture picture = sheet_picture(dir);
                    // An x of 8 is one unit past the cell's last column. Unit (46, 17) at scale 2
                    // is pixel (92, 34), the one the message names.
                    pixel_at(picture, pixel_x(SHEET, 0, 8), pixel_y(SHEET, 0, 3)) = INK;
                    save_bad(dir, picture);
                },
                {},
                "ink outside the cells at pixel (92, 34) of the sheet: each character's 8 x 8 cell is all it "
                "holds"},
        // The margin left of the first label, and above the headers.
        Refusal{"InkInTheLeftMargin",
                [](const fs::path& dir) { save_with_ink_at(dir, 1, pixel_y(SHEET, 0, 3)); },
                {},
                "ink outside the cells at pixel (1, 34) of the sheet: each character's 8 x 8 cell is all it "
                "holds"},
        Refusal{"InkInTheTopMargin",
                [](const fs::path& dir) { save_with_ink_at(dir, pixel_x(SHEET, 0, 0), 1); },
                {},
                "ink outside the cells at pixel (76, 1) of the sheet: each character's 8 x 8 cell is all it "
                "holds"},
        // The gaps between the labels and the grid, and between the headers and the grid.
        Refusal{"InkRightOfTheLabels",
                [](const fs::path& dir) { save_with_ink_at(dir, 2 * (1 + 32), pixel_y(SHEET, 0, 3)); },
                {},
                "ink outside the cells at pixel (66, 34) of the sheet: each character's 8 x 8 cell is all it "
                "holds"},
        Refusal{"InkBelowTheHeaders",
                [](const fs::path& dir) { save_with_ink_at(dir, pixel_x(SHEET, 0, 0), 2 * (1 + 8)); },
                {},
                "ink outside the cells at pixel (76, 18) of the sheet: each character's 8 x 8 cell is all it "
                "holds"},
        Refusal{
            "Cropped",
            [](const fs::path& dir) {
                const Picture picture = sheet_picture(dir);
                // Two pixels are one unit, so the width still divides by the scale. It is refused
                // because 109 units do not fit 8 columns, which need 110.
                save_bad(dir, cropped(picture, picture.width - 2, picture.height));
            },
            {},
            "218 x 118 pixels make no sheet of scale 2 and 8 columns: cropped or scaled, or drawn with other "
            "--scale and --columns"},
        Refusal{"CroppedByARow",
                [](const fs::path& dir) {
                    const Picture picture = sheet_picture(dir);
                    // 18 pixels are exactly one row of cells with its gap. The remaining 50 units
                    // are 14 + 4 * 9, a valid sheet of 4 rows, so only the count in the chunk
                    // shows that a row is gone.
                    save_bad(dir, cropped(picture, picture.width, picture.height - 18));
                },
                {},
                "220 x 100 pixels hold 4 rows of cells where the sheet had 5: cropped or scaled"},
        Refusal{
            "Scaled",
            [](const fs::path& dir) { save_bad(dir, doubled(sheet_picture(dir))); },
            {},
            "440 x 236 pixels make no sheet of scale 2 and 8 columns: cropped or scaled, or drawn with other "
            "--scale and --columns"},
        Refusal{"ShiftedByAPixel",
                [](const fs::path& dir) { save_bad(dir, shifted(sheet_picture(dir), 1, 0)); },
                {},
                "the sheet is shifted off its grid by 1 pixel right and 0 pixels down from where font8 drew "
                "it: move it back"},
        Refusal{"ShiftedByAUnit",
                [](const fs::path& dir) { save_bad(dir, shifted(sheet_picture(dir), 0, 2)); },
                {},
                "the sheet is shifted off its grid by 0 pixels right and 2 pixels down from where font8 drew "
                "it: move it back"},
        Refusal{
            "WrongOptionsWithoutChunk",
            [](const fs::path& dir) { save_bad(dir, sheet_picture(dir), false); },
            {"--scale", "2", "--columns", "9"},
            "220 x 118 pixels make no sheet of scale 2 and 9 columns: cropped or scaled, or drawn with other "
            "--scale and --columns"},
        Refusal{"InkInAnEmptyPlace",
                [](const fs::path& dir) {
                    // 37 characters still need five rows of 8, so this sheet has the same size as
                    // the first and SHEET's plan still fits it. Its last row has only 5
                    // characters, which leaves places 37 to 39 empty.
                    write_file(dir / "short.fnt", font_bytes(37 * std::size_t{8}, 4));
                    ASSERT_EQ(run_font8(dir, {"sheet", "short.fnt", "-o", "s.png", "--scale", "2",
                                              "--columns", "8"})
                                  .exit_status,
                              0);
                    // Must come after the second sheet command, which replaces s.png; read
                    // earlier, it would be the sheet of 40 characters with no empty place.
                    Picture picture = sheet_picture(dir);
                    // Place 38 is code 0x0026, in column 6 of the last row and past the last
                    // character, 36. The unit is painted evenly in full ink, so only its position
                    // is wrong.
                    paint_unit(picture, SHEET, 38, 2, 2, INK);
                    save_bad(dir, picture);
                },
                {},
                "pixel (2, 2) of the place of code 0x0026, after the last character of its row, is drawn: a "
                "sheet holds no more characters than it was drawn with"},
        Refusal{"NotAPng",
                [](const fs::path& dir) { write_file(dir / "bad.png", "\x89PNG\r\n\x1a\nnot really"); },
                {},
                "not a PNG that font8 reads: its real chunk runs past the end of the file"},
        Refusal{"NoChunkAfterTheSignature",
                [](const fs::path& dir) { write_file(dir / "bad.png", "\x89PNG\r\n\x1a\n"); },
                {},
                "not a PNG that font8 reads: the PNG ends too soon"},
        Refusal{"DamagedData",
                [](const fs::path& dir) {
                    std::string bytes = read_file(dir / "s.png");
                    // The closing IEND chunk takes 12 bytes, so cutting 40 removes it and the end
                    // of the image data before it. The IDAT chunk's stated length then reaches
                    // past the end of the file.
                    bytes.resize(bytes.size() - 40);
                    write_file(dir / "bad.png", bytes);
                },
                {},
                "not a PNG that font8 reads: its IDAT chunk runs past the end of the file"},
        // A text chunk that says it is 1.8 GB long, in a file of a few hundred
        // bytes: refused before anything of that length is allocated.
        Refusal{"TextChunkLongerThanTheFile",
                [](const fs::path& dir) {
                    std::string bytes = read_file(dir / "s.png");
                    // Offset 33 is right after the 8 bytes of signature and the 25 of the IHDR
                    // chunk. The explicit 15 counts 4 bytes of length, 4 of type and the 7 of
                    // Comment; without it the string would end at the zero byte inside the length.
                    bytes.insert(33, std::string("\x6E\x97\x00\x18iTXtComment", 15));
                    write_file(dir / "bad.png", bytes);
                },
                {},
                "not a PNG that font8 reads: its iTXt chunk runs past the end of the file"},
        // Counts that make half a billion rows of cells, on a sheet of five.
        Refusal{"ChunkCountingMoreRowsThanThePicture",
                [](const fs::path& dir) {
                    // 4294967296 characters in 8 columns make the 536870912 rows of the message.
                    // The count is 2 to the power 32, so held in 32 bits it would wrap to 0. The
                    // picture itself is unaltered, and the refusal comes from comparing the two
                    // row counts.
                    ASSERT_TRUE(save_png(
                        dir / "bad.png", sheet_picture(dir), PngForm::gray,
                        "version 2\nscale 2\ncolumns 8\nlayout rows\nfirst 0\ninput 0 4294967296 8\n"));
                },
                {},
                "220 x 118 pixels hold 5 rows of cells where the sheet had 536870912: cropped or scaled"},
        Refusal{"TooLarge",
                [](const fs::path& dir) {
                    // The sheet's header made 1,000,000 x 2,000 pixels, more than any sheet.
                    std::string bytes = read_file(dir / "s.png");
                    // Width and height follow the 8 bytes of signature, 4 of length and 4 of type,
                    // each as 4 bytes with the highest first. The explicit 8 keeps the zero bytes.
                    // The product, 2000000000 pixels, is above the limit of 1073741824.
                    bytes.replace(16, 8, std::string("\x00\x0F\x42\x40\x00\x00\x07\xD0", 8));
                    // A PNG checksum covers the chunk's type and data but not its length: 4 + 13 =
                    // 17 bytes from offset 12.
                    const auto* header = reinterpret_cast<const Bytef*>(bytes.data() + 12);
                    const uLong crc = crc32(0, header, 17);
                    // The new checksum goes right behind those bytes, at 12 + 17 = 29, highest
                    // byte first. With the old one left in place, the header could be refused as
                    // damaged before its size was looked at.
                    for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<char>(crc >> (24 - 8 * i) & 0xFF);
                    write_file(dir / "bad.png", bytes);
                },
                {},
                "1000000 x 2000 pixels, more than any sheet font8 draws (1073741824 in all)"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace font8::testing
