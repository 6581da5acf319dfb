// font8 build --count: the characters a build would write and the font
// source files font2c makes of them, told without writing anything, as the
// real build and font2c then find them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

// One build whose counts are known. The options go both to the counting runs and to the real
// build, so the two can be compared.
struct CountCase {
    const char* what;
    fs::path font;
    std::vector<std::string> options;
    // Kept as text, since it is compared with the tool's output and with to_string of the real
    // numbers.
    std::string characters;  // what --count prints
    std::string files;
};

class BuildCountTest : public ::testing::TestWithParam<CountCase> {};

// Takes the place of -o in the command: what is either characters or files, and the case's own
// options follow.
std::vector<std::string> count_args(const CountCase& c, const std::string& what) {
    std::vector<std::string> args{"build", c.font.string(), "--count", what};
    args.insert(args.end(), c.options.begin(), c.options.end());
    return args;
}

// Checks the expected numbers twice: against what --count prints, and against the files that font8
// and font2c then really write.
TEST_P(BuildCountTest, TellsWhatTheBuildAndFont2cWrite) {
    const CountCase& c = GetParam();
    ScratchDir dir;
    for (const auto& [what, expected] :
         {std::pair{"characters", c.characters}, std::pair{"files", c.files}}) {
        const ToolRun counted = run_font8(dir.path(), count_args(c, what));
        EXPECT_EQ(counted.exit_status, 0) << counted.error_output;
        EXPECT_EQ(counted.error_output, "");
        EXPECT_EQ(counted.output, expected + "\n") << what;
        // The folder is still empty at this point, so any name in it comes from the counting run.
        // That is why the real build has to come after this loop.
        EXPECT_TRUE(file_names(dir.path()).empty()) << "--count wrote a file";
    }
    std::vector<std::string> build{"build", c.font.string(), "-o", "out.fnt"};
    build.insert(build.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(run_font8(dir.path(), build).exit_status, 0);
    // A character takes 8 bytes of the font file.
    EXPECT_EQ(std::to_string(fs::file_size(dir / "out.fnt") / 8), c.characters);
    ASSERT_EQ(font2c_in(dir.path(), {"out.fnt"}).exit_status, 0);
    // font2c writes its files next to out.fnt, which is the one taken off.
    EXPECT_EQ(std::to_string(file_names(dir.path()).size() - 1), c.files);
}

// A source file holds 2048 characters and the count rounds up: 12355 characters need 7 files, 8836
// need 5. Ranges include both ends, so 0-2047 fills one file exactly and 0-2048 starts a second.
INSTANTIATE_TEST_SUITE_P(
    Font8, BuildCountTest,
    ::testing::Values(
        CountCase{"the default order of a Unicode font", fixture("tiny.bdf"), {}, "65536", "32"},
        CountCase{"a font's own order", fixture("tiny.bdf"), {"--order", "native"}, "12355", "7"},
        CountCase{"the JIS table", fixture("jis.bdf"), {"--order", "jis0208"}, "8836", "5"},
        CountCase{
            "one whole font source file", fixture("tiny.bdf"), {"--order", "unicode:0-2047"}, "2048", "1"},
        CountCase{"one character into the next",
                  fixture("tiny.bdf"),
                  {"--order", "unicode:0-2048", "--size", "8"},
                  "2049",
                  "2"},
        CountCase{"a single code", fixture("tiny.bdf"), {"--order", "encoding:0x41-0x41"}, "1", "1"}),
    NameFromWhat());

// A command line given whole, and the first line of its refusal with the line end.
struct CountMistake {
    const char* what;
    std::vector<std::string> args;
    std::string first_line;
};

class BuildCountMistakeTest : public ::testing::TestWithParam<CountMistake> {};

TEST_P(BuildCountMistakeTest, IsRefusedAndWritesNothing) {
    const CountMistake& c = GetParam();
    ScratchDir dir;
    const ToolRun run = run_font8(dir.path(), c.args);
    EXPECT_EQ(run.exit_status, 2);
    // Later lines of the error output are left out of the comparison. Without a line end, find
    // returns npos, adding 1 wraps to 0, and the empty result fails the test.
    EXPECT_EQ(run.error_output.substr(0, run.error_output.find('\n') + 1), c.first_line);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(file_names(dir.path()).empty());
}

// Kept as a string because it is both an argument and part of an expected message.
const std::string TINY = fixture("tiny.bdf").string();

// The last range holds 2^32 characters, one more than 32 bits can count, so the number in its
// message also shows that the count doesn't wrap to 0.
INSTANTIATE_TEST_SUITE_P(
    Font8, BuildCountMistakeTest,
    ::testing::Values(CountMistake{"neither characters nor files",
                                   {"build", TINY, "--count", "glyphs"},
                                   "font8: --count of a build from a font is characters or files\n"},
                      CountMistake{"both a count and an output",
                                   {"build", TINY, "--count", "files", "-o", "out.fnt"},
                                   "font8: build takes one INPUT_FONT and either -o FONT_FILE or --count\n"},
                      CountMistake{"a reversed range",
                                   {"build", TINY, "--count", "files", "--order", "unicode:5-1"},
                                   "font8: --order unicode:5-1: a reversed range: 5 comes after 1\n"},
                      CountMistake{
                          "more characters than font2c takes",
                          {"build", TINY, "--count", "characters", "--order", "encoding:0-0xFFFFFFFF"},
                          "font8: " + TINY +
                              ": would hold 4294967296 characters, 2^31 bytes or more, which font2c refuses; "
                              "--order encoding:FIRST-LAST takes fewer\n"}),
    NameFromWhat());

}  // namespace
}  // namespace font8::testing
