#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "failure.h"

namespace font8 {
namespace {

std::string system_reason() {
    return std::strerror(errno);
}

// Removes the temporary file unless it was renamed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& beside) : name_(beside + ".XXXXXX") {
        const int fd = ::mkstemp(name_.data());
        if (fd < 0) throw Failure(beside, system_reason());
        // mkstemp makes the file private; the finished file gets the usual permissions.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        stream_ = ::fdopen(fd, "wb");
        if (stream_ == nullptr) {
            const std::string reason = system_reason();
            ::close(fd);
            ::unlink(name_.c_str());
            throw Failure(beside, reason);
        }
    }
    ~TemporaryFile() {
        if (stream_ != nullptr) std::fclose(stream_);
        if (!renamed_) ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::FILE* stream() const { return stream_; }

    // Closes the file; false with errno set when its data did not reach it.
    bool close() {
        std::FILE* closing = stream_;
        stream_ = nullptr;
        return std::fclose(closing) == 0;
    }

    bool rename_to(const std::string& path) {
        renamed_ = std::rename(name_.c_str(), path.c_str()) == 0;
        return renamed_;
    }

private:
    std::string name_;
    std::FILE* stream_ = nullptr;
    bool renamed_ = false;
};

}  // namespace

std::string read_whole_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Failure(path, system_reason());
    std::string bytes;
    char block[65536];
    for (;;) {
        const ssize_t count = ::read(fd, block, sizeof block);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            const std::string reason = system_reason();
            ::close(fd);
            throw Failure(path, reason);
        }
        if (count == 0) break;
        bytes.append(block, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return bytes;
}

void write_file_atomically(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    TemporaryFile file(path);
    errno = 0;
    if (!write(file.stream()) || std::fflush(file.stream()) != 0 || std::ferror(file.stream()) != 0 ||
        !file.close() || !file.rename_to(path)) {
        throw Failure(path, errno != 0 ? system_reason() : "cannot be written");
    }
}

std::string file_name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace font8
