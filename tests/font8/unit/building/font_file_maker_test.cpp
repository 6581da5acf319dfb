// The font files made again without the executable: from the characters a
// sheet held, in each pixel layout, onto a base or alone; and from font2c's
// font source files held by a stand-in system, whole, cut short or mixed up.
#include "building/font_file_maker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "converter.h"
#include "core/failure.h"
#include "core/files.h"
#include "fake_platform.h"
#include "fake_system.h"
#include "sample_glyphs.h"
#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::FakePlatform;
using font2c::testing::font_bytes;
using font2c::testing::NameFromWhat;
using testing::Bytes;
using testing::FakeSystem;
using namespace testing::glyphs;

// Takes the first `size` bytes, one whole character by default. A smaller size gives the start of
// a character, as a font file that ends inside it holds; `size` must not exceed the bytes given,
// since nothing here checks it.
std::string text_of(const Bytes& bytes, std::size_t size = 8) {
    return {reinterpret_cast<const char*>(bytes.data()), size};
}

// One input of a sheet: consecutive characters from `first_code`.
InputCharacters input_of(std::uint32_t first_code, const std::vector<Bytes>& glyphs,
                         std::uint32_t last_bytes = 8) {
    // `last_bytes` is how many bytes of the input's last character the font file holds: 8 for a
    // whole one, 4 for its first half.
    InputCharacters input{"s.png", {}, last_bytes};
    for (const Bytes& rows : glyphs) {
        input.characters.push_back({first_code, rows, {}});
        // Codes count up within an input: two glyphs from 0x20 become 0x20 and 0x21.
        ++first_code;
    }
    return input;
}

// The metadata is derived from the characters themselves, so the two agree in every case: a gap,
// an overlap or a code too low comes from the codes of the inputs, not from metadata that
// contradicts them. `first` is the code whose bytes open the font file.
SheetContents sheet_of(std::vector<InputCharacters> inputs, PixelLayout layout = PixelLayout::rows,
                       std::uint32_t first = 0) {
    SheetContents sheet;
    sheet.metadata.layout = layout;
    sheet.metadata.first = first;
    for (const InputCharacters& input : inputs) {
        // `front()` needs at least one character, so a case must not pass an input without glyphs.
        sheet.metadata.inputs.push_back(
            {input.characters.front().code, input.characters.size(), input.last_bytes});
    }
    // The move has to follow the loop, which still reads the characters; done earlier, it would
    // leave the metadata without inputs.
    sheet.inputs = std::move(inputs);
    return sheet;
}

// The font file made of the sheet, or "s.png: " and why it was refused.
std::string font_or_failure(const SheetContents& sheet, std::optional<std::string> base) {
    // Font and refusal come back as the same kind of string, so a case needs only one expected
    // value. Only `Failure` is turned into text; another exception fails the test.
    try {
        return font_of_sheet(sheet, std::move(base), "s.png");
    } catch (const Failure& failure) {
        return failure.file() + ": " + failure.what();
    }
}

// A base of 40 bytes: five characters, the middle three of which a sheet of codes 1 to 3 replaces.
const std::string BASE = font_bytes(40, 9);

struct SheetCase {
    const char* what;
    SheetContents sheet;
    // `std::nullopt` means that no base was given, while an empty string is a base that holds no
    // bytes.
    std::optional<std::string> base;
    std::string font;  // or the failure
};

// Parameterized cases register under the prefix of their instantiation, as in Layouts/FontOfSheet,
// which leaves the plain suite name free for the `TEST` further down.
class FontOfSheet : public ::testing::TestWithParam<SheetCase> {};

TEST_P(FontOfSheet, LaysTheCharactersOutAtTheirPlaces) {
    EXPECT_EQ(font_or_failure(GetParam().sheet, GetParam().base), GetParam().font);
}

// The shared end of the refusals for a missing character. Each case puts before it the lowest code
// that neither the sheet nor the base supplies in full.
const std::string GAP_REMEDY =
    ", and no font file given with --base does: the sheet of part of a font reads back onto the font file of "
    "the "
    "rest";

// A character belongs at (code - first) * 8, whatever the order of the inputs. With a first code
// of 0x20, character 0x21 starts at byte 8; in the out-of-order case, code 2 is listed first yet
// its bytes come last, from byte 16. The layouts change the bytes of a character, not its place.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FontOfSheet,
    ::testing::Values(
        SheetCase{"rows", sheet_of({input_of(0, {L_SHAPE, SECOND_OF_TOP_ROW, BOTTOM_RIGHT})}), std::nullopt,
                  text_of(L_SHAPE) + text_of(SECOND_OF_TOP_ROW) + text_of(BOTTOM_RIGHT)},
        SheetCase{
            "rows lsb",
            sheet_of({input_of(0, {L_SHAPE, SECOND_OF_TOP_ROW, BOTTOM_RIGHT})}, PixelLayout::rows_lsb),
            std::nullopt,
            text_of(L_SHAPE_MIRRORED) + text_of(SECOND_OF_TOP_ROW_MIRRORED) + text_of(BOTTOM_RIGHT_MIRRORED)},
        SheetCase{"columns",
                  sheet_of({input_of(0, {L_SHAPE, SECOND_OF_TOP_ROW, BOTTOM_RIGHT})}, PixelLayout::columns),
                  std::nullopt,
                  text_of(L_SHAPE_IN_COLUMNS) + text_of(SECOND_OF_TOP_ROW_IN_COLUMNS) +
                      text_of(BOTTOM_RIGHT_IN_COLUMNS)},
        SheetCase{"codes from the font file's first",
                  sheet_of({input_of(0x20, {L_SHAPE, BOTTOM_RIGHT})}, PixelLayout::rows, 0x20), std::nullopt,
                  text_of(L_SHAPE) + text_of(BOTTOM_RIGHT)},
        SheetCase{"inputs given out of order",
                  sheet_of({input_of(2, {BOTTOM_RIGHT}), input_of(0, {L_SHAPE, SECOND_OF_TOP_ROW})}),
                  std::nullopt, text_of(L_SHAPE) + text_of(SECOND_OF_TOP_ROW) + text_of(BOTTOM_RIGHT)}),
    NameFromWhat());

// Only the last character may be partial: two characters with 4 last bytes make 8 + 4 = 12 bytes.
// Bytes beyond the cut may be dropped only when they are blank, or drawn pixels would be lost
// without a word. Inside a base, the 4 bytes replace bytes 8 to 11 and the base's own bytes go on
// from 12, so the length stays 40.
INSTANTIATE_TEST_SUITE_P(
    PartialLast, FontOfSheet,
    ::testing::Values(
        SheetCase{"the last character's bytes only", sheet_of({input_of(0, {BOTTOM_RIGHT, L_SHAPE}, 4)}),
                  std::nullopt, text_of(BOTTOM_RIGHT) + text_of(L_SHAPE, 4)},
        SheetCase{
            "pixels beyond the last byte", sheet_of({input_of(0, {L_SHAPE, BOTTOM_RIGHT}, 7)}), std::nullopt,
            "s.png: character 0x0001: the font file ends after 7 of its bytes, and pixels are drawn in the "
            "rest"},
        // In columns the top row's second pixel is in byte 1, in rows in byte 0.
        SheetCase{
            "a pixel beyond the last byte in columns",
            sheet_of({input_of(0, {SECOND_OF_TOP_ROW}, 1)}, PixelLayout::columns), std::nullopt,
            "s.png: character 0x0000: the font file ends after 1 of its bytes, and pixels are drawn in the "
            "rest"},
        SheetCase{"the same pixel in the last byte in rows", sheet_of({input_of(0, {SECOND_OF_TOP_ROW}, 1)}),
                  std::nullopt, text_of(SECOND_OF_TOP_ROW, 1)},
        SheetCase{"a partial last character inside the base", sheet_of({input_of(1, {L_SHAPE}, 4)}), BASE,
                  BASE.substr(0, 8) + text_of(L_SHAPE, 4) + BASE.substr(12)}),
    NameFromWhat());

// Characters on the sheet overwrite the base, and the rest of it stays. Codes 1 to 3 cover bytes 8
// to 31, so the base resumes at 32. Code 5 starts exactly at the base's end, byte 40, and extends
// it to 40 + 8 + 2 = 50 bytes. In the base of 20 bytes, code 2 starts at 16 and overwrites the 4
// bytes of the partial character, which gives 24.
INSTANTIATE_TEST_SUITE_P(
    Base, FontOfSheet,
    ::testing::Values(
        SheetCase{"inside the base", sheet_of({input_of(1, {L_SHAPE, SECOND_OF_TOP_ROW, BOTTOM_RIGHT})}),
                  BASE,
                  BASE.substr(0, 8) + text_of(L_SHAPE) + text_of(SECOND_OF_TOP_ROW) + text_of(BOTTOM_RIGHT) +
                      BASE.substr(32)},
        SheetCase{"two inputs with the base between them",
                  sheet_of({input_of(3, {BOTTOM_RIGHT}), input_of(1, {L_SHAPE})}), BASE,
                  BASE.substr(0, 8) + text_of(L_SHAPE) + BASE.substr(16, 8) + text_of(BOTTOM_RIGHT) +
                      BASE.substr(32)},
        SheetCase{"from the base's end", sheet_of({input_of(5, {L_SHAPE, SECOND_OF_TOP_ROW}, 2)}), BASE,
                  BASE + text_of(L_SHAPE) + text_of(SECOND_OF_TOP_ROW, 2)},
        SheetCase{"past the base's end", sheet_of({input_of(4, {L_SHAPE, BOTTOM_RIGHT, L_SHAPE})}), BASE,
                  BASE.substr(0, 32) + text_of(L_SHAPE) + text_of(BOTTOM_RIGHT) + text_of(L_SHAPE)},
        SheetCase{"the base's partial last character replaced", sheet_of({input_of(2, {L_SHAPE})}),
                  BASE.substr(0, 20), BASE.substr(0, 16) + text_of(L_SHAPE)},
        SheetCase{"an empty base", sheet_of({input_of(0, {BOTTOM_RIGHT})}), "", text_of(BOTTOM_RIGHT)}),
    NameFromWhat());

// Every byte before a character has to come from the sheet or the base. Code 6 starts at byte 48,
// but the base ends at 40, so character 5 is the one reported. Codes shared by two inputs are
// refused even when a base is given, since either glyph could be meant.
INSTANTIATE_TEST_SUITE_P(
    Refused, FontOfSheet,
    ::testing::Values(
        SheetCase{"part of a font without a base", sheet_of({input_of(3, {L_SHAPE})}), std::nullopt,
                  "s.png: the sheet holds no character 0x0000" + GAP_REMEDY},
        SheetCase{"part of a font from the font file's first",
                  sheet_of({input_of(0x23, {L_SHAPE})}, PixelLayout::rows, 0x20), std::nullopt,
                  "s.png: the sheet holds no character 0x0020" + GAP_REMEDY},
        SheetCase{"a character after the base's end", sheet_of({input_of(6, {L_SHAPE})}), BASE,
                  "s.png: the sheet holds no character 0x0005" + GAP_REMEDY},
        // The base ends in character 2 (4 of its bytes): the rest of it is what is missing.
        SheetCase{"a base that ends inside a character", sheet_of({input_of(3, {L_SHAPE})}),
                  BASE.substr(0, 20), "s.png: the sheet holds no character 0x0002" + GAP_REMEDY},
        SheetCase{"a gap between two inputs", sheet_of({input_of(0, {L_SHAPE}), input_of(2, {L_SHAPE})}),
                  std::nullopt, "s.png: the sheet holds no character 0x0001" + GAP_REMEDY},
        SheetCase{"a code before the font file's first",
                  sheet_of({input_of(0x1F, {L_SHAPE})}, PixelLayout::rows, 0x20), std::nullopt,
                  "s.png: character 0x001F comes before the font file's first, 0x0020"},
        SheetCase{"inputs that share a code",
                  sheet_of({input_of(0, {L_SHAPE, L_SHAPE, L_SHAPE}), input_of(2, {L_SHAPE})}), std::nullopt,
                  "s.png: character 0x0002 is on the sheet twice: a sheet of two fonts"},
        SheetCase{"inputs of the same first code", sheet_of({input_of(4, {L_SHAPE}), input_of(4, {L_SHAPE})}),
                  BASE, "s.png: character 0x0004 is on the sheet twice: a sheet of two fonts"}),
    NameFromWhat());

// A base of all but the last character's place within the input limit,
// with room to grow to it, so that the test copies no 64 MiB.
std::string base_short_of_the_limit() {
    std::string base;
    // Reserving comes before resizing so that the 8 bytes of one more character fit into the same
    // allocation. The callers pass the string on as a temporary, and `font_or_failure` moves it,
    // so the buffer goes along.
    base.reserve(INPUT_LIMIT);
    base.resize(INPUT_LIMIT - 8);
    return base;
}

// The input limit holds for a font file made again: its last character
// fits, one more does not.
TEST(FontOfSheet, StaysWithinTheInputLimit) {
    // Code 0 starts at byte 0, so the last place within the limit has the code limit / 8 - 1: its
    // 8 bytes end exactly at the limit.
    const std::uint32_t last_that_fits = INPUT_LIMIT / 8 - 1;
    // Comparing sizes is enough to catch a refusal too, as its message would be far shorter than
    // the limit.
    EXPECT_EQ(
        font_or_failure(sheet_of({input_of(last_that_fits, {L_SHAPE})}), base_short_of_the_limit()).size(),
        INPUT_LIMIT);
    // The first of the two characters fills the file up to the limit, so the second would end 8
    // bytes beyond it.
    EXPECT_EQ(
        font_or_failure(sheet_of({input_of(last_that_fits, {L_SHAPE, L_SHAPE})}), base_short_of_the_limit()),
        "s.png: a font file more than 64 MiB, larger than any font");
}

// font2c's font source files of `font`, as "out/fontNN.c"; a conversion cut
// short after `converted` bytes where it is given.
std::map<std::string, std::string> sources_of(const std::string& font,
                                              std::optional<std::int64_t> converted = {}) {
    FakePlatform platform;
    platform.font = font;
    if (converted) platform.failing_read = FakePlatform::ReadFailure{2, *converted};
    // The status is not checked, because a conversion cut short is wanted in some cases and the
    // files it leaves behind are what those cases use.
    font2c::convert("font.fnt", platform);
    std::map<std::string, std::string> files;
    for (const auto& [name, text] : platform.files) files["out/" + name] = text;
    return files;
}

// How many bytes of the font file one full source file carries; the expected messages below spell
// it out as 16384, which is 2048 characters.
constexpr std::size_t FILE_BYTES = font2c::FONT_SOURCE_BYTES;

// What write_font_of_sources hands over, piece by piece, or the failure.
struct Written {
    std::vector<std::string> pieces;
    // Holds what `write_font_of_sources` returned, and stays false when it threw. A refused write
    // therefore shows as `done` false with an empty `failure`.
    bool done = false;
    std::string failure;
};

// Plays the receiver of the font's bytes. `pieces_taken` is the number of the piece whose write is
// reported as failed; the default is never reached, so by default every write succeeds.
Written write_of(FakeSystem& system, const std::vector<std::string>& paths,
                 std::size_t pieces_taken = SIZE_MAX) {
    Written written;
    try {
        written.done = write_font_of_sources(system, paths, [&](std::string_view bytes) {
            // The view is copied into a string of its own, since the bytes behind it need not
            // outlive the call.
            written.pieces.emplace_back(bytes);
            // The piece is stored before the answer is given, so the refused one counts as well:
            // with `pieces_taken` 1, the first call stores a piece and returns 1 < 1, false.
            return written.pieces.size() < pieces_taken;
        });
    } catch (const Failure& failure) {
        written.failure = failure.file() + ": " + failure.what();
    }
    return written;
}

std::vector<std::string> paths_of(int count) {
    std::vector<std::string> paths = font2c::testing::font_source_names(count);
    for (std::string& path : paths) path.insert(0, "out/");
    return paths;
}

class FontOfSources : public ::testing::TestWithParam<font2c::testing::FontFileSize> {};

TEST_P(FontOfSources, GiveTheFontFileAFileAtATime) {
    const std::string font = font_bytes(GetParam().bytes, 4);
    FakeSystem system;
    system.files = sources_of(font);
    // The number of paths follows from the files font2c wrote, so each of them is asked for.
    const int count = static_cast<int>(system.files.size());
    const Written written = write_of(system, paths_of(count));
    EXPECT_EQ(written.failure, "");
    EXPECT_TRUE(written.done);
    // This has to stop the test on a mismatch: with too many pieces, `substr` below could start
    // beyond the font's end and throw.
    ASSERT_EQ(written.pieces.size(), static_cast<std::size_t>(count));
    // One piece per source file, in order. `substr` shortens the last one by itself: for 2 *
    // FILE_BYTES + 40 bytes, pieces 0 and 1 are full and piece 2 has 40 bytes.
    for (std::size_t i = 0; i < written.pieces.size(); ++i)
        EXPECT_EQ(written.pieces[i], font.substr(i * FILE_BYTES, FILE_BYTES)) << "piece " << i;
}

// The sizes sit on both sides of the borders: 13 bytes end 5 bytes into the second character, and
// FILE_BYTES + 8 puts a single character into a second file.
INSTANTIATE_TEST_SUITE_P(Build, FontOfSources,
                         ::testing::Values(font2c::testing::FontFileSize{"one character", 8},
                                           font2c::testing::FontFileSize{"a partial last character", 13},
                                           font2c::testing::FontFileSize{"one whole file", FILE_BYTES},
                                           font2c::testing::FontFileSize{"a file and a character",
                                                                         FILE_BYTES + 8},
                                           font2c::testing::FontFileSize{"three files", 2 * FILE_BYTES + 40}),
                         NameFromWhat());

TEST(FontOfSources, StopWhenAWriteFails) {
    FakeSystem system;
    system.files = sources_of(font_bytes(2 * FILE_BYTES + 40, 4));
    const Written written = write_of(system, paths_of(3), 1);
    // A failed write is told by the return value, not thrown, and the two remaining files are not
    // handed over.
    EXPECT_EQ(written.failure, "");
    EXPECT_FALSE(written.done);
    EXPECT_EQ(written.pieces.size(), 1U);
}

struct SourcesCase {
    const char* what;
    // What the system holds and which paths are asked for are set apart, so that a file can exist
    // without being given, or be given without existing.
    std::map<std::string, std::string> files;
    std::vector<std::string> paths;
    std::string failure;
};

class SourcesRefused : public ::testing::TestWithParam<SourcesCase> {};

TEST_P(SourcesRefused, NameTheFileAndWhy) {
    FakeSystem system;
    system.files = GetParam().files;
    EXPECT_EQ(write_of(system, GetParam().paths).failure, GetParam().failure);
}

// Works on its own copy of the map, adding the path or replacing its text.
std::map<std::string, std::string> with(std::map<std::string, std::string> files, const std::string& path,
                                        const std::string& text) {
    files[path] = text;
    return files;
}

// Spoils the first data entry without changing the length. The text must contain one: `replace`
// throws when `find` comes back empty-handed.
std::string damaged(std::string text) {
    text.replace(text.find("    0x"), 6, "    0y");
    return text;
}

const std::string TWO_FILES_FONT = font_bytes(FILE_BYTES + 40, 5);
const std::string ONE_FILE_FONT = font_bytes(40, 6);

// The first two cases expect the same message whether or not font02.c exists, because only the
// given paths count. Likewise, a first file that ends the font is blamed before a missing second
// one. The cut at 800 bytes leaves no END OF DATA: alone, the file lacks a successor; with one, it
// fails for holding 800 bytes instead of 16384.
INSTANTIATE_TEST_SUITE_P(
    Build, SourcesRefused,
    ::testing::Values(
        SourcesCase{
            "the first file of two alone",
            sources_of(TWO_FILES_FONT),
            {"out/font01.c"},
            "out/font01.c: the font goes on after this file (no END OF DATA), but font02.c is not given"},
        SourcesCase{
            "the first file of two without the second",
            {{"out/font01.c", sources_of(TWO_FILES_FONT).at("out/font01.c")}},
            {"out/font01.c"},
            "out/font01.c: the font goes on after this file (no END OF DATA), but font02.c is not given"},
        SourcesCase{
            "a conversion cut short",
            sources_of(TWO_FILES_FONT, 800),
            {"out/font01.c"},
            "out/font01.c: the font goes on after this file (no END OF DATA), but font02.c is not given"},
        SourcesCase{"a conversion cut short, then another file",
                    with(sources_of(TWO_FILES_FONT, 800), "more/font02.c",
                         sources_of(TWO_FILES_FONT).at("out/font02.c")),
                    {"out/font01.c", "more/font02.c"},
                    "out/font01.c: holds 800 bytes without END OF DATA: a file that more follow holds 16384"},
        SourcesCase{
            "a whole font, then another file",
            with(sources_of(ONE_FILE_FONT), "more/font02.c", sources_of(TWO_FILES_FONT).at("out/font02.c")),
            {"out/font01.c", "more/font02.c"},
            "out/font01.c: ends the font (END OF DATA), yet more files follow"},
        SourcesCase{"the second file missing",
                    sources_of(ONE_FILE_FONT),
                    {"out/font01.c", "out/font02.c"},
                    "out/font01.c: ends the font (END OF DATA), yet more files follow"},
        SourcesCase{"the second file of two missing",
                    {{"out/font01.c", sources_of(TWO_FILES_FONT).at("out/font01.c")}},
                    {"out/font01.c", "out/font02.c"},
                    "out/font02.c: No such file or directory"},
        SourcesCase{"the second file damaged",
                    with(sources_of(TWO_FILES_FONT), "out/font02.c",
                         damaged(sources_of(TWO_FILES_FONT).at("out/font02.c"))),
                    {"out/font01.c", "out/font02.c"},
                    "out/font02.c: line 9: array without a data line"},
        SourcesCase{"a file not named as font2c names them",
                    {{"out/first.c", sources_of(ONE_FILE_FONT).at("out/font01.c")}},
                    {"out/first.c"},
                    "out/first.c: not named as font2c names its files (font01.c, font02.c, ...)"}),
    NameFromWhat());

}  // namespace
}  // namespace font8
