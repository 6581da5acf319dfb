// font8's Windows decisions, checked on Linux: Wine does not treat every
// reserved device name as Windows does.
#include "core/windows_path_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace font8::windows {
namespace {

// Tests the Windows rules for paths, temporary names, folder listings and console fonts as plain
// functions of their arguments, which is why they can run on another system. No file, folder or
// console is touched: each test hands over strings or numbers and compares the answer. Device
// paths, file names and console fonts go through tables of cases, the other two rules through a
// few direct calls.
struct PathCase {
    const char* path;
    bool device;
};

class DevicePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(DevicePathTest, TellsDevicesFromFiles) {
    EXPECT_EQ(is_device_path(GetParam().path), GetParam().device) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DevicePathTest,
    ::testing::Values(PathCase{"NUL", true}, PathCase{"nul", true}, PathCase{"Con", true},
                      PathCase{"PRN", true}, PathCase{"aux", true}, PathCase{"COM1", true},
                      PathCase{"lpt9", true}, PathCase{"COM1:", true}, PathCase{"nul.txt", true},
                      PathCase{"NUL .fnt", true}, PathCase{"C:\\work\\NUL", true},
                      PathCase{"out/con.fnt", true}, PathCase{"\\\\.\\COM3", true},
                      PathCase{"//./pipe/x", true}, PathCase{"COM0", false}, PathCase{"COM10", false},
                      PathCase{"LPT", false}, PathCase{"null", false}, PathCase{"nul\\font.fnt", false},
                      PathCase{"console.fnt", false}, PathCase{"font.fnt", false},
                      PathCase{"C:\\fonts\\a.fnt", false}, PathCase{"", false}));

// The target's full path is the start of the temporary name, which keeps both in one folder.
// Changing only the attempt (0 to 1) or only the process (7 to 8) must change the name, so that
// neither a retry nor a second process meets the same file.
TEST(TemporaryName, LiesBesideTheTargetAndDiffersByProcessAndAttempt) {
    const std::wstring first = temporary_name_for(L"C:\\out\\a.fnt", 7, 0);
    EXPECT_TRUE(first.starts_with(L"C:\\out\\a.fnt.")) << "the move would leave the folder";
    EXPECT_NE(first, temporary_name_for(L"C:\\out\\a.fnt", 7, 1));
    EXPECT_NE(first, temporary_name_for(L"C:\\out\\a.fnt", 8, 0));
}

struct NameCase {
    const char* path;
    const char* name;
};

class FileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameTest, StartsAfterTheLastSeparatorOrTheDrive) {
    const std::string path = GetParam().path;
    // A path that ends in a separator gives its own length as the start, for which substr()
    // returns an empty string rather than throwing.
    EXPECT_EQ(path.substr(file_name_start(path)), GetParam().name) << path;
}

// Both separators count, and the last one of either kind decides. A colon separates only after a
// drive letter: the name in "C:font01.c" starts at 2, while "1:font.fnt" is a name as a whole.
INSTANTIATE_TEST_SUITE_P(
    Paths, FileNameTest,
    ::testing::Values(NameCase{"font01.c", "font01.c"}, NameCase{"out\\font01.c", "font01.c"},
                      NameCase{"C:\\work\\out/font01.c", "font01.c"},
                      NameCase{"C:\\work/out\\font01.c", "font01.c"}, NameCase{"C:font01.c", "font01.c"},
                      NameCase{"\\\\server\\share\\a.fnt", "a.fnt"}, NameCase{"out\\", ""},
                      NameCase{"C:", ""}, NameCase{"1:font.fnt", "1:font.fnt"}, NameCase{"", ""}));

// A backslash is added only where the folder ends in neither a separator nor a drive's colon.
TEST(SearchPattern, ListsTheFolderItselfWhateverItEndsIn) {
    EXPECT_EQ(search_pattern_in(L"out"), L"out\\*");
    EXPECT_EQ(search_pattern_in(L"C:\\fonts\\"), L"C:\\fonts\\*");
    EXPECT_EQ(search_pattern_in(L"out/"), L"out/*");
    EXPECT_EQ(search_pattern_in(L"C:"), L"C:*")
        << "C:\\* would list the drive's root, not its current folder";
}

// When known is false the family has no say: the last case has a TrueType family and still expects
// no blocks.
struct ConsoleFontCase {
    const char* what;
    bool known;
    unsigned family;
    bool blocks;
};

class ConsoleFontTest : public ::testing::TestWithParam<ConsoleFontCase> {};

// The TrueType flag is the bit of value 4, set in 0x36 and clear in 0x30. The label goes into the
// message, not the test's name, where its blanks and parentheses would not be allowed.
TEST_P(ConsoleFontTest, ShowsBlocksOnlyWithATrueTypeFont) {
    EXPECT_EQ(console_shows_blocks(GetParam().known, GetParam().family), GetParam().blocks)
        << GetParam().what;
}

// Families as GetCurrentConsoleFontEx gives them: Consolas 0x36 (modern,
// TrueType, fixed pitch), the raster "Terminal" 0x30.
INSTANTIATE_TEST_SUITE_P(Fonts, ConsoleFontTest,
                         ::testing::Values(ConsoleFontCase{"Consolas", true, 0x36, true},
                                           ConsoleFontCase{"MS Gothic", true, 0x36, true},
                                           ConsoleFontCase{"Terminal (raster)", true, 0x30, false},
                                           ConsoleFontCase{"not told", false, 0x36, false}));

}  // namespace
}  // namespace font8::windows
