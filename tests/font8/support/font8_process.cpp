/*
 * Starts font8 by fork and exec with its two output streams on chosen descriptors or on files in a
 * scratch folder, then waits for it or kills it. The command is settled in the parent; signals,
 * limits and user are set in the child just before the exec, since they must not touch the test
 * runner. The child's pid marks who still has to reap it.
 */
#include "font8_process.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "tool_runner.h"

namespace font8::testing {
namespace {

// The font8 built beside the tests, or the one FONT8_EXE names (a Windows
// build, which FONT8_LAUNCHER starts under Wine).
const font2c::testing::Tool& font8_under_test() {
    // Settled at the first call and kept: a later change of the environment has no effect in this
    // test process.
    static const font2c::testing::Tool tool =
        font2c::testing::tool_from_environment("FONT8_EXE", "FONT8_LAUNCHER", FONT8_EXE);
    return tool;
}

int open_capture(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// In the child: a limit on one of its resources, when one is given.
void set_limit(decltype(RLIMIT_CPU) resource, const std::optional<rlim_t>& most) {
    // With no limit given, the child keeps the one it inherited.
    if (!most) return;
    const rlimit limit{*most, *most};
    // `_exit` leaves out the exit handlers and stream buffers that the fork copied from the test
    // runner.
    if (::setrlimit(resource, &limit) != 0) ::_exit(126);
}

[[noreturn]] void exec_font8(const std::filesystem::path& folder, const std::vector<std::string>& command,
                             int output_fd, int error_fd, const ChildSetup& setup) {
    // An ignored signal stays ignored across an exec, so each is reset here.
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, SIGXCPU})
        ::signal(signal_number, SIG_DFL);
    sigset_t blocked;
    ::sigemptyset(&blocked);
    for (const int signal_number : setup.blocked_signals) ::sigaddset(&blocked, signal_number);
    ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
    set_limit(RLIMIT_FSIZE, setup.file_size_limit);
    set_limit(RLIMIT_CPU, setup.cpu_seconds_limit);
    // Groups go first: after setuid the process no longer has the right to change them.
    if (setup.user &&
        (::setgroups(0, nullptr) != 0 || ::setgid(*setup.user) != 0 || ::setuid(*setup.user) != 0))
        ::_exit(126);
    font2c::testing::exec_in(folder, command, output_fd, error_fd);
}

}  // namespace

// Another user may be unable to reach the build folder (a clone under
// /root): that user runs a copy of font8 from a folder anyone may enter.
font2c::testing::Tool Font8Child::runnable_by(const std::optional<uid_t>& user) {
    const font2c::testing::Tool& tool = font8_under_test();
    if (!user) return tool;
    const std::filesystem::path copy = capture_ / tool.path.filename();
    std::filesystem::copy_file(tool.path, copy);
    std::filesystem::permissions(copy, std::filesystem::perms(0755));
    // The copy's folder must be open to that user too, not just the copy.
    std::filesystem::permissions(capture_.path(), std::filesystem::perms(0755));
    return {copy, tool.launcher};
}

Font8Child::Font8Child(const std::filesystem::path& folder, const std::vector<std::string>& args,
                       const ChildSetup& setup) {
    const int output_fd = setup.output ? *setup.output : open_capture(capture_ / "stdout");
    const int error_fd = setup.error_output ? *setup.error_output : open_capture(capture_ / "stderr");
    const std::vector<std::string> command = font2c::testing::command_of(runnable_by(setup.user), args);
    pid_ = ::fork();
    if (pid_ == 0) exec_font8(folder, command, output_fd, error_fd, setup);
    // Only descriptors opened here are closed; the caller's stay the caller's.
    if (!setup.output) ::close(output_fd);
    if (!setup.error_output) ::close(error_fd);
}

Font8Child::~Font8Child() {
    // After wait() `pid_` is -1, and kill(-1) would signal every process within reach.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

ToolRun Font8Child::wait() {
    const pid_t child = pid_;
    // Cleared before waiting, so that the destructor neither kills nor reaps this pid a second
    // time.
    pid_ = -1;
    return font2c::testing::wait_for(child, capture_.path());
}

ToolRun run_font8(const std::filesystem::path& folder, const std::vector<std::string>& args,
                  const ChildSetup& setup) {
    Font8Child child(folder, args, setup);
    return child.wait();
}

bool font8_is_windows_build() {
    return font8_under_test().is_windows_build();
}

std::string system_words(const char* posix, const char* windows) {
    return font8_is_windows_build() ? windows : posix;
}

}  // namespace font8::testing
