// Sheets of any size font8 can draw, drawn in little memory on pages of at
// most PAGE_SIDE pixels a side, which build reads together; larger ones
// refused at once with the option that makes them fit; parts of a font
// chosen with --from and --count.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <numeric>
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

// The glyphs of `font`, from code `first`.
SheetInput input_of(const std::string& font, std::uint32_t first = 0) {
    return {first, glyphs_of(font)};
}

// The first `count` characters of `inputs`, as --count keeps them.
std::vector<SheetInput> first_of(std::vector<SheetInput> inputs, std::uint64_t count) {
    for (SheetInput& input : inputs) {
        if (input.glyphs.size() > count) input.glyphs.resize(count);
        count -= input.glyphs.size();
    }
    std::erase_if(inputs, [](const SheetInput& input) { return input.glyphs.empty(); });
    return inputs;
}

std::uint64_t pixels_of(const std::vector<SheetInput>& inputs, int scale, int columns) {
    return pixels_of(pages_of(rows_of(inputs, columns), scale, columns, Numbering::hexadecimal));
}

// The most characters from the first whose pages hold no more than ALL_PAGES_PIXELS.
std::uint64_t characters_that_fit(const std::vector<SheetInput>& inputs, int scale, int columns) {
    std::uint64_t fitting = 0;
    std::uint64_t too_many =
        std::accumulate(inputs.begin(), inputs.end(), std::uint64_t{1},
                        [](std::uint64_t sum, const SheetInput& input) { return sum + input.glyphs.size(); });
    while (too_many - fitting > 1) {
        const std::uint64_t middle = fitting + (too_many - fitting) / 2;
        (pixels_of(first_of(inputs, middle), scale, columns) <= ALL_PAGES_PIXELS ? fitting : too_many) =
            middle;
    }
    return fitting;
}

// What sheet says of a sheet on pages: each page's path and the labels of its first and last characters.
std::string pages_text(const std::vector<SheetPage>& pages, const std::string& stem) {
    std::string text = "font8: the sheet takes " + std::to_string(pages.size()) + " pages of at most " +
                       std::to_string(PAGE_SIDE) + " pixels a side:\n";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const SheetRow& last = pages[i].rows.back();
        const auto last_code = last.code + static_cast<std::uint32_t>(last.glyphs.size() - 1);
        text += "  " + stem + "-" + (i < 9 ? "0" : "") + std::to_string(i + 1) +
                ".png: " + row_label(pages[i].rows.front().code, Numbering::hexadecimal) + " to " +
                row_label(last_code, Numbering::hexadecimal) + "\n";
    }
    return text;
}

// The width and height that a PNG's header tells, without decoding it.
std::pair<std::uint64_t, std::uint64_t> png_size(const fs::path& path) {
    const std::string png = read_file(path);
    const auto big_endian = [&](std::size_t at) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(png.at(at + i));
        return value;
    };
    return {big_endian(16), big_endian(20)};
}

struct TooLargeCase {
    const char* what;
    std::size_t characters;
    int scale;
    int columns;
    std::string expected_error;
};

// The refusal of a sheet of that many characters from code 0, as the tests' own geometry gives it.
std::string refusal_by_the_geometry(const TooLargeCase& c) {
    const std::vector<SheetInput> inputs = {{0, std::vector<Glyph>(c.characters)}};
    const std::vector<SheetPage> pages =
        pages_of(rows_of(inputs, c.columns), c.scale, c.columns, Numbering::hexadecimal);
    const std::string scale = std::to_string(c.scale);
    if (static_cast<std::uint64_t>(pages.front().plan.width()) > PAGE_SIDE) {
        return "font8: big.png: " + std::to_string(c.columns) + " columns at scale " + scale +
               " make a sheet " + std::to_string(pages.front().plan.width()) + " pixels wide, more than " +
               std::to_string(PAGE_SIDE) +
               ", which paint programs open: use fewer --columns or a smaller --scale\n";
    }
    return "font8: big.png: " + std::to_string(c.characters) + " characters make a sheet of " +
           std::to_string(pixels_of(pages)) + " pixels, more than font8 draws (" +
           std::to_string(ALL_PAGES_PIXELS) + "): draw them in parts with --from and --count " +
           std::to_string(characters_that_fit(inputs, c.scale, c.columns)) + ", or use a smaller --scale\n";
}

class TooLargeSheetTest : public ::testing::TestWithParam<TooLargeCase> {};

// Refused in well under the processor seconds that drawing would take (a
// child that draws is ended by SIGXCPU), with nothing written. Processor
// time rather than the clock's, which other work on the machine stretches.
TEST_P(TooLargeSheetTest, IsRefusedAtOnce) {
    const TooLargeCase& c = GetParam();
    ScratchDir dir;
    write_file(dir / "big.fnt", font_bytes(c.characters * 8, 4));
    ChildSetup drawing_stopped;
    drawing_stopped.cpu_seconds_limit = static_cast<rlim_t>(seconds_budget(3));
    const ToolRun ended = run_font8(dir.path(),
                                    {"sheet", "big.fnt", "-o", "big.png", "--scale", std::to_string(c.scale),
                                     "--columns", std::to_string(c.columns)},
                                    drawing_stopped);
    EXPECT_EQ(ended.signal, 0);
    EXPECT_EQ(ended.exit_status, 2);
    EXPECT_EQ(ended.error_output, c.expected_error);
    EXPECT_EQ(file_names(dir.path()), (std::vector<std::string>{"big.fnt"}));
    EXPECT_EQ(c.expected_error, refusal_by_the_geometry(c));
}

// The messages by hand, each checked against the tests' own geometry too.
// 8192 characters at scale 64 in 32 columns: labels of four digits make
// 1 + 32 + 4 + 9 x 32 + 1 = 326 units, 20864 pixels a row. In one column at
// scale 64 a sheet is 47 units wide and a page holds 26 rows of cells
// (13 + 26 x 9 + 1 = 248 units, 15872 pixels): 3008 x 15872 pixels a page,
// 315 pages and one of 2 rows for all. Within 2^30: 22 whole pages, and 11
// rows on a 23rd ((13 + 11 x 9 + 1) x 64 = 7232 pixels high): 583. All of
// Unicode at scale 4 has labels of up to six digits; 711744 characters fit.
INSTANTIATE_TEST_SUITE_P(
    Font8, TooLargeSheetTest,
    ::testing::Values(
        TooLargeCase{
            "wider_than_a_page", 8192, 64, 32,
            "font8: big.png: 32 columns at scale 64 make a sheet 20864 pixels wide, more than 16000, "
            "which paint programs open: use fewer --columns or a smaller --scale\n"},
        TooLargeCase{"more_pixels_than_the_budget", 8192, 64, 1,
                     "font8: big.png: 8192 characters make a sheet of 15045197824 pixels, more than font8 "
                     "draws (1073741824): draw them in parts with --from and --count 583, or use a smaller "
                     "--scale\n"},
        TooLargeCase{
            "a_million_characters_at_the_default_scale", 1114112, 4, 32,
            "font8: big.png: 1114112 characters make a sheet of 1684192704 pixels, more than font8 "
            "draws (1073741824): draw them in parts with --from and --count 711744, or use a smaller "
            "--scale\n"}),
    NameFromWhat());

// A sheet taller than a page: 4000 characters from 0xF900 (63744) in one
// column at scale 1, 1776 rows of cells a page ((16000 - 14) / 9), the last
// character of 5 bytes. Each page is a sheet of its own with its own chunk,
// its labels as wide as its widest (four digits on the first, five from
// 0x10000 on), sheet names them all, and build reads them together into the
// font file.
TEST(Font8SheetSize, TallSheetIsDrawnOnPagesThatBuildReadsTogether) {
    ScratchDir dir;
    const std::string font = font_bytes(std::size_t{4000} * 8 - 3, 4);
    write_file(dir / "big.fnt", font);
    const ToolRun drawn = run_font8(dir.path(), {"sheet", "big.fnt", "-o", "big.png", "--columns", "1",
                                                 "--scale", "1", "--first", "0xF900"});
    ASSERT_EQ(drawn.exit_status, 0) << drawn.error_output;
    const std::vector<SheetPage> pages =
        pages_of(rows_of({input_of(font, 0xF900)}, 1), 1, 1, Numbering::hexadecimal);
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_EQ(pages[0].rows.size(), 1776U);
    EXPECT_EQ(pages[0].plan.label_symbols, 4);
    EXPECT_EQ(pages[1].plan.label_symbols, 5);
    EXPECT_EQ(drawn.error_output, pages_text(pages, "big"));
    EXPECT_EQ(file_names(dir.path()),
              (std::vector<std::string>{"big-01.png", "big-02.png", "big-03.png", "big.fnt"}));
    std::vector<std::string> build{"build"};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string page = "big-0" + std::to_string(i + 1) + ".png";
        EXPECT_TRUE(same_pixels(decode_png(dir / page), draw_page(pages[i], Numbering::hexadecimal), 1))
            << page;
        // Each page tells its own part: the last holds the partial last character.
        const SheetPage& part = pages[i];
        const std::uint64_t count = (part.rows.size() - 1) + part.rows.back().glyphs.size();
        EXPECT_EQ(font8_chunk(dir / page), "version 2\nscale 1\ncolumns 1\nlayout rows\nfirst 63744\ninput " +
                                               std::to_string(part.rows.front().code) + " " +
                                               std::to_string(count) +
                                               (i + 1 == pages.size() ? " 5\n" : " 8\n"))
            << page;
        build.push_back(page);
    }
    build.insert(build.end(), {"-o", "back.fnt", "--first", "0xF900"});
    const ToolRun back = run_font8(dir.path(), build);
    EXPECT_EQ(back.exit_status, 0) << back.error_output;
    EXPECT_EQ(read_file(dir / "back.fnt"), font);
}

// An input that ends with a page's last row has no line below it there; the
// next input starts the next page.
TEST(Font8SheetSize, PageEndsWithoutALine) {
    ScratchDir dir;
    const std::string a = font_bytes(std::size_t{1776} * 8, 4);
    const std::string b = font_bytes(std::size_t{3} * 8, 5);
    write_file(dir / "a.fnt", a);
    write_file(dir / "b.fnt", b);
    const ToolRun drawn =
        run_font8(dir.path(), {"sheet", "a.fnt", "b.fnt", "-o", "s.png", "--columns", "1", "--scale", "1"});
    ASSERT_EQ(drawn.exit_status, 0) << drawn.error_output;
    const std::vector<SheetPage> pages =
        pages_of(rows_of({input_of(a), input_of(b)}, 1), 1, 1, Numbering::hexadecimal);
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_EQ(pages[0].rows.size(), 1776U);
    EXPECT_FALSE(pages[0].rows.back().line_below);
    EXPECT_TRUE(same_pixels(decode_png(dir / "s-01.png"), draw_page(pages[0], Numbering::hexadecimal), 1));
    EXPECT_TRUE(same_pixels(decode_png(dir / "s-02.png"), draw_page(pages[1], Numbering::hexadecimal), 1));
}

// Two inputs of an odd number of characters in two columns: the second
// input starts a row of its own, so the count that the refusal names leaves
// a row for it, and a sheet of that many characters is drawn within the
// pixels of all pages (but for a row of cells more).
TEST(Font8SheetSize, CountNamedForTwoInputsIsDrawn) {
    ScratchDir dir;
    write_file(dir / "a.fnt", font_bytes(std::size_t{601} * 8, 4));
    write_file(dir / "b.fnt", font_bytes(std::size_t{601} * 8, 5));
    const std::vector<std::string> args{"sheet",     "a.fnt", "b.fnt",   "-o", "big.png",
                                        "--columns", "2",     "--scale", "64"};
    const ToolRun refused = run_font8(dir.path(), args);
    ASSERT_EQ(refused.exit_status, 2);
    const std::string named = "--count ";
    const std::size_t at = refused.error_output.find(named);
    ASSERT_NE(at, std::string::npos) << refused.error_output;
    const std::string count = refused.error_output.substr(
        at + named.size(), refused.error_output.find(',', at) - at - named.size());
    const std::vector<SheetInput> inputs = {{0, std::vector<Glyph>(601)}, {0, std::vector<Glyph>(601)}};
    EXPECT_EQ(count, std::to_string(characters_that_fit(inputs, 64, 2)));
    std::vector<std::string> part = args;
    part.insert(part.end(), {"--count", count});
    const ToolRun drawn = run_font8(dir.path(), part);
    EXPECT_EQ(drawn.exit_status, 0) << "--count " << count << ": " << drawn.error_output;
    std::uint64_t pixels = 0;
    for (const std::string& name : file_names(dir.path())) {
        if (name.ends_with(".png")) {
            const auto [width, height] = png_size(dir / name);
            EXPECT_LE(width, PAGE_SIDE);
            EXPECT_LE(height, PAGE_SIDE);
            pixels += width * height;
        }
    }
    EXPECT_EQ(pixels, pixels_of(first_of(inputs, std::stoull(count)), 64, 2));
    EXPECT_LE(pixels, ALL_PAGES_PIXELS);
}

// 65536 characters at scale 8: two pages of 2608 pixels wide, 49 million
// pixels; a canvas of the whole sheet would take 49 MB.
TEST(Font8SheetSize, MemoryDoesNotGrowWithTheSheet) {
    ScratchDir dir;
    write_file(dir / "big.fnt", font_bytes(65536, 5));
    const ToolRun ended = run_font8(dir.path(), {"sheet", "big.fnt", "-o", "big.png", "--scale", "8"});
    EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
    if (!font8_is_windows_build()) {  // under Wine, the memory is mostly Wine's
        EXPECT_LT(ended.peak_kilobytes, 16 * 1024 * BUDGET_FACTOR);
    }
    const std::vector<SheetPage> pages =
        pages_of(rows_of({{0, std::vector<Glyph>(8192)}}, 32), 8, 32, Numbering::hexadecimal);
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_EQ(ended.error_output, pages_text(pages, "big"));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto [width, height] = png_size(dir / ("big-0" + std::to_string(i + 1) + ".png"));
        EXPECT_EQ(width, static_cast<std::uint64_t>(pages[i].plan.width()));
        EXPECT_EQ(height, static_cast<std::uint64_t>(pages[i].plan.height()));
    }
}

struct PartCase {
    const char* what;
    std::vector<std::string> options;
    int first_row;  // of the whole sheet, 8 characters a row
    int rows;
};

class SheetPartTest : public ::testing::TestWithParam<PartCase> {};

// The part is the whole sheet's rows of cells that hold those characters,
// labels included, under the same headers: cropped from the sheet of all of them.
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

    // The grid's top at unit 1 + 8 + 4 = 13: headers of one digit.
    constexpr int TOP = 13 * 2;
    constexpr int ROW_PIXELS = 9 * 2;
    const Picture all = decode_png(dir / "whole.png");
    const Picture chosen = decode_png(dir / "part.png");
    EXPECT_EQ(chosen.width, all.width);
    EXPECT_EQ(chosen.height, TOP + 2 + c.rows * ROW_PIXELS);
    EXPECT_EQ(pixel_rows(chosen, 0, TOP), pixel_rows(all, 0, TOP));
    EXPECT_EQ(pixel_rows(chosen, TOP + 2, c.rows * ROW_PIXELS),
              pixel_rows(all, TOP + 2 + c.first_row * ROW_PIXELS, c.rows * ROW_PIXELS));
}

INSTANTIATE_TEST_SUITE_P(Font8, SheetPartTest,
                         ::testing::Values(PartCase{"from_a_code", {"--from", "64"}, 8, 5},
                                           PartCase{"a_count", {"--count", "24"}, 0, 3},
                                           PartCase{
                                               "from_and_count", {"--from", "0x10", "--count", "40"}, 2, 5}),
                         NameFromWhat());

}  // namespace
}  // namespace font8::testing
