// The usage of every command and each command's help, written from the
// table of commands and options.
#pragma once

#include <string>

#include "cli/command_table.h"

namespace font8 {

// The usage of every command: --help's, and that of a wrong command line.
std::string usage();
// What the command does, each of its options and an example.
std::string command_help(const Command& command);
// What --help prints: the help of the command that argv[1] names, or the usage.
std::string help_text(int argc, char** argv);

}  // namespace font8
