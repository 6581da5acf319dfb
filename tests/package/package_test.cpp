// The CMake package as a firmware project uses it: a project made in a
// scratch folder finds font2c (this build tree, an install prefix) or adds
// this source tree, builds with font2c_add_font, and its program, compiled
// with the generated header, prints the glyphs that font2c_glyph() finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"
#include "tool_runner.h"

namespace font2c::testing {
namespace {

namespace fs = std::filesystem;

const Tool CMAKE{FONT2C_CMAKE, ""};
const fs::path FONT2C_SOURCE = FONT2C_SOURCE_DIR;
const fs::path TINY_BDF = FONT2C_SOURCE / "tests/font8/fixtures/tiny.bdf";

// Prints FONT2C_CHARACTERS as the C++ side sees it (and the C side alike), then, for each code
// given, its 8 bytes in hexadecimal or "null". The C file is C89 and the
// C++ file C++98, both strict: the header must suit either.
const std::string GLYPHS_C = R"(#include <stdio.h>
#include <stdlib.h>
#include "font.h"

unsigned long characters_seen_from_cxx(void);

int main(int argc, char **argv)
{
    int i, j;
    if (characters_seen_from_cxx() != FONT2C_CHARACTERS) {
        return 1;
    }
    printf("%lu\n", characters_seen_from_cxx());
    for (i = 1; i < argc; ++i) {
        const unsigned char *glyph = font2c_glyph(strtoul(argv[i], 0, 0));
        if (glyph == 0) {
            printf("null\n");
            continue;
        }
        for (j = 0; j < 8; ++j) {
            printf("%02X", glyph[j]);
        }
        printf("\n");
    }
    return 0;
}
)";
const std::string CXX_USER = R"(#include "font.h"

extern "C" unsigned long characters_seen_from_cxx(void)
{
    return font2c_glyph(0) != 0 ? FONT2C_CHARACTERS : 0;
}
)";

// The project's CMakeLists.txt: `finding` brings in font2c, `fonts` calls
// font2c_add_font for the program `glyphs`.
std::string project_text(const std::string& finding, const std::string& fonts) {
    return "cmake_minimum_required(VERSION 3.25)\n"
           "project(firmware C CXX)\n" +
           finding +
           "\nadd_executable(glyphs glyphs.c cxx_user.cpp)\n"
           "set_source_files_properties(glyphs.c PROPERTIES COMPILE_OPTIONS "
           "\"-std=c89;-pedantic;-Wall;-Wextra;-Werror\")\n"
           "set_source_files_properties(cxx_user.cpp PROPERTIES COMPILE_OPTIONS "
           "\"-std=c++98;-pedantic;-Wall;-Wextra;-Werror\")\n" +
           fonts + "\n";
}

const std::string FIND_PACKAGE = "find_package(font2c 1.0 CONFIG REQUIRED)";
const std::string ADD_FONT_FILE = "font2c_add_font(glyphs FONT_FILE font.fnt HEADER font.h)";

// The hexadecimal text of character `code` of `font`, as glyphs prints it.
std::string glyph_text(const std::string& font, std::size_t code) {
    std::string text;
    for (std::size_t i = code * 8; i < code * 8 + 8; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(font[i]));
        text += hex;
    }
    return text;
}

// A firmware project in a scratch folder, its build folder inside it.
class Firmware {
public:
    Firmware(const std::string& finding, const std::string& fonts) {
        write_file(dir_ / "CMakeLists.txt", project_text(finding, fonts));
        write_file(dir_ / "glyphs.c", GLYPHS_C);
        write_file(dir_ / "cxx_user.cpp", CXX_USER);
    }
    const ScratchDir& dir() const { return dir_; }
    fs::path build_dir() const { return dir_ / "build"; }

    ToolRun configure(const std::vector<std::string>& definitions) const {
        std::vector<std::string> args{"-S",
                                      dir_.path().string(),
                                      "-B",
                                      build_dir().string(),
                                      "-G",
                                      "Ninja",
                                      std::string("-DCMAKE_MAKE_PROGRAM=") + FONT2C_NINJA};
        args.insert(args.end(), definitions.begin(), definitions.end());
        return run_tool(dir_.path(), args, CMAKE);
    }
    ToolRun build() const { return run_tool(dir_.path(), {"--build", build_dir().string()}, CMAKE); }
    // What glyphs prints for these codes.
    std::string glyphs(const std::vector<std::string>& codes) const {
        const ToolRun run = run_tool(dir_.path(), codes, Tool{build_dir() / "glyphs", ""});
        EXPECT_EQ(run.exit_status, 0) << run.error_output;
        return run.output;
    }

private:
    ScratchDir dir_;
};

::testing::AssertionResult succeeded(const ToolRun& run) {
    if (run.exit_status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "status " << run.exit_status << "\n"
                                         << run.output << run.error_output;
}

// What glyphs should print for the first and last codes of each array, the
// last character and one past it.
std::string expected_glyphs(const std::string& font, const std::vector<std::size_t>& codes) {
    const std::size_t characters = font.size() / 8;
    std::string text = std::to_string(characters) + "\n";
    for (const std::size_t code : codes) text += (code < characters ? glyph_text(font, code) : "null") + "\n";
    return text;
}

std::vector<std::string> code_args(const std::vector<std::size_t>& codes) {
    std::vector<std::string> args(codes.size());
    std::transform(codes.begin(), codes.end(), args.begin(),
                   [](std::size_t code) { return std::to_string(code); });
    return args;
}

// Two arrays and a partial last character, which is not a character.
const std::string TWO_ARRAYS_FONT = font_bytes(std::size_t{2049} * 8 + 3, 7);
const std::vector<std::size_t> TWO_ARRAYS_CODES = {0, 1, 2047, 2048, 2049, 4096};

struct Finding {
    const char* what;
    std::string finding;
    // The configure definitions that find the package, given a scratch folder
    // to install into.
    std::vector<std::string> (*definitions)(const fs::path& scratch);
};

class PackageTest : public ::testing::TestWithParam<Finding> {};

TEST_P(PackageTest, GlyphsAreTheFontFilesCharacters) {
    Firmware firmware(GetParam().finding, ADD_FONT_FILE);
    write_file(firmware.dir() / "font.fnt", TWO_ARRAYS_FONT);
    ASSERT_TRUE(succeeded(firmware.configure(GetParam().definitions(firmware.dir().path()))));
    ASSERT_TRUE(succeeded(firmware.build()));
    EXPECT_EQ(firmware.glyphs(code_args(TWO_ARRAYS_CODES)),
              expected_glyphs(TWO_ARRAYS_FONT, TWO_ARRAYS_CODES));
    EXPECT_EQ(file_names(firmware.build_dir() / "glyphs_font"),
              (std::vector<std::string>{"font.h", "font01.c", "font02.c", "font2c_glyph.c"}));
}

// The font built by font8 from a BDF font: glyphs finds the characters of
// the font file that font8 wrote, in the folder given.
TEST_P(PackageTest, FontBuiltByFont8) {
    Firmware firmware(GetParam().finding, "font2c_add_font(glyphs FONT " + TINY_BDF.string() +
                                              " ORDER unicode:0-0x80F OUTPUT_DIRECTORY tiny HEADER font.h)");
    ASSERT_TRUE(succeeded(firmware.configure(GetParam().definitions(firmware.dir().path()))));
    ASSERT_TRUE(succeeded(firmware.build()));
    const std::string font = read_file(firmware.build_dir() / "tiny/tiny.fnt");
    ASSERT_EQ(font.size(), 0x810 * 8);
    const std::vector<std::size_t> codes = {0, 0x41, 0x67, 2047, 2048, 0x80F, 0x810};
    EXPECT_EQ(firmware.glyphs(code_args(codes)), expected_glyphs(font, codes));
    EXPECT_NE(glyph_text(font, 0x41), std::string(16, '0')) << "tiny.bdf has an A";
}

std::vector<std::string> build_tree(const fs::path& /*scratch*/) {
    return {std::string("-Dfont2c_DIR=") + FONT2C_BUILD_DIR};
}

std::vector<std::string> install_prefix(const fs::path& scratch) {
    const fs::path prefix = scratch / "prefix";
    const ToolRun installed =
        run_tool(scratch, {"--install", FONT2C_BUILD_DIR, "--prefix", prefix.string()}, CMAKE);
    EXPECT_TRUE(succeeded(installed));
    EXPECT_TRUE(fs::exists(prefix / "share/cmake/font2c/font2c-config-version.cmake"));
    // The bash completions are installed with the programs.
    EXPECT_GT(fs::file_size(prefix / "share/bash-completion/completions/font8"), 0u);
    EXPECT_GT(fs::file_size(prefix / "share/bash-completion/completions/font2c"), 0u);
    return {"-DCMAKE_PREFIX_PATH=" + prefix.string(), "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF"};
}

INSTANTIATE_TEST_SUITE_P(Package, PackageTest,
                         ::testing::Values(Finding{"from_the_build_tree", FIND_PACKAGE, build_tree},
                                           Finding{"from_an_install_prefix", FIND_PACKAGE, install_prefix}),
                         NameFromWhat());

struct FontSize {
    const char* what;
    std::size_t bytes;
    int files;
};

class PackageFontSizeTest : public ::testing::TestWithParam<FontSize> {};

// A font of a whole number of arrays gives that many files, not one more;
// from the tenth on, files and arrays are named font10.c and j_font10 as
// font2c names them: every array is compiled in and font2c_glyph finds it.
TEST_P(PackageFontSizeTest, EveryArrayIsCompiledIn) {
    const FontSize& c = GetParam();
    Firmware firmware(FIND_PACKAGE, ADD_FONT_FILE);
    const std::string font = font_bytes(c.bytes, 10);
    write_file(firmware.dir() / "font.fnt", font);
    ASSERT_TRUE(succeeded(firmware.configure(build_tree({}))));
    ASSERT_TRUE(succeeded(firmware.build()));
    const std::size_t characters = c.bytes / 8;
    std::vector<std::size_t> codes;
    for (std::size_t first = 0; first < characters; first += 2048) {
        codes.push_back(first);
        codes.push_back(std::min(first + 2048, characters) - 1);
    }
    codes.push_back(characters);
    EXPECT_EQ(firmware.glyphs(code_args(codes)), expected_glyphs(font, codes));
    std::vector<std::string> names = font_source_names(c.files);
    names.insert(names.end(), {"font.h", "font2c_glyph.c"});
    std::sort(names.begin(), names.end());
    EXPECT_EQ(file_names(firmware.build_dir() / "glyphs_font"), names);
}

INSTANTIATE_TEST_SUITE_P(Package, PackageFontSizeTest,
                         ::testing::Values(FontSize{"one_whole_array", 16384, 1},
                                           FontSize{"ten_whole_arrays", 10 * std::size_t{16384}, 10},
                                           FontSize{"eleven_arrays", 10 * std::size_t{16384} + 8, 11}),
                         NameFromWhat());

bool did_nothing(const ToolRun& build) {
    return build.output.find("ninja: no work to do.") != std::string::npos;
}

// The build step runs when the font changes and never otherwise; a font
// that grows into a third array configures the build anew.
TEST(Package, RebuildsWhenTheFontChangesOnly) {
    Firmware firmware(FIND_PACKAGE, ADD_FONT_FILE);
    write_file(firmware.dir() / "font.fnt", TWO_ARRAYS_FONT);
    ASSERT_TRUE(succeeded(firmware.configure(build_tree({}))));
    ASSERT_TRUE(succeeded(firmware.build()));
    const ToolRun again = firmware.build();
    EXPECT_TRUE(did_nothing(again)) << again.output;

    const std::string edited = font_bytes(TWO_ARRAYS_FONT.size(), 8);
    write_file(firmware.dir() / "font.fnt", edited);
    const ToolRun rebuilt = firmware.build();
    EXPECT_TRUE(succeeded(rebuilt));
    EXPECT_NE(rebuilt.output.find("font2c: font into 2 font source files"), std::string::npos)
        << rebuilt.output;
    EXPECT_EQ(firmware.glyphs(code_args(TWO_ARRAYS_CODES)), expected_glyphs(edited, TWO_ARRAYS_CODES));
    EXPECT_TRUE(did_nothing(firmware.build()));

    const std::string grown = font_bytes(std::size_t{4097} * 8, 9);
    write_file(firmware.dir() / "font.fnt", grown);
    ASSERT_TRUE(succeeded(firmware.build()));
    const std::vector<std::size_t> codes = {2048, 4095, 4096, 4097};
    EXPECT_EQ(firmware.glyphs(code_args(codes)), expected_glyphs(grown, codes));
    EXPECT_TRUE(did_nothing(firmware.build()));

    // Shrunk back to two arrays: the third array's file goes, neither left
    // in the folder nor compiled in.
    write_file(firmware.dir() / "font.fnt", TWO_ARRAYS_FONT);
    ASSERT_TRUE(succeeded(firmware.build()));
    EXPECT_EQ(file_names(firmware.build_dir() / "glyphs_font"),
              (std::vector<std::string>{"font.h", "font01.c", "font02.c", "font2c_glyph.c"}));
    EXPECT_EQ(firmware.glyphs(code_args(TWO_ARRAYS_CODES)),
              expected_glyphs(TWO_ARRAYS_FONT, TWO_ARRAYS_CODES));
    EXPECT_TRUE(did_nothing(firmware.build()));
}

struct Refusal {
    const char* what;
    std::string finding;
    std::string fonts;
    std::string message;  // a part of what configure says
};

class PackageRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(PackageRefusalTest, ConfigureFailsSayingWhy) {
    const Refusal& c = GetParam();
    Firmware firmware(c.finding, c.fonts);
    write_file(firmware.dir() / "font.fnt", TWO_ARRAYS_FONT);
    write_file(firmware.dir() / "other.fnt", TWO_ARRAYS_FONT);
    const ToolRun run = firmware.configure(build_tree({}));
    EXPECT_NE(run.exit_status, 0);
    EXPECT_NE(run.error_output.find(c.message), std::string::npos) << run.error_output;
}

INSTANTIATE_TEST_SUITE_P(
    Package, PackageRefusalTest,
    ::testing::Values(
        Refusal{"a second font in one target", FIND_PACKAGE,
                ADD_FONT_FILE + "\nfont2c_add_font(glyphs FONT_FILE other.fnt OUTPUT_DIRECTORY other)",
                "glyphs has a font already"},
        Refusal{"both a font and a font file", FIND_PACKAGE,
                "font2c_add_font(glyphs FONT " + TINY_BDF.string() + " FONT_FILE font.fnt)",
                "give either FONT or FONT_FILE"},
        Refusal{"an order for a font file", FIND_PACKAGE,
                "font2c_add_font(glyphs FONT_FILE font.fnt ORDER jis0208)", "FONT_FILE is taken as it is"},
        Refusal{"an order that font8 refuses", FIND_PACKAGE,
                "font2c_add_font(glyphs FONT " + TINY_BDF.string() + " ORDER unicode:5-1)",
                "a reversed range"},
        Refusal{"a header that is no file name", FIND_PACKAGE,
                "font2c_add_font(glyphs FONT_FILE font.fnt HEADER a/b.h)", "HEADER is a file name"},
        Refusal{"another major version", "find_package(font2c 2.0 CONFIG REQUIRED)", ADD_FONT_FILE,
                "font2c-config.cmake, version: 1.0.0"},
        Refusal{"an older major version", "find_package(font2c 0.9 CONFIG REQUIRED)", ADD_FONT_FILE,
                "font2c-config.cmake, version: 1.0.0"}),
    NameFromWhat());

struct SubdirectoryCase {
    const char* what;
    std::string order;
    std::vector<std::size_t> codes;  // the first and last of each array, and one past the end
};

class SubdirectoryTest : public ::testing::TestWithParam<SubdirectoryCase> {};

// A firmware project that adds this source tree builds font2c and font8 as
// part of its own build; the count then comes from the order: a range's, or
// a code order's from the orders' table; for a part array (glyphs) and for
// whole arrays (a library of its own).
TEST_P(SubdirectoryTest, BuildsTheFontInItsOwnBuild) {
    const SubdirectoryCase& c = GetParam();
    Firmware firmware("set(FONT2C_BUILD_TESTS OFF)\nadd_subdirectory(" + FONT2C_SOURCE.string() + " font2c)",
                      "font2c_add_font(glyphs FONT " + TINY_BDF.string() + " ORDER " + c.order +
                          " HEADER font.h)\n" +
                          "add_library(whole_arrays STATIC)\nfont2c_add_font(whole_arrays FONT " +
                          TINY_BDF.string() + " ORDER unicode:0-0xFFF)");
    ASSERT_TRUE(succeeded(firmware.configure({})));
    ASSERT_TRUE(succeeded(firmware.build()));
    const std::string font = read_file(firmware.build_dir() / "glyphs_tiny/tiny.fnt");
    EXPECT_EQ(firmware.glyphs(code_args(c.codes)), expected_glyphs(font, c.codes));
    EXPECT_EQ(file_names(firmware.build_dir() / "whole_arrays_tiny"),
              (std::vector<std::string>{"font01.c", "font02.c", "tiny.fnt"}));
    EXPECT_EQ(read_file(firmware.build_dir() / "whole_arrays_tiny/tiny.fnt").size(), 0x1000 * std::size_t{8});
    EXPECT_TRUE(did_nothing(firmware.build()));
}

INSTANTIATE_TEST_SUITE_P(
    Package, SubdirectoryTest,
    ::testing::Values(SubdirectoryCase{"a_range", "unicode:0-0x80F", {0, 0x41, 2048, 0x80F, 0x810}},
                      SubdirectoryCase{"a_code_order", "cp437", {0, 0x41, 0xFF, 0x100}}),
    NameFromWhat());

}  // namespace
}  // namespace font2c::testing
