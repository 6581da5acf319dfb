/*
 * Splits and joins paths as text, without asking the system whether they exist. file_name_of and
 * folder_of cut at the same place, found by file_name_start, so the two parts always belong
 * together.
 */
#include "core/paths.h"

#include "core/windows_path_rules.h"

namespace font8 {
namespace {

#ifdef _WIN32
// A constant instead of #ifdef at each use, so the Windows branches are compiled on every system.
constexpr bool WINDOWS_PATHS = true;
#else
constexpr bool WINDOWS_PATHS = false;
#endif

bool is_separator(char c) {
    return c == '/' || (WINDOWS_PATHS && c == '\\');
}

std::size_t file_name_start(const std::string& path) {
    if (WINDOWS_PATHS) return windows::file_name_start(path);
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// Whether `folder` (ending in a separator) is a root, whose separator is
// part of its name: "/", "C:\".
bool is_root(const std::string& folder) {
    if (folder.size() == 1) return true;
    return WINDOWS_PATHS && folder.size() == 3 && folder[1] == ':';
}

}  // namespace

std::string file_name_of(const std::string& path) {
    return path.substr(file_name_start(path));
}

std::string folder_of(const std::string& path) {
    const std::size_t start = file_name_start(path);
    if (start == 0) return ".";
    std::string folder = path.substr(0, start);
    // "a/b.fnt" gives "a/" and then "a"; "/b.fnt" keeps "/", which would otherwise become empty.
    if (is_separator(folder.back()) && !is_root(folder)) folder.pop_back();
    return folder;
}

std::string path_in(const std::string& folder, const std::string& name) {
    if (folder == ".") return name;
    // `folder` must not be empty, since its last character is read.
    const char last = folder.back();
    if (is_separator(last) || (WINDOWS_PATHS && last == ':')) return folder + name;
    return folder + "/" + name;
}

}  // namespace font8
