// Sheets of any size font8 can draw, drawn in little memory; larger ones
// refused at once with the option that makes them fit; parts of a font
// chosen with --from and --count.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "font8_process.h"
#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

// Pixel rows [first, first + count) of a picture, as bytes.
std::vector<std::uint8_t> pixel_rows(const Picture& picture, int first, int count) {
    const auto row = static_cast<std::size_t>(picture.width);
    const std::uint8_t* start = picture.gray.data() + static_cast<std::size_t>(first) * row;
    return {start, start + static_cast<std::size_t>(count) * row};
}

struct TooLargeCase {
    const char* what;
    std::size_t font_size;
    std::vector<std::string> options;
    std::string expected_error;
};

class TooLargeSheetTest : public ::testing::TestWithParam<TooLargeCase> {};

// Refused in well under the processor seconds that drawing would take (a
// child that draws is ended by SIGXCPU), with nothing written. Processor
// time rather than the clock's, which other work on the machine stretches.
TEST_P(TooLargeSheetTest, IsRefusedAtOnce) {
    const TooLargeCase& c = GetParam();
    ScratchDir dir;
    write_file(dir / "big.fnt", font_bytes(c.font_size, 4));
    std::vector<std::string> args{"sheet", "big.fnt", "-o", "big.png"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ChildSetup drawing_stopped;
    drawing_stopped.cpu_seconds_limit = static_cast<rlim_t>(seconds_budget(3));
    const ToolRun ended = run_font8(dir.path(), args, drawing_stopped);
    EXPECT_EQ(ended.signal, 0);
    EXPECT_EQ(ended.exit_status, 2);
    EXPECT_EQ(ended.error_output, c.expected_error);
    EXPECT_EQ(file_names(dir.path()), (std::vector<std::string>{"big.fnt"}));
}

// One column at scale 1, with labels of five digits, is 5 x 8 + 1 + 9 = 50
// pixels wide and 1 + 9 n high: n = 111111 is the last that stays within
// 1000000 pixels. At scale 64, 32 columns make 20544 pixels a row and 576 of
// height a row of cells: 2^30 pixels hold 90 rows (90 x 576 + 64 = 51904
// pixels high). All of Unicode at scale 4 has labels of six digits, 1348
// pixels a row: 796543 rows of pixels fit, 22126 rows of cells.
INSTANTIATE_TEST_SUITE_P(
    Font8, TooLargeSheetTest,
    ::testing::Values(
        TooLargeCase{"one_row_more_than_a_png_is_high",
                     std::size_t{111112} * 8,
                     {"--columns", "1", "--scale", "1"},
                     "font8: big.png: 111112 characters make a sheet of 50 x 1000009 pixels, more than font8 "
                     "draws (1000000 a side, 1073741824 in all): draw them in parts with --from and --count "
                     "111111, or use a smaller --scale\n"},
        TooLargeCase{"more_pixels_than_the_budget",
                     65536,
                     {"--scale", "64"},
                     "font8: big.png: 8192 characters make a sheet of 20544 x 147520 pixels, more than font8 "
                     "draws (1000000 a side, 1073741824 in all): draw them in parts with --from and --count "
                     "2880, or use a smaller --scale\n"},
        TooLargeCase{
            "a_million_characters_at_the_default_scale",
            std::size_t{1114112} * 8,
            {},
            "font8: big.png: 1114112 characters make a sheet of 1348 x 1253380 pixels, more than font8 "
            "draws (1000000 a side, 1073741824 in all): draw them in parts with --from and --count "
            "708032, or use a smaller --scale\n"}),
    NameFromWhat());

// The tallest sheet there is, and the count the refusal above names.
TEST(Font8SheetSize, TallestSheetIsDrawn) {
    ScratchDir dir;
    write_file(dir / "big.fnt", font_bytes(std::size_t{111112} * 8, 4));
    const ToolRun ended = run_font8(dir.path(), {"sheet", "big.fnt", "-o", "big.png", "--columns", "1",
                                                 "--scale", "1", "--count", "111111"});
    EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
    const Picture picture = decode_png(dir / "big.png");
    EXPECT_EQ(picture.width, 50);
    EXPECT_EQ(picture.height, 1000000);
}

// Two inputs of an odd number of characters in two columns: the second
// input starts a row of its own, so the count that the refusal names leaves
// a row for it, and a sheet of that many characters is drawn.
TEST(Font8SheetSize, CountNamedForTwoInputsIsDrawn) {
    ScratchDir dir;
    write_file(dir / "a.fnt", font_bytes(std::size_t{111111} * 8, 4));
    write_file(dir / "b.fnt", font_bytes(std::size_t{111111} * 8, 5));
    const std::vector<std::string> args{"sheet",     "a.fnt", "b.fnt",   "-o", "big.png",
                                        "--columns", "2",     "--scale", "1"};
    const ToolRun refused = run_font8(dir.path(), args);
    ASSERT_EQ(refused.exit_status, 2);
    const std::string named = "--count ";
    const std::size_t at = refused.error_output.find(named);
    ASSERT_NE(at, std::string::npos) << refused.error_output;
    const std::string count = refused.error_output.substr(
        at + named.size(), refused.error_output.find(',', at) - at - named.size());
    std::vector<std::string> part = args;
    part.insert(part.end(), {"--count", count});
    const ToolRun drawn = run_font8(dir.path(), part);
    EXPECT_EQ(drawn.exit_status, 0) << "--count " << count << ": " << drawn.error_output;
    EXPECT_LE(decode_png(dir / "big.png").height, 1000000);
}

// 47 million pixels: a canvas of the whole sheet would take 47 MB.
TEST(Font8SheetSize, MemoryDoesNotGrowWithTheSheet) {
    ScratchDir dir;
    write_file(dir / "big.fnt", font_bytes(65536, 5));
    const ToolRun ended = run_font8(dir.path(), {"sheet", "big.fnt", "-o", "big.png", "--scale", "8"});
    EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
    if (!font8_is_windows_build()) {  // under Wine, the memory is mostly Wine's
        EXPECT_LT(ended.peak_kilobytes, 16 * 1024 * BUDGET_FACTOR);
    }
    const Picture picture = decode_png(dir / "big.png");
    EXPECT_EQ(picture.width, 321 * 8);
    EXPECT_EQ(picture.height, (1 + 256 * 9) * 8);
}

struct PartCase {
    const char* what;
    std::vector<std::string> options;
    int first_row;  // of the whole sheet, 8 characters a row
    int rows;
};

class SheetPartTest : public ::testing::TestWithParam<PartCase> {};

// The part is the whole sheet's rows of cells that hold those characters,
// labels included: cropped from the sheet of all of them.
TEST_P(SheetPartTest, IsThoseRowsOfTheWholeSheet) {
    const PartCase& c = GetParam();
    ScratchDir dir;
    write_file(dir / "a.fnt", font_bytes(800, 6));
    const ToolRun whole =
        run_font8(dir.path(), {"sheet", "a.fnt", "-o", "whole.png", "--columns", "8", "--scale", "2"});
    std::vector<std::string> args{"sheet", "a.fnt", "-o", "part.png", "--columns", "8", "--scale", "2"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun part = run_font8(dir.path(), args);
    ASSERT_EQ(whole.exit_status, 0) << whole.error_output;
    ASSERT_EQ(part.exit_status, 0) << part.error_output;

    constexpr int ROW_PIXELS = 9 * 2;
    const Picture all = decode_png(dir / "whole.png");
    const Picture chosen = decode_png(dir / "part.png");
    EXPECT_EQ(chosen.width, all.width);
    EXPECT_EQ(chosen.height, 2 + c.rows * ROW_PIXELS);
    EXPECT_EQ(pixel_rows(chosen, 2, c.rows * ROW_PIXELS),
              pixel_rows(all, 2 + c.first_row * ROW_PIXELS, c.rows * ROW_PIXELS));
}

INSTANTIATE_TEST_SUITE_P(Font8, SheetPartTest,
                         ::testing::Values(PartCase{"from_a_code", {"--from", "64"}, 8, 5},
                                           PartCase{"a_count", {"--count", "24"}, 0, 3},
                                           PartCase{
                                               "from_and_count", {"--from", "0x10", "--count", "40"}, 2, 5}),
                         NameFromWhat());

}  // namespace
}  // namespace font8::testing
