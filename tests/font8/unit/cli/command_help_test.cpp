// The table of commands and options against what is written from it and
// what reads by it: each command's help, the usage, the parser's refusals
// and the man page all name exactly the table's options.
#include "cli/command_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/command_table.h"
#include "test_support.h"

namespace font8 {
namespace {

// Holds the help, the usage, the parsers and the man page to the command table, so that an option
// added to the table alone makes a check fail. The CommandTableTest checks run once per entry of
// COMMANDS and walk its forms and their options. What should be taken or refused is worked out
// from the table: every_option_name() gives the candidates and takes() the expected answer, while
// refusal_of() turns a parser's exception into text that can be compared. The man page is checked
// by cutting out a command's sections and searching them for the roff spelling of each option.
std::string option_text(const Option& option) {
    return std::string(option.name).append(" ").append(shown_value(option));
}

// Every option name of the table, of any command.
std::set<std::string> every_option_name() {
    // A set, because commands and forms may share an option: each name is then tried once per
    // parser, however many forms list it.
    std::set<std::string> names;
    for (const Command& command : COMMANDS) {
        for (const CommandForm& form : command.forms) {
            for (const Option& option : form.options) names.emplace(option.name);
        }
    }
    return names;
}

// This overload asks about a single form, the next about a whole command. The difference matters
// for build, where an option can be known to the command and still be refused by the form that the
// input selects.
bool takes(const CommandForm& form, const std::string& name) {
    return std::ranges::any_of(form.options, [&](const Option& option) { return option.name == name; });
}

// One form that lists the option is enough.
bool takes(const Command& command, const std::string& name) {
    return std::ranges::any_of(command.forms, [&](const CommandForm& form) { return takes(form, name); });
}

// The words as main() gets them.
std::vector<char*> argv_of(std::vector<std::string>& words) {
    // The pointers lead into the strings of words, so words must outlive the result and must not
    // grow or have a string reassigned meanwhile. There is no null pointer after the last word, so
    // readers must stop at argc.
    std::vector<char*> argv(words.size());
    std::transform(words.begin(), words.end(), argv.begin(), [](std::string& word) { return word.data(); });
    return argv;
}

// The refusal of the command's own parser for the words after its name, or
// "" when it takes them.
std::string refusal_of(const Command& command, const std::vector<std::string>& words) {
    std::vector<std::string> all{"font8", std::string(command.name)};
    all.insert(all.end(), words.begin(), words.end());
    // Taken only once all is complete: a later insertion could move the strings and leave these
    // pointers dangling.
    std::vector<char*> argv = argv_of(all);
    const int argc = static_cast<int>(argv.size());
    try {
        if (command.name == "build") {
            build_arguments(argc, argv.data());
        } else if (command.name == "sheet") {
            sheet_arguments(argc, argv.data());
        } else if (command.name == "show") {
            show_arguments(argc, argv.data());
        } else if (command.name == "diff") {
            diff_request(argc, argv.data());
        } else if (command.name == "check") {
            check_request(argc, argv.data());
        } else {
            // A command added to the table without a branch here gets this text, which can't equal
            // "unknown option --bogus", so the parser test fails for it instead of passing
            // unnoticed.
            return "no parser known for " + std::string(command.name);
        }
    } catch (const UsageError& error) {
        // Only UsageError counts as a refusal. Any other exception leaves this function and fails
        // the test that called it.
        return error.what();
    }
    return "";
}

class CommandTableTest : public ::testing::TestWithParam<Command> {};

TEST_P(CommandTableTest, HelpNamesEachOptionWithItsExplanation) {
    const std::string help = command_help(GetParam());
    for (const CommandForm& form : GetParam().forms) {
        for (const Option& option : form.options) {
            // Appended rather than added to a literal: g++ 12 warns of a
            // false overlap in `"..." + std::string` at -O2.
            const std::string line_start = std::string("\n  ").append(option_text(option)).append(" ");
            // The line break after the explanation makes it end its line, as the break and two
            // blanks before the option make that start one. The two are searched for separately,
            // so the column between them is free to change.
            const std::string explanation = std::string(" ").append(option.explanation).append("\n");
            EXPECT_NE(help.find(line_start), std::string::npos) << option.name;
            EXPECT_NE(help.find(explanation), std::string::npos) << option.name;
        }
    }
}

TEST_P(CommandTableTest, HelpSaysWhatTheCommandDoesAndGivesAnExample) {
    const Command& command = GetParam();
    const std::string help = command_help(command);
    // rfind() with position 0 looks at the start only, so this asks whether the help begins with
    // these words.
    EXPECT_EQ(help.rfind("usage: font8 " + std::string(command.name) + " ", 0), 0u) << help;
    EXPECT_NE(help.find("\n" + std::string(command.summary) + "\n"), std::string::npos);
    EXPECT_EQ(std::string(command.example).rfind("font8 " + std::string(command.name) + " ", 0), 0u);
    EXPECT_NE(help.find("\nExample:\n  " + std::string(command.example) + "\n"), std::string::npos);
}

TEST_P(CommandTableTest, UsageShowsEachFormWithEachOfItsOptions) {
    const std::string text = usage();
    for (const CommandForm& form : GetParam().forms) {
        const std::string start = "font8 " + std::string(GetParam().name) + " " + std::string(form.operands);
        const std::size_t at = text.find(start);
        // Must stop the test here, since substr() below throws when given npos as its start.
        ASSERT_NE(at, std::string::npos) << start;
        // Each further form starts on a new line, indented by seven blanks, the width of "usage:
        // ". After the last form nothing is found, end is npos, and substr() cuts the huge length
        // down to the rest of the text.
        const std::size_t end = text.find("\n       font8 ", at);
        const std::string synopsis = text.substr(at, end - at);
        for (const Option& option : form.options)
            EXPECT_NE(synopsis.find(option_text(option)), std::string::npos) << synopsis << "\n"
                                                                             << option.name;
    }
}

TEST_P(CommandTableTest, ParserTakesTheCommandsOptionsAndRefusesEveryOther) {
    const Command& command = GetParam();
    std::set<std::string> names = every_option_name();
    names.insert("--bogus");
    for (const std::string& name : names) {
        // The "1" stands where an option's value would. No -o is given, so a command may still
        // refuse an option it knows, for another reason; hence only the words "unknown option" are
        // ruled out for those. For the others the whole message must match, so the unknown option
        // has to be what the parser complains about first.
        const std::string refusal = refusal_of(command, {"in", name, "1"});
        if (takes(command, name)) {
            EXPECT_EQ(refusal.find("unknown option"), std::string::npos) << name << ": " << refusal;
        } else {
            EXPECT_EQ(refusal, "unknown option " + name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Font8, CommandTableTest, ::testing::ValuesIn(COMMANDS),
                         [](const ::testing::TestParamInfo<Command>& info) {
                             // Becomes part of the test's name, where GoogleTest accepts only
                             // letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// What a form of build is asked, its input and -o given.
void request_of(const CommandForm& form, const Arguments& arguments) {
    // Forms are told apart by address, so the table has to refer to these very objects. A copy, or
    // a new form without a branch here, ends in the assertion below.
    if (&form == &BUILD_FROM_FONT) {
        font_build_request(arguments);
    } else if (&form == &BUILD_FROM_SHEET) {
        sheet_build_request(arguments);
    } else {
        ASSERT_EQ(&form, &BUILD_FROM_FONT_SOURCES);
        font_sources_build_request(arguments);
    }
}

// build's input decides its form, and each form refuses build's options
// that are not its own, naming itself.
TEST(Font8BuildForms, EachRefusesTheOptionsOfTheOthers) {
    const Command& build = *command_named("build");
    for (const CommandForm& form : build.forms) {
        for (const std::string& name : every_option_name()) {
            // Leaves just the options of build's other forms: those that build doesn't know at all
            // are the parser's to refuse, and the form's own are no error.
            if (!takes(build, name) || takes(form, name)) continue;
            Arguments arguments;
            arguments.positional = {"in"};
            // Filled in by hand, past build_arguments(), so that the form's own check is what
            // answers. With -o present, a missing output can't be the reason for the refusal.
            arguments.options = {{"-o", "out"}, {name, "1"}};
            try {
                request_of(form, arguments);
                ADD_FAILURE() << name << " taken by " << form.name;
            } catch (const UsageError& error) {
                EXPECT_EQ(std::string(error.what()), name + " is not an option of " + std::string(form.name));
            }
        }
    }
}

TEST(Font8Help, OfACommandIsItsOwnAndOtherwiseTheUsage) {
    std::vector<std::string> words{"font8", "show", "x", "--help"};
    std::vector<char*> argv = argv_of(words);
    EXPECT_EQ(help_text(4, argv.data()), command_help(*command_named("show")));
    // An argc of 1 hides the words after the program's name, as if font8 had been called with
    // none.
    const std::string overview = help_text(1, argv.data());
    EXPECT_EQ(overview.substr(0, usage().size()), usage());
    EXPECT_NE(overview.find("\nfont8.html: "), std::string::npos) << "the help names the web page";
    words[1] = "draw";
    // Assigning to the string may have moved its characters, so the pointer is taken anew.
    argv[1] = words[1].data();
    EXPECT_EQ(help_text(4, argv.data()), overview);
}

// The part of the man page about a command: its sections, "build" and
// "build from a sheet" alike.
std::string man_sections_of(const std::string& page, const std::string& command) {
    std::string text;
    bool inside = false;
    std::size_t at = 0;
    while (at < page.size()) {
        // A last line without a line break ends at the end of the page; at then passes the size
        // and the loop stops.
        const std::size_t end = std::min(page.find('\n', at), page.size());
        const std::string line = page.substr(at, end - at);
        if (line.rfind(".SS ", 0) == 0 || line.rfind(".SH ", 0) == 0) {
            const std::string title = line.substr(4);
            // The blank after the name keeps a longer word out: for "build", "build from a sheet"
            // counts and "builder" would not. Any other heading ends the part, and a later
            // matching one resumes it.
            inside = title == command || title.rfind(command + " ", 0) == 0;
        } else if (inside) {
            text += line + "\n";
        }
        at = end + 1;
    }
    return text;
}

// Whether roff text names the option: "\-\-order" not followed by more of a name.
bool names_option(const std::string& roff, const std::string& option) {
    std::string escaped;
    // The man page writes a hyphen as "\-", so the name is searched for in that form.
    for (const char letter : option) escaped += letter == '-' ? std::string("\\-") : std::string(1, letter);
    for (std::size_t at = roff.find(escaped); at != std::string::npos; at = roff.find(escaped, at + 1)) {
        const std::size_t after = at + escaped.size();
        // Looking for "-o" also finds the "\-o" within "\-\-order", but the "r" after it rules
        // that place out and the search goes on. A backslash rules it out too, since it may begin
        // the "\-" of a longer name. The cast is needed because isalnum() is undefined for
        // negative char values.
        if (after == roff.size() ||
            !(std::isalnum(static_cast<unsigned char>(roff[after])) != 0 || roff[after] == '\\'))
            return true;
    }
    return false;
}

TEST(Font8ManPage, TellsEveryOptionOfEachCommandInItsSection) {
    const std::string page = font2c::testing::read_file(FONT8_MAN_PAGE);
    for (const Command& command : COMMANDS) {
        const std::string sections = man_sections_of(page, std::string(command.name));
        // Without this, a command that lacks a section would be reported once per option instead
        // of once.
        ASSERT_FALSE(sections.empty()) << command.name;
        for (const CommandForm& form : command.forms) {
            for (const Option& option : form.options)
                EXPECT_TRUE(names_option(sections, std::string(option.name)))
                    << command.name << " " << option.name;
        }
    }
}

}  // namespace
}  // namespace font8
