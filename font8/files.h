// Whole files in and out. Output goes to a temporary name in the same
// folder and is renamed when complete, so a failure leaves nothing behind.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace font8 {

// The bytes of `path`; throws Failure with the system's reason.
std::string read_whole_file(const std::string& path);

// Has `write` fill a temporary file beside `path` and renames it to `path`
// once written and closed; `write` returns false (with errno set) or throws
// to fail, and the temporary file is removed.
void write_file_atomically(const std::string& path, const std::function<bool(std::FILE*)>& write);

// The last part of a path.
std::string file_name_of(const std::string& path);

}  // namespace font8
