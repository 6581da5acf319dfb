// font8's Windows decisions, checked on Linux: Wine does not treat every
// reserved device name as Windows does.
#include "windows_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace font8::windows {
namespace {

// One path and the verdict is_device_path must give for it. The table holds both kinds, so a rule
// that is too wide fails as well as one that is too narrow.
struct PathCase {
    const char* path;
    bool device;
};

class DevicePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(DevicePathTest, TellsDevicesFromFiles) {
    EXPECT_EQ(is_device_path(GetParam().path), GetParam().device) << GetParam().path;
}

// The devices cover either letter case, a trailing colon, an extension, a space before it and a
// folder in front. The files are near misses: COM0 and COM10 lie outside the reserved digits, and
// in nul\font.fnt the reserved word is only the folder.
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

TEST(TemporaryName, LiesBesideTheTargetAndDiffersByProcessAndAttempt) {
    const std::wstring first = temporary_name_for(L"C:\\out\\a.fnt", 7, 0);
    EXPECT_TRUE(first.starts_with(L"C:\\out\\a.fnt.")) << "the move would leave the folder";
    // This call and the next each change one number, so neither can drop out of the name
    // unnoticed.
    EXPECT_NE(first, temporary_name_for(L"C:\\out\\a.fnt", 7, 1));
    EXPECT_NE(first, temporary_name_for(L"C:\\out\\a.fnt", 8, 0));
}

}  // namespace
}  // namespace font8::windows
