// Whole files in, outputs out as a careful tool writes them: a regular file
// is replaced only once complete, anything else is written where it is.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace font8 {

// The output name that stands for standard output.
inline constexpr std::string_view STANDARD_OUTPUT = "-";
// How failures of the standard streams are named.
inline constexpr std::string_view STANDARD_OUTPUT_NAME = "standard output";
inline constexpr std::string_view STANDARD_ERROR_NAME = "standard error";

// The most bytes that font8 reads from one input, and that one input
// decompresses to: far more than any real font (Debian's largest bitmap
// fonts are a few MB, its largest outline fonts some 30 MB), and a bound on
// the memory and time that a hostile or endless input can take.
inline constexpr std::size_t INPUT_LIMIT = std::size_t{64} << 20;
// Why an input beyond INPUT_LIMIT is refused.
inline constexpr const char* OVER_INPUT_LIMIT = "more than 64 MiB, larger than any font";

// The bytes of `path`, read no further than INPUT_LIMIT; throws Failure with
// the system's reason, or OVER_INPUT_LIMIT.
std::string read_whole_file(const std::string& path);

// Throws Failure before anything is written when `output` is one of
// `inputs`: the same file, by device and inode, after following links.
void refuse_output_among_inputs(const std::string& output, const std::vector<std::string>& inputs);

// Fills an output with `write`, which returns false (with errno set) or
// throws to fail; throws Failure with the system's reason.
// - "-" is standard output;
// - a symbolic link stands for its target, which is what gets written;
// - a regular file, or a missing one, is written under a temporary name
//   beside it and renamed once complete, keeping the permission bits of the
//   file it replaces; the temporary file is removed on failure and on
//   SIGINT, SIGTERM or SIGHUP;
// - anything else (a device, a FIFO) is opened and written in place.
void write_output(const std::string& path, const std::function<bool(std::FILE*)>& write);

// Writes `text` to standard error; false when it could not.
bool write_standard_error(std::string_view text);

// The last part of a path.
std::string file_name_of(const std::string& path);

}  // namespace font8
