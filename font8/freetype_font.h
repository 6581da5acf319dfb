// BDF, PCF (also gzip-compressed), TrueType and OpenType fonts through
// FreeType, at 8 pixels: a bitmap strike of that size, or outlines rendered
// in monochrome.
#pragma once

#include <memory>
#include <string>

#include "input_font.h"

namespace font8 {

// Opens the font held in `bytes`; throws Failure naming `path`.
std::unique_ptr<InputFont> open_freetype_font(const std::string& path, std::string bytes);

}  // namespace font8
