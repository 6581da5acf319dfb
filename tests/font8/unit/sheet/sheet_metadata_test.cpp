// The "font8" chunk of a sheet: what sheet writes reads back, and anything
// else is no metadata at all rather than a wrong geometry.
#include "sheet/sheet_metadata.h"

#include <gtest/gtest.h>

#include <string>

namespace font8 {
namespace {

TEST(SheetMetadata, ReadsBackWhatItWrites) {
    SheetMetadata metadata;
    metadata.scale = 7;
    metadata.columns = 1024;
    metadata.layout = PixelLayout::rows_lsb;
    metadata.first = 0xFFFFFFF0;
    metadata.inputs = {{0xFFFFFFF0, 16, 3}, {5, 1, 8}};
    const std::string text = metadata_text(metadata);
    EXPECT_EQ(text,
              "version 1\nscale 7\ncolumns 1024\nlayout rows-lsb\nfirst 4294967280\n"
              "input 4294967280 16 3\ninput 5 1 8\n");
    const auto read = parse_metadata(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->scale, 7U);
    EXPECT_EQ(read->columns, 1024U);
    EXPECT_EQ(read->layout, PixelLayout::rows_lsb);
    EXPECT_EQ(read->first, 0xFFFFFFF0U);
    ASSERT_EQ(read->inputs.size(), 2U);
    EXPECT_EQ(read->inputs[0].first_code, 0xFFFFFFF0U);
    EXPECT_EQ(read->inputs[0].count, 16U);
    EXPECT_EQ(read->inputs[0].last_bytes, 3U);
    EXPECT_EQ(read->inputs[1].first_code, 5U);
}

class SheetMetadataRefused : public ::testing::TestWithParam<const char*> {};

TEST_P(SheetMetadataRefused, IsNone) {
    EXPECT_FALSE(parse_metadata(GetParam()).has_value()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SheetMetadataRefused,
    ::testing::Values("", "scale 4\ninput 0 1 8\n", "version 2\ninput 0 1 8\n",
                      "version 1\nscale 0\ninput 0 1 8\n", "version 1\nscale 65\ninput 0 1 8\n",
                      "version 1\ncolumns 1025\ninput 0 1 8\n", "version 1\nlayout diagonal\ninput 0 1 8\n",
                      "version 1\ninput 0 0 8\n", "version 1\ninput 0 1 9\n", "version 1\ninput 0 1 0\n",
                      "version 1\ninput 4294967295 2 8\n", "version 1\ninput 0 1 8 9\n",
                      "version 1\ninput 0 1 8", "version 1\nscale -4\ninput 0 1 8\n",
                      "version 1\nscale 4x\ninput 0 1 8\n", "version 1\ncolour red\ninput 0 1 8\n"));

}  // namespace
}  // namespace font8
