// Damage that FreeType would read past or take in silence, found before it
// opens the font: the table directories of PCF, TrueType and OpenType fonts
// and their collections against the file's size (a BDF font's lines are
// bdf_damage.h's).
#pragma once

#include <string>
#include <string_view>

namespace font8 {

// Each throws Failure naming `path`, the format and what is wrong.
void check_pcf(const std::string& path, std::string_view bytes);
void check_sfnt(const std::string& path, std::string_view bytes);  // TrueType or OpenType
void check_collection(const std::string& path, std::string_view bytes);

// The name of the format that the font's first bytes are ("BDF", "PCF",
// "TrueType"...), by the table of input kinds; empty when they are none.
std::string_view format_by_signature(std::string_view bytes);

// The check of the format of `bytes`, if that format has one.
void check_font_damage(const std::string& path, std::string_view bytes);

}  // namespace font8
