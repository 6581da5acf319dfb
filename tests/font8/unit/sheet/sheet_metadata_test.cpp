// The "font8" chunk of a sheet: what sheet writes reads back, both versions
// read, and anything else is refused with what is wrong with it rather than
// read as a wrong geometry.
#include "sheet/sheet_metadata.h"

#include <gtest/gtest.h>

#include <string>

namespace font8 {
namespace {

// The text is compared with a literal as well as parsed back, so a change made to writer and
// parser alike still fails here. The version is left at its default, which the expected text shows
// to be 2.
TEST(SheetMetadata, ReadsBackWhatItWrites) {
    SheetMetadata metadata;
    metadata.scale = 7;
    // The most columns the parser takes: 1025 is refused below.
    metadata.columns = 1024;
    metadata.layout = PixelLayout::rows_lsb;
    metadata.first = 0xFFFFFFF0;
    // The first input ends on the last 32-bit code: 0xFFFFFFF0 + 16 - 1 = 0xFFFFFFFF. The second
    // starts at a lower code, so inputs must keep their order rather than be sorted by code.
    metadata.inputs = {{0xFFFFFFF0, 16, 3}, {5, 1, 8}};
    const std::string text = metadata_text(metadata);
    EXPECT_EQ(text,
              "version 2\nscale 7\ncolumns 1024\nlayout rows-lsb\nfirst 4294967280\n"
              "input 4294967280 16 3\ninput 5 1 8\n");
    const auto read = parse_metadata(text);
    // Stops the test here if parsing failed, since std::get of the alternative not held throws;
    // the reason is streamed only on failure.
    ASSERT_TRUE(std::holds_alternative<SheetMetadata>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<SheetMetadata>(read), metadata);
}

TEST(SheetMetadata, ReadsTheFirstVersion) {
    const auto read = parse_metadata("version 1\nscale 4\ncolumns 16\nlayout rows\nfirst 0\ninput 48 16 8\n");
    ASSERT_TRUE(std::holds_alternative<SheetMetadata>(read)) << std::get<std::string>(read);
    // The version stays as read, not raised to 2: the sheet reader's tests expect a different
    // geometry for version 1.
    EXPECT_EQ(std::get<SheetMetadata>(read).version, 1U);
    EXPECT_EQ(std::get<SheetMetadata>(read).columns, 16U);
}

struct RefusedText {
    // A C string, so a text ends at its first zero byte and cannot hold one.
    const char* text;
    const char* reason;
};

class SheetMetadataRefused : public ::testing::TestWithParam<RefusedText> {};

TEST_P(SheetMetadataRefused, SaysWhatIsWrong) {
    const auto read = parse_metadata(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << GetParam().text;
    // The whole message is compared, so rewording a reason in the parser means changing it here
    // too.
    EXPECT_EQ(std::get<std::string>(read), GetParam().reason);
}

// Limits are tried just outside their range, as scale 0 and 65 for 1 to 64. Code 4294967295 with a
// count of 2 would need code 2^32. The layout case also lacks an input, yet the bad line is what
// gets reported. In the last case the bytes 0x01 and 0xFF each come back as a question mark, so a
// reason never carries them raw.
INSTANTIATE_TEST_SUITE_P(
    Texts, SheetMetadataRefused,
    ::testing::Values(
        RefusedText{"", "it is empty"},
        RefusedText{"scale 4\ninput 0 1 8\n", "it does not begin with its version"},
        RefusedText{"version 3\ninput 0 1 8\n",
                    "its \"version 3\" is not a version this font8 reads (1 to 2)"},
        RefusedText{"version 2\n", "it names no input"},
        RefusedText{"version 2\nscale 0\ninput 0 1 8\n", "its line \"scale 0\" is out of 1 to 64"},
        RefusedText{"version 2\nscale 65\ninput 0 1 8\n", "its line \"scale 65\" is out of 1 to 64"},
        RefusedText{"version 2\ncolumns 1025\ninput 0 1 8\n",
                    "its line \"columns 1025\" is out of 1 to 1024"},
        RefusedText{"version 2\nlayout diagonal\n", "its line \"layout diagonal\" is no layout font8 knows"},
        RefusedText{"version 2\ninput 0 0 8\n", "its line \"input 0 0 8\" names no characters font8 draws"},
        RefusedText{"version 2\ninput 0 1 9\n", "its line \"input 0 1 9\" names no characters font8 draws"},
        RefusedText{"version 2\ninput 0 1 0\n", "its line \"input 0 1 0\" names no characters font8 draws"},
        RefusedText{"version 2\ninput 4294967295 2 8\n",
                    "its line \"input 4294967295 2 8\" names no characters font8 draws"},
        RefusedText{"version 2\ninput 0 1 8 9\n",
                    "its line \"input 0 1 8 9\" is not \"input FIRST_CODE COUNT LAST_BYTES\""},
        RefusedText{"version 2\ninput 0 1 8", "its last line \"input 0 1 8\" does not end"},
        RefusedText{"version 2\nscale -4\ninput 0 1 8\n", "its line \"scale -4\" is not a name and a number"},
        RefusedText{"version 2\nscale 4x\ninput 0 1 8\n", "its line \"scale 4x\" is not a name and a number"},
        RefusedText{"version 2\ncolour red\ninput 0 1 8\n",
                    "its line \"colour red\" is no line font8 writes"},
        RefusedText{"version 2\ncolour \x01\xff\ninput 0 1 8\n",
                    "its line \"colour ??\" is no line font8 writes"}));

}  // namespace
}  // namespace font8
