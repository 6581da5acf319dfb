// Opens an input font by its content, with the reader that fits it.
#pragma once

#include <memory>
#include <string>

#include "inputs/input_font.h"
#include "system/system.h"

namespace font8 {

// A PSF console font through font8's own reader, anything else through
// FreeType; gzip-compressed, it is decompressed first, to no more than
// INPUT_LIMIT bytes. Throws Failure naming `path` when it cannot be read as
// a font, or not at the size chosen.
std::unique_ptr<InputFont> open_input_font(System& system, const std::string& path, const SizeChoice& choice);

// The same for a font already in memory, `bytes` read from `path`.
std::unique_ptr<InputFont> open_input_font(const std::string& path, std::string bytes,
                                           const SizeChoice& choice);

}  // namespace font8
