// The shell's completion of font8's command line, written from the table of
// commands and options: `font8 --completion bash`, which the build installs.
#pragma once

#include <string>

namespace font8 {

// A bash script that defines _font8 and makes it complete font8's words:
// commands, each command's options, the words of --order, --layout and
// build's --count, and file names by what each place takes.
std::string bash_completion();

}  // namespace font8
