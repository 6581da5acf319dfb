// font8 build of sheets saved again by the programs that users edit them
// with: Debian's ImageMagick (convert), which writes the text chunks after the
// image data, and Debian's Python imaging library (PIL), which drops them
// unless told; either saving 1 bit a pixel, editing a pixel, or carrying the
// text over as iTXt or zTXt. Each case draws a sheet with the real font8, runs
// one program command on it and builds it back: into exactly the font file it
// should give, or refused by name. The pages of a sheet of all of plane 0 are
// saved again by each program and built together, and one alone. Where a
// sheet puts its cells is worked out here, from the sheet's format, apart
// from font8's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

// A sheet that cannot be read back is an input that cannot be read: font8's
// status for an error.
constexpr int REFUSED = 2;

// The tallest and widest page of a sheet, in pixels.
constexpr int PAGE_LIMIT = 16384;

// Where a sheet puts things, in units of `scale` x `scale` pixels: a unit of
// gap, the row labels and 4 units of gap at the left; a unit of gap, the
// column numbers and 4 units of gap at the top; then the grid, where each
// 8 x 8 cell has a unit of gap around it.
struct SheetGeometry {
    int scale = 4;
    int columns = 32;
    int label_symbols = 4;   // of the widest row label
    int header_symbols = 2;  // of the column numbers

    int grid_x() const { return 1 + 8 * label_symbols + 4; }
    int grid_y() const { return 1 + 8 * header_symbols + 4; }
    // The top left unit of the cell of the sheet's character `index`.
    int cell_x(std::uint32_t index) const {
        return grid_x() + 1 + 9 * static_cast<int>(index % static_cast<std::uint32_t>(columns));
    }
    int cell_y(std::uint32_t index) const {
        return grid_y() + 1 + 9 * static_cast<int>(index / static_cast<std::uint32_t>(columns));
    }
    int width_pixels() const { return (grid_x() + 9 * columns + 1) * scale; }
    // The rows of cells of a page `height` pixels high; none when no whole
    // number of rows makes that height.
    std::optional<int> rows_of(int height) const {
        const int rows_units = height / scale - grid_y() - 1;
        if (height % scale != 0 || rows_units <= 0 || rows_units % 9 != 0) return std::nullopt;
        return rows_units / 9;
    }
};

int hex_digits(std::uint32_t value) {
    int digits = 1;
    while ((value >>= 4U) != 0) ++digits;
    return digits;
}

// A sheet of `count` characters from code `first`: its labels are the codes
// of the rows' first characters in hexadecimal, of 4 digits at least; its
// column numbers those of the columns.
SheetGeometry geometry_of(int scale, int columns, std::uint32_t first, std::uint32_t count) {
    const auto row = static_cast<std::uint32_t>(columns);
    const std::uint32_t last_row_first = first + (count - 1) / row * row;
    return {scale, columns, std::max(4, hex_digits(last_row_first)), hex_digits(row - 1)};
}

// The characters of a part sheet (sheet's --from and --count).
struct Part {
    std::uint32_t from;
    std::uint32_t count;
};

// The font file drawn, of `bytes` in a fixed pseudo-random pattern, and the
// sheet made of it: all of it, or a part.
struct Drawn {
    std::size_t bytes = 256 * std::size_t{8};
    int scale = 4;
    int columns = 32;
    const char* layout = "rows";
    std::optional<Part> part = std::nullopt;
};

std::uint32_t characters_of(const Drawn& drawn) {
    return static_cast<std::uint32_t>((drawn.bytes + 7) / 8);
}

SheetGeometry geometry_of(const Drawn& drawn) {
    if (drawn.part) return geometry_of(drawn.scale, drawn.columns, drawn.part->from, drawn.part->count);
    return geometry_of(drawn.scale, drawn.columns, 0, characters_of(drawn));
}

// font8 sheet, with the options that differ from its defaults.
std::vector<std::string> sheet_command(const Drawn& drawn) {
    std::vector<std::string> command = {"sheet", "font.fnt", "-o", "sheet.png"};
    const auto add = [&](const char* option, const std::string& value) {
        command.insert(command.end(), {option, value});
    };
    if (drawn.scale != 4) add("--scale", std::to_string(drawn.scale));
    if (drawn.columns != 32) add("--columns", std::to_string(drawn.columns));
    if (std::string(drawn.layout) != "rows") add("--layout", drawn.layout);
    if (drawn.part) {
        add("--from", std::to_string(drawn.part->from));
        add("--count", std::to_string(drawn.part->count));
    }
    return command;
}

// One glyph pixel turned over by the program: ink where it was paper, paper
// where it was ink.
struct Flip {
    std::uint32_t code;
    int x;
    int y;
};

// The byte of a character and its bit that glyph pixel (x, y) is in `layout`.
struct BitPlace {
    std::size_t byte;
    std::uint8_t mask;
};

BitPlace bit_of(const std::string& layout, int x, int y) {
    if (layout == "columns") return {static_cast<std::size_t>(x), static_cast<std::uint8_t>(1U << y)};
    if (layout == "rows-lsb") return {static_cast<std::size_t>(y), static_cast<std::uint8_t>(1U << x)};
    return {static_cast<std::size_t>(y), static_cast<std::uint8_t>(0x80U >> x)};
}

bool is_set(const std::string& font, const Drawn& drawn, const Flip& flip) {
    const BitPlace bit = bit_of(drawn.layout, flip.x, flip.y);
    return (static_cast<std::uint8_t>(font[std::size_t{8} * flip.code + bit.byte]) & bit.mask) != 0;
}

// The block of pixels of a flipped glyph pixel on the sheet.
struct Block {
    int x;
    int y;
    int size;
    std::uint8_t level;
};

Block block_of(const Drawn& drawn, const Flip& flip, const std::string& font) {
    const SheetGeometry where = geometry_of(drawn);
    const std::uint32_t index = flip.code - (drawn.part ? drawn.part->from : 0);
    return {(where.cell_x(index) + flip.x) * where.scale, (where.cell_y(index) + flip.y) * where.scale,
            where.scale, static_cast<std::uint8_t>(is_set(font, drawn, flip) ? 255 : 0)};
}

enum class Program { imagemagick, pil };

// A program's command on a sheet, saving it under another name:
// ImageMagick's options between the two names, or the command of
// pil_sheet.py.
struct Resave {
    Program program;
    std::vector<std::string> words;
};

// ImageMagick drawing every pixel of `block`, one point at a time.
std::vector<std::string> drawing_of(const Block& block) {
    std::string points;
    for (int y = block.y; y < block.y + block.size; ++y) {
        for (int x = block.x; x < block.x + block.size; ++x)
            points += "point " + std::to_string(x) + "," + std::to_string(y) + " ";
    }
    return {"-fill", block.level == 0 ? "black" : "white", "-draw", points};
}

ToolRun run_resave(const fs::path& dir, const Resave& resave, const std::string& sheet,
                   const std::string& saved, const std::optional<Block>& edit = std::nullopt) {
    if (resave.program == Program::imagemagick) {
        std::vector<std::string> args = {sheet};
        args.insert(args.end(), resave.words.begin(), resave.words.end());
        if (edit) {
            const std::vector<std::string> drawing = drawing_of(*edit);
            args.insert(args.end(), drawing.begin(), drawing.end());
        }
        args.push_back(saved);
        return font2c::testing::run_tool(dir, args, {FONT8_IMAGEMAGICK, ""});
    }
    std::vector<std::string> args = {(fs::path(FONT8_TEST_DIR) / "tool" / "pil_sheet.py").string()};
    args.insert(args.end(), resave.words.begin(), resave.words.end());
    args.insert(args.end(), {sheet, saved});
    if (edit) {
        const std::vector<int> numbers = {edit->x, edit->y, edit->size, edit->level};
        std::transform(numbers.begin(), numbers.end(), std::back_inserter(args),
                       [](int number) { return std::to_string(number); });
    }
    return font2c::testing::run_tool(dir, args, {FONT8_PIL_PYTHON, ""});
}

// What the program's PNG is: where its font8 text chunk is ("tEXt after
// IDAT"; empty when it has none), and its bits a pixel.
struct Saved {
    std::string font8_chunk;
    int bits;

    bool operator==(const Saved&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Saved& saved) {
    return out << "font8 chunk \"" << saved.font8_chunk << "\", " << saved.bits << " bits";
}

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8U | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// Walks the PNG's chunks: its bit depth is the 9th byte of IHDR, the first.
Saved saved_form(const std::string& png) {
    Saved saved{"", png.size() > 24 ? static_cast<int>(png[24]) : 0};
    bool after_data = false;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::size_t length = big_endian(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string keyword = png.substr(at + 8, std::min<std::size_t>(length, 6));
        if (type == "IDAT") after_data = true;
        if ((type == "tEXt" || type == "zTXt" || type == "iTXt") && keyword == std::string("font8\0", 6))
            saved.font8_chunk = type + (after_data ? " after IDAT" : " before IDAT");
        at += 12 + length;
    }
    return saved;
}

// Whether `after` differs from `before` in exactly the pixels of `block`,
// which are its level.
::testing::AssertionResult changed_only(const Picture& before, const Picture& after, const Block& block) {
    if (after.width != before.width || after.height != before.height)
        return ::testing::AssertionFailure() << "the program saved " << after.width << " x " << after.height
                                             << " pixels of " << before.width << " x " << before.height;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            const bool inside =
                x >= block.x && x < block.x + block.size && y >= block.y && y < block.y + block.size;
            const std::uint8_t expected = inside ? block.level : before.at(x, y);
            if (after.at(x, y) != expected)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << int{after.at(x, y)} << " where "
                       << int{expected} << " was meant";
        }
    }
    return ::testing::AssertionSuccess();
}

// Whether a built font file is `expected`, byte for byte; else where it
// first differs.
::testing::AssertionResult same_font(const std::string& built, const std::string& expected) {
    if (built == expected) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < built.size() && at < expected.size() && built[at] == expected[at]) ++at;
    std::ostringstream difference;
    difference << built.size() << " bytes where " << expected.size() << " were due; the first difference"
               << " at byte " << at << " (character " << code_name(at / 8) << ")";
    if (at < built.size() && at < expected.size())
        difference << ": " << int{static_cast<std::uint8_t>(built[at])} << " where "
                   << int{static_cast<std::uint8_t>(expected[at])} << " was due";
    return ::testing::AssertionFailure() << difference.str();
}

struct Case {
    const char* what;
    Drawn drawn;
    Resave resave;
    Saved saved;
    std::optional<Flip> flip = std::nullopt;
    // font8 build's options beyond the sheet, -o, and --base for a part.
    std::vector<std::string> build = {};
    // The fragments of the refusal's message; none for a font file.
    std::vector<std::string> refusal = {};
};

// The base of a part sheet: other bytes, of the whole font's length.
constexpr std::size_t BASE_BYTES = 256 * std::size_t{8};

// `base` with `count` characters from code `first` replaced by those of `font`.
std::string placed_on(std::string base, const std::string& font, std::uint32_t first, std::uint32_t count) {
    const std::size_t from = std::size_t{8} * first;
    const std::size_t length = std::size_t{8} * count;
    return base.replace(from, length, font, from, length);
}

std::string expected_font(const Case& c, const std::string& font, const std::string& base) {
    std::string expected =
        c.drawn.part ? placed_on(base, font, c.drawn.part->from, c.drawn.part->count) : font;
    if (c.flip) {
        const BitPlace bit = bit_of(c.drawn.layout, c.flip->x, c.flip->y);
        const std::size_t at = std::size_t{8} * c.flip->code + bit.byte;
        expected[at] = static_cast<char>(static_cast<std::uint8_t>(expected[at]) ^ bit.mask);
    }
    return expected;
}

std::vector<std::string> build_command(const Case& c) {
    std::vector<std::string> command = {"build", "saved.png", "-o", "back.fnt"};
    if (c.drawn.part) command.insert(command.end(), {"--base", "base.fnt"});
    command.insert(command.end(), c.build.begin(), c.build.end());
    return command;
}

class Font8SheetResave : public ::testing::TestWithParam<Case> {};

// The program's sheet builds the font file it shows, or is refused with the
// message and no output file.
TEST_P(Font8SheetResave, BuildsTheFontItShowsOrRefusesByName) {
    const Case& c = GetParam();
    ScratchDir dir;
    const std::string font = font_bytes(c.drawn.bytes, 7);
    const std::string base = font_bytes(BASE_BYTES, 13);
    write_file(dir / "font.fnt", font);
    write_file(dir / "base.fnt", base);
    const ToolRun drawn = run_font8(dir.path(), sheet_command(c.drawn));
    ASSERT_EQ(drawn.exit_status, 0) << drawn.error_output;

    std::optional<Block> edit;
    if (c.flip) edit = block_of(c.drawn, *c.flip, font);
    const ToolRun resaved = run_resave(dir.path(), c.resave, "sheet.png", "saved.png", edit);
    ASSERT_EQ(resaved.exit_status, 0) << resaved.error_output;
    ASSERT_EQ(saved_form(read_file(dir / "saved.png")), c.saved);
    if (edit) {
        ASSERT_TRUE(changed_only(decode_png(dir / "sheet.png"), decode_png(dir / "saved.png"), *edit));
    }

    const ToolRun run = run_font8(dir.path(), build_command(c));
    if (c.refusal.empty()) {
        ASSERT_EQ(run.exit_status, 0) << run.error_output;
        EXPECT_TRUE(same_font(read_file(dir / "back.fnt"), expected_font(c, font, base)));
        return;
    }
    EXPECT_EQ(run.exit_status, REFUSED) << run.error_output;
    EXPECT_EQ(run.error_output.rfind("font8: saved.png: ", 0), 0U) << run.error_output;
    for (const std::string& fragment : c.refusal)
        EXPECT_NE(run.error_output.find(fragment), std::string::npos)
            << fragment << " in " << run.error_output;
    EXPECT_FALSE(fs::exists(dir / "back.fnt"));
}

const Resave IMAGEMAGICK_COPY{Program::imagemagick, {}};
const Resave IMAGEMAGICK_BILEVEL{Program::imagemagick, {"-threshold", "50%", "-type", "bilevel"}};
const Resave IMAGEMAGICK_BILEVEL_STRIPPED{Program::imagemagick,
                                          {"-threshold", "50%", "-type", "bilevel", "-strip"}};
const Resave PIL_COPY{Program::pil, {"copy"}};
const Resave PIL_BILEVEL{Program::pil, {"bilevel"}};

const Saved TEXT_AFTER_DATA{"tEXt after IDAT", 8};
const Saved TEXT_AFTER_DATA_1_BIT{"tEXt after IDAT", 1};
const Saved NO_TEXT{"", 8};
const Saved NO_TEXT_1_BIT{"", 1};

// A font of a partial last character in a layout and geometry that only the
// chunk tells: read by the defaults, it gives other bytes or is refused.
const Drawn COLUMNS_PARTIAL{
    .bytes = 100 * std::size_t{8} + 5, .scale = 3, .columns = 16, .layout = "columns"};
// 40 characters from 0x30 at scale 8: the second row ends in 24 empty places.
const Drawn PART_OF_TWO_ROWS{.scale = 8, .part = Part{0x30, 40}};

INSTANTIATE_TEST_SUITE_P(
    Programs, Font8SheetResave,
    ::testing::Values(
        // ImageMagick saved unchanged: its text chunks follow the image data.
        Case{"ImageMagickCopyOfAWholeFont", {}, IMAGEMAGICK_COPY, TEXT_AFTER_DATA},
        Case{"ImageMagickPointsOnAPart",
             {.scale = 8, .part = Part{0x30, 16}},
             IMAGEMAGICK_COPY,
             TEXT_AFTER_DATA,
             Flip{0x37, 5, 2}},
        Case{"ImageMagickCopyOfColumnsLayout", COLUMNS_PARTIAL, IMAGEMAGICK_COPY, TEXT_AFTER_DATA},
        Case{"ImageMagickCopyOfRowsLsbLayout",
             {.bytes = 70 * std::size_t{8} + 6, .columns = 9, .layout = "rows-lsb"},
             IMAGEMAGICK_COPY,
             TEXT_AFTER_DATA},
        // 1 bit a pixel: the gaps' gray turns paper (or, dithered, specks).
        Case{"ImageMagickThresholdBilevel", {}, IMAGEMAGICK_BILEVEL, TEXT_AFTER_DATA_1_BIT},
        // -monochrome dithers the gaps' gray into specks of ink: with ink in
        // the gaps an edit that missed the grid would look the same, so the
        // sheet is refused rather than read.
        Case{"ImageMagickMonochrome",
             {},
             {Program::imagemagick, {"-monochrome"}},
             TEXT_AFTER_DATA_1_BIT,
             {},
             {},
             {"ink outside the cells at pixel ("}},
        Case{"ImageMagickBilevelPartEndingInEmptyPlaces", PART_OF_TWO_ROWS, IMAGEMAGICK_BILEVEL,
             TEXT_AFTER_DATA_1_BIT},
        // Without the chunk, 1 bit leaves the empty places after the last
        // character looking like blank characters: where the last row ends
        // is for --count to say, and without it the sheet is refused, never
        // read with blank characters that would overwrite the base or
        // lengthen the font.
        Case{"ImageMagickBilevelStrippedGivenItsCount",
             {},
             IMAGEMAGICK_BILEVEL_STRIPPED,
             NO_TEXT_1_BIT,
             {},
             {"--count", "256"}},
        Case{"ImageMagickBilevelStrippedWithoutItsCount",
             {},
             IMAGEMAGICK_BILEVEL_STRIPPED,
             NO_TEXT_1_BIT,
             {},
             {},
             {"--count"}},
        Case{"ImageMagickBilevelStrippedPartGivenItsCount",
             PART_OF_TWO_ROWS,
             IMAGEMAGICK_BILEVEL_STRIPPED,
             NO_TEXT_1_BIT,
             {},
             {"--scale", "8", "--count", "40"}},
        Case{"ImageMagickBilevelStrippedPartWithoutItsCount",
             PART_OF_TWO_ROWS,
             IMAGEMAGICK_BILEVEL_STRIPPED,
             NO_TEXT_1_BIT,
             {},
             {"--scale", "8"},
             {"--count"}},
        // PIL keeps no text chunk unless it is handed one.
        Case{"PilCopy", {}, PIL_COPY, NO_TEXT},
        Case{"PilPaint", {}, {Program::pil, {"paint"}}, NO_TEXT, Flip{0x25, 3, 6}},
        Case{"PilBilevelGivenItsCount", {}, PIL_BILEVEL, NO_TEXT_1_BIT, {}, {"--count", "256"}},
        Case{"PilBilevelWithoutItsCount", {}, PIL_BILEVEL, NO_TEXT_1_BIT, {}, {}, {"--count"}},
        Case{"PilItxt", COLUMNS_PARTIAL, {Program::pil, {"itxt"}}, {"iTXt before IDAT", 8}},
        Case{"PilItxtCompressed",
             COLUMNS_PARTIAL,
             {Program::pil, {"itxt-compressed"}},
             {"iTXt before IDAT", 8}},
        Case{"PilZtxt", COLUMNS_PARTIAL, {Program::pil, {"ztxt"}}, {"zTXt before IDAT", 8}},
        // Without the chunk, the labels give the codes, and a --from that
        // they contradict is refused rather than moving the characters.
        Case{"PilCopyOfAPartByItsLabels", PART_OF_TWO_ROWS, PIL_COPY, NO_TEXT, {}, {"--scale", "8"}},
        Case{"PilCopyOfAPartGivenItsFrom",
             PART_OF_TWO_ROWS,
             PIL_COPY,
             NO_TEXT,
             {},
             {"--scale", "8", "--from", "0x30"}},
        Case{"PilCopyOfAPartGivenAnotherFrom",
             PART_OF_TWO_ROWS,
             PIL_COPY,
             NO_TEXT,
             {},
             {"--scale", "8", "--from", "0x40"},
             {"row 1", "0x0030", "0x0040"}}),
    NameFromWhat{});

// The whole of plane 0 at scale 1 in 16 columns: 4,096 rows of cells, more
// than a page of PAGE_LIMIT pixels holds.
constexpr std::uint32_t PLANE = 65536;
const std::vector<std::string> PLANE_GEOMETRY = {"--scale", "1", "--columns", "16"};

std::string page_name(const char* stem, std::size_t number) {
    return std::string(stem) + (number < 10 ? "-0" : "-") + std::to_string(number) + ".png";
}

// A page saved again, and the characters it holds.
struct Page {
    std::string name;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// Draws "font.fnt" as pages "sheet-01.png", ..., each saved again by
// `resave` as "saved-NN.png"; their characters are worked out from their
// heights.
std::vector<Page> draw_pages_saved_by(const fs::path& dir, const Resave& resave) {
    std::vector<std::string> sheet = {"sheet", "font.fnt", "-o", "sheet.png"};
    sheet.insert(sheet.end(), PLANE_GEOMETRY.begin(), PLANE_GEOMETRY.end());
    const ToolRun drawn = run_font8(dir, sheet);
    EXPECT_EQ(drawn.exit_status, 0) << drawn.error_output;
    std::vector<Page> pages;
    std::uint32_t first = 0;
    for (std::size_t number = 1; fs::exists(dir / page_name("sheet", number)); ++number) {
        const Picture picture = decode_png(dir / page_name("sheet", number));
        const SheetGeometry where = geometry_of(1, 16, 0, PLANE);
        const std::optional<int> rows = where.rows_of(picture.height);
        EXPECT_TRUE(rows.has_value())
            << page_name("sheet", number) << ": " << picture.height << " pixels high";
        EXPECT_EQ(picture.width, where.width_pixels()) << page_name("sheet", number);
        EXPECT_LE(picture.height, PAGE_LIMIT) << page_name("sheet", number);
        if (!rows) return {};
        const auto count = static_cast<std::uint32_t>(*rows * 16);
        const ToolRun saved = run_resave(dir, resave, page_name("sheet", number), page_name("saved", number));
        EXPECT_EQ(saved.exit_status, 0) << saved.error_output;
        pages.push_back({page_name("saved", number), first, count});
        first += count;
    }
    EXPECT_EQ(first, PLANE) << "characters on the pages";
    EXPECT_FALSE(fs::exists(dir / "sheet.png"));
    return pages;
}

// A program that saves each page again: ImageMagick keeps the font8 chunk,
// PIL drops it and leaves the labels to give the codes.
struct PageSaver {
    const char* what;
    Resave resave;
};

class Font8SheetPages : public ::testing::TestWithParam<PageSaver> {
protected:
    void SetUp() override {
        write_file(dir_ / "font.fnt", font_);
        write_file(dir_ / "base.fnt", base_);
        pages_ = draw_pages_saved_by(dir_.path(), GetParam().resave);
        ASSERT_GE(pages_.size(), 3U) << "pages of a sheet 36,878 pixels high";
    }

    ToolRun build(const std::vector<std::string>& options) const {
        std::vector<std::string> command = {"build"};
        command.insert(command.end(), options.begin(), options.end());
        command.insert(command.end(), PLANE_GEOMETRY.begin(), PLANE_GEOMETRY.end());
        command.insert(command.end(), {"-o", "back.fnt"});
        return run_font8(dir_.path(), command);
    }

    ScratchDir dir_;
    const std::string font_ = font_bytes(PLANE * std::size_t{8}, 21);
    const std::string base_ = font_bytes(PLANE * std::size_t{8}, 22);
    std::vector<Page> pages_;
};

// All the pages, each saved again, build the font file together.
TEST_P(Font8SheetPages, TogetherBuildTheWholeFont) {
    std::vector<std::string> names;
    std::transform(pages_.begin(), pages_.end(), std::back_inserter(names),
                   [](const Page& page) { return page.name; });
    const ToolRun run = build(names);
    ASSERT_EQ(run.exit_status, 0) << run.error_output;
    EXPECT_TRUE(same_font(read_file(dir_ / "back.fnt"), font_));
}

// A page between others, alone, replaces its characters of a base.
TEST_P(Font8SheetPages, OneAloneGoesOntoItsBase) {
    const Page& page = pages_[1];
    const ToolRun run = build({page.name, "--base", "base.fnt"});
    ASSERT_EQ(run.exit_status, 0) << run.error_output;
    EXPECT_TRUE(same_font(read_file(dir_ / "back.fnt"), placed_on(base_, font_, page.first, page.count)));
}

INSTANTIATE_TEST_SUITE_P(Savers, Font8SheetPages,
                         ::testing::Values(PageSaver{"ImageMagick", IMAGEMAGICK_COPY},
                                           PageSaver{"Pil", PIL_COPY}),
                         NameFromWhat{});

}  // namespace
}  // namespace font8::testing
