// What the commands write beside their files: text on standard output, and
// bytes made in memory into an output.
#pragma once

#include <string>
#include <string_view>

#include "system/system.h"
#include "views/show.h"

namespace font8 {

// Writes `text` on standard output (help, version, counts); EXIT_DONE.
int print(System& system, std::string_view text);

// Writes `text` on standard error: what the user should know of a command that goes on.
void tell(System& system, std::string_view text);

// Writes `bytes` to output `path`.
void write_bytes(System& system, const std::string& path, std::string_view bytes);

// How show and diff draw pixels on standard output: in block characters,
// or plainly where the console's font has none.
ShowStyle show_style(System& system);

}  // namespace font8
