// The real executable in a scratch folder: exit status, standard error and
// the font source files it leaves, checked byte for byte and by a C compiler.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "expected_layout.h"
#include "test_support.h"
#include "tool_runner.h"

namespace font2c::testing {
namespace {

namespace fs = std::filesystem;

bool on_windows() {
    return tool_under_test().is_windows_build();
}

// Standard error as the tool under test writes it: `posix` from a POSIX build,
// `windows` (the texts as Wine gives them) with CR LF line ends from a Windows build.
struct Message {
    // Implicit, so that a table cell with one text reads as that text.
    // cppcheck-suppress noExplicitConstructor
    Message(const char* both) : posix(both), windows(both) {}
    // cppcheck-suppress noExplicitConstructor
    Message(const std::string& both) : posix(both), windows(both) {}
    Message(std::string posix_text, std::string windows_text)
        : posix(std::move(posix_text)), windows(std::move(windows_text)) {}

    std::string expected() const {
        if (!on_windows()) return posix;
        std::string text;
        for (const char ch : windows) {
            if (ch == '\n') text.push_back('\r');
            text.push_back(ch);
        }
        return text;
    }

    std::string posix;
    std::string windows;
};

// Sizes of the files in `dir` whose names match font*.c, by name.
std::map<std::string, long> font_source_sizes(const fs::path& dir) {
    std::map<std::string, long> sizes;
    for (const auto& name : file_names(dir)) {
        if (name.rfind("font", 0) == 0 && fs::is_regular_file(dir / name) && name.size() > 2 &&
            name.compare(name.size() - 2, 2, ".c") == 0) {
            sizes[name] = static_cast<long>(fs::file_size(dir / name));
        }
    }
    return sizes;
}

TEST(Tool, SixteenBytesGiveTheGoldenFile) {
    ScratchDir dir;
    std::string font;
    for (char byte = 0; byte < 16; ++byte) font.push_back(byte);
    write_file(dir / "font.fnt", font);
    const ToolRun run = run_tool(dir.path(), {"font.fnt"});
    SCOPED_TRACE(standard_error_of(run));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_output, "");
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(file_names(dir.path()), (std::vector<std::string>{"font.fnt", "font01.c"}));
    const std::string golden = read_file(fs::path(FONT2C_TEST_DIR) / "golden/font01_16_bytes.c");
    EXPECT_EQ(read_file(dir / "font01.c"), golden);
    // The layout that the other tests expect agrees with the golden file.
    EXPECT_EQ(expected_font_sources(font), std::vector<std::string>{golden});
}

struct SizeCase {
    const char* what;
    long font_size;
    std::map<std::string, long> files;
};

// Names and sizes of font source files: 94,506 bytes for a full file that is
// not the last, 10 more from font 33 on (five-digit codes), 12 more for font 100.
std::map<std::string, long> full_files(int first, int last) {
    std::map<std::string, long> files;
    for (int n = first; n <= last; ++n) {
        files[font_source_names(n).back()] = n < 33 ? 94506 : n < 100 ? 94516 : 94518;
    }
    return files;
}

std::map<std::string, long> with(std::map<std::string, long> files, const std::string& name, long size) {
    files[name] = size;
    return files;
}

class SizeTest : public ::testing::TestWithParam<SizeCase> {};

// Sizes from the counts above, and every byte of every file against the
// layout stated apart from the writer.
TEST_P(SizeTest, GivesTheseFontSourceFilesByteForByte) {
    const SizeCase& c = GetParam();
    ScratchDir dir;
    const std::string font = font_bytes(static_cast<std::size_t>(c.font_size));
    write_file(dir / "font.fnt", font);
    const ToolRun run = run_tool(dir.path(), {"font.fnt"});
    SCOPED_TRACE(standard_error_of(run));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_output, "");
    ASSERT_EQ(font_source_sizes(dir.path()), c.files);
    const std::vector<std::string> expected = expected_font_sources(font);
    const std::vector<std::string> names = font_source_names(static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        // EXPECT_EQ would print both texts, some 94 KB each.
        EXPECT_TRUE(read_file(dir / names[i]) == expected[i]) << names[i] << " differs";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tool, SizeTest,
    ::testing::Values(
        SizeCase{"empty", 0, {}}, SizeCase{"one character", 8, {{"font01.c", 440}}},
        SizeCase{"two characters", 16, {{"font01.c", 486}}},
        SizeCase{"three characters", 24, {{"font01.c", 532}}},
        SizeCase{"character 0x100 last", 2056, {{"font01.c", 12227}}},
        SizeCase{"one full file", 16384, {{"font01.c", 94679}}},
        SizeCase{"one character more", 16392, with(full_files(1, 1), "font02.c", 440)},
        SizeCase{"three characters more", 16408, with(full_files(1, 1), "font02.c", 532)},
        SizeCase{"two full files", 32768, with(full_files(1, 1), "font02.c", 94679)},
        SizeCase{"partial character after a full file", 16389, with(full_files(1, 1), "font02.c", 425)},
        SizeCase{"font 33 with five-digit codes", 32 * 16384 + 8, with(full_files(1, 32), "font33.c", 444)},
        SizeCase{"full font 33 and a partial font 34", 33 * 16384 + 3,
                 with(full_files(1, 33), "font34.c", 419)},
        SizeCase{"font 100", 99 * 16384 + 16, with(full_files(1, 99), "font100.c", 492)}),
    NameFromWhat());

class CompilerOracleTest : public ::testing::TestWithParam<FontFileSize> {};

TEST_P(CompilerOracleTest, ArraysHoldTheFontFileAndTheTrailer) {
    ScratchDir dir;
    const std::string font = font_bytes(GetParam().bytes, 5);
    write_file(dir / "font.fnt", font);
    const ToolRun run = run_tool(dir.path(), {"font.fnt"});
    ASSERT_EQ(run.exit_status, 0) << standard_error_of(run);
    const auto expected = expected_arrays(font, true);
    EXPECT_TRUE(
        arrays_compile_and_match(dir.path(), font_source_names(static_cast<int>(expected.size())), expected));
}

INSTANTIATE_TEST_SUITE_P(Tool, CompilerOracleTest,
                         ::testing::Values(FontFileSize{"one character", 8},
                                           FontFileSize{"partial second character", 13},
                                           FontFileSize{"partial character 0x100", 2052},
                                           FontFileSize{"character 0x100 last", 2056},
                                           FontFileSize{"one full file", 16384},
                                           FontFileSize{"partial character after a full file", 16390},
                                           FontFileSize{"partial character after two full files", 32768 + 3}),
                         NameFromWhat());

struct FailureCase {
    const char* what;
    std::function<void(const fs::path&)> set_up;
    std::vector<std::string> args;
    int status;
    Message error_output;
    std::map<std::string, long> files;  // font source files left, with their sizes
};

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, ReportsAndLeavesTheseFiles) {
    const FailureCase& c = GetParam();
    ScratchDir dir;
    c.set_up(dir.path());
    if (IsSkipped()) return;
    const ToolRun run = run_tool(dir.path(), c.args);
    SCOPED_TRACE(standard_error_of(run));
    EXPECT_EQ(run.exit_status, c.status);
    EXPECT_EQ(run.error_output, c.error_output.expected());
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(font_source_sizes(dir.path()), c.files);
}

void nothing(const fs::path& /*dir*/) {}

void font_file(const fs::path& dir, const std::string& name, std::size_t size) {
    write_file(dir / name, font_bytes(size));
}

// font01.c a device node like /dev/full, which takes no data, made in the
// scratch folder.
void font01_on_a_full_disk(const fs::path& dir) {
    font_file(dir, "font.fnt", 16);
    if (::mknod((dir / "font01.c").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) {
        GTEST_SKIP() << "not run: making a device node needs root (" << std::strerror(errno) << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tool, FailureTest,
    ::testing::Values(FailureCase{"missing font file",
                                  nothing,
                                  {"missing.fnt"},
                                  255,
                                  {"open: No such file or directory\n", "open: File not found.\n"},
                                  {}},
                      FailureCase{"folder as font file",
                                  [](const fs::path& d) { fs::create_directory(d / "fonts"); },
                                  {"fonts"},
                                  255,
                                  {"Checking file size: Is a directory\n", "open: Access denied.\n"},
                                  {}},
                      // Windows programs expand no wildcards: the pattern is taken as a path.
                      FailureCase{"wildcard taken as typed",
                                  [](const fs::path& d) {
                                      font_file(d, "a.fnt", 8);
                                      font_file(d, "b.fnt", 8);
                                  },
                                  {"*.fnt"},
                                  255,
                                  {"open: No such file or directory\n", "open: Invalid name.\n"},
                                  {}},
                      FailureCase{"empty font file",
                                  [](const fs::path& d) { font_file(d, "empty.fnt", 0); },
                                  {"empty.fnt"},
                                  0,
                                  "",
                                  {}},
                      FailureCase{"path with blanks",
                                  [](const fs::path& d) { font_file(d, "my font.fnt", 16); },
                                  {"my font.fnt"},
                                  0,
                                  "",
                                  {{"font01.c", 486}}},
                      FailureCase{"font source file replaced",
                                  [](const fs::path& d) {
                                      font_file(d, "font.fnt", 8);
                                      write_file(d / "font01.c", std::string(5000, 'x'));
                                  },
                                  {"font.fnt"},
                                  0,
                                  "",
                                  {{"font01.c", 440}}},
                      FailureCase{"second font source file cannot be created",
                                  [](const fs::path& d) {
                                      font_file(d, "font.fnt", 16392);
                                      fs::create_directory(d / "font02.c");
                                  },
                                  {"font.fnt"},
                                  1,
                                  {"fopen: Is a directory\n", "fopen: Access denied.\n"},
                                  {{"font01.c", 94506}}},
                      FailureCase{"disk full",
                                  font01_on_a_full_disk,
                                  {"font.fnt"},
                                  1,
                                  {"write: No space left on device\n", "write: Disk full.\n"},
                                  {}}),
    NameFromWhat());

// The font source files are created with 0666 less the umask, as any file
// a user makes: not with a mode of font2c's own.
struct UmaskCase {
    const char* what;
    mode_t umask;
    mode_t mode;
};

// Sets the process's umask, inherited by the runs it starts, for as long as it lives.
class Umask {
public:
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t previous_;
};

class UmaskTest : public ::testing::TestWithParam<UmaskCase> {};

TEST_P(UmaskTest, FontSourceFilesHaveTheModeTheUmaskLeaves) {
    if (on_windows()) GTEST_SKIP() << "Windows files have no POSIX mode";
    const UmaskCase& c = GetParam();
    ScratchDir dir;
    font_file(dir.path(), "font.fnt", 16392);
    const ToolRun run = [&] {
        const Umask umask(c.umask);
        return run_tool(dir.path(), {"font.fnt"});
    }();
    SCOPED_TRACE(standard_error_of(run));
    ASSERT_EQ(run.exit_status, 0);
    for (const char* name : {"font01.c", "font02.c"}) {
        struct stat status {};
        ASSERT_EQ(::stat((dir / name).c_str(), &status), 0) << name;
        EXPECT_EQ(status.st_mode & 07777, c.mode)
            << name << std::oct << ": mode 0" << (status.st_mode & 07777);
    }
}

INSTANTIATE_TEST_SUITE_P(Tool, UmaskTest,
                         ::testing::Values(UmaskCase{"umask 022", 022, 0644},
                                           UmaskCase{"umask 077", 077, 0600},
                                           UmaskCase{"umask 002", 002, 0664}, UmaskCase{"umask 000", 0, 0666},
                                           UmaskCase{"umask 027", 027, 0640}),
                         NameFromWhat());

// The run never empties its own input, under whatever name it reaches it.
struct SameFileCase {
    const char* what;
    std::size_t font_size;
    std::function<void(const fs::path&)> set_up;
    std::string arg;
    std::string refused;  // the font source file that is the font file
};

// Gives the font file the name font01.c; "input" stays a second name of it.
void font_file_named_font01(const fs::path& dir) {
    fs::rename(dir / "input", dir / "font01.c");
    fs::create_hard_link(dir / "font01.c", dir / "input");
}

class SameFileTest : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(SameFileTest, RefusesBeforeWritingAnything) {
    const SameFileCase& c = GetParam();
    ScratchDir dir;
    const std::string font = font_bytes(c.font_size);
    write_file(dir / "input", font);
    c.set_up(dir.path());
    const std::vector<std::string> before = file_names(dir.path());

    const ToolRun run = run_tool(dir.path(), {c.arg});
    SCOPED_TRACE(standard_error_of(run));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.error_output, Message("fopen: " + c.refused + " is the font file\n").expected());
    EXPECT_EQ(read_file(dir / "input"), font);
    EXPECT_EQ(file_names(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Tool, SameFileTest,
    ::testing::Values(
        SameFileCase{"named directly", 16, font_file_named_font01, "font01.c", "font01.c"},
        SameFileCase{"named through another path", 16, font_file_named_font01, "./font01.c", "font01.c"},
        SameFileCase{"hard link", 16,
                     [](const fs::path& d) { fs::create_hard_link(d / "input", d / "font01.c"); }, "input",
                     "font01.c"},
        SameFileCase{"symbolic link", 16,
                     [](const fs::path& d) { fs::create_symlink("input", d / "font01.c"); }, "input",
                     "font01.c"},
        SameFileCase{"second font source file", 16385,
                     [](const fs::path& d) { fs::create_hard_link(d / "input", d / "font02.c"); }, "input",
                     "font02.c"}),
    NameFromWhat());

// The program's path as the usage line shows it: on Windows the full path of
// the executable, as Wine maps it.
std::string program_path() {
    if (!on_windows()) return tool_under_test().path.string();
    std::string path = "Z:" + tool_under_test().path.string();
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

TEST(Tool, WrongArgumentCountGivesTheUsageLine) {
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"a.fnt", "b.fnt"}}) {
        ScratchDir dir;
        font_file(dir.path(), "a.fnt", 16);
        const ToolRun run = run_tool(dir.path(), args);
        SCOPED_TRACE(standard_error_of(run));
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.error_output, Message("usage:" + program_path() + " <FONT_FILE>\n").expected());
        EXPECT_EQ(font_source_sizes(dir.path()), (std::map<std::string, long>{}));
    }
}

// A pipe reads only once: the conversion pass finds nothing of what the size
// pass counted, and the run must not pass for a conversion.
TEST(Tool, FontFileThatReadsOnlyOnceIsNotConverted) {
    if (on_windows()) GTEST_SKIP() << "Windows has no path that names an inherited pipe";
    ScratchDir dir;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string font = font_bytes(40);
    ASSERT_EQ(::write(ends[1], font.data(), font.size()), static_cast<ssize_t>(font.size()));
    ::close(ends[1]);
    const ToolRun run = run_tool(dir.path(), {"/dev/fd/" + std::to_string(ends[0])});
    SCOPED_TRACE(standard_error_of(run));
    ::close(ends[0]);
    EXPECT_EQ(run.exit_status, 255);
    EXPECT_EQ(run.error_output, "read: the font file changed between the two passes\n");
    EXPECT_EQ(file_names(dir.path()), std::vector<std::string>{});
}

// Opens `fifo` for writing as soon as a reader has it open, sends `font` and
// closes, so that the reader then finds the end. Gives up once `finished`.
void feed_named_pipe(const fs::path& fifo, const std::string& font, const std::atomic<bool>& finished) {
    int fd = -1;
    while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        if (errno != ENXIO || finished) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    EXPECT_EQ(::write(fd, font.data(), font.size()), static_cast<ssize_t>(font.size()));
    ::close(fd);
}

// A named pipe reads only once: its second open must not wait for a writer
// that never comes. Should the run wait all the same, a watchdog sets it free
// after a while by opening the pipe for writing, and the test fails.
TEST(Tool, NamedPipeAsFontFileIsNotConvertedAndDoesNotHang) {
    if (on_windows()) GTEST_SKIP() << "Windows has no named pipes in the file system";
    ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "font.pipe").c_str(), 0600), 0);
    const std::string font = font_bytes(40);
    std::atomic<bool> finished{false};
    std::atomic<bool> hung{false};
    std::thread writer([&] {
        feed_named_pipe(dir / "font.pipe", font, finished);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!finished && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        while (!finished) {
            hung = true;
            const int fd = ::open((dir / "font.pipe").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const ToolRun run = run_tool(dir.path(), {"font.pipe"});
    SCOPED_TRACE(standard_error_of(run));
    finished = true;
    writer.join();
    EXPECT_FALSE(hung) << "the second open waited for another writer";
    EXPECT_EQ(run.exit_status, 255);
    EXPECT_EQ(run.error_output, "read: the font file changed between the two passes\n");
    EXPECT_EQ(file_names(dir.path()), std::vector<std::string>{"font.pipe"});
}

// When the system cannot tell whether a font source file would be the font
// file (stat of font02.c fails: it is a loop of symbolic links), the run
// refuses before it writes anything, even font01.c, which it could create.
TEST(Tool, FontSourceFileOfUnknownIdentityIsRefusedBeforeAnyWrite) {
    if (on_windows()) GTEST_SKIP() << "Wine reports a loop of links in its own way";
    ScratchDir dir;
    const std::string font = font_bytes(16385);
    write_file(dir / "font.fnt", font);
    fs::create_symlink("font02.c", dir / "font02.c");
    const ToolRun run = run_tool(dir.path(), {"font.fnt"});
    SCOPED_TRACE(standard_error_of(run));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.error_output, "fopen: font02.c: Too many levels of symbolic links\n");
    EXPECT_EQ(file_names(dir.path()), (std::vector<std::string>{"font.fnt", "font02.c"}));
    EXPECT_EQ(read_file(dir / "font.fnt"), font);
}

// 2^31 bytes do not fit the run's signed 32-bit counts: the platform's own
// text for it, through the real executable. The file is sparse, so it takes
// no disk space, but the size pass reads all of it: the test is labelled slow.
TEST(Tool, FontFileOfTwoGibibytesIsRefused) {
    ScratchDir dir;
    { std::ofstream(dir / "huge.fnt").close(); }
    fs::resize_file(dir / "huge.fnt", std::uintmax_t{1} << 31);
    const ToolRun run = run_tool(dir.path(), {"huge.fnt"});
    SCOPED_TRACE(standard_error_of(run));
    EXPECT_EQ(run.exit_status, 255);
    EXPECT_EQ(run.error_output, Message("Checking file size: File too large\n").expected());
    EXPECT_EQ(file_names(dir.path()), std::vector<std::string>{"huge.fnt"});
}

}  // namespace
}  // namespace font2c::testing
