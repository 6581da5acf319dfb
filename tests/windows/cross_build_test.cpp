// The Windows build and the native build make the same font source files,
// byte for byte, from the same font files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "test_support.h"
#include "tool_runner.h"

namespace font2c::testing {
namespace {

Tool reference_tool() {
    const char* path = std::getenv("FONT2C_REFERENCE_EXE");
    return {path != nullptr ? path : "", ""};
}

class CrossBuildTest : public ::testing::TestWithParam<long> {};

TEST_P(CrossBuildTest, BothBuildsWriteTheSameFiles) {
    ASSERT_FALSE(reference_tool().path.empty()) << "FONT2C_REFERENCE_EXE names no executable";
    const std::string font = font_bytes(static_cast<std::size_t>(GetParam()), 11);
    ScratchDir native;
    ScratchDir windows;
    write_file(native / "font.fnt", font);
    write_file(windows / "font.fnt", font);
    const ToolRun native_run = run_tool(native.path(), {"font.fnt"}, reference_tool());
    ASSERT_EQ(native_run.exit_status, 0) << standard_error_of(native_run);
    const ToolRun windows_run = run_tool(windows.path(), {"font.fnt"});
    ASSERT_EQ(windows_run.exit_status, 0) << standard_error_of(windows_run);

    const auto names = file_names(native.path());
    ASSERT_EQ(file_names(windows.path()), names);
    for (const auto& name : names) {
        EXPECT_EQ(read_file(windows / name), read_file(native / name)) << name;
    }
}

// One to three files, whole and partial characters, 0x0D, 0x0A and 0x1A.
INSTANTIATE_TEST_SUITE_P(Tool, CrossBuildTest, ::testing::Values(8L, 2053L, 16384L, 40000L + 5));

}  // namespace
}  // namespace font2c::testing
