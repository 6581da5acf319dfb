// The inputs of sheet, show and diff, of every kind, through the stand-in
// system: a real font read as the font file build makes of it, a damaged or
// oversized one refused by name, and the codes kept across inputs of
// different kinds.
#include "commands/input_reading.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <string>
#include <vector>

#include "core/failure.h"
#include "fake_system.h"
#include "psf2_header.h"

namespace font8::testing {
namespace {

using Rows = std::array<std::uint8_t, 8>;

const Rows GLYPH_A = {0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x00};
const Rows GLYPH_B = {0xFC, 0x42, 0x42, 0x7C, 0x42, 0x42, 0xFC, 0x00};

// A PSF2 font of 8 x 8 glyphs without a Unicode table: its own order is its glyphs'.
std::string psf_of(const std::vector<Rows>& glyphs) {
    Psf2Header header;
    header.count = static_cast<std::uint32_t>(glyphs.size());
    std::string bytes = psf2(header);
    for (const Rows& rows : glyphs) bytes.append(rows.begin(), rows.end());
    return bytes;
}

std::string gzip_of(const std::string& bytes) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

InputOptions native_order(PixelLayout layout) {
    InputOptions options;
    options.order.kind = CharacterOrder::Kind::native;
    options.reading.layout = layout;
    return options;
}

// Each input's name and its characters' codes and rows.
struct Read {
    std::string name;
    std::vector<std::pair<std::uint32_t, Rows>> characters;
    bool operator==(const Read&) const = default;
};

std::vector<Read> simplified(const std::vector<InputCharacters>& inputs) {
    std::vector<Read> read;
    for (const InputCharacters& input : inputs) {
        Read one{input.name, {}};
        for (const Character& character : input.characters)
            one.characters.emplace_back(character.code, character.rows);
        read.push_back(one);
    }
    return read;
}

struct RealFontCase {
    const char* what;
    std::string bytes;
    PixelLayout layout;
};

class RealFontReadingTest : public ::testing::TestWithParam<RealFontCase> {};

// In every layout the pixels come back as drawn: the font file is built in
// the layout it is read in.
TEST_P(RealFontReadingTest, GivesItsGlyphsAtTheirCodes) {
    FakeSystem system;
    system.files["font"] = GetParam().bytes;
    const auto read = read_any_inputs(system, {"font"}, native_order(GetParam().layout));
    EXPECT_EQ(simplified(read), (std::vector<Read>{{"font", {{0, GLYPH_A}, {1, GLYPH_B}}}}));
}

INSTANTIATE_TEST_SUITE_P(
    Font8, RealFontReadingTest,
    ::testing::Values(RealFontCase{"psf2", psf_of({GLYPH_A, GLYPH_B}), PixelLayout::rows},
                      RealFontCase{"psf2_in_columns", psf_of({GLYPH_A, GLYPH_B}), PixelLayout::columns},
                      RealFontCase{"gzip_psf2_rows_lsb", gzip_of(psf_of({GLYPH_A, GLYPH_B})),
                                   PixelLayout::rows_lsb}),
    [](const auto& info) { return std::string(info.param.what); });

// --from and --count reach across inputs of different kinds, in the order given.
TEST(Font8InputReading, KeepsTheCodesAskedForAcrossKinds) {
    FakeSystem system;
    system.files["a.fnt"] =
        std::string(GLYPH_B.begin(), GLYPH_B.end()) + std::string(GLYPH_A.begin(), GLYPH_A.end());
    system.files["b.psf"] = psf_of({GLYPH_A, GLYPH_B});
    InputOptions options = native_order(PixelLayout::rows);
    options.reading.from = 1;
    options.reading.count = 2;
    const auto read = read_any_inputs(system, {"a.fnt", "b.psf"}, options);
    EXPECT_EQ(simplified(read), (std::vector<Read>{{"a.fnt", {{1, GLYPH_A}}}, {"b.psf", {{1, GLYPH_B}}}}));
}

struct RefusalCase {
    const char* what;
    std::string bytes;
    CharacterOrder order;
    std::string reason;
};

class InputRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(InputRefusalTest, NamesTheInputAndWhy) {
    FakeSystem system;
    system.files["font"] = GetParam().bytes;
    try {
        InputOptions options;
        options.order = GetParam().order;
        read_any_inputs(system, {"font"}, options);
        ADD_FAILURE() << "read";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.file(), "font");
        EXPECT_EQ(std::string(failure.what()), GetParam().reason);
    }
}

const std::string BDF =
    "STARTFONT 2.1\nFONT a\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\n"
    "FONT_DESCENT 0\nENDPROPERTIES\nCHARS 1\nSTARTCHAR a\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\n"
    "BBX 8 8 0 0\nBITMAP\n18\n24\n42\n7E\n42\n42\n42\n00\nENDCHAR\nENDFONT\n";

INSTANTIATE_TEST_SUITE_P(
    Font8, InputRefusalTest,
    ::testing::Values(
        RefusalCase{"damaged_bdf",
                    BDF.substr(0, BDF.find("ENDCHAR")) + "ENDFONT\n",
                    {},
                    "damaged BDF font: line 24: ENDFONT inside the glyph of line 10, which has no ENDCHAR"},
        // 2^23 characters are a font file of 64 MiB, as large as an input may be.
        RefusalCase{"font_file_beyond_the_input_limit",
                    BDF,
                    {CharacterOrder::Kind::unicode, 0, (1U << 23)},
                    "its font file would be more than 64 MiB: choose fewer characters with --order"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace font8::testing
