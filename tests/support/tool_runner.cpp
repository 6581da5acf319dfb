/*
 * Starts a program in a child process and gathers its exit status, output and peak memory into one
 * result. The caller picks the program from the environment, then a fork splits the path: the
 * child changes folder, redirects its streams and replaces itself, while the parent waits. The two
 * sides share only the capture files, which the parent reads once the child has ended.
 */
#include "tool_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

#include "test_support.h"

namespace font2c::testing {
namespace {

// An unset variable and an empty one both come back as "", so callers need one test for either.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::string standard_error_of(const ToolRun& run) {
    return "standard error: \"" + run.error_output + "\"";
}

std::vector<std::string> command_of(const Tool& tool, const std::vector<std::string>& args) {
    std::vector<std::string> command;
    if (!tool.launcher.empty()) command.push_back(tool.launcher);
    command.push_back(tool.path.string());
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

[[noreturn]] void exec_in(const std::filesystem::path& folder, std::vector<std::string> command,
                          int output_fd, int error_fd) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::dup2(output_fd, STDOUT_FILENO);
    ::dup2(error_fd, STDERR_FILENO);
    // The pointers lead into the strings of `command`, which is this function's own copy and must
    // stay unchanged until the exec.
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    std::transform(command.begin(), command.end(), std::back_inserter(argv),
                   [](std::string& word) { return word.data(); });
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

Tool tool_from_environment(const char* exe_variable, const char* launcher_variable,
                           const std::filesystem::path& built) {
    const std::string named = environment(exe_variable);
    const std::filesystem::path exe = named.empty() ? built : std::filesystem::path(named);
    if (exe.empty()) throw std::runtime_error(std::string(exe_variable) + " names no executable");
    // Made absolute here, since the child changes folder before the exec and a relative path would
    // then resolve there.
    return Tool{std::filesystem::absolute(exe), environment(launcher_variable)};
}

const Tool& tool_under_test() {
    static const Tool tool = tool_from_environment("FONT2C_EXE", "FONT2C_LAUNCHER");
    return tool;
}

ToolRun wait_for(pid_t child, const std::filesystem::path& capture) {
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    ToolRun run;
    // Exit code 3 gives 3 with signal 0; death by SIGKILL gives -1 with signal 9.
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.peak_kilobytes = usage.ru_maxrss;
    if (std::filesystem::exists(capture / "stdout")) run.output = read_file(capture / "stdout");
    if (std::filesystem::exists(capture / "stderr")) run.error_output = read_file(capture / "stderr");
    return run;
}

ToolRun run_tool(const std::filesystem::path& folder, const std::vector<std::string>& args,
                 const Tool& tool) {
    // Separate from `folder`, so the captures don't show up among the files the tool leaves there.
    ScratchDir capture;

    // Close-on-exec drops these descriptors at the exec; the copies that dup2 makes stay open.
    const int error_fd = ::open((capture / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int output_fd =
        ::open((capture / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t child = ::fork();
    if (child == 0) exec_in(folder, command_of(tool, args), output_fd, error_fd);
    ::close(error_fd);
    ::close(output_fd);
    return wait_for(child, capture.path());
}

}  // namespace font2c::testing
