// A font of more than 99 font source files: font100.c follows font99.c,
// though its name sorts before font11.c's, as a shell's font*.c gives them.
// build, show, sheet, diff and check read them in font-number order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t FILE_CHARACTERS = 2048;
// 101 files, the last of them 5 characters and a partial sixth.
constexpr int FILES = 101;
constexpr std::size_t FONT_SIZE = (100 * FILE_CHARACTERS + 5) * 8 + 3;

const std::string& the_font() {
    static const std::string bytes = font_bytes(FONT_SIZE, 14);
    return bytes;
}

// Whether `bytes` are the font file's; else where they first differ, rather
// than both strings of 1.6 MB.
::testing::AssertionResult is_the_font(const std::string& bytes) {
    const std::string& font = the_font();
    if (bytes == font) return ::testing::AssertionSuccess();
    const auto at = std::mismatch(bytes.begin(), bytes.end(), font.begin(), font.end()).first;
    return ::testing::AssertionFailure() << bytes.size() << " bytes, the font file " << font.size()
                                         << "; they differ from byte " << (at - bytes.begin());
}

// The font file and its font source files in src/, made once for the suite;
// tests write only in folders of their own.
class Font8ManyFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shared_ = std::make_unique<ScratchDir>();
        write_file(*shared_ / "font.fnt", the_font());
        fs::create_directory(*shared_ / "src");
        const ToolRun converted = font2c_in(*shared_ / "src", {"../font.fnt"});
        ASSERT_EQ(converted.exit_status, 0) << converted.error_output;
        ASSERT_EQ(file_names(*shared_ / "src").size(), std::size_t{FILES});
    }
    static void TearDownTestSuite() { shared_.reset(); }

    static fs::path shared() { return shared_->path(); }

    // Every font source file, in the order of their names: font01.c, ...,
    // font10.c, font100.c, font101.c, font11.c, ...
    static std::vector<std::string> files_by_name() {
        std::vector<std::string> names = font2c::testing::font_source_names(FILES);
        std::sort(names.begin(), names.end());
        for (std::string& name : names) name.insert(0, "src/");
        return names;
    }

    // font8 `command` of every file (by name), then `args`, in the shared folder.
    static ToolRun of_every_file(const std::string& command, const std::vector<std::string>& args) {
        std::vector<std::string> all = {command};
        const std::vector<std::string> files = files_by_name();
        all.insert(all.end(), files.begin(), files.end());
        all.insert(all.end(), args.begin(), args.end());
        return run_font8(shared(), all);
    }

    ScratchDir dir_;

private:
    static std::unique_ptr<ScratchDir> shared_;
};

std::unique_ptr<ScratchDir> Font8ManyFiles::shared_;

TEST_F(Font8ManyFiles, BuildGivesTheFontFile) {
    const ToolRun files = of_every_file("build", {"-o", (dir_ / "files.fnt").string()});
    EXPECT_EQ(files.exit_status, 0) << files.error_output;
    EXPECT_TRUE(is_the_font(read_file(dir_ / "files.fnt")));
    const ToolRun folder = run_font8(shared(), {"build", "src", "-o", (dir_ / "folder.fnt").string()});
    EXPECT_EQ(folder.exit_status, 0) << folder.error_output;
    EXPECT_TRUE(is_the_font(read_file(dir_ / "folder.fnt")));
}

TEST_F(Font8ManyFiles, DiffFindsTheFontFileInTheFolder) {
    const ToolRun run = run_font8(shared(), {"diff", "font.fnt", "src"});
    EXPECT_EQ(run.exit_status, 0) << run.error_output;
    EXPECT_EQ(run.output, "0 characters differ (204806 in font.fnt, 204806 in src)\n");
}

// Characters where one file ends and the next begins.
struct Seam {
    const char* what;
    std::uint32_t from;
    std::size_t count;
    // The files drawn, and how many of their characters.
    std::vector<std::pair<std::string, std::size_t>> files;
};

class Font8ManyFilesSeam : public Font8ManyFiles, public ::testing::WithParamInterface<Seam> {};

// Characters `count` from `code` of the font as show draws them: their codes,
// then two pixel rows a line in block characters.
std::string shown(const std::string& font, std::uint32_t code, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string label = code_name(code + i);
        text += label;
        if (i + 1 < count) text.append(9 - label.size(), ' ');
    }
    text += '\n';
    for (int y = 0; y < 8; y += 2) {
        for (std::size_t i = 0; i < count; ++i) {
            Glyph glyph{};
            for (std::size_t b = 0; b < 8; ++b)
                glyph[b] = static_cast<std::uint8_t>(font[(code + i) * 8 + b]);
            if (i > 0) text += ' ';
            for (int x = 0; x < 8; ++x) {
                const bool top = pixel(glyph, x, y);
                const bool bottom = pixel(glyph, x, y + 1);
                text += top && bottom ? "\u2588" : top ? "\u2580" : bottom ? "\u2584" : " ";
            }
        }
        text += '\n';
    }
    return text;
}

TEST_P(Font8ManyFilesSeam, ShowDrawsEachFileUnderItsName) {
    const Seam& c = GetParam();
    const ToolRun run =
        of_every_file("show", {"--from", code_name(c.from), "--count", std::to_string(c.count)});
    EXPECT_EQ(run.exit_status, 0) << run.error_output;
    std::string expected;
    std::uint32_t code = c.from;
    for (const auto& [file, count] : c.files) {
        expected +=
            (expected.empty() ? "==> src/" : "\n==> src/") + file + " <==\n" + shown(the_font(), code, count);
        code += static_cast<std::uint32_t>(count);
    }
    EXPECT_EQ(run.output, expected);
}

// The part drawn goes back onto the font file without it.
TEST_P(Font8ManyFilesSeam, SheetReadsBackOntoTheRest) {
    const Seam& c = GetParam();
    const fs::path sheet = dir_ / "part.png";
    const ToolRun drawn = of_every_file(
        "sheet", {"--from", code_name(c.from), "--count", std::to_string(c.count), "-o", sheet.string()});
    ASSERT_EQ(drawn.exit_status, 0) << drawn.error_output;
    std::string rest = the_font();
    rest.replace(std::size_t{c.from} * 8, c.count * 8, std::string(c.count * 8, '\0'));
    write_file(dir_ / "rest.fnt", rest);
    const ToolRun back =
        run_font8(dir_.path(), {"build", "part.png", "--base", "rest.fnt", "-o", "back.fnt"});
    EXPECT_EQ(back.exit_status, 0) << back.error_output;
    EXPECT_TRUE(is_the_font(read_file(dir_ / "back.fnt")));
}

constexpr std::uint32_t first_code_of_file(std::uint32_t number) {
    return static_cast<std::uint32_t>((number - 1) * FILE_CHARACTERS);
}

INSTANTIATE_TEST_SUITE_P(
    Font8, Font8ManyFilesSeam,
    ::testing::Values(
        Seam{"font10_to_font11", first_code_of_file(11) - 2, 4, {{"font10.c", 2}, {"font11.c", 2}}},
        Seam{"font99_to_font100", first_code_of_file(100) - 3, 5, {{"font99.c", 3}, {"font100.c", 2}}},
        Seam{"font100_to_font101", first_code_of_file(101) - 1, 3, {{"font100.c", 1}, {"font101.c", 2}}}),
    NameFromWhat());

struct ManyFilesCheck {
    const char* what;
    std::function<void(const fs::path&)> change;  // of the folder of font source files
    int status;
    std::string error_output;
};

class Font8ManyFilesCheck : public Font8ManyFiles, public ::testing::WithParamInterface<ManyFilesCheck> {};

TEST_P(Font8ManyFilesCheck, GivesTheFirstFileByNumber) {
    const ManyFilesCheck& c = GetParam();
    fs::copy(shared() / "src", dir_ / "src");
    c.change(dir_ / "src");
    const ToolRun run = run_font8(dir_.path(), {"check", (shared() / "font.fnt").string(), "src"});
    EXPECT_EQ(run.exit_status, c.status);
    EXPECT_EQ(run.error_output, c.error_output);
    EXPECT_EQ(run.output, "");
}

// Changes the first digit of byte `byte` of the character on `line` of `file`.
void change_entry(const fs::path& file, int line, int byte) {
    std::string text = read_file(file);
    std::size_t at = 0;
    for (int l = 1; l < line; ++l) at = text.find('\n', at) + 1;
    char& digit = text[at + 4 + static_cast<std::size_t>(byte) * 5 + 2];
    digit = digit == '0' ? '1' : '0';
    write_file(file, text);
}

INSTANTIATE_TEST_SUITE_P(
    Font8, Font8ManyFilesCheck,
    ::testing::Values(ManyFilesCheck{"the_same", [](const fs::path&) {}, 0, ""},
                      ManyFilesCheck{"extra_files_font102_and_font1000",
                                     [](const fs::path& src) {
                                         fs::copy_file(src / "font101.c", src / "font1000.c");
                                         fs::copy_file(src / "font101.c", src / "font102.c");
                                     },
                                     1, "font8: src/font102.c: extra file\n"},
                      ManyFilesCheck{"font100_and_font11_changed",
                                     [](const fs::path& src) {
                                         change_entry(src / "font100.c", 9, 0);
                                         change_entry(src / "font11.c", 9 + 0x10, 3);
                                     },
                                     1, "font8: src/font11.c: differs at line 25 (character 0x5010)\n"}),
    NameFromWhat());

}  // namespace
}  // namespace font8::testing
