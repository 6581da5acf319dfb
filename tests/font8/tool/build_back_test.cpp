// font8 build of font source files, and build of sheets that cannot stand
// for one font file: the font file font2c made, or a refusal naming why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

// The parameter is the size of the font file in bytes.
class Font8BuildFromFontSources : public ::testing::TestWithParam<std::size_t> {};

// The files given one by one, out of order, and their folder: the same font file.
TEST_P(Font8BuildFromFontSources, GivesTheFontFileFont2cMadeThemOf) {
    ScratchDir dir;
    // The sources get a folder of their own, so that building from the folder later meets only
    // them and not font.fnt, which stays one level up.
    fs::create_directory(dir / "src");
    const std::string font = font_bytes(GetParam(), 6);
    write_file(dir / "font.fnt", font);
    ASSERT_EQ(font2c_in(dir / "src", {"../font.fnt"}).exit_status, 0);
    // Rounds up to whole source files of 16384 font bytes: 16387 bytes need two, 49199 need four.
    std::vector<std::string> files =
        font2c::testing::font_source_names(static_cast<int>((GetParam() + 16383) / 16384));
    // Last file first, so a build that simply joined its inputs in the order given would fail for
    // any font of several files.
    std::reverse(files.begin(), files.end());
    // font8 runs in the scratch folder, so the names need the subfolder in front.
    for (std::string& file : files) file.insert(0, "src/");
    std::vector<std::string> build = {"build"};
    build.insert(build.end(), files.begin(), files.end());
    build.insert(build.end(), {"-o", "from_files.fnt"});
    const ToolRun run = run_font8(dir.path(), build);
    EXPECT_EQ(run.exit_status, 0) << run.error_output;
    EXPECT_EQ(read_file(dir / "from_files.fnt"), font);
    // The folder stands in for the list of names, and the result must be the same bytes.
    ASSERT_EQ(run_font8(dir.path(), {"build", "src", "-o", "from_folder.fnt"}).exit_status, 0);
    EXPECT_EQ(read_file(dir / "from_folder.fnt"), font);
}

// One byte and one whole character; exactly one full source file; three bytes into a second; and
// three full files plus five characters and seven bytes. Sizes that aren't multiples of 8 check
// that an incomplete last character keeps its length.
INSTANTIATE_TEST_SUITE_P(Sizes, Font8BuildFromFontSources,
                         ::testing::Values(std::size_t{1}, std::size_t{8}, std::size_t{16384},
                                           std::size_t{16384 + 3}, std::size_t{3 * 16384 + 8 * 5 + 7}));

// One refused build. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. The message is the whole error output, line end included.
struct BuildRefusal {
    const char* name;
    std::function<void(const fs::path&)>
        prepare;  // in a folder holding font.fnt (2 files' worth) and font01.c, font02.c
    std::vector<std::string> args;
    std::string message;
};

class Font8BuildBackRefusal : public ::testing::TestWithParam<BuildRefusal> {};

// Each case starts from the same font and its two source files, changes the folder, then runs one
// command that must end with status 2 and leave no out.fnt.
TEST_P(Font8BuildBackRefusal, NamesTheFileAndWhy) {
    ScratchDir dir;
    // 2058 characters: 2048 fill font01.c and the remaining 10 go to font02.c.
    write_file(dir / "font.fnt", font_bytes(16384 + 8 * 10, 7));
    ASSERT_EQ(font2c_in(dir.path(), {"font.fnt"}).exit_status, 0);
    // Runs after font2c, so that a case can remove, copy or damage the source files.
    GetParam().prepare(dir.path());
    const ToolRun run = run_font8(dir.path(), GetParam().args);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.error_output, GetParam().message);
    EXPECT_FALSE(fs::exists(dir / "out.fnt"));
}

// For cases where the command alone is wrong and the folder stays as it is.
void nothing(const fs::path& /*dir*/) {}

// The characters of font01.c and font02.c, as a sheet of the two draws them: 2048, then 10 from code 2048.
const std::vector<SheetInput> TWO_FILES = {{0, std::vector<Glyph>(2048)}, {2048, std::vector<Glyph>(10)}};

// A sheet of the labels of four digits cropped off at `scale`: its margin, labels and their gap.
Picture without_labels(const Picture& picture, int scale) {
    // The margin unit, four symbols of 8 units and the band gap: 37 units, or 148 pixels at scale
    // 4. The same sum as SheetPlan::grid_x for four labels, so the crop starts right at the grid's
    // first gap.
    const int left = (1 + 4 * 8 + 4) * scale;
    Picture cropped{picture.width - left, picture.height, {}};
    // Pixels are appended row by row, the order in which Picture looks them up.
    for (int y = 0; y < picture.height; ++y) {
        for (int x = left; x < picture.width; ++x) cropped.gray.push_back(picture.at(x, y));
    }
    return cropped;
}

// Returns void because ASSERT_EQ needs that. A failure here ends only this function, and the
// calling case goes on.
void sheet(const fs::path& dir, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"sheet"};
    all.insert(all.end(), args.begin(), args.end());
    ASSERT_EQ(run_font8(dir, all).exit_status, 0);
}

// Without the font8 chunk, the labels tell where each input starts: two
// font source files on one sheet, saved again by a paint program, read back
// into their font file.
TEST(Font8BuildBack, SeveralInputsWithoutChunkByTheirLabels) {
    ScratchDir dir;
    const std::string font = font_bytes(16384 + 8 * 10, 7);
    write_file(dir / "font.fnt", font);
    ASSERT_EQ(font2c_in(dir.path(), {"font.fnt"}).exit_status, 0);
    // With 30 columns the first input ends in a short row of 8 characters, and the second starts
    // on a new row labelled 0800. With 32 columns its last row would be full.
    sheet(dir.path(), {"font01.c", "font02.c", "-o", "s.png", "--columns", "30"});
    // No chunk is passed on, so the saved file loses it; the next line makes sure of that, or the
    // labels would not be put to the test.
    ASSERT_TRUE(save_png(dir / "s.png", decode_png(dir / "s.png"), PngForm::rgb));
    ASSERT_EQ(font8_chunk(dir / "s.png"), std::nullopt);
    // With the chunk gone, the command names the 30 columns again.
    const ToolRun run = run_font8(dir.path(), {"build", "s.png", "-o", "out.fnt", "--columns", "30"});
    EXPECT_EQ(run.exit_status, 0) << run.error_output;
    EXPECT_EQ(read_file(dir / "out.fnt"), font);
}

// The cases run from missing or damaged source files, through partial and ambiguous sheets, to an
// output that is also the input.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Font8BuildBackRefusal,
    ::testing::Values(
        BuildRefusal{
            "LastFileLeftOut",
            nothing,
            {"build", "font01.c", "-o", "out.fnt"},
            "font8: font01.c: the font goes on after this file (no END OF DATA), but font02.c is not "
            "given\n"},
        BuildRefusal{"FirstFileMissing",
                     [](const fs::path& dir) { fs::remove(dir / "font01.c"); },
                     {"build", ".", "-o", "out.fnt"},
                     "font8: font01.c: missing (the font starts there)\n"},
        BuildRefusal{"Gap",
                     [](const fs::path& dir) { fs::copy_file(dir / "font02.c", dir / "font04.c"); },
                     {"build", "font01.c", "font02.c", "font04.c", "-o", "out.fnt"},
                     "font8: font03.c: missing (between font02.c and font04.c)\n"},
        BuildRefusal{"Damaged",
                     [](const fs::path& dir) {
                         // Spoils the first 0x in the file. The replacement is just as long, so
                         // the line numbers stay as they were.
                         std::string text = read_file(dir / "font02.c");
                         text.replace(text.find("0x"), 2, "0y");
                         write_file(dir / "font02.c", text);
                     },
                     {"build", ".", "-o", "out.fnt"},
                     "font8: font02.c: line 4: expected the code line\n"},
        BuildRefusal{
            "PartOfAFontWithoutBase",
            [](const fs::path& dir) {
                // The sheet starts at character 3, so characters 0 to 2 are nowhere, and the
                // message names the first of them.
                sheet(dir, {"font.fnt", "-o", "s.png", "--from", "3"});
            },
            {"build", "s.png", "-o", "out.fnt"},
            "font8: s.png: the sheet holds no character 0x0000, and no font file given with --base does: "
            "the sheet of part of a font reads back onto the font file of the rest\n"},
        BuildRefusal{
            "BeyondTheBase",
            [](const fs::path& dir) {
                // The sheet starts at 0x805 and the base ends at 0x7FF. The characters from 0x800
                // to 0x804 are in neither, and the message names the first.
                sheet(dir, {"font.fnt", "-o", "s.png", "--from", "0x805"});
                write_file(dir / "short.fnt", std::string(std::size_t{8} * 0x800, '\0'));
            },
            {"build", "s.png", "--base", "short.fnt", "-o", "out.fnt"},
            "font8: s.png: the sheet holds no character 0x0800, and no font file given with --base does: "
            "the sheet of part of a font reads back onto the font file of the rest\n"},
        BuildRefusal{"TwoFonts",
                     [](const fs::path& dir) {
                         // The same font given twice brings each code onto the sheet twice; the
                         // message names the first, 0x0000.
                         sheet(dir, {"font.fnt", "font.fnt", "-o", "s.png"});
                     },
                     {"build", "s.png", "-o", "out.fnt"},
                     "font8: s.png: character 0x0000 is on the sheet twice: a sheet of two fonts\n"},
        // Without the labels, the codes of an input after the first are unknown.
        BuildRefusal{
            "SeveralInputsWithoutChunkOrLabels",
            [](const fs::path& dir) {
                // 2048 characters in 30 columns take 69 rows, hence row 69 in the message.
                sheet(dir, {"font01.c", "font02.c", "-o", "s.png", "--columns", "30"});
                const Picture picture = decode_png(dir / "s.png");
                // Takes away both sources of the codes at once, the labels by cropping and the
                // chunk by saving without it. The line of ink is left as the only sign that an
                // input ends.
                ASSERT_TRUE(save_png(dir / "s.png", without_labels(picture, 4), PngForm::rgb));
            },
            {"build", "s.png", "-o", "out.fnt", "--columns", "30"},
            "font8: s.png: row 69 of cells ends an input (the line below it), and without its labels "
            "and its font8 chunk the codes of the next are unknown: draw the inputs on sheets of their "
            "own\n"},
        BuildRefusal{
            "SeveralInputsWithoutLabelsLineErased",
            [](const fs::path& dir) {
                // At scale 1 a unit is a pixel, so the plan's numbers below serve as pixel
                // positions.
                sheet(dir, {"font01.c", "font02.c", "-o", "s.png", "--columns", "30", "--scale", "1"});
                Picture picture = decode_png(dir / "s.png");
                // The gap below row 69 of cells, the last of font01.c's 2048 characters.
                const int line =
                    page_of(rows_of(TWO_FILES, 30), 1, 30, Numbering::hexadecimal).plan.cell_y(68) + 8;
                // Row 69 has index 68, so the line is at 21 + 1 + 9 * 68 + 8 = 642. Each pixel
                // must be ink before it is erased, which proves that the plan points at the line
                // font8 drew. What remains as a sign are the 22 empty places of that row.
                for (int x = 0; x < picture.width; ++x) {
                    ASSERT_EQ(picture.at(x, line), INK) << x;
                    picture.at(x, line) = GAP;
                }
                ASSERT_TRUE(save_png(dir / "s.png", without_labels(picture, 1), PngForm::gray));
            },
            {"build", "s.png", "-o", "out.fnt", "--columns", "30", "--scale", "1"},
            "font8: s.png: row 69 of cells ends an input (its last places are empty), and without its labels "
            "and its font8 chunk the codes of the next are unknown: draw the inputs on sheets of their "
            "own\n"},
        BuildRefusal{
            "PixelsBeyondThePartialEnd",
            [](const fs::path& dir) {
                // Five bytes fill only the top five pixel rows of character 0.
                write_file(dir / "five.fnt", std::string(5, '\0'));
                sheet(dir, {"five.fnt", "-o", "s.png", "--scale", "1"});
                Picture picture = decode_png(dir / "s.png");
                const SheetPlan plan =
                    page_of(rows_of({{0, {Glyph{}}}}, 32), 1, 32, Numbering::hexadecimal).plan;
                // Pixel (40, 29): the third pixel in the cell's bottom row, which belongs to the
                // eighth byte and so lies past the file's five.
                picture.at(plan.cell_x(0) + 2, plan.cell_y(0) + 7) = INK;
                // The chunk goes back in with the changed picture. It is read before save_png
                // overwrites the file, as arguments are evaluated before the call.
                ASSERT_TRUE(save_png(dir / "s.png", picture, PngForm::gray, font8_chunk(dir / "s.png")));
            },
            {"build", "s.png", "-o", "out.fnt"},
            "font8: s.png: character 0x0000: the font file ends after 5 of its bytes, and pixels are "
            "drawn in the rest\n"},
        BuildRefusal{"SheetIsTheOutput",
                     [](const fs::path& dir) {
                         // Here the sheet itself is a good one, and the refusal is only about the
                         // output's name.
                         sheet(dir, {"font.fnt", "-o", "s.png"});
                     },
                     {"build", "s.png", "-o", "s.png"},
                     "font8: s.png: the same file as the input s.png\n"}),
    [](const ::testing::TestParamInfo<BuildRefusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace font8::testing
