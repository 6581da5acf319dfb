// font8 check: its verdict on font2c's real output, changed one way at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

struct CheckCase {
    const char* what;
    std::function<void(const fs::path&)> change;
    int status;
    std::string error_output;
};

class CheckTest : public ::testing::TestWithParam<CheckCase> {};

// A five-file conversion by the real font2c, then one change to its files.
TEST_P(CheckTest, GivesTheVerdictHoweverTheFolderIsNamed) {
    const CheckCase& c = GetParam();
    ScratchDir dir;
    fs::create_directory(dir / "src");
    write_file(dir / "font.fnt", font_bytes(4 * 16384 + 1000, 9));
    ASSERT_EQ(font2c_in(dir / "src", {"../font.fnt"}).exit_status, 0);
    c.change(dir / "src");
    const ToolRun in_folder = run_font8(dir / "src", {"check", "../font.fnt"});
    EXPECT_EQ(in_folder.exit_status, c.status);
    EXPECT_EQ(in_folder.error_output, c.error_output);
    EXPECT_EQ(in_folder.output, "");
    // The same from elsewhere, with the folder named: file names include it.
    const ToolRun named = run_font8(dir.path(), {"check", "font.fnt", "src"});
    EXPECT_EQ(named.exit_status, c.status);
    std::string with_folder = c.error_output;
    if (!with_folder.empty()) with_folder.insert(7, "src/");
    EXPECT_EQ(named.error_output, with_folder);
    // A folder typed with its slash: the names as the user would type them.
    const ToolRun slashed = run_font8(dir.path(), {"check", "font.fnt", "src/"});
    EXPECT_EQ(slashed.exit_status, c.status);
    EXPECT_EQ(slashed.error_output, with_folder);
}

// Replaces the first digit of the entry for byte `byte` of character `code`,
// which font03.c holds on line 9 + code - 0x1000.
void change_entry(const fs::path& file, std::uint32_t code, int byte) {
    std::string text = read_file(file);
    std::size_t at = 0;
    for (std::uint32_t line = 1; line < 9 + code - 0x1000; ++line) at = text.find('\n', at) + 1;
    char& digit = text[at + 4 + static_cast<std::size_t>(byte) * 5 + 2];
    digit = digit == '0' ? '1' : '0';
    write_file(file, text);
}

INSTANTIATE_TEST_SUITE_P(
    Font8Check, CheckTest,
    ::testing::Values(
        CheckCase{"the same", [](const fs::path&) {}, 0, ""},
        CheckCase{"one byte changed in font03.c",
                  [](const fs::path& d) { change_entry(d / "font03.c", 0x1234, 5); }, 1,
                  "font8: font03.c: differs at line " + std::to_string(9 + 0x234) + " (character 0x1234)\n"},
        CheckCase{
            "font03.c with LF line ends",
            [](const fs::path& d) {
                std::string text = read_file(d / "font03.c");
                std::erase(text, '\r');
                write_file(d / "font03.c", text);
            },
            1,
            "font8: font03.c: its lines end in LF, not CR LF; convert the font file again with font2c, and "
            "keep font*.c out of line-end conversion (the .gitattributes line \"font*.c -text\")\n"},
        CheckCase{
            "font05.c cut short",
            [](const fs::path& d) { write_file(d / "font05.c", read_file(d / "font05.c").substr(0, 240)); },
            1, "font8: font05.c: ends early, at line 9 (character 0x2000)\n"},
        CheckCase{
            "a letter after the closing of font02.c",
            [](const fs::path& d) { write_file(d / "font02.c", read_file(d / "font02.c") + "x"); }, 1,
            "font8: font02.c: text after the array closing, where font2c writes none: \"x\"; convert the "
            "font file again with font2c\n"},
        CheckCase{"font04.c missing", [](const fs::path& d) { fs::remove(d / "font04.c"); }, 1,
                  "font8: font04.c: missing\n"},
        CheckCase{"an extra font06.c", [](const fs::path& d) { write_file(d / "font06.c", ""); }, 1,
                  "font8: font06.c: extra file\n"},
        CheckCase{"a file that only looks like one", [](const fs::path& d) { write_file(d / "font6.c", ""); },
                  0, ""}),
    NameFromWhat());

}  // namespace
}  // namespace font8::testing
