// What build tells of the font file it wrote, on standard error.
#pragma once

#include <cstdint>
#include <string>

#include "font_builder.h"

namespace font8 {

// What build wrote, and what its summary tells of the font's codes.
struct BuildReport {
    BuildSummary summary;
    bool sparse_native = false;  // the font's own codes from 0, gaps written as missing
    bool jis_encoded = false;
    std::uint64_t glyphs_without_code = 0;
};

// One line of the characters written; a line more for the characters that
// lost pixels, for the glyphs that could not be drawn, for the gaps of a
// font's own order by code, and for glyphs that no code reaches.
std::string summary_text(const std::string& output, const BuildReport& built);

}  // namespace font8
