// The bash completion that the build writes and installs, run in bash as
// the shell runs it, against the table of commands and options: what it
// offers for each word, in a folder of files of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "font8_test_support.h"
#include "tool_runner.h"

namespace font8::testing {
namespace {

using Words = std::vector<std::string>;

// Takes its argument by value, so the caller's list keeps its order. Both sides of a comparison go
// through here, which leaves the order of offers untested.
Words sorted(Words words) {
    std::sort(words.begin(), words.end());
    return words;
}

Words joined(Words words, const Words& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

// A command's options in the table, each once, and --help.
Words options_of(std::string_view name, const Words& given = {}) {
    // An option that several forms share is added once, and those in given are left out, as the
    // completion stops offering them. The name must be in the table, since the result of
    // command_named is used unchecked.
    Words options;
    for (const CommandForm& form : command_named(name)->forms) {
        for (const Option& option : form.options) {
            const std::string text(option.name);
            if (std::find(options.begin(), options.end(), text) == options.end() &&
                std::find(given.begin(), given.end(), text) == given.end())
                options.push_back(text);
        }
    }
    options.emplace_back("--help");
    return options;
}

Words command_names() {
    // The list is made at full size first, because transform writes over existing elements and
    // adds none.
    Words names(COMMANDS.size());
    std::transform(COMMANDS.begin(), COMMANDS.end(), names.begin(),
                   [](const Command& command) { return std::string(command.name); });
    return names;
}

// The files of the folder that completions are asked in, of every kind.
const Words FILES = {"-x.fnt", "a.bdf", "b.PCF.gz", "c.png", "d.fnt", "e.ttc", "font01.c", "notes.txt"};
// SetUp creates this folder by its literal name, so the two must change together.
const Words FOLDERS = {"sub"};

// What the completion script `file` offers for `words`, the last of them
// the one being completed, when its function `function` runs in `dir`.
Words offered(const std::filesystem::path& dir, const std::string& file, const std::string& function,
              const Words& words) {
    // After -c and the script, "bash" becomes $0 and the file $1. Once that is sourced, shift
    // leaves just the words for COMP_WORDS, and COMP_CWORD is the index of the last: font8, show
    // and an empty word give 2. The function then fills COMPREPLY, printed one offer to a line.
    const std::string script =
        "source \"$1\" && shift && COMP_WORDS=(\"$@\") && "
        "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && " +
        function + " && printf '%s\\n' \"${COMPREPLY[@]}\"";
    const Words args = joined({"-c", script, "bash", file}, words);
    const ToolRun run = font2c::testing::run_tool(dir, args, font2c::testing::Tool{"/bin/bash", ""});
    EXPECT_EQ(run.exit_status, 0) << run.error_output;
    EXPECT_EQ(run.error_output, "");
    Words lines;
    std::size_t at = 0;
    while (at < run.output.size()) {
        const std::size_t end = run.output.find('\n', at);
        // With no offers printf still prints one empty line, so empty lines are skipped and the
        // result is an empty list. Each line ends in a newline, so find succeeds for as long as
        // output is left.
        if (end > at) lines.push_back(run.output.substr(at, end - at));
        at = end + 1;
    }
    return sorted(lines);
}

class CompletionTest : public ::testing::Test {
protected:
    // The files are empty, so offers can rest on names alone. The one file in sub isn't a .fnt,
    // which the case of a font file of any name depends on.
    void SetUp() override {
        for (const std::string& name : FILES) write_file(dir / name, "");
        std::filesystem::create_directory(dir / "sub");
        write_file(dir / "sub" / "raw.bin", "");
    }

    // Puts the command itself in front as word 0, as bash does, so tests list just what follows
    // it.
    Words font8(const Words& words) {
        return offered(dir.path(), FONT8_COMPLETION, "_font8", joined({"font8"}, words));
    }

    // GoogleTest makes a new fixture object for every test, so each has its own folder.
    ScratchDir dir;
};

struct CompletionCase {
    const char* what;
    Words words;  // after "font8", the last one being completed
    Words expected;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of a dump of
// its bytes.
void PrintTo(const CompletionCase& c, std::ostream* out) {
    *out << c.what;
}

// CompletionTest is already a Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in Test a second time.
class Font8CompletionTest : public CompletionTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(Font8CompletionTest, OffersWhatThePlaceTakes) {
    EXPECT_EQ(font8(GetParam().words), sorted(GetParam().expected));
}

// The file names are chosen for these cases: b.PCF.gz shows that capitals in an ending don't
// matter, notes.txt must stay out of the inputs, and -x.fnt is a name that looks like an option.
// In the case with -o --scale, the second is the value of the first, so the next word is still an
// input and not a number.
INSTANTIATE_TEST_SUITE_P(
    Font8, Font8CompletionTest,
    ::testing::Values(
        CompletionCase{"commands", {""}, joined(command_names(), {"--help", "--version"})},
        CompletionCase{"command begun", {"sh"}, {"sheet", "show"}},
        CompletionCase{"option begun", {"build", "--or"}, {"--order"}},
        CompletionCase{"options not given yet",
                       {"build", "a.bdf", "-o", "x.fnt", "--order", "sjis", "--"},
                       options_of("build", {"-o", "--order"})},
        CompletionCase{"orders", {"build", "a.bdf", "--order", ""}, words_of(ValueKind::order)},
        CompletionCase{"order begun", {"sheet", "a.bdf", "--order", "ji"}, {"jis", "jis0208", "jisx0201"}},
        CompletionCase{"layouts begun", {"show", "d.fnt", "--layout", "r"}, {"rows", "rows-lsb"}},
        CompletionCase{
            "what build counts", {"build", "a.bdf", "--count", ""}, words_of(ValueKind::count_what)},
        CompletionCase{"a number", {"sheet", "d.fnt", "--scale", ""}, {}},
        CompletionCase{"inputs",
                       {"show", ""},
                       {"-x.fnt", "a.bdf", "b.PCF.gz", "c.png", "d.fnt", "e.ttc", "font01.c", "sub"}},
        CompletionCase{"inputs after an option's value",
                       {"diff", "--sheet", "out.png", "a.bdf", ""},
                       {"-x.fnt", "a.bdf", "b.PCF.gz", "c.png", "d.fnt", "e.ttc", "font01.c", "sub"}},
        CompletionCase{"a name after an option's value spelt as an option",
                       {"sheet", "d.fnt", "-o", "--scale", ""},
                       {"-x.fnt", "a.bdf", "b.PCF.gz", "c.png", "d.fnt", "e.ttc", "font01.c", "sub"}},
        CompletionCase{"a sheet to write", {"sheet", "d.fnt", "-o", ""}, {"c.png", "sub"}},
        CompletionCase{"a font file", {"check", ""}, {"-x.fnt", "d.fnt", "sub"}},
        CompletionCase{"a font file of any name where none is .fnt", {"check", "sub/"}, {"sub/raw.bin"}},
        CompletionCase{"a folder", {"check", "d.fnt", ""}, {"sub"}},
        CompletionCase{"a name after --, not an option", {"show", "--", "-"}, {"-x.fnt"}},
        CompletionCase{"nothing after an unknown command", {"draw", ""}, {}}),
    NameFromWhat());

// Each command's options, as the table has them.
TEST_F(CompletionTest, OffersEachCommandsOptions) {
    // A lone "-" asks for options, and none is given yet, so the whole set of the command is
    // expected. The loop follows the table, so a new command is tested without a change here.
    for (const Command& command : COMMANDS)
        EXPECT_EQ(font8({std::string(command.name), "-"}), sorted(options_of(command.name))) << command.name;
}

TEST_F(CompletionTest, Font2cTakesAnyFileAsItsOneArgument) {
    // Even notes.txt and the folder are offered here, unlike for font8. Once a.bdf is given, the
    // place after it takes nothing.
    EXPECT_EQ(offered(dir.path(), FONT2C_COMPLETION, "_font2c", {"font2c", ""}),
              sorted(joined(FILES, FOLDERS)));
    EXPECT_EQ(offered(dir.path(), FONT2C_COMPLETION, "_font2c", {"font2c", "a.bdf", ""}), Words{});
}

// font8 writes the completion that the build installs, and no other.
TEST(Font8CompletionOption, WritesTheInstalledScriptForBashAlone) {
    ScratchDir dir;
    const ToolRun bash = run_font8(dir.path(), {"--completion", "bash"});
    EXPECT_EQ(bash.exit_status, 0);
    EXPECT_EQ(bash.output, read_file(FONT8_COMPLETION));
    const ToolRun other = run_font8(dir.path(), {"--completion", "zsh"});
    EXPECT_EQ(other.exit_status, 2);
    // Just the first line of the message is compared, so any text after it may change freely.
    EXPECT_EQ(other.error_output.substr(0, other.error_output.find('\n')), "font8: --completion takes bash");
}

}  // namespace
}  // namespace font8::testing
