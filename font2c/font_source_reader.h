// Reads back one font source file that the writer wrote (font01.c, font02.c...):
// its header fields, every entry of its array in order, and its end-of-data
// trailer. Text in, values out: no I/O, so a fuzzer can call it on memory.
// Anything that departs from what font2c writes is an error with the line
// where it was found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "font_source_format.h"

namespace font2c {

// The numbers of the comment block that heads the file.
struct FontSourceHeader {
    std::int32_t font_number = 0;
    std::uint32_t first_code = 0;
    // One below first_code, modulo 2^32, when the file holds no whole character.
    std::uint32_t last_code = 0;
    std::int32_t characters = 0;
    std::int32_t kilobytes = 0;
};

struct FontSourceContents {
    FontSourceHeader header;
    // Every entry before the end-of-data line (or the array closing), in order.
    std::vector<std::uint8_t> bytes;
    // Whether the end-of-data line is there; then `trailer` holds the 24
    // entries of its three fill rows, as found.
    bool has_end_of_data = false;
    std::vector<std::uint8_t> trailer;
    // The 1-based line of the first data line, the one of code first_code;
    // each character has one line after it.
    std::size_t first_data_line = 0;
    // Whether every line ends in CR LF; false when every line ends in LF alone.
    bool crlf_line_ends = true;
};

struct FontSourceError {
    std::size_t line = 0;  // 1-based
    std::string reason;
};

struct FontSourceReading {
    FontSourceContents contents;
    std::optional<FontSourceError> error;  // when set, `contents` is incomplete
};

// Where a file stands among the font source files read together. The last
// one may be that of a conversion cut short, which holds fewer bytes than its
// header counts; one that another file follows was finished, and holds all.
enum class FontSourcePlace { last, followed };

// Reads `text`, the whole of font source file number `font_number`.
FontSourceReading read_font_source(std::string_view text, std::int32_t font_number,
                                   FontSourcePlace place = FontSourcePlace::last);

}  // namespace font2c
