// The reader of font source files against what font2c's own converter
// writes, and against those files with one fault put in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "converter.h"
#include "fake_platform.h"
#include "font_source_reader.h"
#include "test_support.h"

namespace font2c {
namespace {

using font2c::testing::FakePlatform;
using font2c::testing::font_bytes;
using font2c::testing::font_source_names;
using font2c::testing::FontFileSize;
using font2c::testing::NameFromWhat;

// The font source files that font2c makes of `platform.font`.
std::vector<std::string> convert(FakePlatform& platform) {
    const char* argv[] = {"font2c", "font.fnt", nullptr};
    // The status goes unchecked because a conversion that fails partway still leaves files to
    // read, which FileOfACutShortConversionHasNoTrailer relies on.
    convert_font_file(2, argv, platform);
    // The names follow from how many files were made, so `files.at()` below throws if the
    // converter used some other name or left a gap in the numbers.
    const std::vector<std::string> names = font_source_names(static_cast<int>(platform.files.size()));
    std::vector<std::string> texts(names.size());
    std::transform(names.begin(), names.end(), texts.begin(),
                   [&](const std::string& name) { return platform.files.at(name); });
    return texts;
}

std::vector<std::string> converted(std::size_t size) {
    FakePlatform platform;
    // ReadsBackTest calls `font_bytes` with the same two arguments to get the bytes it compares
    // against, so a change to the 3 here has to be made there too.
    platform.font = font_bytes(size, 3);
    return convert(platform);
}

std::string without_cr(std::string text) {
    // Each CR goes wherever it stands, which turns CR LF into a bare LF. The parameter is taken by
    // value, so the caller's text keeps its line ends.
    std::erase(text, '\r');
    return text;
}

// Every byte back, in order, with the trailer in the last file only; as CR LF
// and as LF text (a checkout that converted the line ends).
class ReadsBackTest : public ::testing::TestWithParam<FontFileSize> {};

TEST_P(ReadsBackTest, EveryByteInOrder) {
    const std::size_t size = GetParam().bytes;
    const std::string font = font_bytes(size, 3);
    const std::vector<std::string> texts = converted(size);
    for (const bool crlf : {true, false}) {
        // Started afresh for each kind of line end, so that both passes have to rebuild the whole
        // font.
        std::string seen;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const auto number = static_cast<std::int32_t>(i + 1);
            const bool last = i + 1 == texts.size();
            // The reader is told whether another file follows, since a followed file must be full
            // while the last one may end early and carries the trailer.
            const FontSourceReading reading =
                read_font_source(crlf ? texts[i] : without_cr(texts[i]), number,
                                 last ? FontSourcePlace::last : FontSourcePlace::followed);
            ASSERT_FALSE(reading.error)
                << "font " << number << " line " << reading.error->line << ": " << reading.error->reason;
            const FontSourceContents& contents = reading.contents;
            EXPECT_EQ(contents.crlf_line_ends, crlf);
            EXPECT_EQ(contents.has_end_of_data, last);
            EXPECT_EQ(contents.trailer,
                      last ? std::vector<std::uint8_t>(24, 0xFF) : std::vector<std::uint8_t>{});
            EXPECT_EQ(contents.first_data_line, 9U);
            EXPECT_EQ(contents.header.font_number, number);
            // A full file holds 16384 bytes, or 2048 characters of 8 bytes, so the second file
            // starts at code 0x0800.
            EXPECT_EQ(contents.header.first_code, i * 2048);
            // The division drops a partial character: 13 bytes count as 1 character, and a file of
            // 3 bytes as 0, though all the bytes are still read back.
            EXPECT_EQ(contents.header.characters, static_cast<std::int32_t>(contents.bytes.size() / 8));
            seen.append(contents.bytes.begin(), contents.bytes.end());
        }
        EXPECT_EQ(seen, font);
    }
}

// The sizes sit on the edges of the layout. 2056 bytes are 257 characters, so the last code is
// 0x100, which has a code comment of its own; 16384 fills one file exactly and 16392 puts 8 bytes
// in a second. In font 33 the first code is 32 * 2048 = 0x10000, the first with five hex digits.
INSTANTIATE_TEST_SUITE_P(Reader, ReadsBackTest,
                         ::testing::Values(FontFileSize{"one byte", 1}, FontFileSize{"one character", 8},
                                           FontFileSize{"partial second character", 13},
                                           FontFileSize{"two characters", 16},
                                           FontFileSize{"character 0x100 last", 2056},
                                           FontFileSize{"one full file", 16384},
                                           FontFileSize{"one character after a full file", 16392},
                                           FontFileSize{"partial character after two full files", 32768 + 3},
                                           FontFileSize{"five-digit codes in font 33", 32 * 16384 + 2056}),
                         NameFromWhat());

TEST(Reader, FileOfACutShortConversionHasNoTrailer) {
    FakePlatform platform;
    platform.font = font_bytes(20000, 4);
    // The font file is read twice, once to measure it and once to convert it. The 2 makes the
    // second pass fail, at byte 17384, so the size of 20000 has been measured by then and the
    // second file receives 1000 bytes.
    platform.failing_read = FakePlatform::ReadFailure{2, 16384 + 1000};
    const std::vector<std::string> texts = convert(platform);
    ASSERT_EQ(texts.size(), 2U);
    const FontSourceReading reading = read_font_source(texts[1], 2);
    ASSERT_FALSE(reading.error) << reading.error->reason;
    // The header was written from the measured size, 3616 bytes or 452 characters for this file,
    // yet 125 characters are accepted: without a trailer the count may exceed what follows.
    EXPECT_FALSE(reading.contents.has_end_of_data);
    EXPECT_EQ(reading.contents.bytes.size(), 1000U);
}

struct FaultCase {
    const char* what;
    std::string find;     // the first occurrence of this text...
    std::string replace;  // ...becomes this
    std::int32_t font_number;
    std::size_t line;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of a dump of its bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.what;
}

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

// One file of 257 characters, the bytes 0x00, 0x01... (code comments on
// lines 9 and 265, the end comment on 265), with one fault.
TEST_P(FaultTest, NamesTheLine) {
    const FaultCase& c = GetParam();
    FakePlatform platform;
    for (int i = 0; i < 2056; ++i) platform.font.push_back(static_cast<char>(i));
    std::string text = convert(platform).at(0);
    const std::size_t at = text.find(c.find);
    // Stops a case whose search text no longer occurs in the writer's output; `replace` would
    // otherwise throw on `npos`.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.find.size(), c.replace);
    const FontSourceReading reading = read_font_source(text, c.font_number);
    ASSERT_TRUE(reading.error);
    EXPECT_EQ(reading.error->line, c.line) << reading.error->reason;
}

INSTANTIATE_TEST_SUITE_P(
    Reader, FaultTest,
    ::testing::Values(FaultCase{"other font number", "", "", 2, 2},
                      FaultCase{"number without its zero", "Font #01 ", "Font #1  ", 1, 2},
                      FaultCase{"codes out of line", "0x0000 - 0x0100", "0x0000 - 0x0101", 1, 4},
                      FaultCase{"first code of another font", "0x0000 - 0x0100", "0x0001 - 0x0101", 1, 4},
                      FaultCase{"trailer after fewer characters than counted",
                                "0x0100 */\r\n/*  257 characters", "0x0101 */\r\n/*  258 characters", 1, 5},
                      FaultCase{"wrong count", " 257 characters", " 256 characters", 1, 5},
                      FaultCase{"wrong kilobytes", "characters,  2KB", "characters,  1KB", 1, 5},
                      FaultCase{"other array name", "j_font01", "j_font02", 1, 8},
                      FaultCase{"lowercase entry", "0x0A,", "0x0a,", 1, 10},
                      FaultCase{"missing comma", ",0x", "0x", 1, 9},
                      FaultCase{"missing code comment", "  // 0x0000", "", 1, 9},
                      FaultCase{"wrong code comment", "  // 0x0000", "  // 0x0001", 1, 9},
                      FaultCase{"code comment out of place", "0x0F,\r\n", "0x0F,  // 0x0001\r\n", 1, 10},
                      FaultCase{"wrong end comment", "//  0x0100", "//  0x0101", 1, 265},
                      FaultCase{"no end-of-data line", "    /* END OF DATA */\r\n", "", 1, 265},
                      FaultCase{"short fill row", "0xFF,0xFF,\r\n", "0xFF,\r\n", 1, 267},
                      FaultCase{"comma on the last fill row", "0xFF\r\n};", "0xFF,\r\n};", 1, 269},
                      FaultCase{"LF among CR LF", "\r\n/*   ", "\n/*   ", 1, 2},
                      FaultCase{"line end after the closing", "};   ", "};   \r\n", 1, 270},
                      FaultCase{"text after the comments", "  // 0x0000", "  // 0x0000 ", 1, 9}),
    NameFromWhat());

// Damage to one data line of a file without the trailer: font01.c of two
// files, 2048 characters on lines 9 to 2056, code comments on lines 9, 265...
// A line of the wrong length would shift every later character by a byte.
enum class LineDamage { entry_missing, last_entry_missing, entry_too_many, line_missing };

struct DamageCase {
    const char* what;
    std::size_t line;
    LineDamage damage;
    FontSourcePlace place;
    std::size_t error_line;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.what;
}

// Entry `k` (0 to 7) of a data line starts at column 4 + 5k: "0xHH," each.
constexpr std::size_t entry_column(std::size_t k) {
    return 4 + 5 * k;
}

// `lines` (without their line ends) with `line` (1-based) damaged; the line
// before a missing last line loses its comma, as the writer ends an array.
void damage(std::vector<std::string>& lines, std::size_t line, LineDamage what) {
    // This reference dies when `line_missing` erases from `lines`, so that case must not touch
    // `text` afterwards.
    std::string& text = lines.at(line - 1);
    // Eight entries fill columns 4 to 43, and column 43 holds the comma after the eighth. The
    // array's last line has no such comma and is just 43 characters long, hence the size check
    // before the index.
    const bool last_entry_has_comma = text.size() > entry_column(8) - 1 && text[entry_column(8) - 1] == ',';
    switch (what) {
        case LineDamage::entry_missing:
            // Removes the third entry with its comma, columns 14 to 18. The seven entries left are
            // still well formed, so nothing but their number is wrong.
            text.erase(entry_column(2), 5);
            break;
        case LineDamage::last_entry_missing:
            // With a final comma, columns 39 to 43 go and the line still ends in a comma. Without
            // one, the cut starts a column earlier and takes the comma before the entry, so the
            // line still ends without one.
            text.erase(last_entry_has_comma ? entry_column(7) : entry_column(7) - 1, 5);
            break;
        case LineDamage::entry_too_many:
            // Column 43 lies just behind the digits of the eighth entry, so the ninth goes in
            // before a final comma or at the very end of a line that has none. Both kinds of line
            // stay well formed.
            text.insert(entry_column(8) - 1, ",0x00");
            break;
        case LineDamage::line_missing:
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line - 1));
            // After the erase, index `line - 2` is still the line before the missing one; column
            // 43 is its final comma.
            lines.at(line - 2).erase(entry_column(8) - 1, 1);
            break;
    }
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", at)) {
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    // What follows the last CR LF is kept as a line too. For a font source file this is the
    // closing "};   ", which has no line end.
    lines.push_back(text.substr(at));
    return lines;
}

std::string joined_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    // Takes off the CR LF added after the last line, which makes this the exact inverse of
    // `split_lines`. It needs at least one line, or the size would wrap below zero.
    text.resize(text.size() - 2);
    return text;
}

class DamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageTest, LineOfTheWrongLengthIsRefused) {
    const DamageCase& c = GetParam();
    // 16392 bytes make two files, and the first is full and has no trailer: 8 lines of header,
    // 2048 of data and the closing line give the 2057 checked below.
    const std::string text = converted(16392).at(0);
    std::vector<std::string> lines = split_lines(text);
    ASSERT_EQ(lines.size(), 2057U);
    // The undamaged text must pass under the same place, so that the error expected later can come
    // from the damage alone.
    ASSERT_FALSE(read_font_source(text, 1, c.place).error);
    damage(lines, c.line, c.damage);
    const FontSourceReading reading = read_font_source(joined_lines(lines), 1, c.place);
    ASSERT_TRUE(reading.error) << "accepted " << reading.contents.bytes.size() << " bytes";
    EXPECT_EQ(reading.error->line, c.error_line) << reading.error->reason;
}

INSTANTIATE_TEST_SUITE_P(
    Reader, DamageTest,
    ::testing::Values(
        DamageCase{"entry missing in the middle", 20, LineDamage::entry_missing, FontSourcePlace::last, 20},
        DamageCase{"last entry missing in the middle", 20, LineDamage::last_entry_missing,
                   FontSourcePlace::last, 20},
        DamageCase{"entry missing on a code comment's line", 265, LineDamage::entry_missing,
                   FontSourcePlace::last, 265},
        DamageCase{"entry missing on the first line", 9, LineDamage::entry_missing, FontSourcePlace::last, 9},
        DamageCase{"entry missing before the last line", 2055, LineDamage::last_entry_missing,
                   FontSourcePlace::last, 2055},
        DamageCase{"entry too many in the middle", 20, LineDamage::entry_too_many, FontSourcePlace::last, 20},
        DamageCase{"entry too many on a code comment's line", 265, LineDamage::entry_too_many,
                   FontSourcePlace::last, 265},
        DamageCase{"entry too many on the last line", 2056, LineDamage::entry_too_many, FontSourcePlace::last,
                   2056},
        DamageCase{"entry missing in the middle of a followed file", 20, LineDamage::entry_missing,
                   FontSourcePlace::followed, 20},
        DamageCase{"last line short in a followed file", 2056, LineDamage::last_entry_missing,
                   FontSourcePlace::followed, 2056},
        DamageCase{"last line with an entry missing in a followed file", 2056, LineDamage::entry_missing,
                   FontSourcePlace::followed, 2056},
        DamageCase{"last line missing in a followed file", 2056, LineDamage::line_missing,
                   FontSourcePlace::followed, 2055}),
    NameFromWhat());

// The same short last line is what a conversion cut short in the middle of
// a character leaves: in the last file it is no damage.
TEST(Reader, LastFileMayEndInAShortLine) {
    std::vector<std::string> lines = split_lines(converted(16392).at(0));
    damage(lines, 2056, LineDamage::last_entry_missing);
    const FontSourceReading reading = read_font_source(joined_lines(lines), 1, FontSourcePlace::last);
    ASSERT_FALSE(reading.error) << reading.error->reason;
    EXPECT_EQ(reading.contents.bytes.size(), 16383U);
}

// File 2097153 would start at code 2^32: no file of font2c's has it, and
// its first code is no 32-bit one.
TEST(Reader, FontNumberBeyond32BitCodesIsAnError) {
    FakePlatform platform;
    platform.font = font_bytes(16, 3);
    std::string text = convert(platform).at(0);
    // Number and array name are both changed, so the text agrees with the font number asked for.
    // Its first code stays 0x0000, which is also what 2097152 * 2048 = 2^32 wraps to in 32 bits,
    // so a reader that let the product wrap would accept this file.
    text.replace(text.find("#01"), 3, "#2097153");
    text.replace(text.find("font01"), 6, "font2097153");
    const FontSourceReading reading = read_font_source(text, 2097153);
    ASSERT_TRUE(reading.error);
    EXPECT_EQ(reading.error->line, 2U) << reading.error->reason;
}

TEST(Reader, EmptyAndTruncatedTextsAreErrors) {
    const std::string text = converted(16).at(0);
    // Runs through each proper prefix, from no text at all to the one that lacks just the final
    // space of the closing line.
    for (std::size_t size = 0; size < text.size(); ++size) {
        const FontSourceReading reading = read_font_source(text.substr(0, size), 1);
        ASSERT_TRUE(reading.error) << "accepted " << size << " of " << text.size() << " bytes";
    }
}

struct NameCase {
    const char* what;
    const char* name;
    std::optional<std::int32_t> number;
};

class NameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameTest, GivesTheFontNumber) {
    EXPECT_EQ(font_number_of_name(GetParam().name), GetParam().number);
}

// A number has one accepted spelling: at least two digits, with a zero in front only to reach two.
// Font 7 is font07.c, so font007.c gives no number, and neither does font00.c, as numbering starts
// at 1.
INSTANTIATE_TEST_SUITE_P(Reader, NameTest,
                         ::testing::Values(NameCase{"first", "font01.c", 1},
                                           NameCase{"hundredth", "font100.c", 100},
                                           NameCase{"zero", "font00.c", std::nullopt},
                                           NameCase{"one digit", "font1.c", std::nullopt},
                                           NameCase{"extra zero", "font007.c", std::nullopt},
                                           NameCase{"other suffix", "font01.h", std::nullopt},
                                           NameCase{"other name", "glyph01.c", std::nullopt}),
                         NameFromWhat());

}  // namespace
}  // namespace font2c
