// Names outside the ANSI code page under Wine: every command of font2c.exe
// and font8.exe reads and writes files and folders of such names as the
// Linux builds do, byte for byte, and the message for a missing one names it
// as typed. The test runs with a UTF-8 locale, in which Wine hands the
// programs these names as typed, and its ANSI code page (1252) holds the
// accented name but neither the Japanese one nor the one outside the Basic
// Multilingual Plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;
using font2c::testing::run_tool;
using font2c::testing::Tool;

// Each name is a folder and the stem of the files in it.
struct Name {
    const char* what;
    std::string text;
};

const Name JAPANESE{"japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE5\xAD\x97"};  // 日本語字
const Name ACCENTED{"accented", "Caf\xC3\xA9"};                                       // Café
const Name BEYOND_THE_BASIC_PLANE{"beyond_the_basic_plane",
                                  "\xF0\x9F\x98\x80\xF0\xA0\x80\x8B"};  // U+1F600 U+2000B

enum class Program { font2c, font8 };

// A command whose words name files by "{}", which stands for the name.
struct Command {
    const char* what;
    Program program;
    std::vector<std::string> words;
    std::string input;  // the word of the input that the missing-file case removes
};

const std::vector<Command> COMMANDS = {
    {"font2c", Program::font2c, {"{}/{}.fnt"}, "{}/{}.fnt"},
    {"build",
     Program::font8,
     {"build", "{}/{}.bdf", "-o", "{}/{}-built.fnt", "--order", "unicode:0x20-0x7E"},
     "{}/{}.bdf"},
    {"sheet", Program::font8, {"sheet", "{}/{}.fnt", "-o", "{}/{}.png", "--count", "64"}, "{}/{}.fnt"},
    {"show", Program::font8, {"show", "{}/{}.fnt", "--count", "8"}, "{}/{}.fnt"},
    {"diff", Program::font8, {"diff", "{}/{}.fnt", "{}/{}-other.fnt"}, "{}/{}-other.fnt"},
    {"check", Program::font8, {"check", "{}/{}.fnt", "{}"}, "{}/{}.fnt"},
};

std::string with_name(std::string word, const std::string& name) {
    for (std::size_t at = word.find("{}"); at != std::string::npos; at = word.find("{}", at + name.size()))
        word.replace(at, 2, name);
    return word;
}

// A folder of the name holding every command's inputs: a BDF font, a font
// file, another font file one character apart and the font file's font
// source file.
void make_inputs(const fs::path& dir, const std::string& name) {
    fs::create_directory(dir / name);
    const std::string font = tiny_font(0x20, 0x7E);
    fs::copy_file(fixture("tiny.bdf"), dir / name / (name + ".bdf"));
    write_file(dir / name / (name + ".fnt"), font);
    write_file(dir / name / (name + "-other.fnt"),
               font.substr(0, 8 * 33) + std::string(8, '\x18') + font.substr(8 * 34));
    ASSERT_EQ(font2c_in(dir / name, {name + ".fnt"}).exit_status, 0);
}

// Every file under `dir`, by its path from `dir`, with its bytes.
std::map<std::string, std::string> files_under(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).string()] = read_file(entry.path());
    }
    return files;
}

Tool linux_build(Program program) {
    return {program == Program::font2c ? FONT2C_EXE : FONT8_EXE, ""};
}

Tool windows_build(Program program) {
    if (program == Program::font2c) return font2c::testing::tool_under_test();
    return font2c::testing::tool_from_environment("FONT8_EXE", "FONT8_LAUNCHER");
}

struct NameAndCommand {
    Name name;
    Command command;
};

void PrintTo(const NameAndCommand& c, std::ostream* out) {
    *out << c.command.what << " on " << c.name.what;
}

std::string case_name(const ::testing::TestParamInfo<NameAndCommand>& info) {
    return std::string(info.param.command.what) + "_" + info.param.name.what;
}

std::vector<NameAndCommand> every_name_and_command() {
    std::vector<NameAndCommand> cases;
    for (const Name& name : {JAPANESE, ACCENTED, BEYOND_THE_BASIC_PLANE})
        std::transform(COMMANDS.begin(), COMMANDS.end(), std::back_inserter(cases),
                       [&name](const Command& command) {
                           return NameAndCommand{name, command};
                       });
    return cases;
}

class FileNameTest : public ::testing::TestWithParam<NameAndCommand> {
protected:
    std::vector<std::string> words() const {
        std::vector<std::string> words;
        std::transform(GetParam().command.words.begin(), GetParam().command.words.end(),
                       std::back_inserter(words),
                       [this](const std::string& word) { return with_name(word, name()); });
        return words;
    }
    const std::string& name() const { return GetParam().name.text; }
    Program program() const { return GetParam().command.program; }
};

// The Windows build does what the Linux build does with the same words in
// the same files: the same files written, the same output and messages.
TEST_P(FileNameTest, CommandReadsAndWritesTheNamedFilesAsTheLinuxBuildDoes) {
    ScratchDir windows;
    ScratchDir linux;
    make_inputs(windows.path(), name());
    make_inputs(linux.path(), name());
    const ToolRun windows_run = run_tool(windows.path(), words(), windows_build(program()));
    const ToolRun linux_run = run_tool(linux.path(), words(), linux_build(program()));

    EXPECT_EQ(windows_run.exit_status, linux_run.exit_status) << windows_run.error_output;
    EXPECT_EQ(windows_run.error_output, linux_run.error_output);
    EXPECT_TRUE(windows_run.output == linux_run.output) << "standard output differs";
    const auto expected = files_under(linux.path());
    const auto written = files_under(windows.path());
    ASSERT_EQ(written.size(), expected.size());
    for (const auto& [path, bytes] : expected) {
        const auto found = written.find(path);
        ASSERT_NE(found, written.end()) << path << " is missing";
        EXPECT_TRUE(found->second == bytes) << path << " differs";
    }
}

// A missing input is reported by its name as typed, in UTF-8 on a pipe;
// font2c's message names no file, and says that none was found.
TEST_P(FileNameTest, MissingInputIsNamedAsTyped) {
    ScratchDir dir;
    make_inputs(dir.path(), name());
    const std::string removed = with_name(GetParam().command.input, name());
    fs::remove(dir / removed);
    const ToolRun run = run_tool(dir.path(), words(), windows_build(program()));
    if (program() == Program::font2c) {
        EXPECT_EQ(run.error_output, "open: File not found.\r\n");
        EXPECT_EQ(run.exit_status, 255);
    } else {
        EXPECT_EQ(run.error_output, "font8: " + removed + ": File not found.\n");
        EXPECT_EQ(run.exit_status, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FileNameTest, ::testing::ValuesIn(every_name_and_command()), case_name);

// A Windows path as Wine shows a Linux one to Windows programs: on drive Z:.
std::string windows_path(const fs::path& path) {
    std::string text = "Z:" + fs::absolute(path).string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

class ProgramFolderTest : public ::testing::TestWithParam<Name> {};

// font2c.exe in a folder of the name shows its full path in the usage line.
TEST_P(ProgramFolderTest, UsageLineShowsTheFolderAsNamed) {
    ScratchDir dir;
    const fs::path exe = dir / GetParam().text / "font2c.exe";
    fs::create_directory(exe.parent_path());
    fs::copy_file(windows_build(Program::font2c).path, exe);
    const ToolRun run = run_tool(dir.path(), {}, Tool{exe, windows_build(Program::font2c).launcher});
    EXPECT_EQ(run.error_output, "usage:" + windows_path(exe) + " <FONT_FILE>\r\n");
    EXPECT_EQ(run.exit_status, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, ProgramFolderTest,
                         ::testing::Values(JAPANESE, ACCENTED, BEYOND_THE_BASIC_PLANE),
                         [](const ::testing::TestParamInfo<Name>& info) { return info.param.what; });

}  // namespace
}  // namespace font8::testing
