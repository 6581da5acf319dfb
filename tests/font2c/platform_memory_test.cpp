// The platform that keeps files in memory (the web page's): its paths and
// folders, and conversions through it that end exactly as the real
// executable's do on a disk.
#include "platform_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "converter.h"
#include "test_support.h"
#include "tool_runner.h"

namespace font2c::testing {
namespace {

// Checks the in-memory file store on its own, then runs the converter over it beside the real
// executable. Table cases pin down how a path becomes a key, and two plain tests cover folders and
// replacement. The last test fills a scratch folder and a store from one map, converts in both,
// and compares exit status, error text and the files left behind. Each test that needs a store
// builds its own, so nothing carries over between cases.
struct KeyCase {
    const char* what;
    const char* path;
    const char* key;
};

class MemoryKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MemoryKeyTest, OneSpellingPerFile) {
    EXPECT_EQ(MemoryFiles::key_of(GetParam().path), GetParam().key);
}

// A ".." drops the folder before it, so "src/../font.fnt" becomes "font.fnt"; with nothing left to
// drop it is ignored, so "../../font.fnt" gives the same key. The root is the empty key.
INSTANTIATE_TEST_SUITE_P(Paths, MemoryKeyTest,
                         ::testing::Values(KeyCase{"plain", "font.fnt", "font.fnt"},
                                           KeyCase{"dot", "./font.fnt", "font.fnt"},
                                           KeyCase{"rooted", "/font.fnt", "font.fnt"},
                                           KeyCase{"doubled slashes", "src//font01.c", "src/font01.c"},
                                           KeyCase{"back out", "src/../font.fnt", "font.fnt"},
                                           KeyCase{"above the root", "../../font.fnt", "font.fnt"},
                                           KeyCase{"trailing slash", "src/", "src"},
                                           KeyCase{"root", ".", ""}),
                         NameFromWhat());

TEST(MemoryFiles, FoldersAreThereWhileFilesLieBeneath) {
    MemoryFiles files;
    ASSERT_TRUE(files.put("src/font01.c", "a"));
    ASSERT_TRUE(files.put("src/old/font01.c", "b"));
    ASSERT_TRUE(files.put("font.fnt", "c"));
    // Only direct children are listed, in sorted order, and "src" appears once although two files
    // lie beneath it.
    EXPECT_EQ(files.names_in("."), (std::vector<std::string>{"font.fnt", "src"}));
    EXPECT_EQ(files.names_in("src"), (std::vector<std::string>{"font01.c", "old"}));
    EXPECT_TRUE(files.is_folder("src"));
    EXPECT_TRUE(files.is_folder("/"));
    EXPECT_FALSE(files.is_folder("src/font01.c"));
    // "sr" begins the text of "src/font01.c" but ends inside a name, so matching a bare prefix
    // would wrongly make it a folder.
    EXPECT_FALSE(files.is_folder("sr"));

    // Each of these three puts would make one path both a file and a folder, so the store must
    // refuse them; the listing at the end shows that they left nothing behind.
    EXPECT_FALSE(files.put("src", "a file over a folder")) << "a folder is not replaced by a file";
    EXPECT_FALSE(files.put("font.fnt/x", "beneath a file"));
    EXPECT_FALSE(files.put("", "the root"));
    ASSERT_TRUE(files.remove("src/old/font01.c"));
    EXPECT_FALSE(files.is_folder("src/old")) << "a folder goes with its last file";
    EXPECT_EQ(files.paths(), (std::vector<std::string>{"font.fnt", "src/font01.c"}));
}

TEST(MemoryFiles, PutReplacesWholeFile) {
    MemoryFiles files;
    ASSERT_TRUE(files.put("font.fnt", "longer bytes"));
    // The new content is shorter than the old, so a leftover tail would show, and the other
    // spelling must reach the same entry instead of adding a second.
    ASSERT_TRUE(files.put("./font.fnt", "new"));
    ASSERT_NE(files.find("/font.fnt"), nullptr);
    EXPECT_EQ(*files.find("font.fnt"), "new");
    EXPECT_EQ(files.paths().size(), 1U);
}

// A conversion through the memory platform and the real executable's in a
// scratch folder, from the same files: both end alike, byte for byte.
struct Conversion {
    const char* what;
    std::map<std::string, std::string> files;  // by path, before the run
    std::vector<std::string> arguments;        // after the program's name
};

class MemoryPlatformTest : public ::testing::TestWithParam<Conversion> {};

// Keys are relative to `dir` with forward slashes, the form the store's own paths take, so the two
// maps can be compared directly. Folders are skipped, so an empty one leaves no trace.
std::map<std::string, std::string> files_in(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            files[entry.path().lexically_relative(dir).generic_string()] = read_file(entry.path());
        }
    }
    return files;
}

TEST_P(MemoryPlatformTest, ConvertsAsOnDisk) {
    if (tool_under_test().is_windows_build()) GTEST_SKIP() << "the messages are the POSIX system's";
    const Conversion& conversion = GetParam();
    ScratchDir disk;
    MemoryFiles memory;
    for (const auto& [path, bytes] : conversion.files) {
        // A path such as "fonts/font.fnt" needs its folder made before the file can be written;
        // the store needs no such step.
        std::filesystem::create_directories((disk / path).parent_path());
        write_file(disk / path, bytes);
        ASSERT_TRUE(memory.put(path, bytes));
    }
    std::filesystem::create_directory(disk / "folder");

    const ToolRun on_disk = run_tool(disk.path(), conversion.arguments);
    MemoryPlatform platform(memory);
    std::vector<const char*> words{"font2c"};
    // The lambda takes its argument by reference because the pointers must refer to the strings in
    // the test parameter, which outlive the call; a copy would be gone at once.
    std::transform(conversion.arguments.begin(), conversion.arguments.end(), std::back_inserter(words),
                   [](const std::string& argument) { return argument.c_str(); });
    // A folder in memory is there while a file lies in it.
    ASSERT_TRUE(memory.put("folder/.keep", ""));
    const int status = convert_font_file(static_cast<int>(words.size()), words.data(), platform);
    // The placeholder must go before the comparison, since the disk's folder is empty and the
    // extra key would make the maps differ.
    ASSERT_TRUE(memory.remove("folder/.keep"));

    // A POSIX exit status keeps only the low eight bits, so a returned -1 is compared as 255.
    EXPECT_EQ(status & 0xFF, on_disk.exit_status) << "as the system passes it on";
    std::string disk_errors = on_disk.error_output;
    // The usage line names the program as it was started.
    const std::string started = tool_under_test().path.string();
    for (std::size_t at; (at = disk_errors.find(started)) != std::string::npos;)
        disk_errors.replace(at, started.size(), "font2c");
    EXPECT_EQ(platform.take_errors(), disk_errors);
    std::map<std::string, std::string> in_memory;
    for (const std::string& path : memory.paths()) in_memory[path] = *memory.find(path);
    // The maps hold the inputs too, so a run that changed or removed its input on one side only
    // would fail here.
    EXPECT_EQ(in_memory, files_in(disk.path()));
}

// Sizes sit around 16384 bytes: 2 * 16384 + 100 fills two outputs and leaves 100 bytes for a
// third. In "input among the outputs" the font has the name of the first output, so it must be
// read correctly although the run writes to that same path.
INSTANTIATE_TEST_SUITE_P(
    Runs, MemoryPlatformTest,
    ::testing::Values(
        Conversion{"one file", {{"font.fnt", font_bytes(2048)}}, {"font.fnt"}},
        Conversion{"three files", {{"font.fnt", font_bytes(2 * 16384 + 100, 7)}}, {"font.fnt"}},
        Conversion{"in a folder", {{"fonts/font.fnt", font_bytes(16384, 3)}}, {"fonts/../fonts/font.fnt"}},
        Conversion{"empty", {{"font.fnt", ""}}, {"font.fnt"}},
        Conversion{"older outputs",
                   {{"font.fnt", font_bytes(8)}, {"font01.c", "old"}, {"font02.c", "old"}},
                   {"font.fnt"}},
        Conversion{"input among the outputs", {{"font01.c", font_bytes(16384 + 8)}}, {"./font01.c"}},
        Conversion{"missing", {}, {"font.fnt"}}, Conversion{"a folder", {}, {"folder"}},
        Conversion{"no argument", {}, {}}),
    NameFromWhat());

}  // namespace
}  // namespace font2c::testing
