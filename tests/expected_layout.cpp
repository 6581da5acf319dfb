/*
 * Builds in memory the font source texts expected for given font bytes, for tests to compare with.
 * The bytes are cut into slices of 16384, and each slice becomes one text with a header, data
 * lines and a closing. Sizes in the header come from the stated total, while the data lines come
 * from the bytes themselves, so the two may differ.
 */
#include "expected_layout.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace font2c::testing {
namespace {

constexpr std::int64_t BYTES_PER_FILE = 16384;
const std::string CRLF = "\r\n";

// printf into a string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    // Holds 127 characters and the terminator; vsnprintf cuts off longer text, so each formatted
    // piece must stay short.
    char text[128];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

std::string header(int n, std::int64_t held) {
    // A full file holds 16384 / 8 = 2048 characters, so file 2 starts at 0x0800 and, when full,
    // ends at 0x0FFF.
    const auto first_code = static_cast<unsigned>(n - 1) * 2048U;
    const auto characters = static_cast<unsigned>(held / 8);
    return "/*************************/" + CRLF +                            //
           format("/* Japanese Font #%02d     */", n) + CRLF +                  //
           "/*                       */" + CRLF +                              //
           format("/* code: 0x%04X - 0x%04X */", first_code, first_code + characters - 1) + CRLF +
           format("/* %4d characters, %2dKB */", static_cast<int>(held / 8), static_cast<int>(held / 1024)) +
           CRLF + "/*************************/" + CRLF +  //
           CRLF +                                       //
           format("unsigned char j_font%02d[] = {", n) + CRLF;
}

const std::string FILL_ROW = "    0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,";

std::string trailer_lines() {
    // The last fill row loses its comma because it ends the array.
    return "    /* END OF DATA */" + CRLF + FILL_ROW + CRLF + FILL_ROW + CRLF +
           FILL_ROW.substr(0, FILL_ROW.size() - 1) + CRLF;
}

// One file: its header, a line per character (the last one maybe partial),
// the trailer if it is due, and the closing.
std::string font_source(int n, const std::string& slice, std::int64_t held, bool with_trailer) {
    std::string text = header(n, held);
    const auto first_code = static_cast<unsigned>(n - 1) * 2048U;
    for (std::size_t at = 0; at < slice.size(); at += 8) {
        const unsigned code = first_code + static_cast<unsigned>(at / 8);
        const bool last_line = at + 8 >= slice.size();
        std::string data = "    ";
        for (std::size_t i = at; i < std::min(at + 8, slice.size()); ++i) {
            data += format("0x%02X,", static_cast<unsigned char>(slice[i]));
        }
        // Without a trailer this line ends the array, so its comma goes. With one, the fill rows
        // follow and the comma stays.
        if (last_line && !with_trailer) data.pop_back();
        if (code % 256 == 0) data += format("  // 0x%04X", code);
        // Comes in addition to the label for multiples of 256: a font of one character gets both
        // on its only line, this one with two spaces after the slashes.
        if (last_line && with_trailer) data += format("  //  0x%04X", code);
        text += data + CRLF;
    }
    if (with_trailer) text += trailer_lines();
    // The closing has no line break after it, and its three trailing spaces are part of the
    // expected text.
    return text + "};   ";
}

}  // namespace

std::vector<std::string> expected_font_sources(const std::string& bytes, std::int64_t total_size,
                                               bool trailer) {
    std::vector<std::string> files;
    for (std::int64_t start = 0; start < static_cast<std::int64_t>(bytes.size()); start += BYTES_PER_FILE) {
        const int n = static_cast<int>(start / BYTES_PER_FILE) + 1;
        const std::string slice = bytes.substr(static_cast<std::size_t>(start), BYTES_PER_FILE);
        const bool last = start + BYTES_PER_FILE >= static_cast<std::int64_t>(bytes.size());
        // For 40000 bytes the third file starts at 32768 and holds 7232: 904 characters, shown as
        // 7KB.
        const std::int64_t held = std::min(total_size - start, BYTES_PER_FILE);
        // Only the last slice can carry the trailer; empty input gives no files at all.
        files.push_back(font_source(n, slice, held, last && trailer));
    }
    return files;
}

std::vector<std::string> expected_font_sources(const std::string& font) {
    return expected_font_sources(font, static_cast<std::int64_t>(font.size()), true);
}

}  // namespace font2c::testing
