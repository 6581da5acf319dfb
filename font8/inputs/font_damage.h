// Damage that FreeType would read past or take in silence, found before it
// opens the font: a BDF font's lines, and the table directories of PCF,
// TrueType and OpenType fonts and their collections against the file's size.
#pragma once

#include <string>
#include <string_view>

namespace font8 {

// The format that the font's first bytes name ("BDF", "PCF", "TrueType",
// "OpenType", "TrueType collection"); empty when they name none of these.
std::string_view format_by_signature(std::string_view bytes);

// Throws Failure naming `path`, the format and what is wrong.
void check_font_damage(const std::string& path, std::string_view bytes);

}  // namespace font8
