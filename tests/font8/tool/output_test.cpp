// Where font8's outputs go: files replaced only once complete and never
// when they are an input, links followed, devices and FIFOs written where
// they are, standard output, failed writes to the standard streams, and runs
// ended by a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "font8_process.h"
#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

const fs::path TINY_PSF = fixture("tiny.psf");

// Why cases of POSIX files mean nothing for a Windows build under Wine.
constexpr const char* NO_POSIX_MODES = "Windows files have no POSIX mode or owner";
constexpr const char* WINE_SHOWS_NO_LINKS = "Wine shows a symbolic link to Windows programs as a plain file";

// A scratch folder with a font file a.fnt of 300 characters.
struct FontFolder {
    FontFolder() { write_file(dir / "a.fnt", font_bytes(2400)); }
    ScratchDir dir;
};

// The sheet of `folder`'s a.fnt, as font8 writes it to a new file.
std::string reference_sheet(const ScratchDir& folder) {
    ScratchDir other;
    fs::copy_file(folder / "a.fnt", other / "a.fnt");
    const ToolRun ended = run_font8(other.path(), {"sheet", "a.fnt", "-o", "sheet.png"});
    EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
    return read_file(other / "sheet.png");
}

fs::perms permissions_of(const fs::path& path) {
    return fs::status(path).permissions();
}

// --- An output that is an input ---

struct SameFileCase {
    const char* what;
    std::vector<std::string> args;
    std::string expected_error;
    bool windows_only = false;  // a spelling that names the file on Windows alone
};

class OutputIsInputTest : public ::testing::TestWithParam<SameFileCase> {};

// Refused before anything is read or written: the input keeps its bytes and
// the folder gains nothing.
TEST_P(OutputIsInputTest, IsRefusedAndTheInputKept) {
    const FontFolder folder;
    const ScratchDir& dir = folder.dir;
    const SameFileCase& c = GetParam();
    if (c.windows_only && !font8_is_windows_build()) GTEST_SKIP() << "a spelling of Windows' own";
    write_file(dir / "b.fnt", font_bytes(80, 2));
    fs::copy_file(TINY_PSF, dir / "tiny.psf");
    fs::create_directory(dir / "sub");
    fs::create_symlink("a.fnt", dir / "link.fnt");
    fs::create_hard_link(dir / "a.fnt", dir / "hard.fnt");
    const std::string before = read_file(dir / "a.fnt");
    const std::string psf_before = read_file(dir / "tiny.psf");
    const auto names_before = file_names(dir.path());

    const ToolRun ended = run_font8(dir.path(), c.args);
    EXPECT_EQ(ended.exit_status, 2);
    EXPECT_EQ(ended.error_output, c.expected_error);
    EXPECT_EQ(read_file(dir / "a.fnt"), before);
    EXPECT_EQ(read_file(dir / "tiny.psf"), psf_before);
    EXPECT_EQ(file_names(dir.path()), names_before);
    EXPECT_TRUE(fs::is_symlink(dir / "link.fnt"));
}

INSTANTIATE_TEST_SUITE_P(
    Font8, OutputIsInputTest,
    ::testing::Values(SameFileCase{"sheet_of_itself",
                                   {"sheet", "a.fnt", "-o", "a.fnt"},
                                   "font8: a.fnt: the same file as the input a.fnt\n"},
                      SameFileCase{"another_spelling",
                                   {"sheet", "a.fnt", "-o", "./sub/../a.fnt"},
                                   "font8: ./sub/../a.fnt: the same file as the input a.fnt\n"},
                      SameFileCase{"another_spelling_of_windows",
                                   {"sheet", "a.fnt", "-o", "SUB\\..\\A.FNT"},
                                   "font8: SUB\\..\\A.FNT: the same file as the input a.fnt\n",
                                   true},
                      SameFileCase{"output_through_a_link",
                                   {"sheet", "a.fnt", "-o", "link.fnt"},
                                   "font8: link.fnt: the same file as the input a.fnt\n"},
                      SameFileCase{"input_through_a_link",
                                   {"sheet", "link.fnt", "-o", "a.fnt"},
                                   "font8: a.fnt: the same file as the input link.fnt\n"},
                      SameFileCase{"hard_link",
                                   {"sheet", "a.fnt", "-o", "hard.fnt"},
                                   "font8: hard.fnt: the same file as the input a.fnt\n"},
                      SameFileCase{"second_input",
                                   {"sheet", "b.fnt", "a.fnt", "-o", "a.fnt"},
                                   "font8: a.fnt: the same file as the input a.fnt\n"},
                      SameFileCase{"build_over_its_font",
                                   {"build", "tiny.psf", "-o", "tiny.psf"},
                                   "font8: tiny.psf: the same file as the input tiny.psf\n"}),
    NameFromWhat());

// Standard output that is the input file itself, opened for appending.
TEST(Font8Output, StandardOutputThatIsTheInputIsRefused) {
    if (font8_is_windows_build())
        GTEST_SKIP() << "Wine gives an inherited standard output no volume serial number, hence no identity "
                        "(Windows' own has one); outputs named on the command line are checked";
    const FontFolder folder;
    const ScratchDir& dir = folder.dir;
    const std::string before = read_file(dir / "a.fnt");
    std::FILE* input = std::fopen((dir / "a.fnt").c_str(), "ab");
    ASSERT_NE(input, nullptr);
    ChildSetup onto_the_input;
    onto_the_input.output = fileno(input);
    const ToolRun ended = run_font8(dir.path(), {"sheet", "a.fnt", "-o", "-"}, onto_the_input);
    std::fclose(input);
    EXPECT_EQ(ended.exit_status, 2);
    EXPECT_EQ(ended.error_output, "font8: standard output: the same file as the input a.fnt\n");
    EXPECT_EQ(read_file(dir / "a.fnt"), before);
}

// --- Kinds of output ---

TEST(Font8Output, DashIsStandardOutput) {
    const FontFolder folder;
    const ScratchDir& dir = folder.dir;
    const ToolRun sheet = run_font8(dir.path(), {"sheet", "a.fnt", "-o", "-"});
    EXPECT_EQ(sheet.exit_status, 0) << sheet.error_output;
    EXPECT_EQ(sheet.output, reference_sheet(dir));

    fs::copy_file(TINY_PSF, dir / "tiny.psf");
    ASSERT_EQ(run_font8(dir.path(), {"build", "tiny.psf", "-o", "tiny.fnt", "--order", "native"}).exit_status,
              0);
    const ToolRun to_output = run_font8(dir.path(), {"build", "tiny.psf", "-o", "-", "--order", "native"});
    EXPECT_EQ(to_output.exit_status, 0);
    EXPECT_EQ(to_output.output, read_file(dir / "tiny.fnt"));
    EXPECT_EQ(to_output.error_output, "font8: -: 4 characters written, 0 missing, 0 cut\n");
    EXPECT_FALSE(fs::exists(dir / "-"));
}

// A link stays a link; its target, existing or not, gets the sheet, and an
// existing one keeps its permission bits.
TEST(Font8Output, LinkedOutputWritesItsTarget) {
    if (font8_is_windows_build()) GTEST_SKIP() << WINE_SHOWS_NO_LINKS;
    const FontFolder folder;
    const ScratchDir& dir = folder.dir;
    fs::create_directory(dir / "sheets");
    write_file(dir / "sheets" / "old.png", "old");
    fs::permissions(dir / "sheets" / "old.png", fs::perms(0640));
    fs::create_symlink("sheets/old.png", dir / "existing.png");
    fs::create_symlink(dir / "sheets" / "new.png", dir / "dangling.png");
    const std::string expected = reference_sheet(dir);

    for (const char* link : {"existing.png", "dangling.png"}) {
        const ToolRun ended = run_font8(dir.path(), {"sheet", "a.fnt", "-o", link});
        EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
        EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
    }
    EXPECT_EQ(read_file(dir / "sheets" / "old.png"), expected);
    EXPECT_EQ(read_file(dir / "sheets" / "new.png"), expected);
    EXPECT_EQ(permissions_of(dir / "sheets" / "old.png"), fs::perms(0640));
    EXPECT_EQ(file_names(dir / "sheets"), (std::vector<std::string>{"new.png", "old.png"}));
}

TEST(Font8Output, ReplacedFileKeepsItsPermissionBits) {
    if (font8_is_windows_build()) GTEST_SKIP() << NO_POSIX_MODES;
    const FontFolder folder;
    const ScratchDir& dir = folder.dir;
    fs::copy_file(TINY_PSF, dir / "tiny.psf");
    for (const auto mode : {fs::perms(0600), fs::perms(0755)}) {
        write_file(dir / "tiny.fnt", "old");
        fs::permissions(dir / "tiny.fnt", mode);
        const ToolRun ended =
            run_font8(dir.path(), {"build", "tiny.psf", "-o", "tiny.fnt", "--order", "native"});
        EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
        EXPECT_EQ(read_file(dir / "tiny.fnt").size(), 32U);
        EXPECT_EQ(permissions_of(dir / "tiny.fnt"), mode);
    }
}

// Root replacing a user's file leaves it theirs, with its group and mode.
TEST(Font8Output, ReplacedFileKeepsItsOwnerAndGroup) {
    if (font8_is_windows_build()) GTEST_SKIP() << NO_POSIX_MODES;
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
    const FontFolder folder;
    const ScratchDir& dir = folder.dir;
    fs::copy_file(TINY_PSF, dir / "tiny.psf");
    write_file(dir / "tiny.fnt", "old");
    ASSERT_EQ(::chown((dir / "tiny.fnt").c_str(), 12345, 12346), 0);
    fs::permissions(dir / "tiny.fnt", fs::perms(0640));
    const ToolRun ended = run_font8(dir.path(), {"build", "tiny.psf", "-o", "tiny.fnt", "--order", "native"});
    EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
    struct stat status {};
    ASSERT_EQ(::stat((dir / "tiny.fnt").c_str(), &status), 0);
    EXPECT_EQ(status.st_size, 32);
    EXPECT_EQ(status.st_uid, 12345U);
    EXPECT_EQ(status.st_gid, 12346U);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
}

// As cp without -f: an output that the user may not write is left as it
// is, although its folder would let it be replaced. Root may write any file.
// On Windows, a file of the read-only attribute (which Wine gives a file
// that nobody may write) is refused whoever asks.
TEST(Font8Output, ReadOnlyOutputIsRefused) {
    const FontFolder folder;
    const ScratchDir& dir = folder.dir;
    fs::copy_file(TINY_PSF, dir / "tiny.psf");
    write_file(dir / "tiny.fnt", "old");
    ChildSetup as_a_user;
    const bool as_root = ::geteuid() == 0 && !font8_is_windows_build();
    struct stat root_folder {};
    if (as_root && (::stat("/", &root_folder) != 0 || (root_folder.st_mode & S_IXOTH) == 0))
        GTEST_SKIP() << "the root folder is closed to other users (a chroot made in a private folder): "
                        "no other user can run font8 here";
    if (as_root) {
        constexpr uid_t USER = 12345;
        as_a_user.user = USER;
        ASSERT_EQ(::chown((dir / "tiny.fnt").c_str(), USER, USER), 0);
        fs::permissions(dir.path(), fs::perms(0777));
    }
    fs::permissions(dir / "tiny.fnt", fs::perms(0444));
    const auto names_before = file_names(dir.path());
    const std::vector<std::string> args{"build", "tiny.psf", "-o", "tiny.fnt", "--order", "native"};

    const ToolRun refused = run_font8(dir.path(), args, as_a_user);
    EXPECT_EQ(refused.exit_status, 2);
    EXPECT_EQ(refused.error_output,
              "font8: tiny.fnt: read-only: not replaced; make it writable to replace it\n");
    EXPECT_EQ(read_file(dir / "tiny.fnt"), "old");
    EXPECT_EQ(permissions_of(dir / "tiny.fnt"), fs::perms(0444));
    EXPECT_EQ(file_names(dir.path()), names_before);

    if (!as_root) return;
    const ToolRun by_root = run_font8(dir.path(), args);
    EXPECT_EQ(by_root.exit_status, 0) << by_root.error_output;
    EXPECT_EQ(read_file(dir / "tiny.fnt").size(), 32U);
    EXPECT_EQ(permissions_of(dir / "tiny.fnt"), fs::perms(0444));
}

// A relative link is relative to its own folder, not to the working one:
// the file beside its target is written, through a chain of links too, and
// the working folder gains nothing.
TEST(Font8Output, RelativeLinksInOtherFoldersWriteTheirTargets) {
    if (font8_is_windows_build()) GTEST_SKIP() << WINE_SHOWS_NO_LINKS;
    const FontFolder folder;
    const ScratchDir& dir = folder.dir;
    for (const char* name : {"sub", "sheets", "other"}) fs::create_directory(dir / name);
    fs::create_symlink("../sheets/one.png", dir / "sub" / "link");
    fs::create_symlink("../other/link2", dir / "sub" / "link1");
    fs::create_symlink("two.png", dir / "other" / "link2");
    const std::string expected = reference_sheet(dir);
    const auto names_before = file_names(dir.path());

    for (int run = 0; run < 2; ++run) {  // the targets missing, then existing
        for (const char* link : {"sub/link", "sub/link1"}) {
            const ToolRun ended = run_font8(dir.path(), {"sheet", "a.fnt", "-o", link});
            EXPECT_EQ(ended.exit_status, 0) << link << ": " << ended.error_output;
            EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
        }
        EXPECT_EQ(read_file(dir / "sheets" / "one.png"), expected);
        EXPECT_EQ(read_file(dir / "other" / "two.png"), expected);
        EXPECT_EQ(file_names(dir / "sheets"), std::vector<std::string>{"one.png"});
        EXPECT_EQ(file_names(dir / "other"), (std::vector<std::string>{"link2", "two.png"}));
        EXPECT_EQ(file_names(dir / "sub"), (std::vector<std::string>{"link", "link1"}));
        EXPECT_EQ(file_names(dir.path()), names_before);
    }
}

// A FIFO stays a FIFO and its reader gets the sheet. The reader is open
// before font8 starts, and the sheet fits in the pipe's buffer, so font8
// neither waits for it nor is read by a thread that could wait for ever.
TEST(Font8Output, FifoIsWrittenWhereItIs) {
    if (font8_is_windows_build()) GTEST_SKIP() << "Windows has no FIFOs in its file system";
    const FontFolder folder;
    const ScratchDir& dir = folder.dir;
    const std::string expected = reference_sheet(dir);
    ASSERT_LT(expected.size(), 65536U);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    const int reader = ::open((dir / "pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const ToolRun ended = run_font8(dir.path(), {"sheet", "a.fnt", "-o", "pipe"});
    std::string received(expected.size() + 1, '\0');
    const ssize_t count = ::read(reader, received.data(), received.size());
    ::close(reader);
    received.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_EQ(file_names(dir.path()), (std::vector<std::string>{"a.fnt", "pipe"}));
}

struct DeviceCase {
    const char* what;
    unsigned minor;  // of the memory devices, major 1
    int expected_status;
    std::string expected_error;
};

class DeviceOutputTest : public ::testing::TestWithParam<DeviceCase> {};

// Device nodes made in the scratch folder: the null device takes the font
// file, the full device refuses it with the system's reason; both stay devices.
TEST_P(DeviceOutputTest, IsWrittenWhereItIs) {
    const FontFolder folder;
    const ScratchDir& dir = folder.dir;
    const DeviceCase& c = GetParam();
    if (font8_is_windows_build())
        GTEST_SKIP() << "Windows has no device nodes in its file system; its device names are tested instead";
    if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
    if (::mknod((dir / "device").c_str(), S_IFCHR | 0666, makedev(1, c.minor)) != 0)
        GTEST_SKIP() << "this system refuses mknod in a scratch folder";
    fs::copy_file(TINY_PSF, dir / "tiny.psf");
    const ToolRun ended = run_font8(dir.path(), {"build", "tiny.psf", "-o", "device", "--order", "native"});
    EXPECT_EQ(ended.exit_status, c.expected_status);
    EXPECT_EQ(ended.error_output, c.expected_error);
    struct stat status {};
    ASSERT_EQ(::stat((dir / "device").c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(status.st_rdev, makedev(1, c.minor));
    EXPECT_EQ(file_names(dir.path()), (std::vector<std::string>{"a.fnt", "device", "tiny.psf"}));
}

INSTANTIATE_TEST_SUITE_P(
    Font8, DeviceOutputTest,
    ::testing::Values(DeviceCase{"null_device", 3, 0,
                                 "font8: device: 4 characters written, 0 missing, 0 cut\n"},
                      DeviceCase{"full_device", 7, 2, "font8: device: No space left on device\n"}),
    NameFromWhat());

class WindowsDeviceTest : public ::testing::TestWithParam<const char*> {};

// Windows' device names, in any folder and with any extension, are the
// devices themselves: NUL takes the font file, and no file is made.
TEST_P(WindowsDeviceTest, IsWrittenWhereItIs) {
    if (!font8_is_windows_build()) GTEST_SKIP() << "device names are Windows' own";
    const FontFolder folder;
    const ScratchDir& dir = folder.dir;
    fs::copy_file(TINY_PSF, dir / "tiny.psf");
    fs::create_directory(dir / "sub");
    const std::string name = GetParam();
    const ToolRun ended = run_font8(dir.path(), {"build", "tiny.psf", "-o", name, "--order", "native"});
    EXPECT_EQ(ended.exit_status, 0) << ended.error_output;
    EXPECT_EQ(ended.error_output, "font8: " + name + ": 4 characters written, 0 missing, 0 cut\n");
    EXPECT_EQ(file_names(dir.path()), (std::vector<std::string>{"a.fnt", "sub", "tiny.psf"}));
    EXPECT_TRUE(file_names(dir / "sub").empty());
}

INSTANTIATE_TEST_SUITE_P(Font8, WindowsDeviceTest, ::testing::Values("NUL", "nul", "nul.fnt", "sub\\NUL"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return "name_" + std::to_string(info.index);
                         });

// --- Failed writes to the standard streams ---

enum class Trouble { closed_pipe, file_size_limit };

struct StreamCase {
    const char* what;
    std::vector<std::string> args;
    bool on_error_stream;  // else standard output
    Trouble trouble;
    std::string expected_error;  // when standard error works
    bool quietly_by_sigpipe = false;
    bool sigpipe_blocked = false;  // by the parent that starts font8
};

class FailingStreamTest : public ::testing::TestWithParam<StreamCase> {};

// Exit 2, with the system's reason on standard error when that still works,
// or SIGPIPE when standard output's reader has gone; no file left behind.
TEST_P(FailingStreamTest, GivesTheReasonAndStatus2) {
    const FontFolder folder;
    const ScratchDir& dir = folder.dir;
    const StreamCase& c = GetParam();
    if (c.trouble == Trouble::file_size_limit && font8_is_windows_build())
        GTEST_SKIP() << "Windows has no limit of a file's size to set";
    fs::copy_file(TINY_PSF, dir / "tiny.psf");
    ChildSetup setup;
    if (c.sigpipe_blocked) setup.blocked_signals = {SIGPIPE};
    int pipe_ends[2] = {-1, -1};
    const ScratchDir elsewhere;
    std::FILE* limited = nullptr;
    if (c.trouble == Trouble::closed_pipe) {
        ASSERT_EQ(::pipe(pipe_ends), 0);
        ::close(pipe_ends[0]);
        (c.on_error_stream ? setup.error_output : setup.output) = pipe_ends[1];
    } else {
        limited = std::fopen((elsewhere / "limited").c_str(), "wb");
        ASSERT_NE(limited, nullptr);
        setup.output = fileno(limited);
        setup.file_size_limit = 1000;
    }
    const auto names_before = file_names(dir.path());
    const ToolRun ended = run_font8(dir.path(), c.args, setup);
    if (pipe_ends[1] >= 0) ::close(pipe_ends[1]);
    if (limited != nullptr) std::fclose(limited);

    if (c.quietly_by_sigpipe && font8_is_windows_build()) {
        EXPECT_EQ(ended.exit_status, 2) << "Windows has no SIGPIPE: the quiet end is with status 2";
    } else if (c.quietly_by_sigpipe) {
        EXPECT_EQ(ended.signal, SIGPIPE);
    } else {
        EXPECT_EQ(ended.exit_status, 2);
        EXPECT_EQ(ended.signal, 0);
    }
    EXPECT_EQ(ended.error_output, c.expected_error);
    EXPECT_EQ(file_names(dir.path()), names_before);
}

// A reader of standard output that has gone ends font8 as any filter: by
// SIGPIPE, with nothing said (`font8 show FILE | head -1`).
const std::string NOTHING_SAID;
const std::string TOO_LARGE = "font8: standard output: File too large\n";

INSTANTIATE_TEST_SUITE_P(
    Font8, FailingStreamTest,
    ::testing::Values(
        StreamCase{
            "show_into_a_closed_pipe", {"show", "a.fnt"}, false, Trouble::closed_pipe, NOTHING_SAID, true},
        StreamCase{"one_character_into_a_closed_pipe",
                   {"show", "a.fnt", "--count", "1"},
                   false,
                   Trouble::closed_pipe,
                   NOTHING_SAID,
                   true},
        StreamCase{"sheet_into_a_closed_pipe",
                   {"sheet", "a.fnt", "-o", "-"},
                   false,
                   Trouble::closed_pipe,
                   NOTHING_SAID,
                   true},
        StreamCase{"font_into_a_closed_pipe",
                   {"build", "tiny.psf", "-o", "-"},
                   false,
                   Trouble::closed_pipe,
                   NOTHING_SAID,
                   true},
        StreamCase{"help_into_a_closed_pipe", {"--help"}, false, Trouble::closed_pipe, NOTHING_SAID, true},
        // SIGPIPE blocked by the parent, whose mask font8 inherits: font8
        // ends as a filter all the same.
        StreamCase{"show_into_a_closed_pipe_with_sigpipe_blocked",
                   {"show", "a.fnt"},
                   false,
                   Trouble::closed_pipe,
                   NOTHING_SAID,
                   true,
                   true},
        StreamCase{"font_into_a_closed_pipe_with_sigpipe_blocked",
                   {"build", "tiny.psf", "-o", "-"},
                   false,
                   Trouble::closed_pipe,
                   NOTHING_SAID,
                   true,
                   true},
        StreamCase{
            "show_beyond_the_file_size_limit", {"show", "a.fnt"}, false, Trouble::file_size_limit, TOO_LARGE},
        StreamCase{"sheet_file_beyond_the_file_size_limit",
                   {"sheet", "a.fnt", "-o", "sheet.png", "--scale", "8"},
                   false,
                   Trouble::file_size_limit,
                   "font8: sheet.png: File too large\n"},
        StreamCase{
            "summary_into_a_closed_pipe", {"build", "tiny.psf", "-o", "-"}, true, Trouble::closed_pipe, ""},
        StreamCase{"summary_of_a_new_file_into_a_closed_pipe",
                   {"build", "tiny.psf", "-o", "tiny.fnt", "--order", "native"},
                   true,
                   Trouble::closed_pipe,
                   ""},
        StreamCase{"error_into_a_closed_pipe", {"show", "missing.fnt"}, true, Trouble::closed_pipe, ""}),
    NameFromWhat());

// --- Runs ended by a signal ---

// Whether process `pid` holds a file of `folder` open other than `input`
// and `output`: its output's temporary file, named or not ("#NNN (deleted)"
// then). The output itself is opened for a moment to compare it with the
// input, before the temporary file and its removal exist.
bool writes_in(pid_t pid, const fs::path& folder, const fs::path& input, const fs::path& output) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code unreadable;
        const fs::path open_file = fs::read_symlink(entry.path(), unreadable);
        if (!unreadable && open_file.parent_path() == folder && open_file != input && open_file != output)
            return true;
    }
    return false;
}

// Whether the file system of `folder` makes files without a name.
bool makes_unnamed_files(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

class InterruptedTest : public ::testing::TestWithParam<int> {};

// A sheet that takes seconds, ended once it writes its temporary file: the
// signal ends font8 as it would have, the temporary file is gone and the old
// sheet is untouched. SIGKILL leaves nothing where the temporary file has
// no name until it is complete.
TEST_P(InterruptedTest, LeavesNoTemporaryFile) {
    const FontFolder folder;
    const ScratchDir& dir = folder.dir;
    const int signal_number = GetParam();
    // Wine makes SIGINT the console's Ctrl-C; Windows ends a process in
    // every other way by TerminateProcess, which no program can answer.
    if (font8_is_windows_build() && signal_number != SIGINT)
        GTEST_SKIP() << "Windows has no signal but Ctrl-C for a program to answer";
    const fs::path real_folder = fs::canonical(dir.path());
    if (signal_number == SIGKILL && !makes_unnamed_files(real_folder))
        GTEST_SKIP() << "the scratch folder's file system refuses O_TMPFILE: SIGKILL leaves a named file";
    write_file(dir / "big.fnt", font_bytes(65536, 3));
    write_file(dir / "big.png", "old");
    const auto names_before = file_names(dir.path());
    Font8Child child(dir.path(), {"sheet", "big.fnt", "-o", "big.png", "--scale", "32"});
    bool writing = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!writing && std::chrono::steady_clock::now() < give_up) {
        writing = writes_in(child.pid(), real_folder, real_folder / "big.fnt", real_folder / "big.png");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(writing) << "font8 never opened a temporary file";
    ASSERT_EQ(::kill(child.pid(), signal_number), 0);
    const ToolRun ended = child.wait();
    if (font8_is_windows_build()) {
        // Ended by font8's handler with STATUS_CONTROL_C_EXIT, of which a
        // POSIX parent sees the low byte; Wine's own handler, which would
        // end a font8 that had none, gives 0.
        constexpr int control_c_exit = 0xC000013A & 0xFF;
        EXPECT_EQ(ended.signal, 0);
        EXPECT_EQ(ended.exit_status, control_c_exit) << ended.error_output;
    } else {
        EXPECT_EQ(ended.signal, signal_number) << ended.error_output;
    }
    EXPECT_EQ(file_names(dir.path()), names_before);
    EXPECT_EQ(read_file(dir / "big.png"), "old");
}

INSTANTIATE_TEST_SUITE_P(Font8, InterruptedTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
}  // namespace font8::testing
