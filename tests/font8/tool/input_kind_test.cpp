// Every command takes every kind of input: a real font is drawn as the font
// file build makes of it, a damaged one is named alike by every command,
// and check, which compares with a font file, names a font, an archive or a
// picture given in its place; font files that merely begin with such bytes
// are drawn as usual.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "font8_process.h"
#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

// Bytes `head`, then zeros up to `size`.
std::string padded(std::string head, std::size_t size) {
    head.resize(size, '\0');
    return head;
}

// A PNG that font8 drew.
std::string png_picture() {
    ScratchDir dir;
    write_file(dir / "a.fnt", std::string(64, '\x55'));
    const ToolRun ended = run_font8(dir.path(), {"sheet", "a.fnt", "-o", "a.png"});
    EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
    return read_file(dir / "a.png");
}

struct KindCase {
    const char* what;
    std::string bytes;
    std::string expected_reason;
    std::optional<std::string> missing_font = std::nullopt;  // why the case cannot run
};

// The bytes of a font that Debian ships, or none when it is not installed.
std::string debian_font_bytes(const DebianFont& font) {
    return missing(font) ? "" : read_file(font.path);
}

const std::string BUILD_TAKES_IT = ", not a font file: font8 build makes a font file of it";

class OtherKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(OtherKindTest, IsNamedWhereAFontFileIsAskedFor) {
    const KindCase& c = GetParam();
    if (c.missing_font) GTEST_SKIP() << *c.missing_font;
    ScratchDir dir;
    write_file(dir / "input", c.bytes);
    write_file(dir / "sheet.png", png_picture());
    const std::vector<std::vector<std::string>> commands = {
        {"check", "input"}, {"build", "sheet.png", "--base", "input", "-o", "out.fnt"}};
    for (const auto& args : commands) {
        SCOPED_TRACE(args[1]);
        const ToolRun ended = run_font8(dir.path(), args);
        EXPECT_EQ(ended.exit_status, 2);
        EXPECT_EQ(ended.error_output, "font8: input: " + c.expected_reason + "\n");
        EXPECT_EQ(ended.output, "");
        EXPECT_EQ(file_names(dir.path()), (std::vector<std::string>{"input", "sheet.png"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Font8, OtherKindTest,
    ::testing::Values(
        KindCase{"psf1", padded(std::string("\x36\x04\x00\x08", 4), 4 + 256 * 8),
                 "a PSF1 console font" + BUILD_TAKES_IT},
        KindCase{"psf2", read_file(fixture("tiny.psf")), "a PSF2 console font" + BUILD_TAKES_IT},
        KindCase{"gzip", read_file(pcf_fixture("tiny.pcf.gz")),
                 "gzip data (such as a .psf.gz or .pcf.gz font)" + BUILD_TAKES_IT},
        KindCase{"bdf", read_file(fixture("tiny.bdf")), "a BDF font" + BUILD_TAKES_IT},
        KindCase{"pcf", read_file(pcf_fixture("tiny.pcf")), "a PCF font" + BUILD_TAKES_IT},
        KindCase{"truetype", debian_font_bytes(MISAKI_GOTHIC), "a TrueType font" + BUILD_TAKES_IT,
                 missing(MISAKI_GOTHIC)},
        KindCase{"opentype", padded("OTTO", 64), "an OpenType font" + BUILD_TAKES_IT},
        KindCase{"truetype_collection", padded("ttcf", 64), "a TrueType collection" + BUILD_TAKES_IT},
        KindCase{"woff", padded("wOFF", 64), "a WOFF font" + BUILD_TAKES_IT},
        KindCase{"png", png_picture(), "a PNG picture such as font8 sheet draws, not a font file"}),
    NameFromWhat());

struct RealFontCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> options;  // build's, which sheet and show take alike
    std::optional<std::string> missing_font = std::nullopt;
};

class RealFontTest : public ::testing::TestWithParam<RealFontCase> {};

// sheet and show of a real font give, byte for byte, what they give of the
// font file that build makes of it with the same options, under one name.
TEST_P(RealFontTest, IsDrawnAsTheFontFileBuildMakesOfIt) {
    const RealFontCase& c = GetParam();
    if (c.missing_font) GTEST_SKIP() << *c.missing_font;
    ScratchDir dir;
    fs::create_directories(dir / "font");
    fs::create_directories(dir / "file");
    write_file(dir / "font" / "input", c.bytes);
    std::vector<std::string> build = {"build", "font/input", "-o", "file/input"};
    build.insert(build.end(), c.options.begin(), c.options.end());
    const ToolRun built = run_font8(dir.path(), build);
    ASSERT_EQ(built.exit_status, 0) << built.error_output;
    for (const std::string folder : {"font", "file"}) {
        std::vector<std::string> sheet = {"sheet", "input", "-o", "sheet.png", "--count", "600"};
        sheet.insert(sheet.end(), c.options.begin(), c.options.end());
        const ToolRun drawn = run_font8(dir / folder, sheet);
        ASSERT_EQ(drawn.exit_status, 0) << folder << ": " << drawn.error_output;
        std::vector<std::string> show = {"show", "input", "--count", "600"};
        show.insert(show.end(), c.options.begin(), c.options.end());
        const ToolRun shown = run_font8(dir / folder, show);
        ASSERT_EQ(shown.exit_status, 0) << folder << ": " << shown.error_output;
        write_file(dir / folder / "show.txt", shown.output);
    }
    EXPECT_EQ(read_file(dir / "font" / "sheet.png"), read_file(dir / "file" / "sheet.png"));
    EXPECT_EQ(read_file(dir / "font" / "show.txt"), read_file(dir / "file" / "show.txt"));
    EXPECT_NE(read_file(dir / "font" / "show.txt").find("\xe2\x96"), std::string::npos) << "no ink drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Font8, RealFontTest,
    ::testing::Values(
        RealFontCase{"psf2", read_file(fixture("tiny.psf")), {}},
        RealFontCase{"gzip_pcf", read_file(pcf_fixture("tiny.pcf.gz")), {"--layout", "columns"}},
        RealFontCase{"bdf_in_its_own_order", read_file(fixture("tiny.bdf")), {"--order", "native"}},
        RealFontCase{"pcf_as_cp437", read_file(pcf_fixture("tiny.pcf")), {"--order", "cp437"}},
        RealFontCase{"truetype_as_jis0208",
                     debian_font_bytes(MISAKI_GOTHIC),
                     {"--order", "jis0208"},
                     missing(MISAKI_GOTHIC)},
        RealFontCase{"console_font_rows_chosen",
                     debian_font_bytes(LAT15_TERMINUS14),
                     {"--rows", "3-10"},
                     missing(LAT15_TERMINUS14)}),
    NameFromWhat());

// A damaged font is named the same way by every command that reads it.
TEST(Font8DamagedFont, IsNamedAlikeByEveryCommand) {
    ScratchDir dir;
    std::string bdf = read_file(fixture("tiny.bdf"));
    const std::size_t endchar = bdf.find("ENDCHAR\n");
    ASSERT_NE(endchar, std::string::npos);
    bdf.erase(endchar, 8);
    write_file(dir / "damaged.bdf", bdf);
    write_file(dir / "a.fnt", std::string(64, '\0'));
    const std::vector<std::vector<std::string>> commands = {{"build", "damaged.bdf", "-o", "out.fnt"},
                                                            {"sheet", "damaged.bdf", "-o", "out.png"},
                                                            {"show", "damaged.bdf"},
                                                            {"diff", "a.fnt", "damaged.bdf"}};
    std::optional<std::string> first_message;
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        const ToolRun ended = run_font8(dir.path(), args);
        EXPECT_EQ(ended.exit_status, 2);
        EXPECT_EQ(ended.error_output.rfind("font8: damaged.bdf: damaged BDF font: ", 0), 0u)
            << ended.error_output;
        if (!first_message) first_message = ended.error_output;
        EXPECT_EQ(ended.error_output, *first_message);
        EXPECT_EQ(file_names(dir.path()), (std::vector<std::string>{"a.fnt", "damaged.bdf"}));
    }
}

struct LookalikeCase {
    const char* what;
    std::string bytes;
};

class LookalikeTest : public ::testing::TestWithParam<LookalikeCase> {};

// A font file's first character may be any bytes: one that only starts like
// another format is drawn.
TEST_P(LookalikeTest, IsDrawnAsAFontFile) {
    ScratchDir dir;
    write_file(dir / "a.fnt", GetParam().bytes);
    const ToolRun ended = run_font8(dir.path(), {"show", "a.fnt", "--count", "1"});
    EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
    EXPECT_EQ(ended.output.substr(0, 7), "0x0000\n");
}

INSTANTIATE_TEST_SUITE_P(
    Font8, LookalikeTest,
    ::testing::Values(
        LookalikeCase{"psf1_magic_in_a_short_file", padded(std::string("\x36\x04\x00\x08", 4), 1024)},
        LookalikeCase{"psf1_magic_with_a_bad_mode", padded(std::string("\x36\x04\x80\x08", 4), 4096)},
        LookalikeCase{"gzip_magic_without_deflate", padded(std::string("\x1f\x8b\x00", 3), 64)},
        LookalikeCase{"truetype_version_without_tables", padded(std::string("\x00\x01\x00\x00", 4), 64)},
        LookalikeCase{"truetype_version_with_a_wrong_search_range",
                      padded(std::string("\x00\x01\x00\x00\x00\x0a\x00\x10", 8), 64)}),
    NameFromWhat());

}  // namespace
}  // namespace font8::testing
