// The pixel rows that sheet and show take from the bytes of each layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "font_builder.h"
#include "test_support.h"

namespace font8 {
namespace {

using Bytes = std::array<std::uint8_t, 8>;

// One conversion worked by hand: stored holds a character's eight bytes as a font file has them,
// and rows the pixel rows expected of them, topmost first, with bit 7 the leftmost pixel.
struct RowsOfCase {
    const char* what;
    PixelLayout layout;
    Bytes stored;
    Bytes rows;
};

class RowsOfTest : public ::testing::TestWithParam<RowsOfCase> {};

TEST_P(RowsOfTest, GivesThePixelRows) {
    EXPECT_EQ(rows_of(GetParam().stored, GetParam().layout), GetParam().rows);
}

// In columns, byte x is a column and bit y its pixel in row y, counted from the top. So 0xFC in
// byte 1 has bits 2 to 7 set, and rows 2 to 7 each get 0x80 >> 1 = 0x40. In rows_lsb each byte is
// mirrored: 0x03 becomes 0xC0, while 0x42 is its own mirror image.
INSTANTIATE_TEST_SUITE_P(FontBuilder, RowsOfTest,
                         ::testing::Values(RowsOfCase{"rows_as_stored",
                                                      PixelLayout::rows,
                                                      {1, 2, 3, 4, 5, 6, 7, 0x80},
                                                      {1, 2, 3, 4, 5, 6, 7, 0x80}},
                                           RowsOfCase{"rows_lsb_mirrored",
                                                      PixelLayout::rows_lsb,
                                                      {0x01, 0x03, 0xF0, 0, 0, 0, 0x80, 0x42},
                                                      {0x80, 0xC0, 0x0F, 0, 0, 0, 0x01, 0x42}},
                                           RowsOfCase{"columns_top_left_pixel",
                                                      PixelLayout::columns,
                                                      {0x01, 0, 0, 0, 0, 0, 0, 0},
                                                      {0x80, 0, 0, 0, 0, 0, 0, 0}},
                                           RowsOfCase{"columns_bottom_left_pixel",
                                                      PixelLayout::columns,
                                                      {0x80, 0, 0, 0, 0, 0, 0, 0},
                                                      {0, 0, 0, 0, 0, 0, 0, 0x80}},
                                           RowsOfCase{"columns_top_right_pixel",
                                                      PixelLayout::columns,
                                                      {0, 0, 0, 0, 0, 0, 0, 0x01},
                                                      {0x01, 0, 0, 0, 0, 0, 0, 0}},
                                           RowsOfCase{"columns_second_column_from_the_third_row",
                                                      PixelLayout::columns,
                                                      {0, 0xFC, 0, 0, 0, 0, 0, 0},
                                                      {0, 0, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40}}),
                         font2c::testing::NameFromWhat());

// GoogleTest takes this as the test name's suffix, so each name must be unique in the suite and
// hold only letters, digits and underscores.
std::string layout_name(const ::testing::TestParamInfo<PixelLayout>& info) {
    switch (info.param) {
        case PixelLayout::rows:
            return "rows";
        case PixelLayout::rows_lsb:
            return "rows_lsb";
        case PixelLayout::columns:
            return "columns";
    }
    // Reached only for a value outside the enumerators; without it such a value would run off the
    // end of the function.
    return "unknown";
}

class RowsOfRoundTripTest : public ::testing::TestWithParam<PixelLayout> {};

// Whatever build lays out, sheet and show read back as it was drawn.
TEST_P(RowsOfRoundTripTest, UndoesLaidOut) {
    // The fixed seed gives the same cells in every run and for every layout, so a failure can be
    // repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i) {
        Cell cell;
        // Each draw is 32 bits wide; the cast keeps the low eight as one pixel row.
        std::generate(cell.rows.begin(), cell.rows.end(),
                      [&] { return static_cast<std::uint8_t>(random()); });
        // Both calls must take the same layout. A wrong bit order shared by both directions would
        // cancel out here; the fixed cases above pin the order down.
        EXPECT_EQ(rows_of(laid_out(cell, GetParam()), GetParam()), cell.rows);
    }
}

INSTANTIATE_TEST_SUITE_P(FontBuilder, RowsOfRoundTripTest,
                         ::testing::Values(PixelLayout::rows, PixelLayout::rows_lsb, PixelLayout::columns),
                         layout_name);

}  // namespace
}  // namespace font8
