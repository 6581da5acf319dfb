// What FreeType takes in silence from a damaged BDF font: a glyph without
// ENDCHAR, a CHARS count that does not match the glyphs, an ENCODING that is
// no number, bitmap rows that are no hexadecimal, two glyphs of one code, a
// BBX that is not four numbers; and what it reads wrongly: a NUL byte, bitmap
// rows in a glyph of no width. Lines are cut at CR or LF, as FreeType cuts them.
#pragma once

#include <string>
#include <string_view>

namespace font8 {

// Whether `bytes` are what FreeType takes for BDF: STARTFONT, after the
// blank, comment and Ctrl-Z lines it passes over.
bool is_bdf(std::string_view bytes);

// Throws Failure naming `path` and the line at fault when the BDF font in
// `bytes` is damaged. One pass over the lines; it keeps only the codes seen.
void check_bdf(const std::string& path, std::string_view bytes);

}  // namespace font8
