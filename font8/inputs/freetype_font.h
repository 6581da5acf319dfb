// BDF, PCF (also gzip-compressed), TrueType and OpenType fonts through
// FreeType: a bitmap strike, or outlines rendered in monochrome, placed in
// the cell by the common rule.
#pragma once

#include <memory>
#include <string>

#include "inputs/input_font.h"

namespace font8 {

// Opens the font held in `bytes` at the size chosen; throws Failure naming
// `path`.
std::unique_ptr<InputFont> open_freetype_font(const std::string& path, std::string bytes,
                                              const SizeChoice& choice);

}  // namespace font8
