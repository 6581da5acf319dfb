// A Windows build of font2c as Windows programs see it, under Wine: through
// cmd, beside a program that holds its font file open for writing, and
// reading a named pipe. Each test looks at what the programs print and at
// the files, never at an exit status alone: a loader that cannot run the
// program may print nothing and end with 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_support.h"
#include "tool_runner.h"

namespace font2c::testing {
namespace {

namespace fs = std::filesystem;

// A Linux path as Wine shows it to Windows programs: on drive Z:.
std::string windows_path(const fs::path& path) {
    std::string text = "Z:" + fs::absolute(path).string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

// A Windows program that Wine starts as it starts font2c.
Tool windows_program(const fs::path& path) {
    return {path, tool_under_test().launcher};
}

fs::path windows_helper() {
    const char* path = std::getenv("FONT2C_WINDOWS_HELPER");
    return path != nullptr ? path : "";
}

// Runs the lines of a batch file with cmd in `folder`.
ToolRun run_batch(const fs::path& folder, const std::vector<std::string>& lines) {
    std::string batch;
    for (const auto& line : lines) batch += line + "\r\n";
    write_file(folder / "run.cmd", batch);
    return run_tool(folder, {"/c", "run.cmd"}, windows_program("cmd"));
}

// The files that the Linux build makes from `font`, by name.
std::map<std::string, std::string> native_files(const std::string& font) {
    const char* reference = std::getenv("FONT2C_REFERENCE_EXE");
    if (reference == nullptr) throw std::runtime_error("FONT2C_REFERENCE_EXE names no executable");
    ScratchDir dir;
    write_file(dir / "font.fnt", font);
    run_tool(dir.path(), {"font.fnt"}, Tool{reference, ""});
    std::map<std::string, std::string> files;
    for (const auto& name : file_names(dir.path())) files[name] = read_file(dir / name);
    return files;
}

// The files in `dir` are `expected`, byte for byte.
void expect_files(const fs::path& dir, const std::map<std::string, std::string>& expected) {
    std::vector<std::string> names;
    names.reserve(expected.size());
    for (const auto& [name, bytes] : expected) names.push_back(name);
    ASSERT_EQ(file_names(dir), names);
    for (const auto& [name, bytes] : expected)
        EXPECT_TRUE(read_file(dir / name) == bytes) << name << " differs";
}

// Windows keeps all 32 bits of an exit code: -1 is 0xFFFFFFFF, which cmd
// shows as -1, where a POSIX parent sees only 255.
TEST(Windows, ExitCodeMinusOneKeepsAll32Bits) {
    ScratchDir dir;
    const ToolRun run = run_batch(
        dir.path(),
        {"@\"" + windows_path(tool_under_test().path) + "\" missing.fnt", "@echo exit code %ERRORLEVEL%"});
    EXPECT_EQ(run.output, "exit code -1\r\n");
    EXPECT_EQ(run.error_output, "open: File not found.\r\n");
    EXPECT_EQ(file_names(dir.path()), std::vector<std::string>{"run.cmd"});
}

// How font2c.exe was called: by a name typed in cmd; by a program that names
// the executable and gives font2c any first word of its command line; or by
// Wine itself, with the full path (Wine starts no other program from a path
// over 260 characters).
enum class Caller { cmd, program, wine };

struct TypedNameCase {
    const char* what;
    std::string folder;  // where font2c.exe lies, under the scratch folder
    Caller caller;
    std::string typed;  // the name it is called by, in the scratch folder
    std::size_t shortest_path = 0;
};

// Six folders of 49 characters: the full path is over 260 characters,
// Windows' classic limit, which the buffer for the path must outgrow.
std::string long_folder() {
    std::string folder = "long";
    for (int i = 1; i <= 6; ++i) folder += "/folder" + std::to_string(i) + std::string(42, 'x');
    return folder;
}

class TypedNameTest : public ::testing::TestWithParam<TypedNameCase> {};

TEST_P(TypedNameTest, UsageLineShowsTheFullPath) {
    const TypedNameCase& c = GetParam();
    ScratchDir dir;
    const fs::path exe = (dir / c.folder / "font2c.exe").lexically_normal();
    fs::create_directories(exe.parent_path());
    fs::copy_file(tool_under_test().path, exe);
    ASSERT_GE(windows_path(exe).size(), c.shortest_path);

    ToolRun run{};
    switch (c.caller) {
        case Caller::cmd:
            run = run_batch(dir.path(), {"@" + c.typed, "@echo exit code %ERRORLEVEL%"});
            break;
        case Caller::program:
            run = run_tool(dir.path(), {"start", windows_path(exe), c.typed},
                           windows_program(windows_helper()));
            break;
        case Caller::wine:
            run = run_tool(dir.path(), {}, windows_program(exe));
            run.output = "exit code " + std::to_string(run.exit_status) + "\r\n";
            break;
    }
    EXPECT_EQ(run.error_output, "usage:" + windows_path(exe) + " <FONT_FILE>\r\n");
    EXPECT_EQ(run.output, "exit code 1\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TypedNameTest,
    ::testing::Values(TypedNameCase{"bare name in cmd", ".", Caller::cmd, "font2c"},
                      TypedNameCase{"relative name in cmd", "bin", Caller::cmd, "bin\\font2c.exe"},
                      TypedNameCase{"bare name from a program", "bin", Caller::program, "font2c"},
                      TypedNameCase{"path over 260 characters", long_folder(), Caller::wine, "", 261}),
    NameFromWhat());

// Another program writes the font file and keeps it open: font2c shares
// write access, so it still reads it.
TEST(Windows, FontFileHeldOpenForWritingIsConverted) {
    ASSERT_FALSE(windows_helper().empty()) << "FONT2C_WINDOWS_HELPER names no program";
    ScratchDir dir;
    const std::string font = font_bytes(16392, 3);
    write_file(dir / "font.fnt", font);
    const ToolRun run = run_tool(dir.path(), {"hold", "font.fnt", windows_path(tool_under_test().path)},
                                 windows_program(windows_helper()));
    EXPECT_EQ(run.output, "exit code 0\r\n");
    EXPECT_EQ(run.error_output, "");
    expect_files(dir.path(), native_files(font));
}

// A pipe whose writer has gone reads as its end, not as a failed read.
TEST(Windows, PipeWhoseWriterHasGoneEndsTheFontFile) {
    ASSERT_FALSE(windows_helper().empty()) << "FONT2C_WINDOWS_HELPER names no program";
    ScratchDir dir;
    ScratchDir source;
    const std::string font = font_bytes(20000, 4);
    write_file(source / "font.fnt", font);
    const std::string pipe = "font2c-test-" + std::to_string(::getpid());
    const ToolRun run = run_tool(
        dir.path(), {"pipe", pipe, windows_path(source / "font.fnt"), windows_path(tool_under_test().path)},
        windows_program(windows_helper()));
    EXPECT_EQ(run.output, "exit code 0\r\n");
    EXPECT_EQ(run.error_output, "");
    std::map<std::string, std::string> expected = native_files(font);
    expected.erase("font.fnt");
    expect_files(dir.path(), expected);
}

}  // namespace
}  // namespace font2c::testing
