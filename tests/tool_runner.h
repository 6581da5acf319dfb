// Runs the real font2c executable in a folder and collects what it did.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace font2c::testing {

struct ToolRun {
    int status;                // as the shell sees it: 0 to 255
    std::string error_output;  // standard error
    std::string output;        // standard output
};

// The executable under test: FONT2C_EXE, started through FONT2C_LAUNCHER
// (for example "wine") when that is set.
const std::filesystem::path& tool_path();
bool tool_runs_on_windows();

// Runs the tool with `args` in `folder`. Descriptors of the caller's that are
// not close-on-exec stay open in it.
ToolRun run_tool(const std::filesystem::path& folder, const std::vector<std::string>& args);

}  // namespace font2c::testing
