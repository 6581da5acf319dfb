// Whether the font source files in a folder are exactly what font2c makes of
// a font file. The expected text comes from font2c's own converter and
// writer, run over a platform that hands each finished file to the
// comparison instead of the disk.
#pragma once

#include <optional>
#include <string>

#include "system/system.h"

namespace font8 {

// The first difference, as one line for the user; none when every file is
// present, none is extra, and every byte is the same. Throws Failure when the
// font file or the folder cannot be read.
std::optional<std::string> check_font_sources(System& system, const std::string& font_file,
                                              const std::string& folder);

}  // namespace font8
