// Opens an input font by its content, with the reader that fits it.
#pragma once

#include <memory>
#include <string>

#include "input_font.h"

namespace font8 {

// A PSF console font (also gzip-compressed) through font8's own reader,
// anything else through FreeType. Throws Failure naming `path` when it cannot
// be read as a font, or not at the size chosen.
std::unique_ptr<InputFont> open_input_font(const std::string& path, const SizeChoice& choice);

}  // namespace font8
