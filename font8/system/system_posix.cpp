// font8's system on POSIX: descriptors, errno, signals and renames.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>

#include "core/failure.h"
#include "core/files.h"
#include "core/paths.h"
#include "platform_posix.h"
#include "system/system.h"

namespace font8 {
namespace {

std::string system_reason() {
    return std::strerror(errno);
}

// A file open for reading, closed however the reading ends.
class ReadDescriptor {
public:
    explicit ReadDescriptor(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0) throw Failure(path, system_reason());
    }
    ~ReadDescriptor() { ::close(fd_); }
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

// The failure of a write that left its reason in errno, when it did.
[[noreturn]] void throw_write_failure(const std::string& name) {
    throw Failure(name, errno != 0 ? system_reason() : "cannot be written");
}

// Runs `write` on `stream` and flushes it: false with errno set on failure.
bool filled(std::FILE* stream, const std::function<bool(std::FILE*)>& write) {
    errno = 0;
    return write(stream) && std::fflush(stream) == 0 && std::ferror(stream) == 0;
}

// The signals that end a run early; their handler removes the one temporary
// file that may exist, with async-signal-safe calls only, and then lets the
// signal end the program as it would have.
constexpr std::array<int, 3> ENDING_SIGNALS = {SIGINT, SIGTERM, SIGHUP};

// The temporary file's name lives in fixed storage: the handler may neither
// allocate nor lock.
std::array<char, PATH_MAX> temporary_name{};
volatile std::sig_atomic_t temporary_exists = 0;

extern "C" void remove_temporary_and_end(int signal_number) {
    if (temporary_exists != 0) ::unlink(temporary_name.data());
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);  // delivered with the default action once the handler returns
}

sigset_t ending_signals() {
    sigset_t set;
    ::sigemptyset(&set);
    for (const int signal_number : ENDING_SIGNALS) ::sigaddset(&set, signal_number);
    return set;
}

// Installs the handler once; a signal that the caller ignores (nohup) stays ignored.
void install_removal_handler() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = remove_temporary_and_end;
    action.sa_mask = ending_signals();
    for (const int signal_number : ENDING_SIGNALS) {
        struct sigaction previous {};
        if (::sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction(signal_number, &action, nullptr);
    }
}

// Holds the ending signals while the handler's view of the temporary file changes.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        const sigset_t held = ending_signals();
        ::sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t previous_{};
};

// What the finished file gets: the permission bits of the file it replaces,
// or those of a new file, and the replaced file's owner and group.
struct FileAttributes {
    mode_t permissions = 0;
    std::optional<uid_t> owner;
    std::optional<gid_t> group;
};

// Gives the new file the replaced file's owner and group before its mode:
// a change of owner clears the set-ID bits. Only root may give a file away;
// anyone else keeps the group where it is one of theirs, and otherwise
// becomes the owner, as cp without -p does.
void give_attributes(int fd, const FileAttributes& attributes) {
    if (attributes.owner && attributes.group && ::fchown(fd, *attributes.owner, *attributes.group) != 0) {
        if (::fchown(fd, static_cast<uid_t>(-1), *attributes.group) != 0) errno = 0;
    }
    ::fchmod(fd, attributes.permissions);
}

// A file without a name in `folder`, which a run killed outright leaves
// nowhere; -1 where the kernel or the file system refuses one (EOPNOTSUPP,
// EISDIR, EINVAL...) or /proc, through which it gets its name, is missing.
int open_unnamed_file(const std::string& folder) {
    if (::access("/proc/self/fd", X_OK) != 0) return -1;
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

// Makes the named temporary file `target`.XXXXXX, with its name in the
// handler's storage.
int create_named_file(const std::string& target) {
    const std::string pattern = target + ".XXXXXX";
    const EndingSignalsHeld held;
    std::memcpy(temporary_name.data(), pattern.c_str(), pattern.size() + 1);
    const int fd = ::mkostemp(temporary_name.data(), O_CLOEXEC);
    temporary_exists = fd >= 0 ? 1 : 0;
    return fd;
}

// Six letters or digits in place of `xs`, different at each call.
void guess_free_name(char* xs) {
    constexpr std::string_view SYMBOLS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::uint64_t state =
        (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(::time(nullptr));
    state = state * 6364136223846793005U + 1442695040888963407U;  // Knuth's MMIX generator
    std::uint64_t bits = state >> 16;
    for (int i = 0; i < 6; ++i) {
        xs[i] = SYMBOLS[bits % SYMBOLS.size()];
        bits /= SYMBOLS.size();
    }
}

// Links the unnamed file `fd` into its folder under a free name
// `target`.XXXXXX, kept in the handler's storage; false with errno set.
bool link_unnamed_file(int fd, const std::string& target) {
    const std::string descriptor = "/proc/self/fd/" + std::to_string(fd);
    constexpr int MOST_TRIES = 100;
    for (int tries = 0; tries < MOST_TRIES; ++tries) {
        const std::string pattern = target + ".XXXXXX";
        std::memcpy(temporary_name.data(), pattern.c_str(), pattern.size() + 1);
        // Only a guess: linkat never replaces what took the name
        // meanwhile, it fails with EEXIST and the next guess is tried.
        guess_free_name(temporary_name.data() + pattern.size() - 6);
        if (::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, temporary_name.data(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_exists = 1;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// A temporary file beside `target` with the given attributes, removed unless
// renamed; there is at most one at a time. Where the system allows, it has
// no name until it is complete, so that not even SIGKILL leaves it behind;
// elsewhere it is named beside the target from the start.
class TemporaryFile {
public:
    TemporaryFile(const std::string& target, const FileAttributes& attributes) : target_(target) {
        install_removal_handler();
        if (target.size() + std::strlen(".XXXXXX") >= temporary_name.size())
            throw Failure(target, std::strerror(ENAMETOOLONG));
        int fd = open_unnamed_file(folder_of(target));
        unnamed_ = fd >= 0;
        if (!unnamed_) fd = create_named_file(target);
        if (fd < 0) throw Failure(target, system_reason());
        give_attributes(fd, attributes);
        stream_ = ::fdopen(fd, "wb");
        if (stream_ == nullptr) {
            const std::string reason = system_reason();
            ::close(fd);
            remove();
            throw Failure(target, reason);
        }
    }
    ~TemporaryFile() {
        if (stream_ != nullptr) std::fclose(stream_);
        remove();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::FILE* stream() const { return stream_; }

    // Closes the file and gives it the target's name; false with errno set
    // when its data did not reach it or the rename failed.
    bool close_and_rename() {
        if (unnamed_ && !link_in_folder()) return false;
        std::FILE* closing = stream_;
        stream_ = nullptr;
        if (std::fclose(closing) != 0) return false;
        const EndingSignalsHeld held;
        if (std::rename(temporary_name.data(), target_.c_str()) != 0) return false;
        temporary_exists = 0;
        return true;
    }

private:
    // The unnamed file's data flushed and the file linked under a temporary name.
    bool link_in_folder() {
        if (std::fflush(stream_) != 0) return false;
        const EndingSignalsHeld held;
        return link_unnamed_file(::fileno(stream_), target_);
    }

    static void remove() {
        const EndingSignalsHeld held;
        if (temporary_exists != 0) ::unlink(temporary_name.data());
        temporary_exists = 0;
    }

    std::string target_;
    bool unnamed_ = false;
    std::FILE* stream_ = nullptr;
};

mode_t new_file_permissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// What a symbolic link points to, relative to the folder that holds it.
std::string link_destination(const std::string& link) {
    std::array<char, PATH_MAX> target{};
    const ssize_t size = ::readlink(link.c_str(), target.data(), target.size());
    if (size < 0) throw Failure(link, system_reason());
    if (static_cast<std::size_t>(size) == target.size()) throw Failure(link, std::strerror(ENAMETOOLONG));
    std::string destination(target.data(), static_cast<std::size_t>(size));
    const std::size_t slash = link.rfind('/');
    if (destination.starts_with('/') || slash == std::string::npos) return destination;
    return link.substr(0, slash + 1) + destination;
}

// `path` with every symbolic link at its end followed, also a dangling one.
std::string final_target(const std::string& path) {
    constexpr int MOST_LINKS = 40;  // as the kernel's ELOOP limit
    std::string target = path;
    for (int links = 0; links <= MOST_LINKS; ++links) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
        target = link_destination(target);
    }
    throw Failure(path, std::strerror(ELOOP));
}

// Ends the program as SIGPIPE ends any filter whose reader has gone
// (`font8 show FILE | head -1`): quietly, status 141 in the shell. SIGPIPE
// is ignored only so that a closed pipe named as an output file is reported.
void end_as_a_filter_without_reader() {
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe_signal;
    ::sigemptyset(&pipe_signal);
    ::sigaddset(&pipe_signal, SIGPIPE);
    ::sigprocmask(SIG_UNBLOCK, &pipe_signal, nullptr);
    ::raise(SIGPIPE);
}

void write_standard_output(const std::function<bool(std::FILE*)>& write) {
    if (filled(stdout, write)) return;
    if (errno == EPIPE) end_as_a_filter_without_reader();
    throw_write_failure(std::string(STANDARD_OUTPUT_NAME));
}

// A device, a FIFO or a terminal: written where it is, never replaced.
void write_in_place(const std::string& path, const std::string& target,
                    const std::function<bool(std::FILE*)>& write) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw Failure(path, system_reason());
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        const std::string reason = system_reason();
        ::close(fd);
        throw Failure(path, reason);
    }
    const bool written = filled(stream, write);
    const int write_error = errno;
    const bool closed = std::fclose(stream) == 0;
    if (!written) errno = write_error;
    if (!written || !closed) throw_write_failure(path);
}

void write_by_renaming(const std::string& path, const std::string& target, const FileAttributes& attributes,
                       const std::function<bool(std::FILE*)>& write) {
    TemporaryFile file(target, attributes);
    if (!filled(file.stream(), write) || !file.close_and_rename()) throw_write_failure(path);
}

std::string read_whole_file(const std::string& path) {
    const ReadDescriptor file(path);
    struct stat status {};
    if (::fstat(file.fd(), &status) != 0) throw Failure(path, system_reason());
    std::string bytes;
    if (S_ISREG(status.st_mode)) {
        // A regular file tells its size: one beyond the limit is refused unread.
        if (static_cast<std::uint64_t>(status.st_size) > INPUT_LIMIT) throw Failure(path, OVER_INPUT_LIMIT);
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    char block[65536];
    for (;;) {
        const ssize_t count = ::read(file.fd(), block, sizeof block);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) throw Failure(path, system_reason());
        if (count == 0) return bytes;
        // Anything else (a pipe, a device, a file still growing) stops at the limit.
        if (static_cast<std::size_t>(count) > INPUT_LIMIT - bytes.size())
            throw Failure(path, OVER_INPUT_LIMIT);
        bytes.append(block, static_cast<std::size_t>(count));
    }
}

std::string start_of_regular_file(const std::string& path, std::size_t most) {
    // Only a regular file is opened: opening a FIFO, even to close it at
    // once, would let its writer in and then leave it writing to no reader.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return {};
    struct stat status {};
    std::string bytes;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        bytes.resize(most);
        const ssize_t count = ::read(fd, bytes.data(), bytes.size());
        bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    }
    ::close(fd);
    return bytes;
}

PathKind kind_of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return errno == ENOENT ? PathKind::missing : PathKind::other;
    if (S_ISDIR(status.st_mode)) return PathKind::folder;
    return S_ISREG(status.st_mode) ? PathKind::regular : PathKind::other;
}

bool is_same_file(const std::string& output, const std::string& input) {
    struct stat output_status {};
    const bool exists = output == STANDARD_OUTPUT ? ::fstat(STDOUT_FILENO, &output_status) == 0
                                                  : ::stat(output.c_str(), &output_status) == 0;
    struct stat input_status {};
    return exists && ::stat(input.c_str(), &input_status) == 0 &&
           font2c::posix::is_same_file(input_status, output_status);
}

// A folder open for listing, closed however the listing ends.
class FolderListing {
public:
    explicit FolderListing(const std::string& folder) : dir_(::opendir(folder.c_str())) {
        if (dir_ == nullptr) throw Failure(folder, system_reason());
    }
    ~FolderListing() { ::closedir(dir_); }
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    std::vector<std::string> names() {
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir_)) names.emplace_back(entry->d_name);
        return names;
    }

private:
    DIR* dir_;
};

// As cp without -f and editors without a "!": a file that the user may not
// write is not replaced behind their back, although its folder would allow it.
void refuse_read_only(const std::string& path, const std::string& target) {
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        throw Failure(path, READ_ONLY_OUTPUT);
}

void write_output(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    if (path == STANDARD_OUTPUT) return write_standard_output(write);
    const std::string target = final_target(path);
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0)
        return write_by_renaming(path, target, {new_file_permissions(), std::nullopt, std::nullopt}, write);
    if (!S_ISREG(status.st_mode)) return write_in_place(path, target, write);
    refuse_read_only(path, target);
    write_by_renaming(path, target, {status.st_mode & 0777, status.st_uid, status.st_gid}, write);
}

class PosixSystem final : public System {
public:
    std::string read_whole_file(const std::string& path) override { return font8::read_whole_file(path); }
    std::string start_of_regular_file(const std::string& path, std::size_t most) override {
        return font8::start_of_regular_file(path, most);
    }
    PathKind kind_of(const std::string& path) override { return font8::kind_of(path); }
    bool is_same_file(const std::string& output, const std::string& input) override {
        return font8::is_same_file(output, input);
    }
    std::vector<std::string> names_in(const std::string& folder) override {
        return FolderListing(folder).names();
    }
    void write_output(const std::string& path, const std::function<bool(std::FILE*)>& write) override {
        font8::write_output(path, write);
    }
    bool write_standard_error(std::string_view text) override {
        return font2c::posix::write_all(STDERR_FILENO, text.data(), text.size(), ::write);
    }
    void report_write_signals_as_failures() override {
        std::signal(SIGPIPE, SIG_IGN);
        std::signal(SIGXFSZ, SIG_IGN);
    }
};

}  // namespace

System& native_system() {
    static PosixSystem system;
    return system;
}

}  // namespace font8
