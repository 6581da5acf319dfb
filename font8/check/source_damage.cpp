#include "check/source_damage.h"

#include <algorithm>
#include <cstddef>

#include "font_source_reader.h"

namespace font8 {
namespace {

constexpr std::string_view HEX = "0123456789ABCDEF";
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view CONVERT_AGAIN = "convert the font file again with font2c";
constexpr std::string_view KEEP_FROM_LINE_END_CONVERSION =
    ", and keep font*.c out of line-end conversion (the .gitattributes line \"font*.c -text\")";
constexpr std::string_view KEEP_FROM_EDITORS = ", and keep editors from saving font*.c";

std::string with_remedy(std::string_view damage, std::string_view keep) {
    return std::string(damage).append("; ").append(CONVERT_AGAIN).append(keep);
}

std::size_t line_of(std::string_view text, std::size_t offset) {
    return 1 + static_cast<std::size_t>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string without_cr(std::string_view text) {
    std::string plain(text);
    std::erase(plain, '\r');
    return plain;
}

// The text with the blanks at the ends of its lines and its final line ends
// taken away: what is left when an editor trims lines or adds a last line end.
std::string trimmed(std::string_view text) {
    std::string result;
    std::size_t blanks = 0;
    for (const char ch : text) {
        if (ch == ' ') {
            ++blanks;
            continue;
        }
        if (ch != '\r' && ch != '\n') result.append(blanks, ' ');
        blanks = 0;
        result += ch;
    }
    while (!result.empty() && (result.back() == '\r' || result.back() == '\n')) result.pop_back();
    return result;
}

// Where `found` has one line end more or less than `expected` at `offset`,
// and is otherwise the same.
std::optional<std::string> line_end_damage(std::string_view expected, std::string_view found,
                                           std::size_t offset) {
    for (const std::string_view line_end : {std::string_view("\r\n"), std::string_view("\n")}) {
        if (found.substr(offset, line_end.size()) == line_end &&
            found.substr(offset + line_end.size()) == expected.substr(offset)) {
            if (offset == expected.size())
                return "a line end after the array closing, where font2c writes none";
            return "an extra line end in line " + std::to_string(line_of(expected, offset));
        }
        if (expected.substr(offset, line_end.size()) == line_end &&
            expected.substr(offset + line_end.size()) == found.substr(offset)) {
            return "no line end after line " + std::to_string(line_of(expected, offset));
        }
    }
    return std::nullopt;
}

// What follows the array closing, quoted with its line ends and other
// controls escaped: the first few bytes, and how many there are in all.
std::string quoted_tail(std::string_view tail) {
    constexpr std::size_t MOST_SHOWN = 16;
    std::string text = "\"";
    for (const char ch : tail.substr(0, MOST_SHOWN)) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\r')
            text += "\\r";
        else if (ch == '\n')
            text += "\\n";
        else if (byte < 0x20 || byte >= 0x7F)
            text += "\\x" + std::string{HEX[byte >> 4], HEX[byte & 0xF]};
        else
            text += ch;
    }
    text += '"';
    if (tail.size() > MOST_SHOWN) text += "... (" + std::to_string(tail.size()) + " bytes)";
    return text;
}

// Anything but one line end after the array closing: font2c ends its files
// at the closing, and an editor adds one line end at most.
std::optional<std::string> text_after_closing(std::string_view expected, std::string_view found) {
    if (found.size() <= expected.size() || !found.starts_with(expected)) return std::nullopt;
    return "text after the array closing, where font2c writes none: " +
           quoted_tail(found.substr(expected.size()));
}

// The line that holds byte `offset` of `expected` and what it holds: the
// header, the data line of a character, or the end of the array.
std::string line_at(std::string_view expected, std::int32_t font_number, std::size_t offset) {
    const std::size_t line = line_of(expected, offset);
    std::string text = "line " + std::to_string(line);
    const font2c::FontSourceReading reading = font2c::read_font_source(expected, font_number);
    if (reading.error) return text;  // font2c's own text: never the case
    const font2c::FontSourceContents& contents = reading.contents;
    const std::size_t data_lines = (contents.bytes.size() + 7) / 8;
    if (line < contents.first_data_line) return text + " (header)";
    if (line >= contents.first_data_line + data_lines) return text + " (end of the array)";
    const auto code =
        contents.header.first_code + static_cast<std::uint32_t>(line - contents.first_data_line);
    return text + " (character " + font2c::code_text(code) + ")";
}

// A well-formed font source file whose header counts other characters: made
// from the font file before it changed size.
std::optional<std::string> other_conversion(std::string_view expected, std::string_view found,
                                            std::int32_t font_number) {
    const font2c::FontSourceReading was = font2c::read_font_source(found, font_number);
    const font2c::FontSourceReading is = font2c::read_font_source(expected, font_number);
    if (was.error || is.error) return std::nullopt;
    const font2c::FontSourceHeader& old_header = was.contents.header;
    const font2c::FontSourceHeader& new_header = is.contents.header;
    if (old_header.characters == new_header.characters) return std::nullopt;
    return "made from a font file of another size: it holds " + std::to_string(old_header.characters) +
           " characters, the font file gives " + std::to_string(new_header.characters);
}

}  // namespace

std::optional<std::string> describe_difference(std::string_view expected, std::string_view found,
                                               std::int32_t font_number) {
    if (found == expected) return std::nullopt;
    if (found.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        return with_remedy("begins with a byte order mark, which font2c never writes", KEEP_FROM_EDITORS);
    }
    const bool lf_only =
        found.find('\r') == std::string_view::npos && expected.find('\r') != std::string_view::npos;
    if (lf_only && without_cr(expected) == found) {
        return with_remedy("its lines end in LF, not CR LF", KEEP_FROM_LINE_END_CONVERSION);
    }
    const auto [differs, _] = std::mismatch(expected.begin(), expected.end(), found.begin(), found.end());
    const auto offset = static_cast<std::size_t>(differs - expected.begin());
    if (const auto damage = line_end_damage(expected, found, offset)) {
        return with_remedy(*damage, KEEP_FROM_LINE_END_CONVERSION);
    }
    if (const auto tail = text_after_closing(expected, found)) return with_remedy(*tail, "");
    if (trimmed(found) == trimmed(expected)) {
        return with_remedy("blanks at the ends of its lines were removed", KEEP_FROM_EDITORS);
    }
    if (const auto conversion = other_conversion(expected, found, font_number)) {
        return with_remedy(*conversion, "");
    }
    const bool cut_short = offset == found.size();
    std::string where = (cut_short ? "ends early, at " : "differs at ") +
                        line_at(expected, font_number, std::min(offset, expected.size() - 1));
    // A checkout that turned the line ends into LF is the likeliest cause.
    if (lf_only) where += ", its lines end in LF, not CR LF";
    return where;
}

}  // namespace font8
