// The writer on its own: header blocks, names, and how lines and arrays end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "font_source_writer.h"
#include "test_support.h"

namespace font2c::testing {
namespace {

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string_view::npos; at = end + 2) {
        lines.emplace_back(text.substr(at, end - at));
    }
    // The rest after the last CR LF counts as a line, even when it is empty. HeaderTest needs this
    // to see the indent that follows the array's opening line.
    lines.emplace_back(text.substr(at));
    return lines;
}

// `total_size` is the size of the whole font and `byte_index` the offset of this file's first byte
// in it. The two must fit the font number: font 3 starts at 2 * 16384 = 32768.
struct HeaderCase {
    const char* what;
    std::int32_t font_number;
    std::int32_t total_size;
    std::int32_t byte_index;
    std::string name;
    std::string number_line;
    std::string code_line;
    std::string count_line;
    std::string array_line;
};

class HeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTest, NamesAndCountsTheFontSourceFile) {
    const HeaderCase& c = GetParam();
    FakePlatform platform;
    std::int32_t counter = c.font_number;
    // The counter is passed by reference and supplies the number for the name and the header. It
    // moves on to the next file once this one has been created.
    FontSourceStream stream = open_font_source(platform, counter, c.total_size, c.byte_index);
    ASSERT_TRUE(stream);
    EXPECT_EQ(counter, c.font_number + 1);
    EXPECT_EQ(platform.files.count(c.name), 1U);

    const std::vector<std::string> lines = lines_of(stream->text());
    // No byte has been written yet, so this is exactly what opening writes: eight complete lines
    // and the start of a ninth.
    ASSERT_EQ(lines.size(), 9U);
    EXPECT_EQ(lines[0], "/*************************/");
    EXPECT_EQ(lines[1], c.number_line);
    EXPECT_EQ(lines[2], "/*                       */");
    EXPECT_EQ(lines[3], c.code_line);
    EXPECT_EQ(lines[4], c.count_line);
    EXPECT_EQ(lines[5], "/*************************/");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], c.array_line);
    // Opening already indents the first data line, so the first byte can follow directly.
    EXPECT_EQ(lines[8], "    ");
}

// The count is what remains of the font from `byte_index`, at most 16384 bytes, divided by 8. Font
// 2 has 23616 bytes left and is held to 2048 characters, 0x0800 to 0x0FFF. Font 3 has 16383 left,
// which gives 2047 whole characters, a last code of 0x1000 + 2046 = 0x17FE and, rounded down,
// 15KB. Wider numbers are not cut: font 33 needs five-digit codes, and #100 makes its header line
// one character longer.
INSTANTIATE_TEST_SUITE_P(
    Writer, HeaderTest,
    ::testing::Values(HeaderCase{"font 1", 1, 16, 0, "font01.c", "/* Japanese Font #01     */",
                                 "/* code: 0x0000 - 0x0001 */", "/*    2 characters,  0KB */",
                                 "unsigned char j_font01[] = {"},
                      // Fewer than 8 bytes: no whole character, the last code one below the first.
                      HeaderCase{"font 1 without a whole character", 1, 4, 0, "font01.c",
                                 "/* Japanese Font #01     */", "/* code: 0x0000 - 0xFFFFFFFF */",
                                 "/*    0 characters,  0KB */", "unsigned char j_font01[] = {"},
                      HeaderCase{"font 2", 2, 40000, 16384, "font02.c", "/* Japanese Font #02     */",
                                 "/* code: 0x0800 - 0x0FFF */", "/* 2048 characters, 16KB */",
                                 "unsigned char j_font02[] = {"},
                      HeaderCase{"font 3", 3, 49151, 32768, "font03.c", "/* Japanese Font #03     */",
                                 "/* code: 0x1000 - 0x17FE */", "/* 2047 characters, 15KB */",
                                 "unsigned char j_font03[] = {"},
                      HeaderCase{"font 33", 33, 32 * 16384 + 8, 32 * 16384, "font33.c",
                                 "/* Japanese Font #33     */", "/* code: 0x10000 - 0x10000 */",
                                 "/*    1 characters,  0KB */", "unsigned char j_font33[] = {"},
                      HeaderCase{"font 100", 100, 99 * 16384 + 16, 99 * 16384, "font100.c",
                                 "/* Japanese Font #100     */", "/* code: 0x31800 - 0x31801 */",
                                 "/*    2 characters,  0KB */", "unsigned char j_font100[] = {"}),
    NameFromWhat());

TEST(OpenFontSource, LeavesCounterAndDiskAloneWhenCreationFails) {
    FakePlatform platform;
    platform.uncreatable = {"font07.c"};
    std::int32_t counter = 7;
    // The offset 6 * 16384 = 98304 is where font 7 starts and lies within the 200000 bytes, so the
    // refused creation is the one reason for the empty stream.
    EXPECT_FALSE(open_font_source(platform, counter, 200000, 6 * 16384));
    EXPECT_EQ(counter, 7);
    EXPECT_TRUE(platform.files.empty());
}

// Writes bytes 0, 1, 2... (index modulo 256) and closes; returns the file.
std::string converted_text(std::int32_t first_index, std::int32_t count, std::int32_t total_size,
                           bool font_file_changed) {
    FakePlatform platform;
    // Gives the file that `first_index` belongs to: index 0 is in font 1, index 16384 in font 2.
    std::int32_t counter = first_index / FONT_SOURCE_BYTES + 1;
    FontSourceStream stream = open_font_source(platform, counter, total_size, first_index);
    for (std::int32_t i = first_index; i < first_index + count; ++i) {
        // The index goes along with the byte because the layout hangs on the position: where a
        // line ends and which lines get a code comment.
        write_font_byte(*stream, static_cast<std::uint8_t>(i & 0xFF), i);
    }
    // Closing takes over the stream, which must not be used afterwards. The third argument is the
    // index after the last byte written; compared with `total_size`, it tells a finished font from
    // one that was cut short or goes on in another file.
    EXPECT_TRUE(close_font_source(std::move(stream), total_size, first_index + count, font_file_changed));
    EXPECT_EQ(platform.open_files(), 0);
    return platform.files.begin()->second;
}

// Starts with the line end of the last data line, so a case can append it directly to that line.
// The 24 bytes fill three rows, and the last has no comma because it ends the array.
const std::string FILL_ROWS =
    "\r\n    /* END OF DATA */\r\n"
    "    0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,\r\n"
    "    0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,\r\n"
    "    0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF\r\n};   ";

// `count` is how many bytes are written and `total_size` how many were measured. `tail` is the
// exact end of the file's text.
struct EndingCase {
    const char* what;
    std::int32_t count;
    std::int32_t total_size;
    bool font_file_changed;
    std::string tail;
};

class EndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingTest, LastLineAndArrayClosing) {
    const EndingCase& c = GetParam();
    const std::string text = converted_text(0, c.count, c.total_size, c.font_file_changed);
    // Without this, a text shorter than the tail would make the unsigned difference below wrap
    // around.
    ASSERT_GE(text.size(), c.tail.size());
    EXPECT_EQ(text.substr(text.size() - c.tail.size()), c.tail);
    // A tail without the trailer means that the trailer may not stand anywhere in the text, not
    // merely that it is absent from the end.
    EXPECT_EQ(text.find("END OF DATA") != std::string::npos, c.tail.find("END OF DATA") != std::string::npos);
}

// When the trailer follows, the last data line keeps its comma and gains an end comment; otherwise
// it loses the comma, even in front of a code comment. Byte 2048 opens character 0x100, so four
// bytes of it are enough for the code comment. With 16 of 16 bytes written and the font file
// changed, the trailer is still left out: reaching the measured end is not sufficient.
INSTANTIATE_TEST_SUITE_P(
    Writer, EndingTest,
    ::testing::Values(EndingCase{"one character, code and end comment", 8, 8, false,
                                 "    0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07,  // 0x0000  //  0x0000" +
                                     FILL_ROWS},
                      EndingCase{"partial last character", 12, 12, false,
                                 "  // 0x0000\r\n    0x08,0x09,0x0A,0x0B,  //  0x0001" + FILL_ROWS},
                      EndingCase{"partial character 0x100 with its code comment", 2052, 2052, false,
                                 "    0x00,0x01,0x02,0x03,  // 0x0100  //  0x0100" + FILL_ROWS},
                      EndingCase{"cut short in a character", 12, 32, true,
                                 "  // 0x0000\r\n    0x08,0x09,0x0A,0x0B\r\n};   "},
                      EndingCase{"cut short after a line with a code comment", 2056, 4096, true,
                                 "\r\n    0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07  // 0x0100\r\n};   "},
                      EndingCase{"cut short at the measured end", 16, 16, true,
                                 "\r\n    0x08,0x09,0x0A,0x0B,0x0C,0x0D,0x0E,0x0F\r\n};   "},
                      EndingCase{"full file that is not the last", 16384, 16392, false,
                                 "\r\n    0xF8,0xF9,0xFA,0xFB,0xFC,0xFD,0xFE,0xFF\r\n};   "}),
    NameFromWhat());

TEST(CloseFontSource, GivenNoneDoesNothing) {
    // No stream counts as success, so a caller can close without first asking whether a file was
    // open.
    EXPECT_TRUE(close_font_source(nullptr, 16, 0, false));
}

TEST(CloseFontSource, ReportsAFailedWrite) {
    FakePlatform platform;
    platform.unwritable = {"font01.c"};
    std::int32_t counter = 1;
    FontSourceStream stream = open_font_source(platform, counter, 8, 0);
    for (std::int32_t i = 0; i < 8; ++i) write_font_byte(*stream, 0, i);
    // The failed write shows in the result of closing, and the file must be closed all the same,
    // as the count of open files checks.
    EXPECT_FALSE(close_font_source(std::move(stream), 8, 8, false));
    EXPECT_EQ(platform.last_error_text(), "write failed");
    EXPECT_EQ(platform.open_files(), 0);
}

}  // namespace
}  // namespace font2c::testing
