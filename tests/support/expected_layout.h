// The font source files that a conversion should leave, stated a second time
// in the plainest way, line by line with snprintf, apart from the writer's
// code, so that tests can compare every byte of every file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace font2c::testing {

// The files font01.c, font02.c... after a conversion that handed on `bytes`
// of a font file measured at `total_size` bytes. `trailer`: the conversion
// reached the measured end, so the last file gets the end-of-data trailer.
// Otherwise the last file ends as a cut-short one: its last entry loses its
// comma, and a code comment on that line stays whole.
std::vector<std::string> expected_font_sources(const std::string& bytes, std::int64_t total_size,
                                               bool trailer);

// The files of a complete conversion of `font`.
std::vector<std::string> expected_font_sources(const std::string& font);

}  // namespace font2c::testing
