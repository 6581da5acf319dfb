// font8.exe under Wine (FONT8_EXE, started by FONT8_LAUNCHER) writes the
// same font files and sheets as the Linux font8 built beside the tests, byte
// for byte, for the test fixtures and Debian's fonts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

using font2c::testing::run_tool;
using font2c::testing::Tool;

struct BuildCase {
    const char* name;
    std::string font;
    std::vector<std::string> options;
};

void PrintTo(const BuildCase& build, std::ostream* out) {
    *out << build.name;
}

std::string case_name(const ::testing::TestParamInfo<BuildCase>& info) {
    return info.param.name;
}

class Font8CrossBuild : public ::testing::TestWithParam<BuildCase> {};

// Builds the font file with each program, and a sheet of it, in folders of
// their own, and compares what each wrote.
TEST_P(Font8CrossBuild, WritesTheFontFileAndSheetOfTheLinuxBuild) {
    const BuildCase& build = GetParam();
    if (!std::filesystem::exists(build.font)) GTEST_SKIP() << build.font << " is missing";
    const Tool linux_font8{FONT8_EXE, ""};
    std::vector<std::string> args = {"build", build.font, "-o", "font.fnt"};
    args.insert(args.end(), build.options.begin(), build.options.end());
    const std::vector<std::string> sheet = {"sheet", "font.fnt", "-o", "sheet.png", "--count", "512"};

    ScratchDir windows;
    ScratchDir reference;
    const ToolRun windows_build = run_font8(windows.path(), args);
    ASSERT_EQ(windows_build.exit_status, 0) << windows_build.error_output;
    ASSERT_EQ(run_tool(reference.path(), args, linux_font8).exit_status, 0);
    EXPECT_EQ(read_file(windows / "font.fnt"), read_file(reference / "font.fnt"));

    const ToolRun windows_sheet = run_font8(windows.path(), sheet);
    ASSERT_EQ(windows_sheet.exit_status, 0) << windows_sheet.error_output;
    ASSERT_EQ(run_tool(reference.path(), sheet, linux_font8).exit_status, 0);
    EXPECT_EQ(read_file(windows / "sheet.png"), read_file(reference / "sheet.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, Font8CrossBuild,
    ::testing::Values(BuildCase{"tiny_bdf", fixture("tiny.bdf").string(), {"--order", "unicode:0-0x3100"}},
                      BuildCase{"gzipped_pcf", pcf_fixture("jis.pcf.gz").string(), {"--order", "jis0208"}},
                      BuildCase{"psf", LAT15_VGA8.path.string(), {}},
                      BuildCase{"misaki_jis", MISAKI_GOTHIC.path.string(), {"--order", "jis0208"}},
                      BuildCase{"dejavu_jis", DEJAVU_SANS_MONO.path.string(), {"--order", "jis0208"}}),
    case_name);

}  // namespace
}  // namespace font8::testing
