// Decisions of font8's Windows system layer, kept apart from the system
// calls so that tests on any system can check them: Wine does not show every
// behaviour of Windows.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace font8::windows {

// Whether `path` names a device rather than a file: a \\.\ path, or a
// reserved name such as NUL, CON or COM1, in any case and in any folder,
// with or without an extension ("nul.txt" is NUL too). A device is written
// in place, never replaced.
inline bool is_device_path(std::string_view path) {
    if (path.starts_with("\\\\.\\") || path.starts_with("//./")) return true;
    if (path.ends_with(':')) path.remove_suffix(1);  // "COM1:" as "COM1"
    const std::size_t separator = path.find_last_of("\\/:");
    std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    constexpr std::array<std::string_view, 4> plain = {"CON", "PRN", "AUX", "NUL"};
    if (std::find(plain.begin(), plain.end(), upper) != plain.end()) return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

// The name of the temporary file that an output is written to before it
// takes the output's name: beside it, so that the move stays on its volume.
inline std::wstring temporary_name_for(const std::wstring& target, unsigned long process, unsigned attempt) {
    return target + L"." + std::to_wstring(process) + L"-" + std::to_wstring(attempt) + L".font8-part";
}

// Where the name of the file starts in `path`: after its last \\ or /, or
// after the drive of a path such as "C:font.fnt", which names a file in the
// drive's current folder.
inline std::size_t file_name_start(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) return separator + 1;
    const bool drive =
        path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])) != 0;
    return drive ? 2 : 0;
}

// The pattern that lists `folder`: "C:" is the drive's current folder, and
// "C:\\" already ends in its separator.
inline std::wstring search_pattern_in(std::wstring folder) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/' && folder.back() != L':')
        folder += L'\\';
    return folder + L'*';
}

// Whether a console shows block characters: its TrueType fonts (Consolas,
// MS Gothic, Lucida Console) do; its raster font shows only those of its
// code page, which for cp932 has none. A font it does not tell is taken as
// lacking them, and show draws plainly, which every font shows.
inline bool console_shows_blocks(bool font_known, unsigned font_family) {
    constexpr unsigned TRUETYPE = 0x04;  // TMPF_TRUETYPE
    return font_known && (font_family & TRUETYPE) != 0;
}

}  // namespace font8::windows
