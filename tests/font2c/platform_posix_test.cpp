// The POSIX layer's own rules: which stat results are one file, writing a
// whole buffer through writes that take less than asked or are interrupted,
// a close that fails, calls interrupted many times in a row, and the second
// open of a named pipe.
#include "platform_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "converter.h"
#include "expected_layout.h"
#include "test_support.h"

namespace font2c::testing {
namespace {

struct IdentityCase {
    const char* what;
    dev_t device_a;
    ino_t inode_a;
    dev_t device_b;
    ino_t inode_b;
    bool same;
};

class IdentityTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(IdentityTest, SameFileMeansSameDeviceAndInode) {
    const IdentityCase& c = GetParam();
    struct stat a {};
    struct stat b {};
    a.st_dev = c.device_a;
    a.st_ino = c.inode_a;
    b.st_dev = c.device_b;
    b.st_ino = c.inode_b;
    EXPECT_EQ(posix::is_same_file(a, b), c.same);
    EXPECT_EQ(posix::is_same_file(b, a), c.same);
}

INSTANTIATE_TEST_SUITE_P(
    Posix, IdentityTest,
    ::testing::Values(IdentityCase{"same device and inode", 2049, 131, 2049, 131, true},
                      IdentityCase{"same inode on another device", 2049, 131, 42, 131, false},
                      IdentityCase{"another inode on the same device", 2049, 131, 2049, 132, false},
                      IdentityCase{"both differ", 2049, 131, 42, 132, false}),
    NameFromWhat());

// A stand-in for write(2) that takes at most `chunk` bytes a call, is
// interrupted every third call, and fails with ENOSPC once `room` bytes are used.
struct Disk {
    std::string data;
    std::size_t chunk = 0;
    std::size_t room = 0;
    int calls = 0;
};
Disk disk;

ssize_t write_to_disk(int /*fd*/, const void* data, std::size_t size) {
    if (++disk.calls % 3 == 0) {
        errno = EINTR;
        return -1;
    }
    if (disk.data.size() == disk.room) {
        errno = ENOSPC;
        return -1;
    }
    const std::size_t count = std::min({size, disk.chunk, disk.room - disk.data.size()});
    disk.data.append(static_cast<const char*>(data), count);
    return static_cast<ssize_t>(count);
}

struct WriteCase {
    const char* what;
    std::size_t size;
    std::size_t chunk;
    std::size_t room;
    bool written;
};

class WriteAllTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteAllTest, ResumesShortAndInterruptedWrites) {
    const WriteCase& c = GetParam();
    disk = Disk{"", c.chunk, c.room, 0};
    const std::string text = font_bytes(c.size);
    errno = 0;
    EXPECT_EQ(posix::write_all(7, text.data(), text.size(), write_to_disk), c.written);
    if (c.written) {
        EXPECT_EQ(disk.data, text);
    } else {
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(disk.data, text.substr(0, c.room));
    }
}

INSTANTIATE_TEST_SUITE_P(Posix, WriteAllTest,
                         ::testing::Values(WriteCase{"in one write", 1000, 4096, 1 << 20, true},
                                           WriteCase{"in short writes", 94679, 1000, 1 << 20, true},
                                           WriteCase{"a byte at a time", 50, 1, 1 << 20, true},
                                           WriteCase{"nothing to write", 0, 1, 0, true},
                                           WriteCase{"disk full after short writes", 5000, 1000, 3500,
                                                     false}),
                         NameFromWhat());

// Runs in `dir` for as long as it lives: the font source files go to the
// current folder.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& dir) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// Stand-ins for close(2): each releases the descriptor, as close does
// whatever it reports, then reports an error.
int close_then_report_io_error(int fd) {
    ::close(fd);
    errno = EIO;
    return -1;
}
int close_then_report_interrupt(int fd) {
    ::close(fd);
    errno = EINTR;
    return -1;
}

struct CloseCase {
    const char* what;
    posix::CloseCall close;
    std::int32_t status;
    std::vector<std::string> reports;  // as the tool writes them: "LABEL: REASON"
};

std::vector<std::string> report_lines(const ConversionResult& result) {
    std::vector<std::string> lines(result.reports.size());
    std::transform(result.reports.begin(), result.reports.end(), lines.begin(),
                   [](const ConversionReport& report) { return report.label + ": " + report.reason; });
    return lines;
}

class CloseTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseTest, FailureToCloseAFontSourceFileIsAWriteFailure) {
    const CloseCase& c = GetParam();
    ScratchDir dir;
    write_file(dir / "font.fnt", font_bytes(16));
    const InFolder in_scratch(dir.path());
    posix::SystemCalls calls = posix::system_calls();
    calls.close = c.close;
    const auto platform = posix::make_platform(calls);
    const ConversionResult result = convert("font.fnt", *platform);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(report_lines(result), c.reports);
}

INSTANTIATE_TEST_SUITE_P(
    Posix, CloseTest,
    ::testing::Values(CloseCase{"close fails", close_then_report_io_error, 1, {"write: Input/output error"}},
                      CloseCase{"close interrupted", close_then_report_interrupt, 0, {}}),
    NameFromWhat());

// Stand-ins for open(2), read(2) and write(2) that a signal interrupts
// `interruptions` times in a row before each call goes through.
struct Interrupter {
    int interruptions = 0;
    int open_left = 0;
    int read_left = 0;
    int write_left = 0;
    int interrupted = 0;

    // Whether this call is interrupted; each call that goes through arms the next.
    bool interrupts(int& left) {
        if (left > 0) {
            --left;
            ++interrupted;
            errno = EINTR;
            return true;
        }
        left = interruptions;
        return false;
    }
};
Interrupter interrupter;

int interrupted_open(const char* path, int flags, mode_t mode) {
    return interrupter.interrupts(interrupter.open_left) ? -1 : ::open(path, flags, mode);
}
ssize_t interrupted_read(int fd, void* buffer, std::size_t size) {
    return interrupter.interrupts(interrupter.read_left) ? -1 : ::read(fd, buffer, size);
}
ssize_t interrupted_write(int fd, const void* data, std::size_t size) {
    return interrupter.interrupts(interrupter.write_left) ? -1 : ::write(fd, data, size);
}

struct InterruptCase {
    const char* what;
    int interruptions;
    bool open;
    bool read;
    bool write;
};

class InterruptTest : public ::testing::TestWithParam<InterruptCase> {};

// However often in a row a call is interrupted, it is made again: the run
// converts as if nothing had happened.
TEST_P(InterruptTest, InterruptedCallsAreMadeAgain) {
    const InterruptCase& c = GetParam();
    ScratchDir dir;
    const std::string font = font_bytes(16392, 7);
    write_file(dir / "font.fnt", font);
    const InFolder in_scratch(dir.path());
    interrupter = Interrupter{c.interruptions, c.interruptions, c.interruptions, c.interruptions, 0};
    posix::SystemCalls calls = posix::system_calls();
    if (c.open) calls.open = interrupted_open;
    if (c.read) calls.read = interrupted_read;
    if (c.write) calls.write = interrupted_write;
    const auto platform = posix::make_platform(calls);
    const ConversionResult result = convert("font.fnt", *platform);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(report_lines(result), std::vector<std::string>{});
    EXPECT_GT(interrupter.interrupted, 0);
    const std::vector<std::string> expected = expected_font_sources(font);
    ASSERT_EQ(file_names(dir.path()), (std::vector<std::string>{"font.fnt", "font01.c", "font02.c"}));
    EXPECT_TRUE(read_file(dir / "font01.c") == expected.at(0)) << "font01.c differs";
    EXPECT_TRUE(read_file(dir / "font02.c") == expected.at(1)) << "font02.c differs";
}

INSTANTIATE_TEST_SUITE_P(Posix, InterruptTest,
                         ::testing::Values(InterruptCase{"open once", 1, true, false, false},
                                           InterruptCase{"open twice in a row", 2, true, false, false},
                                           InterruptCase{"read twice in a row", 2, false, true, false},
                                           InterruptCase{"read five times in a row", 5, false, true, false},
                                           InterruptCase{"write twice in a row", 2, false, false, true},
                                           InterruptCase{"write five times in a row", 5, false, false, true},
                                           InterruptCase{"every call three times in a row", 3, true, true,
                                                         true}),
                         NameFromWhat());

// The conversion pass opens a named pipe without waiting for a writer; its
// reads must then wait for data like those of any pipe, not fail at once.
TEST(Posix, NamedPipeOpenedAgainReadsBlocking) {
    ScratchDir dir;
    const std::filesystem::path fifo = dir / "font.pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Platform& platform = native_platform();
    const FileHandle file = platform.reopen_font_file(fifo.c_str());
    ASSERT_NE(file, NO_FILE) << platform.last_error_text();
    const int flags = ::fcntl(static_cast<int>(file), F_GETFL);
    platform.close_font_file(file);
    ASSERT_GE(flags, 0);
    EXPECT_EQ(flags & O_NONBLOCK, 0) << "reads would fail with EAGAIN while a writer is slow";
}

}  // namespace
}  // namespace font2c::testing
