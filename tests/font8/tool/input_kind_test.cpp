// Fonts, archives and pictures given to sheet, show, check or build's --base
// in place of a font file: named, with the command that takes them; and font
// files that merely begin with such bytes, drawn as usual.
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

// A sheet read back onto a base takes the base as a font file too: never
// merged as raw bytes.
TEST_P(OtherKindTest, IsNamedByEveryCommandThatTakesFontFiles) {
    const KindCase& c = GetParam();
    if (c.missing_font) GTEST_SKIP() << *c.missing_font;
    static const std::string SHEET = png_picture();
    ScratchDir dir;
    write_file(dir / "input", c.bytes);
    write_file(dir / "drawn.png", SHEET);
    const std::vector<std::vector<std::string>> commands = {
        {"sheet", "input", "-o", "sheet.png"},
        {"show", "input"},
        {"check", "input"},
        {"build", "drawn.png", "--base", "input", "-o", "out.fnt"}};
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        const ToolRun ended = run_font8(dir.path(), args);
        EXPECT_EQ(ended.exit_status, 2);
        EXPECT_EQ(ended.error_output, "font8: input: " + c.expected_reason + "\n");
        EXPECT_EQ(ended.output, "");
        EXPECT_EQ(file_names(dir.path()), (std::vector<std::string>{"drawn.png", "input"}));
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
