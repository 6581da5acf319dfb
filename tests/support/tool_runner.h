// Runs a real executable in a folder and collects what it did.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace font2c::testing {

struct Tool {
    std::filesystem::path path;
    std::string launcher;  // a command that starts it, such as wine; may be empty

    bool is_windows_build() const { return path.extension() == ".exe"; }
};

// The executable that the environment variable `exe_variable` names, else
// `built` (which may be empty), started through the command that
// `launcher_variable` names when that is set: the tests run a Windows build
// under Wine so.
Tool tool_from_environment(const char* exe_variable, const char* launcher_variable,
                           const std::filesystem::path& built = {});

// The executable under test: FONT2C_EXE, started through FONT2C_LAUNCHER
// when that is set.
const Tool& tool_under_test();

// What a run that ended did.
struct ToolRun {
    int exit_status = -1;      // 0 to 255; -1 when a signal ended it
    int signal = 0;            // the signal that ended it, or 0
    std::string error_output;  // standard error
    std::string output;        // standard output
    long peak_kilobytes = 0;   // the child's maximum resident set size
};

// What a run wrote on standard error, for the messages of the checks on
// it: an exit status alone does not tell a refusal from a loader that failed.
std::string standard_error_of(const ToolRun& run);

// The command line that starts `tool` with `args`.
std::vector<std::string> command_of(const Tool& tool, const std::vector<std::string>& args);

// In a child just forked: runs `command` in `folder`, its standard output and
// error on the descriptors given. Ends the child with 127 if it cannot.
[[noreturn]] void exec_in(const std::filesystem::path& folder, std::vector<std::string> command,
                          int output_fd, int error_fd);

// Waits for `child` to end. Its standard streams are read from the files
// "stdout" and "stderr" of `capture`, those that exist.
ToolRun wait_for(pid_t child, const std::filesystem::path& capture);

// Runs `tool` with `args` in `folder`. Descriptors of the caller's that are
// not close-on-exec stay open in it.
ToolRun run_tool(const std::filesystem::path& folder, const std::vector<std::string>& args,
                 const Tool& tool = tool_under_test());

}  // namespace font2c::testing
