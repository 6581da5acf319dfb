// The platform layer on POSIX systems: descriptors, errno and strerror.
#include "platform_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform.h"

namespace font2c {
namespace {

// Retries a call for as long as signals interrupt it.
template <typename Call>
auto retry_on_interrupt(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

}  // namespace

namespace posix {

bool is_same_file(const struct stat& a, const struct stat& b) {
    // Hard links share both numbers, and stat has already followed symbolic links, so other names
    // of one file compare equal.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool write_all(int fd, const char* data, std::size_t size, WriteCall write) {
    while (size > 0) {
        // EINTR means that nothing was written, so the retry may start at the same byte. A short
        // write moves on instead: 4 of 10 bytes taken leaves 6 for the next round.
        const ssize_t written = retry_on_interrupt([&] { return write(fd, data, size); });
        if (written < 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace posix

namespace {

class PosixPlatform final : public Platform {
public:
    explicit PosixPlatform(const posix::SystemCalls& calls) : calls_(calls) {}

    FileHandle open_font_file(const char* path) override {
        // O_NOCTTY keeps a terminal opened by name from becoming the controlling one, and
        // O_CLOEXEC keeps the descriptor out of executed programs. The mode is 0 because nothing
        // is created.
        return opened(
            retry_on_interrupt([&] { return calls_.open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY, 0); }));
    }

    // Without O_NONBLOCK, opening a named pipe waits for a writer, for ever
    // once the one that fed the size pass has gone. With it, the open returns
    // at once; reads then block again as usual, and find the end of the file
    // where no writer is left.
    FileHandle reopen_font_file(const char* path) override {
        const FileHandle file = opened(retry_on_interrupt(
            [&] { return calls_.open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0); }));
        if (file == NO_FILE) return NO_FILE;
        const int flags = ::fcntl(descriptor(file), F_GETFL);
        // F_SETFL replaces the status flags as a set, so the current ones are fetched and only
        // O_NONBLOCK is taken out.
        if (flags < 0 || ::fcntl(descriptor(file), F_SETFL, flags & ~O_NONBLOCK) != 0) {
            record_error();
            // Comes after record_error, since close may overwrite errno; the caller gets no handle
            // and could not close it.
            calls_.close(descriptor(file));
            return NO_FILE;
        }
        return file;
    }

    int read_font_file(FileHandle file, unsigned char* buffer, int count) override {
        const ssize_t result = retry_on_interrupt(
            [&] { return calls_.read(descriptor(file), buffer, static_cast<std::size_t>(count)); });
        if (result < 0) {
            record_error();
            return -1;
        }
        return static_cast<int>(result);
    }

    void close_font_file(FileHandle file) override { calls_.close(descriptor(file)); }

    Sameness is_same_file(FileHandle file, const char* name) override {
        struct stat open_file {};
        struct stat named_file {};
        if (::fstat(descriptor(file), &open_file) != 0) {
            record_error();
            return Sameness::unknown;
        }
        if (::stat(name, &named_file) != 0) {
            // A missing name or a dangling link cannot be the open file. Other errors, such as a
            // folder that may not be searched, leave the question open.
            if (errno == ENOENT) return Sameness::different;
            record_error();
            return Sameness::unknown;
        }
        return posix::is_same_file(open_file, named_file) ? Sameness::same : Sameness::different;
    }

    FileHandle create_output_file(const char* name) override {
        // O_TRUNC empties an existing file at once, so a check with is_same_file has to come
        // before. For a new file the umask takes its bits off 0666.
        return opened(retry_on_interrupt(
            [&] { return calls_.open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666); }));
    }

    bool write_output_file(FileHandle file, const char* data, std::size_t size) override {
        if (posix::write_all(descriptor(file), data, size, calls_.write)) return true;
        record_error();
        return false;
    }

    bool close_output_file(FileHandle file) override {
        // The descriptor is gone even when close reports EINTR; that is no loss of data.
        if (calls_.close(descriptor(file)) != 0 && errno != EINTR) {
            record_error();
            return false;
        }
        return true;
    }

    std::string last_error_text() override { return std::strerror(error_); }

    std::string file_too_large_text() override { return std::strerror(EFBIG); }

    void write_error(std::string_view text) override {
        while (!text.empty()) {
            const ssize_t written =
                retry_on_interrupt([&] { return calls_.write(STDERR_FILENO, text.data(), text.size()); });
            // Gives up without touching error_, so last_error_text still tells of the earlier
            // failure. A result of 0 also stops, as the loop would make no progress.
            if (written <= 0) return;
            text.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    std::string program_path(const char* argv0) override { return argv0; }

private:
    static int descriptor(FileHandle file) { return static_cast<int>(file); }

    // Keeps errno of the failed call for last_error_text.
    void record_error() { error_ = errno; }

    FileHandle opened(int fd) {
        if (fd < 0) {
            record_error();
            return NO_FILE;
        }
        return fd;
    }

    posix::SystemCalls calls_;
    int error_ = 0;
};

}  // namespace

posix::SystemCalls posix::system_calls() {
    // The system's open is variadic and does not convert to OpenCall, so a lambda with a fixed
    // mode wraps it.
    return {[](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }, ::read,
            ::write, ::close};
}

std::unique_ptr<Platform> posix::make_platform(const SystemCalls& calls) {
    return std::make_unique<PosixPlatform>(calls);
}

Platform& native_platform() {
    static PosixPlatform platform(posix::system_calls());
    return platform;
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    return {argv, argv + argc};
}

}  // namespace font2c
