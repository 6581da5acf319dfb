// A zip archive made in memory with minizip: the page's download of font
// source files, one file instead of one download per file.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace font8::web {

struct ZipEntry {
    std::string name;
    std::string bytes;
};

// The archive's bytes: each entry deflated, stamped with the local time.
// Throws std::runtime_error when minizip fails.
std::string zip_archive(const std::vector<ZipEntry>& entries);

}  // namespace font8::web
