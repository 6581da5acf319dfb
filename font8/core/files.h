// The names and limits of font8's inputs and outputs, whatever the system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace font8 {

// The output name that stands for standard output.
inline constexpr std::string_view STANDARD_OUTPUT = "-";
// How failures of the standard streams are named.
inline constexpr std::string_view STANDARD_OUTPUT_NAME = "standard output";
inline constexpr std::string_view STANDARD_ERROR_NAME = "standard error";

// How a message names the output at `path`: standard output by that name.
inline std::string output_name(const std::string& path) {
    return path == STANDARD_OUTPUT ? std::string(STANDARD_OUTPUT_NAME) : path;
}

// The most bytes that font8 reads from one input, and that one input
// decompresses to: far more than any real font (Debian's largest bitmap
// fonts are a few MB, its largest outline fonts some 30 MB), and a bound on
// the memory and time that a hostile or endless input can take.
inline constexpr std::size_t INPUT_LIMIT = std::size_t{64} << 20;
// Why an input beyond INPUT_LIMIT is refused.
inline constexpr const char* OVER_INPUT_LIMIT = "more than 64 MiB, larger than any font";
// Why an existing output that the user may not write is not replaced.
inline constexpr const char* READ_ONLY_OUTPUT = "read-only: not replaced; make it writable to replace it";

}  // namespace font8
