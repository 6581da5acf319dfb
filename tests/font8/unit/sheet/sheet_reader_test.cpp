// The sheet reader over a stand-in system, on PNGs that this test draws by
// the tests' own geometry (sheet_geometry.h) and encodes with libpng itself,
// apart from font8's sheet writer: the grid, the labels and headers read as
// data, sheets of version 1, the tones at their thresholds, the metadata
// chunk or the options in its place, every refusal with its message, and
// the chunk walk at each way a file can be cut.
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
#include "sheet_geometry.h"
#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::NameFromWhat;
using testing::Bytes;
using testing::FakeSystem;
using testing::GAP;
using testing::INK;
using testing::Numbering;
using testing::PAPER;
using testing::SheetPlan;
using testing::SheetRow;
using namespace testing::glyphs;

constexpr Bytes FULL = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr Bytes BLANK = {};

// What of a sheet is cropped off.
enum class Cropped { nothing, labels, headers, both };

// A sheet as font8 lays one out, drawn by the tests' own geometry: its rows
// of cells with their labels and the columns' headers (cropped off as
// asked), in version 2 or, without headers, in version 1. Then edited unit
// by unit; an opacity other than whole adds an alpha channel.
class DrawnSheet {
public:
    DrawnSheet(int scale, int columns, const std::vector<SheetRow>& rows, Cropped cropped = Cropped::nothing,
               int version = 2)
        : page_(testing::page_of(rows, scale, columns, Numbering::hexadecimal)) {
        page_.plan.version = version;
        if (version < 2 || cropped == Cropped::headers || cropped == Cropped::both)
            page_.plan.header_symbols = 0;
        if (cropped == Cropped::labels || cropped == Cropped::both) page_.plan.label_symbols = 0;
        picture_ = testing::draw_page(page_, Numbering::hexadecimal);
    }

    const SheetPlan& plan() const { return page_.plan; }

    void fill_unit(int x, int y, std::uint8_t level, std::uint8_t alpha = 255) {
        testing::fill_unit(picture_, plan().scale, x, y, level);
        if (alpha == 255 && alpha_.empty()) return;
        if (alpha_.empty()) alpha_.assign(picture_.gray.size(), 255);
        for (int dy = 0; dy < plan().scale; ++dy) {
            for (int dx = 0; dx < plan().scale; ++dx)
                alpha_[index_of(x * plan().scale + dx, y * plan().scale + dy)] = alpha;
        }
    }

    // The unit of pixel (x, y) of the cell at `row` and `column`.
    int unit_x(int column, int x) const { return plan().cell_x(column) + x; }
    int unit_y(int row, int y) const { return plan().cell_y(row) + y; }

    void cell(int row, int column, const Bytes& glyph) {
        testing::draw_glyph(picture_, plan().scale, unit_x(column, 0), unit_y(row, 0), glyph);
    }

    // Symbol `symbol` of the label of row `row` drawn as `glyph`.
    void label_symbol(int row, int symbol, const Bytes& glyph) {
        testing::draw_glyph(picture_, plan().scale, plan().label_x() + 8 * symbol, unit_y(row, 0), glyph);
    }

    // Symbol `symbol` of the header of column `column` drawn as `glyph`.
    void header_symbol(int column, int symbol, const Bytes& glyph) {
        testing::draw_glyph(picture_, plan().scale, unit_x(column, 0), plan().header_y() + 8 * symbol, glyph);
    }

    // The gap below row `row` in ink across the sheet, as below an input that another follows.
    void line_below(int row) {
        for (int x = 0; x < plan().width_units(); ++x) fill_unit(x, unit_y(row, 8), INK);
    }

    testing::Picture& picture() { return picture_; }
    const testing::Picture& picture() const { return picture_; }
    const std::vector<std::uint8_t>& alpha() const { return alpha_; }

private:
    std::size_t index_of(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_.width) +
               static_cast<std::size_t>(x);
    }

    testing::SheetPage page_;
    testing::Picture picture_;
    std::vector<std::uint8_t> alpha_;
};

// Rows of `glyphs` from `first_code`, `columns` a row.
std::vector<SheetRow> rows_of(std::uint32_t first_code, const std::vector<Bytes>& glyphs, int columns) {
    return testing::rows_of({testing::SheetInput{first_code, glyphs}}, columns);
}

// How a paint program may save a sheet again.
enum class PngForm { gray, gray_alpha, transparent_paper, rgb, gray16, palette, interlaced };

// The bytes of a row of the sheet in `form`.
std::vector<png_byte> row_bytes(const DrawnSheet& sheet, int y, PngForm form) {
    std::vector<png_byte> row;
    const testing::Picture& picture = sheet.picture();
    for (int x = 0; x < picture.width; ++x) {
        const png_byte gray = picture.at(x, y);
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                               static_cast<std::size_t>(x);
        const png_byte alpha = sheet.alpha().empty() ? 255 : sheet.alpha()[at];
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
bool encode(png_structp png, png_infop info, const testing::Picture& picture, PngForm form, png_bytepp rows,
            png_textp text, std::string* out) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_write_fn(png, out, append_png_bytes, flush_nothing);
    int color_type = PNG_COLOR_TYPE_GRAY;
    if (form == PngForm::gray_alpha || form == PngForm::transparent_paper)
        color_type = PNG_COLOR_TYPE_GRAY_ALPHA;
    if (form == PngForm::rgb) color_type = PNG_COLOR_TYPE_RGB;
    if (form == PngForm::palette) color_type = PNG_COLOR_TYPE_PALETTE;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 form == PngForm::gray16 ? 16 : 8, color_type,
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

// The sheet as a PNG of `form`, with a tEXt "font8" chunk of `font8_text` when given.
std::string png_of(const DrawnSheet& sheet, PngForm form = PngForm::gray,
                   const std::optional<std::string>& font8_text = std::nullopt) {
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(sheet.picture().height));
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = row_bytes(sheet, static_cast<int>(y), form);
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
        encode(png, info, sheet.picture(), form, row_pointers.data(), font8_text ? &text : nullptr, &bytes);
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(encoded);
    return bytes;
}

// What sheet writes in its chunk: how it drew the sheet, then a line of each input (`inputs`).
std::string chunk_text(std::uint32_t scale, std::uint32_t columns, const std::string& inputs,
                       const std::string& layout = "rows", std::uint32_t first = 0, int version = 2) {
    return "version " + std::to_string(version) + "\nscale " + std::to_string(scale) + "\ncolumns " +
           std::to_string(columns) + "\nlayout " + layout + "\nfirst " + std::to_string(first) + "\n" +
           inputs;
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

// Five characters from 0x41 in rows of three at scale 2: the last row's
// third place is empty. Labels "0041" and "0044", headers "0" to "2": the
// grid's first gap at unit (37, 13), the sheet 65 x 32 units, 130 x 64 pixels.
const std::vector<Bytes> FIVE = {L_SHAPE, BOTTOM_RIGHT, FULL, BLANK, SECOND_OF_TOP_ROW};

DrawnSheet five_sheet(Cropped cropped = Cropped::nothing, int version = 2) {
    return DrawnSheet(2, 3, rows_of(0x41, FIVE, 3), cropped, version);
}

const std::string FIVE_CHUNK = chunk_text(2, 3, "input 65 5 8\n");

SheetGuess guess_of(std::uint32_t scale, std::uint32_t columns,
                    std::optional<std::uint32_t> from = std::nullopt,
                    std::optional<std::uint64_t> count = std::nullopt) {
    SheetGuess guess;
    guess.scale = scale;
    guess.columns = columns;
    guess.from = from;
    guess.count = count;
    return guess;
}

TEST(SheetReader, DrawsTheFiveSheetWhereTheFormatSaysByHand) {
    const DrawnSheet sheet = five_sheet();
    EXPECT_EQ(sheet.picture().width, 130);
    EXPECT_EQ(sheet.picture().height, 64);
    EXPECT_EQ(sheet.unit_x(0, 0), 38);
    EXPECT_EQ(sheet.unit_y(1, 0), 23);
}

struct FormCase {
    const char* what;
    PngForm form;
};

class SavedAgain : public ::testing::TestWithParam<FormCase> {};

TEST_P(SavedAgain, ReadsTheSameCharacters) {
    const SheetContents read_back = read(png_of(five_sheet(), GetParam().form, FIVE_CHUNK));
    EXPECT_TRUE(holds(read_back, {{65, FIVE}}));
    EXPECT_EQ(read_back.metadata.scale, 2U);
    EXPECT_EQ(read_back.metadata.columns, 3U);
    EXPECT_EQ(read_back.codes_without_labels, std::nullopt);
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
    // Two characters of one input, then four of another, its last of 5 bytes:
    // three rows of cells, labels of five digits (0x10000 the widest).
    const DrawnSheet sheet(
        1, 3,
        testing::rows_of({{65, {L_SHAPE, FULL}}, {65536, {BOTTOM_RIGHT, BLANK, SECOND_OF_TOP_ROW, L_SHAPE}}},
                         3));
    ASSERT_EQ(sheet.plan().label_symbols, 5);
    const SheetContents read_back = read(
        png_of(sheet, PngForm::gray, chunk_text(1, 3, "input 65 2 8\ninput 65536 4 5\n", "columns", 32)));
    EXPECT_TRUE(holds(
        read_back, {{65, {L_SHAPE, FULL}}, {65536, {BOTTOM_RIGHT, BLANK, SECOND_OF_TOP_ROW, L_SHAPE}, 5}}));
    EXPECT_EQ(read_back.metadata.layout, PixelLayout::columns);
    EXPECT_EQ(read_back.metadata.first, 32U);
}

// Without the chunk, the labels give the codes: --from and --first agree,
// or, with the labels there, --first alone does not move them.
TEST(SheetReader, ReadsTheCodesFromTheLabels) {
    const std::string png = png_of(five_sheet());
    for (const auto& [from, first] : {std::pair<std::optional<std::uint32_t>, std::uint32_t>{std::nullopt, 0},
                                      {0x41, 0},
                                      {0x20, 0x41},
                                      {std::nullopt, 0x100}}) {
        SheetGuess guess = guess_of(2, 3, from);
        guess.first = first;
        const SheetContents read_back = read(png, guess);
        EXPECT_TRUE(holds(read_back, {{0x41, FIVE}})) << first;
        EXPECT_EQ(read_back.codes_without_labels, std::nullopt);
    }
}

// Inputs told apart by their labels, without the chunk: a label that does
// not go on from the row above, a row ending early, or the line below an input.
struct InputsCase {
    const char* what;
    std::vector<testing::SheetInput> inputs;
    bool line;
};

class InputsByTheirLabels : public ::testing::TestWithParam<InputsCase> {};

TEST_P(InputsByTheirLabels, AreReadWithoutTheChunk) {
    std::vector<SheetRow> rows = testing::rows_of(GetParam().inputs, 3);
    rows.front().line_below = GetParam().line;
    const SheetContents read_back = read(png_of(DrawnSheet(2, 3, rows)), guess_of(2, 3));
    std::vector<ReadInput> expected(GetParam().inputs.size());
    std::transform(GetParam().inputs.begin(), GetParam().inputs.end(), expected.begin(),
                   [](const testing::SheetInput& input) {
                       return ReadInput{input.first_code, input.glyphs};
                   });
    EXPECT_TRUE(holds(read_back, expected));
}

INSTANTIATE_TEST_SUITE_P(
    SheetReader, InputsByTheirLabels,
    ::testing::Values(
        InputsCase{"a_row_ending_early", {{0, {L_SHAPE, FULL}}, {0x10, {BOTTOM_RIGHT}}}, false},
        InputsCase{"a_row_ending_early_and_a_line", {{0, {L_SHAPE, FULL}}, {0x10, {BOTTOM_RIGHT}}}, true},
        InputsCase{"a_whole_row_and_a_line", {{0, {L_SHAPE, FULL, BLANK}}, {0x10, {BOTTOM_RIGHT}}}, true},
        InputsCase{"codes_going_on_past_a_line", {{0, {L_SHAPE, FULL, BLANK}}, {3, {BOTTOM_RIGHT}}}, true},
        InputsCase{
            "a_row_ending_early_and_codes_going_back", {{0x20, {L_SHAPE}}, {0x10, {FULL, FULL}}}, false}),
    NameFromWhat());

// With the labels or the headers cropped off: the codes are the chunk's, or
// without it the options'; the reader says which.
struct CroppedCase {
    const char* what;
    Cropped cropped;
    bool chunk;
    SheetGuess guess;
    std::uint32_t first_code;
    std::optional<std::string> note;
};

class CroppedSheet : public ::testing::TestWithParam<CroppedCase> {};

TEST_P(CroppedSheet, ReadsItsCodesFromWhatIsLeft) {
    const CroppedCase& c = GetParam();
    const SheetContents read_back =
        read(png_of(five_sheet(c.cropped), PngForm::gray, c.chunk ? std::optional(FIVE_CHUNK) : std::nullopt),
             c.guess);
    EXPECT_TRUE(holds(read_back, {{c.first_code, FIVE}}));
    EXPECT_EQ(read_back.codes_without_labels, c.note);
}

const std::string BY_THE_CHUNK = "its labels are cropped off: the codes are those its font8 chunk tells";
const std::string BY_THE_OPTIONS =
    "its labels and its font8 chunk are gone: the codes are those the options tell (--from, --first)";

SheetGuess first_of(std::uint32_t first, std::optional<std::uint64_t> count = std::nullopt) {
    SheetGuess guess = guess_of(2, 3, std::nullopt, count);
    guess.first = first;
    return guess;
}

INSTANTIATE_TEST_SUITE_P(
    SheetReader, CroppedSheet,
    ::testing::Values(
        CroppedCase{"labels_with_the_chunk", Cropped::labels, true, {}, 0x41, BY_THE_CHUNK},
        CroppedCase{"labels_and_headers_with_the_chunk", Cropped::both, true, {}, 0x41, BY_THE_CHUNK},
        CroppedCase{"headers_with_the_chunk", Cropped::headers, true, {}, 0x41, std::nullopt},
        CroppedCase{"headers", Cropped::headers, false, guess_of(2, 3), 0x41, std::nullopt},
        CroppedCase{"labels_from", Cropped::labels, false, guess_of(2, 3, 0x41), 0x41, BY_THE_OPTIONS},
        CroppedCase{"labels_and_headers_from", Cropped::both, false, guess_of(2, 3, 0x41), 0x41,
                    BY_THE_OPTIONS},
        // Codes from the font file's first, past --from.
        CroppedCase{"labels_first", Cropped::labels, false, first_of(0x100), 0x100, BY_THE_OPTIONS},
        CroppedCase{"labels_first_and_count", Cropped::labels, false, first_of(0x100, 5), 0x100,
                    BY_THE_OPTIONS}),
    NameFromWhat());

TEST(SheetReader, WithoutItsChunkReadsARowOfBlankCharacters) {
    const DrawnSheet sheet(2, 3, rows_of(0, {BLANK, BLANK, BLANK, BLANK}, 3));
    EXPECT_TRUE(holds(read(png_of(sheet), guess_of(2, 3)), {{0, {BLANK, BLANK, BLANK, BLANK}}}));
}

TEST(SheetReader, ReadsAWholeRowThenAnother) {
    // Without the chunk, a full first row and no line: one input, with its labels or without.
    for (const Cropped cropped : {Cropped::nothing, Cropped::labels}) {
        const DrawnSheet sheet(2, 3, rows_of(0, {L_SHAPE, FULL, L_SHAPE, BOTTOM_RIGHT}, 3), cropped);
        EXPECT_TRUE(
            holds(read(png_of(sheet), guess_of(2, 3)), {{0, {L_SHAPE, FULL, L_SHAPE, BOTTOM_RIGHT}}}));
    }
}

// Version 1 sheets, drawn before the margin and the headers: labels from
// the left edge, the grid right after them, 120 x 38 pixels for the five.
TEST(SheetReader, ReadsSheetsOfVersion1) {
    const DrawnSheet sheet = five_sheet(Cropped::nothing, 1);
    ASSERT_EQ(sheet.picture().width, (4 * 8 + 9 * 3 + 1) * 2);
    ASSERT_EQ(sheet.picture().height, (1 + 9 * 2) * 2);
    const std::string v1_chunk = chunk_text(2, 3, "input 65 5 8\n", "rows", 0, 1);
    const SheetContents with_chunk = read(png_of(sheet, PngForm::gray, v1_chunk));
    EXPECT_TRUE(holds(with_chunk, {{0x41, FIVE}}));
    EXPECT_EQ(with_chunk.metadata.version, 1U);
    EXPECT_TRUE(holds(read(png_of(sheet, PngForm::rgb), guess_of(2, 3)), {{0x41, FIVE}}));
    const DrawnSheet cropped = five_sheet(Cropped::labels, 1);
    EXPECT_TRUE(holds(read(png_of(cropped, PngForm::gray, v1_chunk)), {{0x41, FIVE}}));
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
    sheet.fill_unit(sheet.unit_x(0, 3), sheet.unit_y(0, 2), GetParam().gray, GetParam().alpha);
    const PngForm form = sheet.alpha().empty() ? PngForm::gray : PngForm::gray_alpha;
    const std::string png = png_of(sheet, form, FIVE_CHUNK);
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
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        DrawnSheet sheet = five_sheet();
        // Character 0x42 (BOTTOM_RIGHT): its pixel (7, 7) is ink, (6, 7) paper.
        sheet.picture().at(2 * sheet.unit_x(1, 6) + dx, 2 * sheet.unit_y(0, 7) + dy) = INK;
        EXPECT_EQ(
            failure_of_reading(png_of(sheet, PngForm::gray, FIVE_CHUNK)),
            "s.png: character 0x0042: pixel (6, 7) of its cell, counted from 0 at the top left, is not "
            "one tone across its 2 x 2 pixels: the sheet is shifted or scaled, or an edit missed the grid")
            << dx << ", " << dy;
    }
}

// One pixel in ink outside the cells of the five sheet, 130 x 64 pixels of
// units of 2: in units, the margin at 0, labels at x 1 to 32 and headers
// at y 1 to 8, their gaps to 36 and to 12, the grid's gaps at x 37, 46, 55,
// 64 and at y 13, 22, 31.
struct OutsideCase {
    const char* what;
    int x;
    int y;
};

class InkOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(InkOutside, IsRefusedAtItsPixel) {
    DrawnSheet sheet = five_sheet();
    sheet.picture().at(GetParam().x, GetParam().y) = INK;
    EXPECT_EQ(failure_of_reading(png_of(sheet, PngForm::gray, FIVE_CHUNK)),
              "s.png: ink outside the cells at pixel (" + std::to_string(GetParam().x) + ", " +
                  std::to_string(GetParam().y) +
                  ") of the sheet: each character's 8 x 8 cell is all it holds");
}

INSTANTIATE_TEST_SUITE_P(SheetReader, InkOutside,
                         ::testing::Values(OutsideCase{"the margin's corner", 0, 0},
                                           OutsideCase{"the margin left of a label", 1, 30},
                                           OutsideCase{"the margin above a header", 80, 1},
                                           OutsideCase{"above the labels left of the headers", 10, 6},
                                           OutsideCase{"between two headers", 92, 6},
                                           OutsideCase{"between the labels and the grid", 66, 30},
                                           OutsideCase{"between the headers and the grid", 80, 20},
                                           OutsideCase{"the gap left of the cells", 74, 34},
                                           OutsideCase{"the gap left of the cells second pixel", 75, 35},
                                           OutsideCase{"between the first two cells", 92, 28},
                                           OutsideCase{"right of the last cell", 129, 50},
                                           OutsideCase{"above the cells", 80, 26},
                                           OutsideCase{"between the rows", 110, 44},
                                           OutsideCase{"between the labels of two rows", 10, 44},
                                           OutsideCase{"below the cells", 129, 63}),
                         NameFromWhat());

TEST(SheetReader, RefusesALineBelowARowThatEndsNoInput) {
    DrawnSheet sheet = five_sheet();
    sheet.line_below(0);
    EXPECT_EQ(
        failure_of_reading(png_of(sheet, PngForm::gray, FIVE_CHUNK)),
        "s.png: ink outside the cells at pixel (0, 44) of the sheet: each character's 8 x 8 cell is all it "
        "holds");
}

// A place past a row's last character is left in the gap's tone: a unit of
// it in ink or in paper is an edit, refused whether the chunk or the sheet
// tells where the row ends.
TEST(SheetReader, RefusesADrawingInAnEmptyPlace) {
    for (const std::uint8_t level : {INK, PAPER}) {
        for (const bool chunk : {true, false}) {
            DrawnSheet sheet = five_sheet();
            sheet.fill_unit(sheet.unit_x(2, 4), sheet.unit_y(1, 5), level);
            EXPECT_EQ(
                failure_of_reading(
                    png_of(sheet, PngForm::gray, chunk ? std::optional(FIVE_CHUNK) : std::nullopt),
                    guess_of(2, 3)),
                "s.png: pixel (4, 5) of the place of code 0x0046, after the last character of its row, is "
                "drawn: a sheet holds no more characters than it was drawn with")
                << "level " << int{level} << (chunk ? ", with the chunk" : ", without the chunk");
        }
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

std::string five_png(const std::optional<std::string>& chunk = FIVE_CHUNK,
                     Cropped cropped = Cropped::nothing) {
    return png_of(five_sheet(cropped), PngForm::gray, chunk);
}

// The five sheet edited by `edit`, with its chunk or not.
template <typename Edit>
std::string edited_five_png(Edit edit, const std::optional<std::string>& chunk = FIVE_CHUNK) {
    DrawnSheet sheet = five_sheet();
    edit(sheet);
    return png_of(sheet, PngForm::gray, chunk);
}

// Two inputs in rows of three, the first of two characters (or three), from
// 0 and 0x10, with or without the line between, the labels cropped off:
// without the chunk, the codes of the second are unknown.
std::string two_inputs_png(bool line, std::vector<Bytes> first = {L_SHAPE, FULL}) {
    std::vector<SheetRow> rows = testing::rows_of({{0, std::move(first)}, {0x10, {BOTTOM_RIGHT}}}, 3);
    rows.front().line_below = line;
    return png_of(DrawnSheet(2, 3, rows, Cropped::labels));
}

const std::string UNKNOWN_CODES =
    ", and without its labels and its font8 chunk the codes of the next are unknown: draw the inputs on "
    "sheets "
    "of their own";

INSTANTIATE_TEST_SUITE_P(
    Geometry, Refused,
    ::testing::Values(
        RefusalCase{"drawn at another scale",
                    five_png(std::nullopt),
                    {},
                    "s.png: 130 x 64 pixels make no sheet of scale 4 and 32 columns: cropped or scaled, or "
                    "drawn with other --scale and --columns"},
        RefusalCase{
            "drawn with other columns", five_png(std::nullopt), guess_of(2, 4),
            "s.png: 130 x 64 pixels make no sheet of scale 2 and 4 columns: cropped or scaled, or drawn "
            "with other --scale and --columns"},
        RefusalCase{
            "the chunk's other scale",
            five_png(chunk_text(1, 3, "input 65 5 8\n")),
            {},
            "s.png: 130 x 64 pixels make no sheet of scale 1 and 3 columns: cropped or scaled, or drawn "
            "with other --scale and --columns"},
        RefusalCase{
            "a chunk of version 1 on a sheet of version 2",
            five_png(chunk_text(2, 3, "input 65 5 8\n", "rows", 0, 1)),
            {},
            "s.png: 130 x 64 pixels make no sheet of scale 2 and 3 columns: cropped or scaled, or drawn "
            "with other --scale and --columns"},
        RefusalCase{
            "a chunk of version 2 on a sheet of version 1",
            png_of(five_sheet(Cropped::nothing, 1), PngForm::gray, FIVE_CHUNK),
            {},
            "s.png: 120 x 38 pixels make no sheet of scale 2 and 3 columns: cropped or scaled, or drawn "
            "with other --scale and --columns"},
        RefusalCase{"more rows in the chunk",
                    five_png(chunk_text(2, 3, "input 65 7 8\n")),
                    {},
                    "s.png: 130 x 64 pixels hold 2 rows of cells where the sheet had 3: cropped or scaled"},
        RefusalCase{"fewer rows in the chunk",
                    five_png(chunk_text(2, 3, "input 65 3 8\n")),
                    {},
                    "s.png: 130 x 64 pixels hold 2 rows of cells where the sheet had 1: cropped or scaled"},
        RefusalCase{"a count against the chunk", five_png(), guess_of(2, 3, std::nullopt, 4),
                    "s.png: --count 4 where its font8 chunk tells 5 characters"},
        RefusalCase{"fewer characters counted", five_png(std::nullopt), guess_of(2, 3, std::nullopt, 3),
                    "s.png: --count 3 is not what the sheet holds: its row 2 follows 3 characters"},
        RefusalCase{
            "a character more than counted", five_png(std::nullopt), guess_of(2, 3, std::nullopt, 4),
            "s.png: pixel (1, 0) of the place of code 0x0045, after the last character of its row, is "
            "drawn: a sheet holds no more characters than it was drawn with"},
        RefusalCase{"codes past the last", five_png(std::nullopt, Cropped::labels),
                    guess_of(2, 3, 0xFFFFFFFE), "s.png: codes beyond 0xFFFFFFFF"},
        RefusalCase{"two inputs without the chunk or the labels, a line between", two_inputs_png(true),
                    guess_of(2, 3),
                    "s.png: row 1 of cells ends an input (the line below it)" + UNKNOWN_CODES},
        RefusalCase{"two inputs without the chunk or the labels, a row ending early", two_inputs_png(false),
                    guess_of(2, 3),
                    "s.png: row 1 of cells ends an input (its last places are empty)" + UNKNOWN_CODES},
        RefusalCase{"two inputs of whole rows without the chunk or the labels",
                    two_inputs_png(true, {L_SHAPE, FULL, L_SHAPE}), guess_of(2, 3),
                    "s.png: row 1 of cells ends an input (the line below it)" + UNKNOWN_CODES},
        RefusalCase{"a chunk of another version",
                    five_png("version 3\nscale 2\ncolumns 3\ninput 65 5 8\n"),
                    {},
                    "s.png: its tEXt font8 chunk before the image data is not one that this font8 reads: its "
                    "\"version 3\" is not a version this font8 reads (1 to 2)"},
        RefusalCase{"a chunk of no input",
                    five_png(chunk_text(2, 3, "")),
                    {},
                    "s.png: its tEXt font8 chunk before the image data is not one that this font8 reads: it "
                    "names no input"}),
    NameFromWhat());

// The labels and headers are data: read as the sample font's digits, each
// label the code of its row's first character, each header its column.
INSTANTIATE_TEST_SUITE_P(
    Labels, Refused,
    ::testing::Values(
        RefusalCase{
            "a label edited to another code",
            edited_five_png([](DrawnSheet& sheet) { sheet.label_symbol(1, 2, testing::symbol_glyph('5')); }),
            {},
            "s.png: the label of row 2 names 0x0054 where its font8 chunk puts 0x0044: the labels tell "
            "where the characters belong"},
        RefusalCase{
            "a label against --from", five_png(std::nullopt), guess_of(2, 3, 0x40),
            "s.png: the label of row 1 names 0x0041 where --from puts 0x0040: the labels tell where the "
            "characters belong"},
        RefusalCase{
            "a label that cuts the row above short",
            edited_five_png([](DrawnSheet& sheet) { sheet.label_symbol(1, 3, testing::symbol_glyph('3')); },
                            std::nullopt),
            guess_of(2, 3),
            "s.png: pixel (0, 0) of the place of code 0x0043, after the last character of its row, is "
            "drawn: a sheet holds no more characters than it was drawn with"},
        RefusalCase{"a label symbol drawn over",
                    edited_five_png([](DrawnSheet& sheet) { sheet.label_symbol(0, 3, L_SHAPE); }),
                    {},
                    "s.png: the label of row 1 is not font8's own digits: its symbol 4 is drawn over"},
        RefusalCase{"a label with a blank inside",
                    edited_five_png([](DrawnSheet& sheet) { sheet.label_symbol(0, 1, BLANK); }),
                    {},
                    "s.png: the label of row 1 \"0 41\" names no code"},
        // The first label's first '0' from unit (1, 14), pixel (2, 28); its row 7 is all paper.
        RefusalCase{
            "a label unit in the gap's gray",
            edited_five_png([](DrawnSheet& sheet) { sheet.fill_unit(1, sheet.unit_y(0, 0), GAP); }),
            {},
            "s.png: the label of row 1 is not font8's own digits: a pixel of it is neither dark nor light "
            "(level 160) at (2, 28) of the sheet"},
        RefusalCase{
            "a label unit of two tones",
            edited_five_png([](DrawnSheet& sheet) { sheet.picture().at(3, 43) = INK; }),
            {},
            "s.png: the label of row 1 is not font8's own digits: a pixel of it is not one tone at (3, 43) "
            "of the sheet"},
        RefusalCase{
            "hexadecimal labels against --order", five_png(std::nullopt),
            [] {
                SheetGuess guess = guess_of(2, 3);
                guess.names = CodeNames::jis0208;
                return guess;
            }(),
            "s.png: the label of row 1 \"0041\" is a hexadecimal code, and --order names codes by JIS row "
            "and cell: the sheet was drawn in another order"},
        RefusalCase{
            "a header edited",
            edited_five_png([](DrawnSheet& sheet) { sheet.header_symbol(1, 0, testing::symbol_glyph('2')); }),
            {},
            "s.png: the header of column 1 reads \"2\" where font8 draws \"1\": the sheet is not drawn "
            "with 3 columns as it seems, or its headers are edited"},
        RefusalCase{"a header drawn over",
                    edited_five_png([](DrawnSheet& sheet) { sheet.header_symbol(2, 0, L_SHAPE); }),
                    {},
                    "s.png: the header of column 2 is not font8's own digits: its symbol 1 is drawn over"},
        RefusalCase{
            "a label edited on a sheet of version 1",
            [] {
                DrawnSheet sheet = five_sheet(Cropped::nothing, 1);
                sheet.label_symbol(1, 2, testing::symbol_glyph('5'));
                return png_of(sheet, PngForm::gray, chunk_text(2, 3, "input 65 5 8\n", "rows", 0, 1));
            }(),
            {},
            "s.png: the label of row 2 names 0x0054 where its font8 chunk puts 0x0044: the labels tell "
            "where the characters belong"}),
    NameFromWhat());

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
                    "s.png: 32768 x 32769 pixels, more than any sheet font8 draws (1073741824 in all)"},
        RefusalCase{"as many pixels as the largest sheet",
                    header_only_png(32768, 32768),
                    {},
                    "s.png: 32768 x 32768 pixels make no sheet of scale 4 and 32 columns: cropped or scaled, "
                    "or drawn with other --scale and --columns"},
        // 8210 x 8175 pixels are a sheet of 905 rows of 908 cells at scale 1:
        // labels of four digits (1 + 32 + 4 + 9 x 908 + 1), headers of three
        // (1 + 24 + 4 + 9 x 905 + 1).
        RefusalCase{
            "an interlaced sheet larger than the input limit", header_only_png(8210, 8175, true),
            guess_of(1, 908),
            "s.png: an interlaced PNG of 67116750 bytes unpacked, more than font8 holds (more than 64 "
            "MiB, larger than any font): save it without interlacing"}),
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
