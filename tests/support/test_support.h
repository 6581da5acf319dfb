// Helpers shared by the tests: scratch folders, files, font bytes, and the C
// compiler oracle that reads the arrays of font source files back.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace font2c::testing {

// A fresh folder under the system's temporary folder, removed with its contents.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);
// The names of the regular files and folders in `dir`, sorted.
std::vector<std::string> file_names(const std::filesystem::path& dir);

// Random bytes, the same for the same seed, with CR, LF and Ctrl-Z mixed in.
std::string font_bytes(std::size_t size, unsigned seed = 1);

// "font01.c", "font02.c", ... for `count` files.
std::vector<std::string> font_source_names(int count);

// The array that each font source file should hold for `font`: slices of
// 16384 bytes, and after the last slice the 24 bytes 0xFF of the trailer
// when the conversion was `complete`.
std::vector<std::string> expected_arrays(const std::string& font, bool complete);

// Compiles every named font source file in `dir` alone with the system C
// compiler and strict warnings, then links a dumper that includes them and
// compares each array with `expected`, file by file.
::testing::AssertionResult arrays_compile_and_match(const std::filesystem::path& dir,
                                                    const std::vector<std::string>& names,
                                                    const std::vector<std::string>& expected);

// A size of font file that a parameterized test runs with, and what it shows.
struct FontFileSize {
    const char* what;
    std::size_t bytes;
};

// Names parameterized tests after the `what` of their case.
struct NameFromWhat {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name = info.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    }
};

// Writes in-memory font source files into `dir`, for the oracle above.
void write_files(const std::filesystem::path& dir, const std::map<std::string, std::string>& files);

}  // namespace font2c::testing
