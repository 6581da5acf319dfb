// font8's command line as the tools around it take theirs: help for every
// command, the version, "--" before names that look like options, and an
// option given twice refused rather than silently taking the last.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

struct HelpCase {
    const char* what;
    std::vector<std::string> args;
};

class HelpTest : public ::testing::TestWithParam<HelpCase> {};

// The usage on standard output, nothing on standard error, exit 0, and no
// command run: the arguments around --help are not looked at.
TEST_P(HelpTest, PrintsTheUsageAndDoesNothingElse) {
    ScratchDir dir;
    const ToolRun run = run_font8(dir.path(), GetParam().args);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output.rfind("usage: font8 build INPUT_FONT -o FONT_FILE", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("\n       font8 check FONT_FILE [DIR]\n"), std::string::npos);
    EXPECT_EQ(run.error_output, "");
    EXPECT_TRUE(file_names(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Font8, HelpTest,
                         ::testing::Values(HelpCase{"alone", {"--help"}}, HelpCase{"short", {"-h"}},
                                           HelpCase{"after an unknown command", {"draw", "--help"}}),
                         NameFromWhat());

struct CommandHelpCase {
    const char* what;
    std::vector<std::string> args;
    std::string command;
    std::string line;  // a line of the help: one of the command's options, explained
};

void PrintTo(const CommandHelpCase& c, std::ostream* out) {
    *out << c.what;
}

class CommandHelpTest : public ::testing::TestWithParam<CommandHelpCase> {};

// A command's own help on standard output, exit 0, and the command not run.
TEST_P(CommandHelpTest, PrintsTheCommandsHelpAndDoesNothingElse) {
    const CommandHelpCase& c = GetParam();
    ScratchDir dir;
    const ToolRun run = run_font8(dir.path(), c.args);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output.rfind("usage: font8 " + c.command + " ", 0), 0u) << run.output;
    // No other command's usage or example.
    for (const std::string other : {"build", "sheet", "show", "diff", "check"}) {
        if (other == c.command) continue;
        EXPECT_EQ(run.output.find("font8 " + other + " "), std::string::npos) << other;
    }
    EXPECT_NE(run.output.find("\n" + c.line), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nExample:\n  font8 " + c.command + " "), std::string::npos) << run.output;
    EXPECT_EQ(run.error_output, "");
    EXPECT_TRUE(file_names(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Font8, CommandHelpTest,
    ::testing::Values(CommandHelpCase{"build", {"build", "--help"}, "build", "  --order ORDER "},
                      CommandHelpCase{"among builds options",
                                      {"build", "x.bdf", "-o", "x.fnt", "--help"},
                                      "build",
                                      "  --base FONT_FILE "},
                      CommandHelpCase{"sheet short", {"sheet", "-h"}, "sheet", "  -o SHEET.png "},
                      CommandHelpCase{
                          "show", {"show", "--help"}, "show", "  --layout rows|rows-lsb|columns "},
                      CommandHelpCase{"diff", {"diff", "a", "b", "--help"}, "diff", "  --sheet OUT.png "},
                      CommandHelpCase{"check", {"check", "--help"}, "check", "check takes no option.\n"}),
    NameFromWhat());

TEST(Font8Version, IsTheProjectVersion) {
    ScratchDir dir;
    const ToolRun run = run_font8(dir.path(), {"--version"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output, "font8 " FONT8_VERSION "\n");
    EXPECT_EQ(run.error_output, "");
}

// After "--", a file named like an option is a file.
TEST(Font8DoubleDash, EndsTheOptions) {
    ScratchDir dir;
    write_file(dir / "--help", std::string("\x80") + std::string(7, '\0'));
    const ToolRun run = run_font8(dir.path(), {"show", "--", "--help"});
    EXPECT_EQ(run.exit_status, 0) << run.error_output;
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')), "0x0000");
    EXPECT_EQ(run.output.substr(run.output.find('\n') + 1, 9), "\u2580      ");
}

TEST(Font8OptionGivenTwice, IsRefusedBeforeAnythingIsWritten) {
    ScratchDir dir;
    write_file(dir / "font.fnt", std::string(8, '\0'));
    const ToolRun run = run_font8(dir.path(), {"sheet", "font.fnt", "-o", "a.png", "-o", "b.png"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.error_output.substr(0, run.error_output.find('\n')), "font8: -o given twice");
    EXPECT_EQ(file_names(dir.path()), std::vector<std::string>{"font.fnt"});
}

}  // namespace
}  // namespace font8::testing
