// font8: builds a font file from a bitmap font, draws font files and font
// source files, and checks font source files against their font file.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_help.h"
#include "cli/command_line.h"
#include "cli/completion.h"
#include "commands/commands.h"
#include "commands/output_writing.h"
#include "core/failure.h"
#include "system/system.h"

namespace font8 {
namespace {

int run(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    System& system = native_system();
    if (command == "--version") return print(system, "font8 " FONT8_VERSION "\n");
    if (asks_for_help(argc, argv)) return print(system, help_text(argc, argv));
    // Not in the usage: the build runs it to write the completion it installs.
    if (command == "--completion") {
        completion_request(argc, argv);
        return print(system, bash_completion());
    }
    if (command == "build") return run_build(system, argc, argv);
    if (command == "sheet") return run_sheet(system, argc, argv);
    if (command == "show") return run_show(system, argc, argv);
    if (command == "check") return run_check(system, argc, argv);
    if (command == "diff") return run_diff(system, argc, argv);
    throw UsageError(command.empty() ? "no command" : "unknown command " + std::string(command));
}

// Writes a message on standard error; whether it got there or not, the run failed.
int report_trouble(const std::string& message) {
    native_system().write_standard_error(message);
    return EXIT_TROUBLE;
}

}  // namespace
}  // namespace font8

#ifdef __MINGW32__
// The arguments come from the wide command line: no wildcard expansion by the runtime.
extern "C" {
int _dowildcard = 0;
}
#endif

int main(int argc, char** argv) {
    font8::native_system().report_write_signals_as_failures();
    try {
        std::vector<std::string> words = font8::native_system().arguments(argc, argv);
        std::vector<char*> pointers;
        pointers.reserve(words.size() + 1);
        std::transform(words.begin(), words.end(), std::back_inserter(pointers),
                       [](std::string& word) { return word.data(); });
        pointers.push_back(nullptr);
        return font8::run(static_cast<int>(words.size()), pointers.data());
    } catch (const font8::UsageError& error) {
        return font8::report_trouble("font8: " + std::string(error.what()) + "\n" + font8::usage());
    } catch (const font8::Failure& failure) {
        return font8::report_trouble("font8: " + failure.file() + ": " + failure.what() + "\n");
    } catch (const std::exception& error) {
        return font8::report_trouble("font8: " + std::string(error.what()) + "\n");
    }
}
