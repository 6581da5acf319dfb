// Font files made again from what font8 and font2c drew and wrote of them:
// a sheet, or the font source files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/sheet_reader.h"

namespace font8 {

// Hands `write` the bytes of the font file that font source files `paths`
// (in font-number order, see font_source_files) were made from, one file's
// worth at a time; false when `write` returns false. Throws Failure naming
// a file that is damaged, or that ends the font too soon or too late.
bool write_font_of_sources(System& system, const std::vector<std::string>& paths,
                           const std::function<bool(std::string_view)>& write);

// The font file of `sheet`: its characters at their codes' places in
// `base`, or, without a base, a whole font file that the sheet must hold
// from its first character to its last. Throws Failure naming `name` for a
// sheet that holds a code twice, leaves a gap, or has pixels where the
// font file has no byte.
std::string font_of_sheet(const SheetContents& sheet, std::optional<std::string> base,
                          const std::string& name);

}  // namespace font8
