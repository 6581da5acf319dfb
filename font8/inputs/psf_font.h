// PSF1 and PSF2 console fonts: glyph bitmaps one byte per 8 pixels of a row,
// the leftmost pixel in the most significant bit, and an optional table from
// glyphs to Unicode code points.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "inputs/input_font.h"

namespace font8 {

// Reads a PSF font held in `bytes` at the size chosen; throws Failure
// naming `path`.
std::unique_ptr<InputFont> read_psf(const std::string& path, std::string bytes, const SizeChoice& choice);

}  // namespace font8
