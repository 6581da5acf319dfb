// The CMake package as a firmware project uses it: a project made in a
// scratch folder finds font2c (this build tree, an install prefix) or adds
// this source tree, builds with font2c_add_font, and its program, compiled
// with the generated header, prints the glyphs that font2c_glyph() finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "tool_runner.h"

namespace font2c::testing {
namespace {

namespace fs = std::filesystem;

const Tool CMAKE{FONT2C_CMAKE, ""};
const Tool NM{FONT2C_NM, ""};
const fs::path FONT2C_SOURCE = FONT2C_SOURCE_DIR;
const fs::path FIXTURES = FONT2C_SOURCE / "tests/font8/fixtures";
const fs::path TINY_BDF = FIXTURES / "tiny.bdf";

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
    fs::path font_folder() const { return build_dir() / "glyphs_font"; }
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
// Its folder: the font source files as font2c wrote them, the wrappers that
// compile them read-only, the header and the lookup.
const std::vector<std::string> TWO_ARRAYS_FILES = {
    "font.h", "font01.c", "font02.c", "font2c_glyph.c", "readonly_font01.c", "readonly_font02.c"};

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
    EXPECT_EQ(file_names(firmware.font_folder()), TWO_ARRAYS_FILES);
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

// A firmware's usual cross toolchain file: programs from the build machine,
// libraries, headers and packages from the target's root alone.
std::string cross_toolchain_text(const fs::path& root) {
    return "set(CMAKE_FIND_ROOT_PATH " + root.generic_string() +
           ")\n"
           "set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)\n"
           "set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)\n"
           "set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)\n"
           "set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)\n";
}

std::vector<std::string> install_prefix_under_a_cross_toolchain(const fs::path& scratch) {
    const fs::path toolchain = scratch / "toolchain.cmake";
    write_file(toolchain, cross_toolchain_text(scratch / "target_root"));
    std::vector<std::string> definitions = install_prefix(scratch);
    definitions.insert(definitions.end(), {"--toolchain", toolchain.string()});
    return definitions;
}

// font2c's package holds programs of the build machine: a cross build looks
// for it there, as the README says.
const std::string FIND_HOST_PACKAGE = "find_package(font2c 1.0 CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH)";

INSTANTIATE_TEST_SUITE_P(Package, PackageTest,
                         ::testing::Values(Finding{"from_the_build_tree", FIND_PACKAGE, build_tree},
                                           Finding{"from_an_install_prefix", FIND_PACKAGE, install_prefix},
                                           Finding{"from_an_install_prefix_under_a_cross_toolchain",
                                                   FIND_HOST_PACKAGE,
                                                   install_prefix_under_a_cross_toolchain}),
                         NameFromWhat());

// What makes NO_CMAKE_FIND_ROOT_PATH needed: the toolchain file confines
// packages to the target's root, where no font2c is.
TEST(Package, CrossToolchainLooksForPackagesInTheTargetsRootOnly) {
    Firmware firmware(FIND_PACKAGE, ADD_FONT_FILE);
    write_file(firmware.dir() / "font.fnt", TWO_ARRAYS_FONT);
    const ToolRun run = firmware.configure(install_prefix_under_a_cross_toolchain(firmware.dir().path()));
    EXPECT_NE(run.exit_status, 0);
    EXPECT_NE(run.error_output.find("Could not find a package configuration file provided by \"font2c\""),
              std::string::npos)
        << run.error_output;
}

struct Placement {
    const char* what;
    std::string option;                  // after font2c_add_font's HEADER
    const char* link_time_optimization;  // ON or OFF
    char symbol_type;                    // nm's letter of the arrays, in capitals
    std::string declaration;             // the header's of the first array
};

const std::string READ_ONLY_DECLARATION = "extern const unsigned char j_font01[];";
const std::string WRITABLE_DECLARATION = "extern unsigned char j_font01[];";

class PackagePlacementTest : public ::testing::TestWithParam<Placement> {};

// The letter nm gives each array of `program`: R in a read-only data
// section, D in a writable one.
std::map<std::string, char> array_symbol_types(const fs::path& program) {
    const ToolRun run = run_tool(program.parent_path(), {program.string()}, NM);
    EXPECT_EQ(run.exit_status, 0) << run.error_output;
    std::map<std::string, char> types;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        // "ADDRESS TYPE NAME"; undefined symbols have no address.
        std::istringstream fields(line);
        std::string address;
        std::string type;
        std::string name;
        if (fields >> address >> type >> name && name.starts_with("j_font"))
            types[name] = static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
    }
    return types;
}

// The arrays are const, in .rodata, unless WRITABLE; the header declares
// them as they are defined; every file compiles without a warning, with
// link-time optimization or without.
TEST_P(PackagePlacementTest, ArraysLieWhereAsked) {
    const Placement& c = GetParam();
    Firmware firmware(FIND_PACKAGE,
                      "font2c_add_font(glyphs FONT_FILE font.fnt HEADER font.h" + c.option + ")");
    write_file(firmware.dir() / "font.fnt", TWO_ARRAYS_FONT);
    std::vector<std::string> definitions = build_tree({});
    definitions.insert(definitions.end(),
                       {"-DCMAKE_C_FLAGS=-Wall -Wextra -Werror", "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Werror",
                        std::string("-DCMAKE_INTERPROCEDURAL_OPTIMIZATION=") + c.link_time_optimization});
    ASSERT_TRUE(succeeded(firmware.configure(definitions)));
    const ToolRun built = firmware.build();
    ASSERT_TRUE(succeeded(built));
    EXPECT_EQ(built.output.find("warning"), std::string::npos) << built.output;
    EXPECT_EQ(firmware.glyphs(code_args(TWO_ARRAYS_CODES)),
              expected_glyphs(TWO_ARRAYS_FONT, TWO_ARRAYS_CODES));
    EXPECT_EQ(array_symbol_types(firmware.build_dir() / "glyphs"),
              (std::map<std::string, char>{{"j_font01", c.symbol_type}, {"j_font02", c.symbol_type}}));
    EXPECT_NE(read_file(firmware.font_folder() / "font.h").find("\n" + c.declaration + "\n"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Package, PackagePlacementTest,
    ::testing::Values(Placement{"read_only", "", "OFF", 'R', READ_ONLY_DECLARATION},
                      Placement{"read_only_with_lto", "", "ON", 'R', READ_ONLY_DECLARATION},
                      Placement{"writable", " WRITABLE", "OFF", 'D', WRITABLE_DECLARATION},
                      Placement{"writable_with_lto", " WRITABLE", "ON", 'D', WRITABLE_DECLARATION}),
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
    const std::vector<std::string> sources = font_source_names(c.files);
    std::vector<std::string> names = sources;
    std::transform(sources.begin(), sources.end(), std::back_inserter(names),
                   [](const std::string& name) { return "readonly_" + name; });
    names.insert(names.end(), {"font.h", "font2c_glyph.c"});
    std::sort(names.begin(), names.end());
    EXPECT_EQ(file_names(firmware.font_folder()), names);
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
    EXPECT_EQ(file_names(firmware.font_folder()), TWO_ARRAYS_FILES);
    EXPECT_EQ(firmware.glyphs(code_args(TWO_ARRAYS_CODES)),
              expected_glyphs(TWO_ARRAYS_FONT, TWO_ARRAYS_CODES));
    EXPECT_TRUE(did_nothing(firmware.build()));
}

// A font touched but the same: font2c runs again, yet no font source file
// is written, so nothing is compiled again.
TEST(Package, SameFontSourceFilesAreNotWrittenAgain) {
    Firmware firmware(FIND_PACKAGE, ADD_FONT_FILE);
    write_file(firmware.dir() / "font.fnt", TWO_ARRAYS_FONT);
    ASSERT_TRUE(succeeded(firmware.configure(build_tree({}))));
    ASSERT_TRUE(succeeded(firmware.build()));
    std::map<std::string, fs::file_time_type> times;
    for (const std::string& name : TWO_ARRAYS_FILES)
        times[name] = fs::last_write_time(firmware.font_folder() / name);

    const fs::path font = firmware.dir() / "font.fnt";
    const fs::file_time_type before = fs::last_write_time(font);
    write_file(font, TWO_ARRAYS_FONT);
    ASSERT_NE(fs::last_write_time(font), before) << "the file system keeps too coarse a time";
    const ToolRun rebuilt = firmware.build();
    ASSERT_TRUE(succeeded(rebuilt));
    EXPECT_NE(rebuilt.output.find("font2c: font into 2 font source files"), std::string::npos)
        << rebuilt.output;
    EXPECT_EQ(rebuilt.output.find("Building C object"), std::string::npos) << rebuilt.output;
    for (const std::string& name : TWO_ARRAYS_FILES)
        EXPECT_EQ(fs::last_write_time(firmware.font_folder() / name), times[name]) << name;
    EXPECT_EQ(file_names(firmware.font_folder()), TWO_ARRAYS_FILES);
    EXPECT_TRUE(did_nothing(firmware.build()));
}

struct Refusal {
    const char* what;
    std::string finding;
    std::string fonts;
    std::string message;  // a part of what configure says
};

// CMake breaks a message into lines: its words apart by single spaces.
std::string one_line(const std::string& text) {
    std::istringstream words(text);
    std::string line;
    std::string word;
    while (words >> word) line += (line.empty() ? "" : " ") + word;
    return line;
}

class PackageRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(PackageRefusalTest, ConfigureFailsSayingWhy) {
    const Refusal& c = GetParam();
    Firmware firmware(c.finding, c.fonts);
    write_file(firmware.dir() / "font.fnt", TWO_ARRAYS_FONT);
    write_file(firmware.dir() / "other.fnt", TWO_ARRAYS_FONT);
    const ToolRun run = firmware.configure(build_tree({}));
    EXPECT_NE(run.exit_status, 0);
    EXPECT_NE(one_line(run.error_output).find(c.message), std::string::npos) << run.error_output;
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
                "font2c-config.cmake, version: 1.0.0"},
        Refusal{
            "a TrueType font as a font file", FIND_PACKAGE,
            "font2c_add_font(glyphs FONT_FILE " + (FIXTURES / "strikes10_12.ttf").string() + ")",
            "strikes10_12.ttf is a TrueType font, not a font file of 8 bytes a character: give it as FONT"},
        Refusal{"a TrueType collection as a font file", FIND_PACKAGE,
                "font2c_add_font(glyphs FONT_FILE " + (FIXTURES / "two_faces.ttc").string() + ")",
                "is a TrueType collection, not a font file"},
        Refusal{"a BDF font as a font file", FIND_PACKAGE,
                "font2c_add_font(glyphs FONT_FILE " + TINY_BDF.string() + ")",
                "is a BDF font, not a font file"},
        Refusal{"a PSF font as a font file", FIND_PACKAGE,
                "font2c_add_font(glyphs FONT_FILE " + (FIXTURES / "tiny.psf").string() + ")",
                "is a PSF2 console font, not a font file"},
        Refusal{
            "a sheet as a font file", FIND_PACKAGE,
            "font2c_add_font(glyphs FONT_FILE " + (FONT2C_SOURCE / "examples/hexdigits.png").string() + ")",
            "is a PNG picture, not a font file"}),
    NameFromWhat());

struct FontFileStart {
    const char* what;
    std::string start;  // the first bytes of a font file, which has no header
};

class PackageFontFileStartTest : public ::testing::TestWithParam<FontFileStart> {};

// A font file's first character may begin like a real font's signature
// where that is short and the format confirms it by a field: it is taken.
TEST_P(PackageFontFileStartTest, FontFileIsTaken) {
    Firmware firmware(FIND_PACKAGE, ADD_FONT_FILE);
    write_file(firmware.dir() / "font.fnt",
               GetParam().start + TWO_ARRAYS_FONT.substr(GetParam().start.size()));
    EXPECT_TRUE(succeeded(firmware.configure(build_tree({}))));
}

INSTANTIATE_TEST_SUITE_P(
    Package, PackageFontFileStartTest,
    ::testing::Values(
        FontFileStart{"truetype_without_tables", std::string("\x00\x01\x00\x00\x00\x00\x00\x00", 8)},
        FontFileStart{"truetype_of_another_search_range", std::string("\x00\x01\x00\x00\x00\x05\x00\x30", 8)},
        FontFileStart{"psf1_of_another_mode", std::string("\x36\x04\x08\x08", 4)},
        FontFileStart{"psf1_of_empty_glyphs", std::string("\x36\x04\x00\x00", 4)},
        FontFileStart{"gzip_of_reserved_flags", std::string("\x1f\x8b\x08\xe0", 4)}),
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
              (std::vector<std::string>{"font01.c", "font02.c", "readonly_font01.c", "readonly_font02.c",
                                        "tiny.fnt"}));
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
