// The sheet reader over a stand-in system, on PNGs that this test draws and
// encodes with libpng itself, apart from font8's sheet writer: the grid,
// the tones at their thresholds, the metadata chunk or the options in its
// place, every refusal with its message, and the chunk walk at each way a
// file can be cut.
#include "sheet/sheet_reader.h"

#include <png.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "fake_system.h"
#include "sample_glyphs.h"
#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::NameFromWhat;
using testing::Bytes;
using testing::FakeSystem;
using namespace testing::glyphs;

// The levels drawn, as font8 draws them; the gap's is neither ink nor paper.
constexpr std::uint8_t BLACK = 0;
constexpr std::uint8_t WHITE = 255;
constexpr std::uint8_t GRAY = 160;

constexpr Bytes FULL = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr Bytes BLANK = {};

// A picture in 8-bit gray, with an alpha channel where `alpha` is not empty.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> gray;
    std::vector<std::uint8_t> alpha;

    std::uint8_t& at(std::uint32_t x, std::uint32_t y) { return gray[std::size_t{y} * width + x]; }
};

// A sheet as font8 lays one out, in units of `scale` pixels: labels
// `label_symbols` x 8 units wide (left in the gap's gray, as the reader
// never looks at them), a unit of gap, then `rows` rows of `columns` cells
// of 8 x 8 units, with a unit of gap around each.
class DrawnSheet {
public:
    DrawnSheet(std::uint32_t scale, std::uint32_t columns, std::uint32_t rows,
               std::uint32_t label_symbols = 4)
        : scale_(scale), grid_x_(label_symbols * 8 + 1) {
        picture_.width = (grid_x_ + columns * 9) * scale;
        picture_.height = (1 + rows * 9) * scale;
        picture_.gray.assign(std::size_t{picture_.width} * picture_.height, GRAY);
    }

    // Unit (x, y) of the sheet, all its pixels; of an opacity other than
    // whole, an alpha channel is added.
    void fill_unit(std::uint32_t x, std::uint32_t y, std::uint8_t level, std::uint8_t alpha = 255) {
        if (alpha != 255 && picture_.alpha.empty()) picture_.alpha.assign(picture_.gray.size(), 255);
        for (std::uint32_t dy = 0; dy < scale_; ++dy) {
            for (std::uint32_t dx = 0; dx < scale_; ++dx) {
                const std::size_t pixel = index_of(x * scale_ + dx, y * scale_ + dy);
                picture_.gray[pixel] = level;
                if (!picture_.alpha.empty()) picture_.alpha[pixel] = alpha;
            }
        }
    }

    // The unit of pixel (x, y) of the cell at `row` and `column`.
    std::uint32_t unit_x(std::uint32_t column, std::uint32_t x) const { return grid_x_ + column * 9 + x; }
    static std::uint32_t unit_y(std::uint32_t row, std::uint32_t y) { return 1 + row * 9 + y; }

    void cell(std::uint32_t row, std::uint32_t column, const Bytes& glyph) {
        for (std::uint32_t y = 0; y < 8; ++y) {
            for (std::uint32_t x = 0; x < 8; ++x)
                fill_unit(unit_x(column, x), unit_y(row, y), (glyph[y] & (0x80U >> x)) != 0 ? BLACK : WHITE);
        }
    }

    // `glyphs` in cells from the top left, `columns` a row, from row `row`.
    void cells(const std::vector<Bytes>& glyphs, std::uint32_t columns, std::uint32_t row = 0) {
        for (std::uint32_t i = 0; i < glyphs.size(); ++i) cell(row + i / columns, i % columns, glyphs[i]);
    }

    // The gap below row `row` in ink across the sheet, as below an input that another follows.
    void line_below(std::uint32_t row) {
        for (std::uint32_t x = 0; x < picture_.width / scale_; ++x) fill_unit(x, unit_y(row, 8), BLACK);
    }

    Picture& picture() { return picture_; }

private:
    std::size_t index_of(std::uint32_t x, std::uint32_t y) const {
        return std::size_t{y} * picture_.width + x;
    }

    std::uint32_t scale_;
    std::uint32_t grid_x_;
    Picture picture_;
};

// How a paint program may save a sheet again.
enum class PngForm { gray, gray_alpha, transparent_paper, rgb, gray16, palette, interlaced };

// The bytes of a row of `picture` in `form`.
std::vector<png_byte> row_bytes(const Picture& picture, std::uint32_t y, PngForm form) {
    std::vector<png_byte> row;
    for (std::uint32_t x = 0; x < picture.width; ++x) {
        const std::size_t at = std::size_t{y} * picture.width + x;
        const png_byte gray = picture.gray[at];
        const png_byte alpha = picture.alpha.empty() ? 255 : picture.alpha[at];
        switch (form) {
            case PngForm::gray:
            case PngForm::interlaced:
                row.push_back(gray);
                break;
            case PngForm::gray_alpha:
                row.insert(row.end(), {gray, alpha});
                break;
            case PngForm::transparent_paper:
                // Light pixels black but wholly transparent: white only on white.
                row.insert(row.end(), {gray >= 192 ? png_byte{0} : gray, gray >= 192 ? png_byte{0} : alpha});
                break;
            case PngForm::rgb:
                row.insert(row.end(), {gray, gray, gray});
                break;
            case PngForm::gray16:
                row.insert(row.end(), {gray, gray});
                break;
            case PngForm::palette:
                row.push_back(static_cast<png_byte>(255 - gray));
                break;
        }
    }
    return row;
}

void append_png_bytes(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void flush_nothing(png_structp /*png*/) {}

// libpng's errors jump back here: only pointers live in this frame.
bool encode(png_structp png, png_infop info, const Picture& picture, PngForm form, png_bytepp rows,
            png_textp text, std::string* out) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_write_fn(png, out, append_png_bytes, flush_nothing);
    int color_type = PNG_COLOR_TYPE_GRAY;
    if (form == PngForm::gray_alpha || form == PngForm::transparent_paper)
        color_type = PNG_COLOR_TYPE_GRAY_ALPHA;
    if (form == PngForm::rgb) color_type = PNG_COLOR_TYPE_RGB;
    if (form == PngForm::palette) color_type = PNG_COLOR_TYPE_PALETTE;
    png_set_IHDR(png, info, picture.width, picture.height, form == PngForm::gray16 ? 16 : 8, color_type,
                 form == PngForm::interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (form == PngForm::palette) {
        // Index i shows level 255 - i: the indexes are not the levels.
        std::array<png_color, 256> palette{};
        for (int i = 0; i < 256; ++i) {
            const auto level = static_cast<png_byte>(255 - i);
            palette[static_cast<std::size_t>(i)] = {level, level, level};
        }
        png_set_PLTE(png, info, palette.data(), 256);
    }
    if (text != nullptr) png_set_text(png, info, text, 1);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// `picture` as a PNG of `form`, with a tEXt "font8" chunk of `font8_text` when given.
std::string png_of(const Picture& picture, PngForm form = PngForm::gray,
                   const std::optional<std::string>& font8_text = std::nullopt) {
    std::vector<std::vector<png_byte>> rows;
    for (std::uint32_t y = 0; y < picture.height; ++y) rows.push_back(row_bytes(picture, y, form));
    std::vector<png_bytep> row_pointers(rows.size());
    std::transform(rows.begin(), rows.end(), row_pointers.begin(),
                   [](std::vector<png_byte>& row) { return row.data(); });
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<png_charp>("font8");
    text.text = const_cast<png_charp>(font8_text ? font8_text->c_str() : "");
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const bool encoded =
        encode(png, info, picture, form, row_pointers.data(), font8_text ? &text : nullptr, &bytes);
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(encoded);
    return bytes;
}

// What sheet writes in its chunk: how it drew the sheet, then a line of each input (`inputs`).
std::string chunk_text(std::uint32_t scale, std::uint32_t columns, const std::string& inputs,
                       const std::string& layout = "rows", std::uint32_t first = 0) {
    return "version 1\nscale " + std::to_string(scale) + "\ncolumns " + std::to_string(columns) +
           "\nlayout " + layout + "\nfirst " + std::to_string(first) + "\n" + inputs;
}

SheetContents read(const std::string& png, const SheetGuess& guess = {}) {
    FakeSystem system;
    system.files["s.png"] = png;
    return read_sheet(system, "s.png", guess);
}

// The failure's file and reason; "read" when the sheet was read.
std::string failure_of_reading(FakeSystem& system, const SheetGuess& guess = {}) {
    try {
        read_sheet(system, "s.png", guess);
    } catch (const Failure& failure) {
        return failure.file() + ": " + failure.what();
    }
    return "read";
}

std::string failure_of_reading(const std::string& png, const SheetGuess& guess = {}) {
    FakeSystem system;
    system.files["s.png"] = png;
    return failure_of_reading(system, guess);
}

// An input read back: its characters from `first_code`, and its last character's bytes.
struct ReadInput {
    std::uint32_t first_code;
    std::vector<Bytes> glyphs;
    std::uint32_t last_bytes = 8;
};

::testing::AssertionResult holds(const SheetContents& sheet, const std::vector<ReadInput>& expected) {
    if (sheet.inputs.size() != expected.size() || sheet.metadata.inputs.size() != expected.size())
        return ::testing::AssertionFailure() << sheet.inputs.size() << " inputs read";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const InputCharacters& input = sheet.inputs[i];
        const SheetInput& told = sheet.metadata.inputs[i];
        if (input.name != "s.png")
            return ::testing::AssertionFailure() << "input " << i << " named " << input.name;
        if (told.first_code != expected[i].first_code || told.count != expected[i].glyphs.size() ||
            told.last_bytes != expected[i].last_bytes || input.last_bytes != expected[i].last_bytes) {
            return ::testing::AssertionFailure() << "input " << i << " told as " << told.first_code << " "
                                                 << told.count << " " << told.last_bytes;
        }
        if (input.characters.size() != expected[i].glyphs.size())
            return ::testing::AssertionFailure()
                   << "input " << i << ": " << input.characters.size() << " characters";
        for (std::size_t c = 0; c < input.characters.size(); ++c) {
            const Character& character = input.characters[c];
            if (character.code != expected[i].first_code + c || character.rows != expected[i].glyphs[c]) {
                return ::testing::AssertionFailure() << "input " << i << ", character " << c << ": code "
                                                     << character.code << ", other pixels";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Five characters in rows of three at scale 2: the last row's third place is empty.
const std::vector<Bytes> FIVE = {L_SHAPE, BOTTOM_RIGHT, FULL, BLANK, SECOND_OF_TOP_ROW};

DrawnSheet five_sheet() {
    DrawnSheet sheet(2, 3, 2);
    sheet.cells(FIVE, 3);
    return sheet;
}

const std::string FIVE_CHUNK = chunk_text(2, 3, "input 65 5 8\n");

struct FormCase {
    const char* what;
    PngForm form;
};

class SavedAgain : public ::testing::TestWithParam<FormCase> {};

TEST_P(SavedAgain, ReadsTheSameCharacters) {
    DrawnSheet sheet = five_sheet();
    const SheetContents read_back = read(png_of(sheet.picture(), GetParam().form, FIVE_CHUNK));
    EXPECT_TRUE(holds(read_back, {{65, FIVE}}));
    EXPECT_EQ(read_back.metadata.scale, 2U);
    EXPECT_EQ(read_back.metadata.columns, 3U);
}

INSTANTIATE_TEST_SUITE_P(SheetReader, SavedAgain,
                         ::testing::Values(FormCase{"gray", PngForm::gray},
                                           FormCase{"gray_alpha", PngForm::gray_alpha},
                                           FormCase{"transparent_paper", PngForm::transparent_paper},
                                           FormCase{"rgb", PngForm::rgb}, FormCase{"gray16", PngForm::gray16},
                                           FormCase{"palette", PngForm::palette},
                                           FormCase{"interlaced", PngForm::interlaced}),
                         NameFromWhat());

TEST(SheetReader, ReadsInputsBelowEachOtherWithWhatTheChunkTells) {
    // Two characters of one input, then four of another, its last of 5 bytes: three rows of cells.
    DrawnSheet sheet(1, 3, 3, 6);
    sheet.cells({L_SHAPE, FULL}, 3);
    sheet.line_below(0);
    sheet.cells({BOTTOM_RIGHT, BLANK, SECOND_OF_TOP_ROW, L_SHAPE}, 3, 1);
    const SheetContents read_back = read(png_of(
        sheet.picture(), PngForm::gray, chunk_text(1, 3, "input 65 2 8\ninput 65536 4 5\n", "columns", 32)));
    EXPECT_TRUE(holds(
        read_back, {{65, {L_SHAPE, FULL}}, {65536, {BOTTOM_RIGHT, BLANK, SECOND_OF_TOP_ROW, L_SHAPE}, 5}}));
    EXPECT_EQ(read_back.metadata.layout, PixelLayout::columns);
    EXPECT_EQ(read_back.metadata.first, 32U);
}

TEST(SheetReader, NeverReadsTheLabels) {
    DrawnSheet sheet = five_sheet();
    for (std::uint32_t y = 0; y < sheet.picture().height; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) sheet.picture().at(x, y) = (x + y) % 2 == 0 ? BLACK : WHITE;
    }
    EXPECT_TRUE(holds(read(png_of(sheet.picture(), PngForm::gray, FIVE_CHUNK)), {{65, FIVE}}));
}

// Without the chunk: the options that sheet took say how it was drawn.
TEST(SheetReader, WithoutItsChunkFindsTheLastRowsCharacters) {
    DrawnSheet sheet = five_sheet();
    SheetGuess guess;
    guess.scale = 2;
    guess.columns = 3;
    guess.from = 0x41;
    EXPECT_TRUE(holds(read(png_of(sheet.picture()), guess), {{0x41, FIVE}}));
    guess.first = 0x100;  // codes from the font file's first, past --from
    EXPECT_TRUE(holds(read(png_of(sheet.picture()), guess), {{0x100, FIVE}}));
    guess.count = 5;
    EXPECT_TRUE(holds(read(png_of(sheet.picture()), guess), {{0x100, FIVE}}));
}

TEST(SheetReader, WithoutItsChunkReadsARowOfBlankCharacters) {
    DrawnSheet sheet(2, 3, 2);
    sheet.cells({BLANK, BLANK, BLANK, BLANK}, 3);
    SheetGuess guess;
    guess.scale = 2;
    guess.columns = 3;
    EXPECT_TRUE(holds(read(png_of(sheet.picture()), guess), {{0, {BLANK, BLANK, BLANK, BLANK}}}));
}

// A pixel of the first character, (3, 2) of its cell, at each level: ink
// up to 25% (63), paper from 75% (192), refused between.
struct ToneCase {
    const char* what;
    std::uint8_t gray;
    std::uint8_t alpha;
    std::optional<bool> ink;  // none: refused
    int level;                // the level composited on white
};

class Tone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(Tone, IsInkPaperOrRefused) {
    DrawnSheet sheet = five_sheet();
    sheet.cell(0, 0, BLANK);
    sheet.fill_unit(sheet.unit_x(0, 3), DrawnSheet::unit_y(0, 2), GetParam().gray, GetParam().alpha);
    const PngForm form = sheet.picture().alpha.empty() ? PngForm::gray : PngForm::gray_alpha;
    const std::string png = png_of(sheet.picture(), form, FIVE_CHUNK);
    if (!GetParam().ink) {
        EXPECT_EQ(failure_of_reading(png),
                  "s.png: character 0x0041: pixel (3, 2) of its cell, counted from 0 at the "
                  "top left, is neither dark nor light (level " +
                      std::to_string(GetParam().level) + "): ink is darker than 25%, paper lighter than 75%");
        return;
    }
    std::vector<Bytes> glyphs = FIVE;
    glyphs[0] = BLANK;
    if (*GetParam().ink) glyphs[0][2] = 0x10;
    EXPECT_TRUE(holds(read(png), {{65, glyphs}}));
}

INSTANTIATE_TEST_SUITE_P(
    SheetReader, Tone,
    ::testing::Values(ToneCase{"black", 0, 255, true, 0}, ToneCase{"the lightest ink", 63, 255, true, 63},
                      ToneCase{"the darkest between", 64, 255, std::nullopt, 64},
                      ToneCase{"the gap's gray", 160, 255, std::nullopt, 160},
                      ToneCase{"the lightest between", 191, 255, std::nullopt, 191},
                      ToneCase{"the darkest paper", 192, 255, false, 192},
                      ToneCase{"white", 255, 255, false, 255},
                      // On white, black of alpha a shows (255 - a) rounded: 63 at alpha 192.
                      ToneCase{"black at three quarters", 0, 192, true, 63},
                      ToneCase{"black a little less", 0, 191, std::nullopt, 64},
                      ToneCase{"black a quarter", 0, 64, std::nullopt, 191},
                      ToneCase{"black less than a quarter", 0, 63, false, 192},
                      ToneCase{"black wholly transparent", 0, 0, false, 255},
                      ToneCase{"gray half transparent", 100, 128, std::nullopt, 177},
                      // Rounded to the nearest level: 63.75 is 64, 191.75 is 192.
                      ToneCase{"dark gray nearly opaque", 63, 254, std::nullopt, 64},
                      ToneCase{"light gray half transparent", 129, 128, false, 192}),
    NameFromWhat());

// One pixel of a cell's unit unlike the unit's first, at scale 2.
TEST(SheetReader, RefusesAUnitOfTwoTones) {
    for (const auto& [dx, dy] : {std::pair{1U, 0U}, std::pair{0U, 1U}, std::pair{1U, 1U}}) {
        DrawnSheet sheet = five_sheet();
        // Character 0x42 (BOTTOM_RIGHT): its pixel (7, 7) is ink, (6, 7) paper.
        sheet.picture().at(2 * sheet.unit_x(1, 6) + dx, 2 * DrawnSheet::unit_y(0, 7) + dy) = BLACK;
        EXPECT_EQ(failure_of_reading(png_of(sheet.picture(), PngForm::gray, FIVE_CHUNK)),
                  "s.png: character 0x0042: pixel (6, 7) of its cell, counted from 0 at the top left, is not "
                  "one tone "
                  "across its 2 x 2 pixels: the sheet is shifted or scaled, or an edit missed the grid")
            << dx << ", " << dy;
    }
}

// One pixel in ink outside the cells, at scale 2 on a sheet 120 x 38 pixels:
// the labels' 64 pixels, then gap and cells from x = 64, each unit 2 pixels.
struct OutsideCase {
    const char* what;
    std::uint32_t x;
    std::uint32_t y;
};

class InkOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(InkOutside, IsRefusedAtItsPixel) {
    DrawnSheet sheet = five_sheet();
    sheet.picture().at(GetParam().x, GetParam().y) = BLACK;
    EXPECT_EQ(failure_of_reading(png_of(sheet.picture(), PngForm::gray, FIVE_CHUNK)),
              "s.png: ink outside the cells at pixel (" + std::to_string(GetParam().x) + ", " +
                  std::to_string(GetParam().y) +
                  ") of the sheet: each character's 8 x 8 cell is all it holds");
}

INSTANTIATE_TEST_SUITE_P(SheetReader, InkOutside,
                         ::testing::Values(OutsideCase{"the gap left of the cells", 64, 6},
                                           OutsideCase{"the gap left of the cells second pixel", 65, 7},
                                           OutsideCase{"between the first two cells", 83, 2},
                                           OutsideCase{"right of the last cell", 119, 20},
                                           OutsideCase{"above the cells", 70, 1},
                                           OutsideCase{"between the rows", 100, 18},
                                           OutsideCase{"below the cells", 119, 37}),
                         NameFromWhat());

TEST(SheetReader, RefusesALineBelowARowThatEndsNoInput) {
    DrawnSheet sheet = five_sheet();
    sheet.line_below(0);
    EXPECT_EQ(
        failure_of_reading(png_of(sheet.picture(), PngForm::gray, FIVE_CHUNK)),
        "s.png: ink outside the cells at pixel (64, 18) of the sheet: each character's 8 x 8 cell is all it "
        "holds");
}

TEST(SheetReader, RefusesADrawingInAnEmptyPlace) {
    for (const std::uint8_t level : {BLACK, WHITE}) {
        DrawnSheet sheet = five_sheet();
        sheet.fill_unit(sheet.unit_x(2, 4), DrawnSheet::unit_y(1, 5), level);
        EXPECT_EQ(failure_of_reading(png_of(sheet.picture(), PngForm::gray, FIVE_CHUNK)),
                  "s.png: pixel (4, 5) of the place of code 0x0046, after the last character of its row, is "
                  "drawn: a "
                  "sheet holds no more characters than it was drawn with");
    }
}

struct RefusalCase {
    const char* what;
    std::string png;
    SheetGuess guess;
    std::string failure;
};

class Refused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refused, WithItsReason) {
    EXPECT_EQ(failure_of_reading(GetParam().png, GetParam().guess), GetParam().failure);
}

SheetGuess guess_of(std::uint32_t scale, std::uint32_t columns, std::uint32_t from = 0,
                    std::optional<std::uint64_t> count = std::nullopt) {
    SheetGuess guess;
    guess.scale = scale;
    guess.columns = columns;
    guess.from = from;
    guess.count = count;
    return guess;
}

std::string five_png(const std::optional<std::string>& chunk = FIVE_CHUNK) {
    DrawnSheet sheet = five_sheet();
    return png_of(sheet.picture(), PngForm::gray, chunk);
}

// Two inputs in rows of three, the first of two characters: without the chunk, their codes are unknown.
std::string two_inputs_png(bool line) {
    DrawnSheet sheet(2, 3, 2);
    sheet.cells({L_SHAPE, FULL}, 3);
    if (line) sheet.line_below(0);
    sheet.cells({BOTTOM_RIGHT}, 3, 1);
    return png_of(sheet.picture());
}

// A full row of cells, then a row of one character, with or without a line between.
std::string full_row_then_one_png(bool line) {
    DrawnSheet sheet(2, 3, 2);
    sheet.cells({L_SHAPE, FULL, L_SHAPE, BOTTOM_RIGHT}, 3);
    if (line) sheet.line_below(0);
    return png_of(sheet.picture());
}

const std::string UNKNOWN_CODES =
    ", and without its font8 chunk the codes of the next are unknown: draw the inputs on sheets of their own";

INSTANTIATE_TEST_SUITE_P(
    Geometry, Refused,
    ::testing::Values(
        RefusalCase{"drawn at another scale",
                    five_png(std::nullopt),
                    {},
                    "s.png: 120 x 38 pixels make no sheet of scale 4 and 32 columns: cropped or scaled, or "
                    "drawn with "
                    "other --scale and --columns"},
        RefusalCase{
            "drawn with other columns", five_png(std::nullopt), guess_of(2, 4),
            "s.png: 120 x 38 pixels make no sheet of scale 2 and 4 columns: cropped or scaled, or drawn with "
            "other --scale and --columns"},
        RefusalCase{
            "the chunk's other scale",
            five_png(chunk_text(1, 3, "input 65 5 8\n")),
            {},
            "s.png: 120 x 38 pixels make no sheet of scale 1 and 3 columns: cropped or scaled, or drawn with "
            "other --scale and --columns"},
        RefusalCase{"more rows in the chunk",
                    five_png(chunk_text(2, 3, "input 65 7 8\n")),
                    {},
                    "s.png: 120 x 38 pixels hold 2 rows of cells where the sheet had 3: cropped or scaled"},
        RefusalCase{"fewer rows in the chunk",
                    five_png(chunk_text(2, 3, "input 65 3 8\n")),
                    {},
                    "s.png: 120 x 38 pixels hold 2 rows of cells where the sheet had 1: cropped or scaled"},
        RefusalCase{"fewer rows counted", five_png(std::nullopt), guess_of(2, 3, 0, 3),
                    "s.png: 120 x 38 pixels hold 2 rows of cells where the sheet had 1: cropped or scaled"},
        RefusalCase{
            "a character more than counted", five_png(std::nullopt), guess_of(2, 3, 0, 4),
            "s.png: pixel (0, 0) of the place of code 0x0004, after the last character of its row, is drawn: "
            "a sheet holds no more characters than it was drawn with"},
        RefusalCase{"codes past the last", five_png(std::nullopt), guess_of(2, 3, 0xFFFFFFFE),
                    "s.png: codes beyond 0xFFFFFFFF"},
        RefusalCase{"two inputs without the chunk, a line between", two_inputs_png(true), guess_of(2, 3),
                    "s.png: row 1 of cells ends an input (the line below it)" + UNKNOWN_CODES},
        RefusalCase{"two inputs without the chunk, a row ending early", two_inputs_png(false), guess_of(2, 3),
                    "s.png: row 1 of cells ends an input (its last places are empty)" + UNKNOWN_CODES},
        RefusalCase{"two inputs of whole rows without the chunk", full_row_then_one_png(true), guess_of(2, 3),
                    "s.png: row 1 of cells ends an input (the line below it)" + UNKNOWN_CODES},
        RefusalCase{"a chunk of another version",
                    five_png("version 2\nscale 2\ncolumns 3\ninput 65 5 8\n"),
                    {},
                    "s.png: its font8 chunk is not one that this font8 reads"},
        RefusalCase{
            "a chunk of no input", five_png(chunk_text(2, 3, "")), {}, "s.png: no character on the sheet"}),
    NameFromWhat());

TEST(SheetReader, ReadsAWholeRowThenAnother) {
    // Without the chunk, a full first row and no line: one input.
    SheetGuess guess = guess_of(2, 3);
    EXPECT_TRUE(
        holds(read(full_row_then_one_png(false), guess), {{0, {L_SHAPE, FULL, L_SHAPE, BOTTOM_RIGHT}}}));
}

// A PNG's chunk: its length, type and data, and the CRC of type and data.
std::string png_chunk(const std::string& type, const std::string& data) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(data.size() >> shift & 0xFF);
    bytes += type + data;
    const std::string checked = type + data;
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(checked.data()),
                            static_cast<uInt>(checked.size()));
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(crc >> shift & 0xFF);
    return bytes;
}

std::string big_endian_32(std::uint32_t value) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xFF);
    return bytes;
}

const std::string SIGNATURE = "\x89PNG\r\n\x1A\n";

// A PNG of that header and an IDAT of no pixels: read only as far as its header.
std::string header_only_png(std::uint32_t width, std::uint32_t height, bool interlaced = false) {
    const std::string header = big_endian_32(width) + big_endian_32(height) + std::string("\x08\0\0\0", 4) +
                               std::string(1, interlaced ? '\x01' : '\0');
    return SIGNATURE + png_chunk("IHDR", header) + png_chunk("IDAT", "x") + png_chunk("IEND", "");
}

INSTANTIATE_TEST_SUITE_P(
    Size, Refused,
    ::testing::Values(
        RefusalCase{"more pixels than any sheet",
                    header_only_png(32768, 32769),
                    {},
                    "s.png: 32768 x 32769 pixels, more than any sheet font8 draws (1000000 a side, "
                    "1073741824 in all)"},
        RefusalCase{"as many pixels as the largest sheet",
                    header_only_png(32768, 32768),
                    {},
                    "s.png: 32768 x 32768 pixels make no sheet of scale 4 and 32 columns: cropped or scaled, "
                    "or drawn "
                    "with other --scale and --columns"},
        // 8201 x 8191 pixels are a sheet of 910 rows of 32 cells at scale 1.
        RefusalCase{
            "an interlaced sheet larger than the input limit", header_only_png(8201, 8191, true),
            guess_of(1, 32),
            "s.png: an interlaced PNG of 67174391 bytes unpacked, more than font8 holds (more than 64 MiB, "
            "larger than any font): save it without interlacing"}),
    NameFromWhat());

// Where each chunk of a PNG starts, by type, in the order they come.
std::vector<std::pair<std::string, std::size_t>> chunks_of(const std::string& png) {
    std::vector<std::pair<std::string, std::size_t>> chunks;
    for (std::size_t at = SIGNATURE.size(); at + 8 <= png.size();) {
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < 4; ++i) length = length << 8U | static_cast<std::uint8_t>(png[at + i]);
        chunks.emplace_back(png.substr(at + 4, 4), at);
        at += 12 + length;
    }
    return chunks;
}

const std::string FIVE_PNG = five_png();

std::size_t start_of(const std::string& type) {
    for (const auto& [found, at] : chunks_of(FIVE_PNG)) {
        if (found == type) return at;
    }
    ADD_FAILURE() << "no " << type << " chunk";
    return 0;
}

// The sheet's one IDAT chunk, then its IEND, which ends the file.
const std::size_t IDAT = start_of("IDAT");
const std::size_t IEND = start_of("IEND");

std::string with_length(std::string png, std::size_t chunk, std::uint32_t length) {
    return png.replace(chunk, 4, big_endian_32(length));
}

const std::string NOT_A_PNG = "s.png: not a PNG that font8 reads: ";

INSTANTIATE_TEST_SUITE_P(
    Cut, Refused,
    ::testing::Values(
        RefusalCase{"IEND's CRC cut off",
                    FIVE_PNG.substr(0, FIVE_PNG.size() - 4),
                    {},
                    NOT_A_PNG + "its IEND chunk runs past the end of the file"},
        RefusalCase{"IEND's CRC cut in half",
                    FIVE_PNG.substr(0, FIVE_PNG.size() - 2),
                    {},
                    NOT_A_PNG + "its IEND chunk runs past the end of the file"},
        RefusalCase{"IDAT's CRC cut off",
                    FIVE_PNG.substr(0, IEND - 4),
                    {},
                    NOT_A_PNG + "its IDAT chunk runs past the end of the file"},
        RefusalCase{"IDAT's data cut",
                    FIVE_PNG.substr(0, IDAT + 20),
                    {},
                    NOT_A_PNG + "its IDAT chunk runs past the end of the file"},
        RefusalCase{"IEND's head cut", FIVE_PNG.substr(0, IEND + 6), {}, NOT_A_PNG + "the PNG ends too soon"},
        RefusalCase{"IEND gone", FIVE_PNG.substr(0, IEND), {}, NOT_A_PNG + "the PNG ends too soon"},
        RefusalCase{"an IDAT said longer than the file",
                    with_length(FIVE_PNG, IDAT, 0x7FFFFFFF),
                    {},
                    NOT_A_PNG + "its IDAT chunk runs past the end of the file"},
        RefusalCase{"a chunk of no name said longer than the file",
                    FIVE_PNG.substr(0, IEND) + big_endian_32(0x10000) + "\x01\x02\x03\x04" +
                        std::string(16, '\0') + FIVE_PNG.substr(IEND),
                    {},
                    NOT_A_PNG + "a chunk runs past the end of the file"},
        RefusalCase{"a header said longer than the file",
                    with_length(FIVE_PNG, SIGNATURE.size(), 0xFFFFFFFF),
                    {},
                    NOT_A_PNG + "its IHDR chunk runs past the end of the file"},
        RefusalCase{
            "a GIF's header", std::string("GIF89a\x08\0\x08\0\x80\0", 12), {}, NOT_A_PNG + "Not a PNG file"},
        RefusalCase{"nothing", "", {}, NOT_A_PNG + "the PNG ends too soon"},
        RefusalCase{"the signature alone", SIGNATURE, {}, NOT_A_PNG + "the PNG ends too soon"}),
    NameFromWhat());

// Bytes after IEND are no chunks of the PNG: a chunk head there, however
// long it says it is, is not read.
TEST(SheetReader, ReadsNothingAfterIend) {
    for (const std::string& after :
         {big_endian_32(0x7FFFFFFF) + "junk", std::string("\n"),
          png_chunk("tEXt", std::string("font8\0version 9\n", 16)) + big_endian_32(0xFFFFFFFF)}) {
        EXPECT_TRUE(holds(read(FIVE_PNG + after), {{65, FIVE}})) << after;
    }
}

TEST(SheetReader, NamesTheFileThatCannotBeRead) {
    FakeSystem system;
    EXPECT_EQ(failure_of_reading(system), "s.png: No such file or directory");
    system.unreadable["s.png"] = "Permission denied";
    EXPECT_EQ(failure_of_reading(system), "s.png: Permission denied");
}

}  // namespace
}  // namespace font8
