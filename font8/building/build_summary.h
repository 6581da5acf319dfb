// What build tells of the font file it wrote, on standard error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "building/font_builder.h"

namespace font8 {

// What build --count tells: the characters a build writes, or the font
// source files that font2c makes of them.
enum class BuildCount { characters, files };

// What build wrote, and what its summary tells of the font's codes.
struct BuildReport {
    BuildSummary summary;
    bool sparse_native = false;  // the font's own codes from 0, gaps written as missing
    bool default_order = false;  // Unicode from 0 to DEFAULT_LAST_CODE_POINT, not asked for
    bool jis_encoded = false;
    std::uint64_t glyphs_without_code = 0;
    std::optional<CodeOrder> code_order;  // whose codes the font lacks are named
    std::string input;
    std::vector<std::string> remarks;  // of the input font
};

// One line of the characters written; a line more for the characters that
// lost pixels, for the glyphs that could not be drawn, for the gaps of a
// font's own order by code, for glyphs that no code reaches, and for a
// default order much larger than the font's glyphs need.
std::string summary_text(const std::string& output, const BuildReport& built);

// The number that build --count prints, as one line, so that a build system
// knows its outputs before anything is built.
std::string count_text(BuildCount what, const BuildPlan& plan);

}  // namespace font8
