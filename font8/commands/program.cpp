/*
 * Runs one font8 command from its words to its exit status. run_program lays the words out as
 * main's arguments and calls run, which picks the command by the second word; whatever run throws
 * comes back here and becomes one message and EXIT_TROUBLE.
 */
#include "commands/program.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string_view>

#include "cli/command_help.h"
#include "cli/command_line.h"
#include "cli/completion.h"
#include "commands/commands.h"
#include "commands/output_writing.h"
#include "core/failure.h"

namespace font8 {
namespace {

int run(System& system, int argc, char** argv) {
    // With no second word the command is the empty string, which matches no name below and ends as
    // "no command".
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "--version") return print(system, "font8 " FONT8_VERSION "\n");
    // Tested ahead of the commands, so a request for help is answered without running the command
    // it stands beside.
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

}  // namespace

int run_program(System& system, std::vector<std::string> words) {
    // Whether a message got there or not, the run failed.
    const auto report_trouble = [&system](const std::string& message) {
        system.write_standard_error(message);
        return EXIT_TROUBLE;
    };
    try {
        // The pointers lead into the strings of `words`, which must stay unresized until run
        // returns.
        std::vector<char*> pointers;
        pointers.reserve(words.size() + 1);
        std::transform(words.begin(), words.end(), std::back_inserter(pointers),
                       [](std::string& word) { return word.data(); });
        // As in main, a null pointer follows the last argument and is not counted in argc.
        pointers.push_back(nullptr);
        return run(system, static_cast<int>(words.size()), pointers.data());
    } catch (const UsageError& error) {
        return report_trouble("font8: " + std::string(error.what()) + "\n" + usage());
    } catch (const Failure& failure) {
        // Failure derives from std::runtime_error, so its clause must stand before the
        // std::exception one, or the file's name would be lost from the message.
        return report_trouble("font8: " + failure.file() + ": " + failure.what() + "\n");
    } catch (const std::exception& error) {
        return report_trouble("font8: " + std::string(error.what()) + "\n");
    }
}

}  // namespace font8
