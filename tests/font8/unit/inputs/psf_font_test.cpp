// font8's reader of PSF1 and PSF2 console fonts on fonts made byte by byte
// here: the cells it gives, and the headers it refuses before reading a
// glyph.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/failure.h"
#include "inputs/psf_font.h"
#include "psf2_header.h"
#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::NameFromWhat;
using testing::little_endian;
using testing::psf2;
using Rows = std::array<std::uint8_t, 8>;

std::string psf1(std::uint8_t mode, std::uint8_t height) {
    return std::string("\x36\x04") + static_cast<char>(mode) + static_cast<char>(height);
}

std::unique_ptr<InputFont> read(std::string bytes, const SizeChoice& choice = {}) {
    return read_psf("test.psf", std::move(bytes), choice);
}

Cell cell_of(const Rows& rows, bool cut = false) {
    return Cell{rows, cut};
}

void expect_glyph(InputFont& font, std::uint32_t place, const Cell& expected) {
    const std::optional<Cell> cell = font.native_glyph(place);
    ASSERT_TRUE(cell) << "glyph " << place;
    EXPECT_EQ(cell->rows, expected.rows) << "glyph " << place;
    EXPECT_EQ(cell->cut, expected.cut) << "glyph " << place;
}

// Mode bit 0x01: 512 glyphs, not 256; the Unicode table follows the 512th.
// A font of one row stands on the baseline, row 6 of the cell.
TEST(PsfFont, Psf1With512Glyphs) {
    std::string bytes = psf1(0x03, 1);
    for (int glyph = 0; glyph < 512; ++glyph)
        bytes += static_cast<char>(glyph == 300 ? 0x81 : glyph == 511 ? 0x7E : 0);
    for (int glyph = 0; glyph < 512; ++glyph) {
        if (glyph == 300) bytes += little_endian(0x0416, 2);
        bytes += little_endian(0xFFFF, 2);
    }
    const auto font = read(bytes);
    EXPECT_EQ(font->native_order().places, 512U);
    expect_glyph(*font, 511, cell_of({0, 0, 0, 0, 0, 0, 0x7E, 0}));
    const std::optional<Cell> zhe = font->unicode_glyph(0x0416);
    ASSERT_TRUE(zhe);
    EXPECT_EQ(zhe->rows, (Rows{0, 0, 0, 0, 0, 0, 0x81, 0}));
}

// A PSF2 header may be longer than its 32 bytes: the glyphs start where its
// header size says.
TEST(PsfFont, Psf2GlyphsStartAfterALongerHeader) {
    const Rows glyph{0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x00};
    const auto font = read(psf2({.header_size = 40}) + std::string(glyph.begin(), glyph.end()));
    expect_glyph(*font, 0, cell_of(glyph));
}

// Rows padded to whole bytes (a 6 x 12 glyph takes one byte a row, a 12 x 4
// two): the padding bits are no pixels, so neither drawn nor counted as cut.
// The 12 rows of the narrow one are taken from the top; the wide one, 2 rows
// tall, stands on the baseline.
TEST(PsfFont, PaddingOfRowsIsNoPixel) {
    const std::string narrow = {'\x87', '\x4B', '\x33', '\x03', '\x03', '\x03', '\x03',
                                '\xFF', '\x03', '\x03', '\x03', '\x03',  // below the cell: padding only
                                '\x03', '\x03', '\x03', '\x03', '\x03', '\x03', '\x03',
                                '\x03', '\x03', '\x03', '\x07', '\x03'};  // the last 6th pixel of row 10
    const auto six = read(psf2({.count = 2, .glyph_size = 12, .height = 12, .width = 6}) + narrow,
                          SizeChoice{std::nullopt, RowRange{0, 7}, false, std::nullopt});
    expect_glyph(*six, 0, cell_of({0x84, 0x48, 0x30, 0x00, 0x00, 0x00, 0x00, 0xFC}));
    expect_glyph(*six, 1, cell_of({}, true));

    const std::string wide = {'\xF0', '\x0F', '\x0F', '\x0F', '\x00', '\x1F', '\x0F', '\x0F'};
    const auto twelve = read(psf2({.count = 2, .glyph_size = 4, .height = 2, .width = 12}) + wide);
    expect_glyph(*twelve, 0, cell_of({0, 0, 0, 0, 0, 0xF0, 0x0F, 0}));
    expect_glyph(*twelve, 1, cell_of({0, 0, 0, 0, 0, 0x00, 0x0F, 0}, true));
}

struct RefusedCase {
    const char* what;
    std::string bytes;
    std::string reason;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.what;
}

class RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// Refused as soon as it is opened, before any glyph is read or any memory
// sized by a header field.
TEST_P(RefusedTest, WithItsReason) {
    const RefusedCase& c = GetParam();
    try {
        read(c.bytes);
        ADD_FAILURE() << "read without a failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.file(), "test.psf");
        EXPECT_STREQ(failure.what(), c.reason.c_str());
    }
}

const std::string GLYPH(8, '\x55');

INSTANTIATE_TEST_SUITE_P(
    PsfFont, RefusedTest,
    ::testing::Values(
        RefusedCase{"PSF1 header cut", psf1(0, 8).substr(0, 3), "truncated PSF1 header"},
        RefusedCase{"PSF1 unknown mode", psf1(0x08, 8) + std::string(2048, '\0'),
                    "PSF1 header with an unknown mode"},
        RefusedCase{"PSF1 glyphs 0 high", psf1(0, 0), "PSF1 header with glyphs 0 pixels high"},
        RefusedCase{"PSF1 256 glyphs cut", psf1(0, 8) + std::string(2047, '\0'), "truncated: glyphs missing"},
        RefusedCase{"PSF1 512 glyphs cut", psf1(0x01, 8) + std::string(2048, '\0'),
                    "truncated: glyphs missing"},
        RefusedCase{"PSF1 table cut", psf1(0x02, 1) + std::string(256, '\0') + "\xFF\xFF",
                    "truncated or malformed Unicode table"},
        RefusedCase{"PSF2 header cut", psf2({}).substr(0, 31), "truncated PSF2 header"},
        RefusedCase{"PSF2 unknown version", psf2({.version = 1}) + GLYPH,
                    "PSF2 header of an unknown version"},
        RefusedCase{"PSF2 header size below 32", psf2({.header_size = 28}) + GLYPH,
                    "PSF2 header shorter than 32 bytes"},
        RefusedCase{"PSF2 header size beyond the file", psf2({.header_size = 64}).substr(0, 32) + GLYPH,
                    "truncated: glyphs missing"},
        RefusedCase{"PSF2 no glyphs", psf2({.count = 0}), "PSF2 header with no glyphs"},
        RefusedCase{"PSF2 width 0", psf2({.glyph_size = 0, .width = 0}) + GLYPH,
                    "PSF2 header with inconsistent glyph size"},
        RefusedCase{"PSF2 glyph size not height times row bytes", psf2({.glyph_size = 9}) + GLYPH + "\x55",
                    "PSF2 header with inconsistent glyph size"},
        // 2^30 rows of 4 bytes: 2^32, 0 in 32 bits.
        RefusedCase{"PSF2 height times row bytes wraps",
                    psf2({.count = 4, .glyph_size = 0, .height = 1U << 30, .width = 32}) + GLYPH,
                    "PSF2 header with inconsistent glyph size"},
        // Rows of 0 bytes in 32 bits, each glyph 2^32 rows of them.
        RefusedCase{"PSF2 width near 2^32",
                    psf2({.glyph_size = 0, .height = 0xFFFFFFFF, .width = 0xFFFFFFFF}) + GLYPH,
                    "PSF2 header with inconsistent glyph size"},
        RefusedCase{"PSF2 huge height and 4 glyphs",
                    psf2({.count = 4, .glyph_size = 0, .height = 0x7FFFFFFF, .width = 0xFFFFFFF9}) + GLYPH,
                    "PSF2 header with inconsistent glyph size"},
        // 2^16 glyphs of 2^16 bytes: 2^32 bytes, 0 in 32 bits.
        RefusedCase{"PSF2 glyph count times size wraps",
                    psf2({.count = 1U << 16, .glyph_size = 1U << 16, .height = 1U << 16}) + GLYPH,
                    "truncated: glyphs missing"},
        RefusedCase{"PSF2 glyphs beyond the file", psf2({.header_size = 0xFFFFFFF0}).substr(0, 32) + GLYPH,
                    "truncated: glyphs missing"},
        RefusedCase{"PSF2 table cut", psf2({.flags = 1}) + GLYPH + "A",
                    "truncated or malformed Unicode table"},
        RefusedCase{"PSF2 table malformed UTF-8", psf2({.flags = 1}) + GLYPH + "\xC3\xFF",
                    "truncated or malformed Unicode table"},
        RefusedCase{"PSF2 table beyond Unicode", psf2({.flags = 1}) + GLYPH + "\xF4\x90\x80\x80\xFF",
                    "truncated or malformed Unicode table"}),
    NameFromWhat());

}  // namespace
}  // namespace font8
