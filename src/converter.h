// The converter driver: checks the command line, measures the font file in a
// size pass, and converts it in a conversion pass into font01.c, font02.c...
#pragma once

#include <cstdint>

#include "platform.h"

namespace font2c {

// Size of the block buffer and of every read of the font file, in both passes.
inline constexpr int READ_BLOCK_BYTES = 512;

// Runs the tool for a command line and returns its exit status: 0 when the
// font file was converted to its end, 1 for a usage error or a font source
// file that could not be created or written, -1 when the font file could not
// be opened or read.
std::int32_t convert_font_file(int argc, const char* const* argv, Platform& platform);

}  // namespace font2c
