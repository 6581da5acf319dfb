/*
 * Runs the font8 executable in a forked child and collects its exit, output and peak memory. The
 * constructor opens the capture files and forks, and the child goes through exec_font8, which
 * never returns. The parent then calls wait once, which reaps the child and reads the captures
 * back. The pid is the shared state: it turns to -1 once reaped, and the destructor kills and
 * reaps a child still running.
 */
#include "font8_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iterator>

namespace font8::testing {
namespace {

// The descriptor itself closes at exec; its dup2 copies do not carry the flag, so standard output
// and error stay open.
int open_capture(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

[[noreturn]] void exec_font8(const std::filesystem::path& folder, const std::vector<std::string>& args,
                             int output_fd, int error_fd, const std::optional<rlim_t>& file_size_limit) {
    // Ignored signals and the blocked mask both survive exec, so a test runner's settings would
    // otherwise leak into font8.
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ})
        ::signal(signal_number, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (file_size_limit) {
        const rlimit limit{*file_size_limit, *file_size_limit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::dup2(output_fd, STDOUT_FILENO);
    ::dup2(error_fd, STDERR_FILENO);
    std::vector<std::string> command{FONT8_EXE};
    command.insert(command.end(), args.begin(), args.end());
    // These pointers lead into the strings of command, which must stay unchanged until execv.
    std::vector<char*> argv;
    std::transform(command.begin(), command.end(), std::back_inserter(argv),
                   [](std::string& word) { return word.data(); });
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

}  // namespace

Font8Child::Font8Child(const std::filesystem::path& folder, const std::vector<std::string>& args,
                       const ChildSetup& setup) {
    const int output_fd = setup.output ? *setup.output : open_capture(capture_ / "stdout");
    const int error_fd = setup.error_output ? *setup.error_output : open_capture(capture_ / "stderr");
    pid_ = ::fork();
    if (pid_ == 0) exec_font8(folder, args, output_fd, error_fd, setup.file_size_limit);
    // A descriptor passed in setup stays the caller's to close.
    if (!setup.output) ::close(output_fd);
    if (!setup.error_output) ::close(error_fd);
}

Font8Child::~Font8Child() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

Ended Font8Child::wait() {
    int status = 0;
    rusage usage{};
    ::wait4(pid_, &status, 0, &usage);
    // The pid may be reused once reaped, so the destructor must not signal it.
    pid_ = -1;
    Ended ended;
    // Exit 3 gives status 3 and signal 0; a death by SIGKILL gives -1 and 9.
    ended.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    ended.peak_kilobytes = usage.ru_maxrss;
    if (std::filesystem::exists(capture_ / "stdout"))
        ended.output = font2c::testing::read_file(capture_ / "stdout");
    if (std::filesystem::exists(capture_ / "stderr"))
        ended.error_output = font2c::testing::read_file(capture_ / "stderr");
    return ended;
}

Ended run_font8(const std::filesystem::path& folder, const std::vector<std::string>& args,
                const ChildSetup& setup) {
    Font8Child child(folder, args, setup);
    return child.wait();
}

}  // namespace font8::testing
