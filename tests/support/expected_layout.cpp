/*
 * Turns font bytes into the exact text of numbered C source files, each holding one hex array. The
 * bytes are cut into slices of 16384, and each slice becomes a header, one row per eight-byte
 * character, a trailer if due, and the closing. The helpers append to one shared string, so the
 * order of calls is the order of the text.
 */
#include "expected_layout.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace font2c::testing {
namespace {

// Equals 2048 characters of eight bytes, and must agree with the 2048 used to compute a file's
// first code.
constexpr std::int64_t BYTES_PER_FILE = 16384;

// Appends printf-formatted text to `out`.
void append(std::string& out, const char* pattern, ...) __attribute__((format(printf, 2, 3)));
void append(std::string& out, const char* pattern, ...) {
    // vsnprintf returns the length the whole text would need, even when it cuts it, so each piece
    // must stay below 128 characters. The longest here, a trailer row, has 46.
    char text[128];
    va_list args;
    va_start(args, pattern);
    const int size = std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    out.append(text, static_cast<std::size_t>(size));
}

void append_header(std::string& out, int n, std::int64_t held) {
    const auto first_code = static_cast<unsigned>(n - 1) * 2048U;
    const auto characters = static_cast<unsigned>(held / 8);
    append(out, "/*************************/\r\n");
    append(out, "/* Japanese Font #%02d     */\r\n", n);
    append(out, "/*                       */\r\n");
    append(out, "/* code: 0x%04X - 0x%04X */\r\n", first_code, first_code + characters - 1);
    append(out, "/* %4d characters, %2dKB */\r\n", static_cast<int>(held / 8), static_cast<int>(held / 1024));
    append(out, "/*************************/\r\n");
    append(out, "\r\n");
    append(out, "unsigned char j_font%02d[] = {\r\n", n);
}

void append_trailer(std::string& out) {
    append(out, "    /* END OF DATA */\r\n");
    append(out, "    0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,\r\n");
    append(out, "    0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,\r\n");
    append(out, "    0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF\r\n");
}

// One file: its header, a line per character (the last one maybe partial),
// the trailer if it is due, and the closing.
std::string font_source(int n, const std::string& slice, std::int64_t held, bool with_trailer) {
    std::string text;
    text.reserve(slice.size() / 8 * 60 + 600);
    append_header(text, n, held);
    const auto first_code = static_cast<unsigned>(n - 1) * 2048U;
    for (std::size_t at = 0; at < slice.size(); at += 8) {
        const unsigned code = first_code + static_cast<unsigned>(at / 8);
        const bool last_line = at + 8 >= slice.size();
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(slice[at + i]); };
        if (at + 8 <= slice.size()) {
            append(text, "    0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,", byte(0), byte(1),
                   byte(2), byte(3), byte(4), byte(5), byte(6), byte(7));
        } else {
            append(text, "    ");
            for (std::size_t i = 0; at + i < slice.size(); ++i) append(text, "0x%02X,", byte(i));
        }
        // Has to run before a code comment is added, while the comma is still the last character.
        if (last_line && !with_trailer) text.pop_back();  // the comma of the last entry
        // With the trailer due, a last row whose code is a multiple of 256 gets both comments: an
        // eight-byte font gives 0x0000 twice on its only row.
        if (code % 256 == 0) append(text, "  // 0x%04X", code);
        if (last_line && with_trailer) append(text, "  //  0x%04X", code);
        append(text, "\r\n");
    }
    if (with_trailer) append_trailer(text);
    append(text, "};   ");
    return text;
}

}  // namespace

std::vector<std::string> expected_font_sources(const std::string& bytes, std::int64_t total_size,
                                               bool trailer) {
    std::vector<std::string> files;
    for (std::int64_t start = 0; start < static_cast<std::int64_t>(bytes.size()); start += BYTES_PER_FILE) {
        const int n = static_cast<int>(start / BYTES_PER_FILE) + 1;
        const std::string slice = bytes.substr(static_cast<std::size_t>(start), BYTES_PER_FILE);
        const bool last = start + BYTES_PER_FILE >= static_cast<std::int64_t>(bytes.size());
        // Taken from the measured size, so a header can announce more than its rows show: with
        // 40000 bytes measured and 20000 handed on, the second file claims 16384 bytes but lists
        // 3616.
        const std::int64_t held = std::min(total_size - start, BYTES_PER_FILE);
        files.push_back(font_source(n, slice, held, last && trailer));
    }
    return files;
}

std::vector<std::string> expected_font_sources(const std::string& font) {
    return expected_font_sources(font, static_cast<std::int64_t>(font.size()), true);
}

}  // namespace font2c::testing
