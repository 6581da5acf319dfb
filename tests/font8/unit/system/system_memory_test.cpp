// The system that keeps files in memory (the web page's): outputs replace
// their files only once complete, standard output and errors are kept, and
// paths name what they name on a disk.
#include "system/system_memory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/failure.h"
#include "core/files.h"

namespace font8 {
namespace {

// Drives a MemorySystem and looks at the MemoryFiles beneath it, so each effect is checked both
// through the system and in the store. Tests put files directly into the store, then write, list
// or read through the system. Outputs are written by a callback that gets a std::FILE and returns
// whether it succeeded; a false return or an exception has to leave the store as it was. Failures
// are compared as text through failure_of.
class MemorySystemTest : public ::testing::Test {
protected:
    // Declared before `system`, which is built from it: members are initialized in this order.
    font2c::MemoryFiles files;
    MemorySystem system{files};

    // Catches only Failure, so any other exception still fails the test; "no failure" makes a
    // missing one show in the comparison.
    static std::string failure_of(const std::function<void()>& action) {
        try {
            action();
        } catch (const Failure& failure) {
            return failure.file() + ": " + failure.what();
        }
        return "no failure";
    }
};

TEST_F(MemorySystemTest, OutputReplacesItsFileOnceComplete) {
    ASSERT_TRUE(files.put("font.fnt", "old bytes"));
    // "./font.fnt" has to end up at the stored "font.fnt"; otherwise two paths would remain below.
    system.write_output("./font.fnt", [](std::FILE* out) { return std::fputs("new", out) >= 0; });
    EXPECT_EQ(*files.find("font.fnt"), "new");
    EXPECT_EQ(files.paths().size(), 1U) << "no temporary file left beside it";
}

TEST_F(MemorySystemTest, FailedOutputLeavesTheOldFile) {
    ASSERT_TRUE(files.put("font.fnt", "old bytes"));
    EXPECT_EQ(failure_of([&] {
                  system.write_output("font.fnt", [](std::FILE* out) {
                      std::fputs("part", out);
                      // The message expected comes from errno, so it is set last, after the write
                      // that could change it.
                      errno = ENOSPC;
                      return false;
                  });
              }),
              "font.fnt: No space left on device");
    EXPECT_THROW(system.write_output("font.fnt",
                                     [](std::FILE* out) -> bool {
                                         std::fputs("part", out);
                                         throw std::runtime_error("interrupted");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(*files.find("font.fnt"), "old bytes");
    EXPECT_EQ(files.paths().size(), 1U);
}

TEST_F(MemorySystemTest, OutputOverAFolderIsRefused) {
    // No folder is ever created: "src" counts as one because a file lies beneath it.
    ASSERT_TRUE(files.put("src/font01.c", "x"));
    EXPECT_EQ(failure_of([&] { system.write_output("src", [](std::FILE*) { return true; }); }),
              "src: Is a directory");
    EXPECT_EQ(failure_of([&] { system.write_output("src/font01.c/x", [](std::FILE*) { return true; }); }),
              "src/font01.c/x: Not a directory");
}

TEST_F(MemorySystemTest, StandardOutputAndErrorAreKeptNotFiled) {
    // Starts with a byte above 0x7F, to show that output is kept as bytes. The second write adds
    // to the first.
    system.write_output(std::string(STANDARD_OUTPUT),
                        [](std::FILE* out) { return std::fputs("\x89PNG", out) >= 0; });
    system.write_output(std::string(STANDARD_OUTPUT),
                        [](std::FILE* out) { return std::fputs(" more", out) >= 0; });
    ASSERT_TRUE(system.write_standard_error("font8: a message\n"));
    EXPECT_EQ(system.take_output(), "\x89PNG more");
    EXPECT_EQ(system.take_errors(), "font8: a message\n");
    EXPECT_EQ(system.take_output(), "") << "taken once";
    EXPECT_TRUE(files.paths().empty());
}

TEST_F(MemorySystemTest, PathsNameWhatTheyNameOnADisk) {
    ASSERT_TRUE(files.put("src/font01.c", "x"));
    // One byte over the limit, the smallest size that is refused.
    ASSERT_TRUE(files.put("font.fnt", std::string(INPUT_LIMIT + 1, 'a')));
    EXPECT_EQ(system.kind_of("src"), PathKind::folder);
    EXPECT_EQ(system.kind_of("."), PathKind::folder);
    EXPECT_EQ(system.kind_of("src/./font01.c"), PathKind::regular);
    EXPECT_EQ(system.kind_of("font02.c"), PathKind::missing);
    EXPECT_EQ(system.names_in("src"), (std::vector<std::string>{".", "..", "font01.c"}));
    EXPECT_EQ(failure_of([&] { system.names_in("font.fnt"); }), "font.fnt: Not a directory");
    EXPECT_EQ(failure_of([&] { system.names_in("lib"); }), "lib: No such file or directory");
    EXPECT_EQ(failure_of([&] { system.read_whole_file("lib/x.fnt"); }),
              "lib/x.fnt: No such file or directory");
    EXPECT_EQ(failure_of([&] { system.read_whole_file("src"); }), "src: Is a directory");
    EXPECT_EQ(failure_of([&] { system.read_whole_file("font.fnt"); }),
              std::string("font.fnt: ") + OVER_INPUT_LIMIT);
    // Asks for 4 bytes of a file that has 1: a short file gives what it has.
    EXPECT_EQ(system.start_of_regular_file("src/font01.c", 4), "x");
    EXPECT_TRUE(system.is_same_file("./src/../src/font01.c", "src/font01.c"));
    EXPECT_FALSE(system.is_same_file("src/font02.c", "src/font01.c"));
    EXPECT_FALSE(system.is_same_file("missing", "missing")) << "a file that is not there is no input";
}

}  // namespace
}  // namespace font8
