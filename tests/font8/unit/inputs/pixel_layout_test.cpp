// Where each pixel of a cell goes in each layout, and how sheet and show
// read it back.
#include "inputs/pixel_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "sample_glyphs.h"
#include "test_support.h"

namespace font8 {
namespace {

using testing::Bytes;
using namespace testing::glyphs;

using font2c::testing::NameFromWhat;
// One case serves both directions: `rows` is the input of laid_out and the result expected of
// rows_of, `bytes` the other way round.
struct LaidOutCase {
    const char* what;
    Bytes rows;
    PixelLayout layout;
    Bytes bytes;
};

class LaidOutTest : public ::testing::TestWithParam<LaidOutCase> {};

TEST_P(LaidOutTest, PutsEveryPixelInItsBit) {
    const LaidOutCase& c = GetParam();
    // The cut flag must not change the bytes, so each cell is laid out with it off and on and
    // compared with the same result.
    EXPECT_EQ(laid_out(Cell{c.rows, false}, c.layout), c.bytes);
    EXPECT_EQ(laid_out(Cell{c.rows, true}, c.layout), c.bytes) << "a cut cell";
}

// Sheet and show read the bytes back as the pixels they were made of.
TEST_P(LaidOutTest, IsReadBackByRowsOf) {
    // Layouts carry no cut flag, so only the rows can be compared.
    EXPECT_EQ(rows_of(GetParam().bytes, GetParam().layout), GetParam().rows);
}

// The single pixels show what a fuller glyph could hide: a mirrored row turns 0x40 into 0x02,
// while swapped rows and columns would move the pixel to another byte. For `rows` input and output
// are the same.
INSTANTIATE_TEST_SUITE_P(PixelLayout, LaidOutTest,
                         ::testing::Values(LaidOutCase{"rows as drawn", L_SHAPE, PixelLayout::rows, L_SHAPE},
                                           LaidOutCase{"rows_lsb mirrors each row", L_SHAPE,
                                                       PixelLayout::rows_lsb, L_SHAPE_MIRRORED},
                                           LaidOutCase{"rows_lsb of the second pixel", SECOND_OF_TOP_ROW,
                                                       PixelLayout::rows_lsb, SECOND_OF_TOP_ROW_MIRRORED},
                                           LaidOutCase{"rows_lsb of the bottom right", BOTTOM_RIGHT,
                                                       PixelLayout::rows_lsb, BOTTOM_RIGHT_MIRRORED},
                                           LaidOutCase{"columns of an L", L_SHAPE, PixelLayout::columns,
                                                       L_SHAPE_IN_COLUMNS},
                                           LaidOutCase{"columns of the second pixel", SECOND_OF_TOP_ROW,
                                                       PixelLayout::columns, SECOND_OF_TOP_ROW_IN_COLUMNS},
                                           LaidOutCase{"columns of the bottom right", BOTTOM_RIGHT,
                                                       PixelLayout::columns, BOTTOM_RIGHT_IN_COLUMNS}),
                         NameFromWhat());

// GoogleTest accepts only letters, digits and underscores in a test's name and wants each name
// once per suite, so every layout needs its own case here.
std::string layout_name(const ::testing::TestParamInfo<PixelLayout>& info) {
    switch (info.param) {
        case PixelLayout::rows:
            return "rows";
        case PixelLayout::rows_lsb:
            return "rows_lsb";
        case PixelLayout::columns:
            return "columns";
    }
    return "unknown";
}

class RowsOfRoundTripTest : public ::testing::TestWithParam<PixelLayout> {};

// Every pixel of random cells, not only those of the glyphs above.
TEST_P(RowsOfRoundTripTest, UndoesLaidOut) {
    // The fixed seed gives the same cells in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i) {
        Cell cell;
        // Each draw has 32 bits; the cast keeps the low 8 for one row.
        std::generate(cell.rows.begin(), cell.rows.end(),
                      [&] { return static_cast<std::uint8_t>(random()); });
        // This proves only that the two functions undo each other. The same mistake in both would
        // pass here; the fixed bytes of LaidOutTest catch that.
        EXPECT_EQ(rows_of(laid_out(cell, GetParam()), GetParam()), cell.rows);
    }
}

// The layouts are listed by hand: a new one is tested only once it is added here.
INSTANTIATE_TEST_SUITE_P(PixelLayout, RowsOfRoundTripTest,
                         ::testing::Values(PixelLayout::rows, PixelLayout::rows_lsb, PixelLayout::columns),
                         layout_name);

}  // namespace
}  // namespace font8
