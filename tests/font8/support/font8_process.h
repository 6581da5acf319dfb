// The real font8 run as a child process in a folder; for the tests that need
// them, standard streams handed any descriptor, limits on the size of the
// files it writes and on its processor time, signals sent while it runs, and
// its peak memory.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"
#include "tool_runner.h"

namespace font8::testing {

// Where the child's standard streams go: a descriptor of the caller's, or,
// when none is given, a file whose text the run's end shows.
struct ChildSetup {
    std::optional<int> output;
    std::optional<int> error_output;
    std::optional<rlim_t> file_size_limit;    // RLIMIT_FSIZE, in bytes
    std::optional<rlim_t> cpu_seconds_limit;  // RLIMIT_CPU: ended by SIGXCPU beyond it
    std::optional<uid_t> user;                // run as this user and group, when root
    // Blocked in the mask it starts with, as a parent that blocks them hands
    // them on; none otherwise.
    std::vector<int> blocked_signals;
};

using font2c::testing::ToolRun;

class Font8Child {
public:
    // Starts font8 with `args` in `folder`, with the ending signals at their
    // default action whatever the test runner inherited, and none blocked but
    // those `setup` names.
    Font8Child(const std::filesystem::path& folder, const std::vector<std::string>& args,
               const ChildSetup& setup = {});
    ~Font8Child();
    Font8Child(const Font8Child&) = delete;
    Font8Child& operator=(const Font8Child&) = delete;

    pid_t pid() const { return pid_; }
    ToolRun wait();

private:
    font2c::testing::Tool runnable_by(const std::optional<uid_t>& user);

    font2c::testing::ScratchDir capture_;
    pid_t pid_ = -1;
};

// Runs font8 to its end.
ToolRun run_font8(const std::filesystem::path& folder, const std::vector<std::string>& args,
                  const ChildSetup& setup = {});

// Whether the font8 under test is a Windows build, run under Wine.
bool font8_is_windows_build();

// The system's words for a failure: `posix` (strerror's) from a POSIX build,
// `windows` (FormatMessage's, as Wine gives them) from a Windows build.
std::string system_words(const char* posix, const char* windows);

}  // namespace font8::testing
