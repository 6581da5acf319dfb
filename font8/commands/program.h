// font8 as a whole: the command line's words in, the exit status out, every
// message on `system`'s standard error. main runs it on the native system;
// the web page on the system that keeps its files in memory.
#pragma once

#include <string>
#include <vector>

#include "system/system.h"

namespace font8 {

// `words` begins with the program's name, as main's arguments do.
int run_program(System& system, std::vector<std::string> words);

}  // namespace font8
