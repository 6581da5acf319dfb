// The converter driver: checks the command line, measures the font file in a
// size pass, and converts it in a conversion pass into font01.c, font02.c...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform.h"

namespace font2c {

// Size of the block buffer and of every read of the font file, in both passes.
inline constexpr int READ_BLOCK_BYTES = 512;

// Exit statuses of a run.
inline constexpr std::int32_t EXIT_CONVERTED = 0;
inline constexpr std::int32_t EXIT_USAGE_OR_OUTPUT = 1;
inline constexpr std::int32_t EXIT_INPUT = -1;

// One failure of a conversion, as the tool reports it: "LABEL: REASON".
struct ConversionReport {
    std::string label;  // "open", "Checking file size", "fopen", "read" or "write"
    std::string reason;
};

struct ConversionResult {
    // EXIT_CONVERTED when the font file was converted to its end,
    // EXIT_USAGE_OR_OUTPUT when a font source file could not be created or
    // written, EXIT_INPUT when the font file could not be opened or read.
    std::int32_t status = EXIT_CONVERTED;
    // Why, in the order they happened: none after a conversion to the end;
    // a failed read may be followed by a failed write of the file it ends.
    std::vector<ConversionReport> reports;
};

// Converts the font file at `path` into font01.c, font02.c... through `platform`.
ConversionResult convert(const char* path, Platform& platform);

// The tool: checks the command line, converts, writes the usage line or the
// reports on standard error and returns the exit status.
std::int32_t convert_font_file(int argc, const char* const* argv, Platform& platform);

}  // namespace font2c
