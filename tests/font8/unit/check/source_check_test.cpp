// check over a stand-in system: a folder that cannot be listed and a font
// source file that exists but cannot be read, which a test run as root
// cannot make on a real disk, end the check as trouble, never as a
// difference or a pass.
#include "check/source_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "converter.h"
#include "fake_platform.h"
#include "fake_system.h"
#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::FakePlatform;
using font2c::testing::font_bytes;
using font2c::testing::ScratchDir;
using testing::FakeSystem;

constexpr std::size_t FONT_SIZE = 40;

// font01.c as font2c writes it for `font`.
std::string font01_of(const std::string& font) {
    FakePlatform platform;
    platform.font = font;
    EXPECT_EQ(font2c::convert("font.fnt", platform).status, font2c::EXIT_CONVERTED);
    return platform.files.at("font01.c");
}

// The font file on disk, as font2c's own platform reads it; the folder of
// font source files in the stand-in.
class Checking {
public:
    Checking() {
        font2c::testing::write_file(dir_ / "font.fnt", font_);
        system_.folders["out"] = {".", "..", "font01.c"};
        system_.files["out/font01.c"] = font01_of(font_);
    }

    std::optional<std::string> check() {
        return check_font_sources(system_, (dir_ / "font.fnt").string(), "out");
    }

    // The failure that the check throws: its file and reason.
    std::string failure_of_check() {
        try {
            check();
        } catch (const Failure& failure) {
            return failure.file() + ": " + failure.what();
        }
        return "no failure";
    }

    FakeSystem& system() { return system_; }

private:
    ScratchDir dir_;
    std::string font_ = font_bytes(FONT_SIZE, 3);
    FakeSystem system_;
};

TEST(Checker, TheFilesFontTwoCWritesPass) {
    Checking checking;
    EXPECT_EQ(checking.check(), std::nullopt);
}

TEST(Checker, AFolderThatCannotBeListedIsTrouble) {
    Checking checking;
    checking.system().folders.clear();
    EXPECT_EQ(checking.failure_of_check(), "out: Permission denied");
}

TEST(Checker, AFontSourceFileThatCannotBeReadIsTrouble) {
    Checking checking;
    checking.system().files.erase("out/font01.c");
    checking.system().unreadable["out/font01.c"] = "Input/output error";
    EXPECT_EQ(checking.failure_of_check(), "out/font01.c: Input/output error");
}

TEST(Checker, AMissingFontSourceFileIsADifference) {
    Checking checking;
    checking.system().files.erase("out/font01.c");
    checking.system().folders["out"] = {".", ".."};
    EXPECT_EQ(checking.check(), "out/font01.c: missing");
}

}  // namespace
}  // namespace font8
