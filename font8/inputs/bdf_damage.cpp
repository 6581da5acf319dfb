#include "inputs/bdf_damage.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/failure.h"

namespace font8 {
namespace {

constexpr std::string_view WHITESPACE = " \t\r";
// How much of a line a message quotes.
constexpr std::size_t QUOTED_MOST = 20;

std::string_view trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(WHITESPACE);
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(WHITESPACE) - first + 1);
}

std::string_view keyword_of(std::string_view line) {
    return line.substr(0, line.find_first_of(WHITESPACE));
}

// The first word after the keyword.
std::string_view value_of(std::string_view line) {
    const std::string_view rest = trimmed(line.substr(keyword_of(line).size()));
    return rest.substr(0, rest.find_first_of(WHITESPACE));
}

// Built by appending: GCC 12 takes the inlined copies of operator+ for
// overlapping ones (-Wrestrict) in optimized builds.
std::string quoted(std::string_view text) {
    std::string result = "\"";
    if (text.size() <= QUOTED_MOST) return result.append(text).append("\"");
    return result.append(text.substr(0, QUOTED_MOST)).append("...\"");
}

std::optional<std::int64_t> integer_of(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool is_hexadecimal(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

// The next line of `bytes`, cut as FreeType's BDF reader cuts it: at LF or
// CR, either pair of the two ending one line, so that no line that FreeType
// reads escapes the check.
std::string_view next_line(std::string_view& bytes) {
    const std::size_t end = bytes.find_first_of("\r\n");
    const std::string_view line = bytes.substr(0, end);
    if (end == std::string_view::npos) {
        bytes = {};
        return line;
    }
    const char pair = bytes[end] == '\n' ? '\r' : '\n';
    bytes.remove_prefix(end + (end + 1 < bytes.size() && bytes[end + 1] == pair ? 2 : 1));
    return line;
}

// Whether FreeType takes `line` for the field `keyword`: the keyword at its
// very start, then a blank or the end.
bool is_field(std::string_view line, std::string_view keyword) {
    return line.starts_with(keyword) &&
           (line.size() == keyword.size() || line[keyword.size()] == ' ' || line[keyword.size()] == '\t');
}

// A line that FreeType passes over before STARTFONT: empty, a comment, or
// one that starts with '#' or Ctrl-Z.
bool is_skipped_before_start(std::string_view line) {
    return line.empty() || line.front() == '#' || line.front() == '\x1A' || is_field(line, "COMMENT");
}

// BBX's four numbers as FreeType splits them, at spaces alone; none for
// anything else.
std::optional<std::array<std::int64_t, 4>> bbx_numbers(std::string_view values) {
    std::array<std::int64_t, 4> numbers{};
    std::size_t count = 0;
    while (!values.empty()) {
        const std::size_t start = values.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        values.remove_prefix(start);
        const std::string_view field = values.substr(0, values.find(' '));
        values.remove_prefix(field.size());
        const auto number = integer_of(field);
        if (!number || count == numbers.size()) return std::nullopt;
        numbers[count++] = *number;
    }
    if (count != numbers.size()) return std::nullopt;
    return numbers;
}

// The walk over the lines, glyph by glyph.
class BdfChecker {
public:
    explicit BdfChecker(const std::string& path) : path_(path) {}

    void take(std::string_view raw_line) {
        ++line_number_;
        // FreeType reads a line up to its first NUL, the rest unchecked.
        if (raw_line.find('\0') != std::string_view::npos) damaged_at("a NUL byte in the text");
        const std::string_view line = trimmed(raw_line);
        const std::string_view keyword = keyword_of(line);
        // FreeType keeps no bitmap for a glyph of no width, yet reckons each
        // row's place in it from a null pointer, which C leaves undefined.
        if (in_bitmap_ && glyph_width_ == 0 && !raw_line.empty() && !is_field(raw_line, "ENDCHAR"))
            damaged_at("bitmap row " + quoted(line) + " in a glyph 0 pixels wide");
        if (in_properties_) {
            in_properties_ = keyword != "ENDPROPERTIES";
        } else if (keyword == "STARTPROPERTIES") {
            in_properties_ = true;
        } else if (keyword == "CHARS") {
            take_chars(value_of(line));
        } else if (keyword == "STARTCHAR") {
            start_glyph();
        } else if (keyword == "ENCODING" && glyph_line_ != 0) {
            take_encoding(value_of(line));
        } else if (keyword == "BBX" && glyph_line_ != 0 && !in_bitmap_) {
            take_bbx(line.substr(keyword.size()));
        } else if (keyword == "BITMAP" && glyph_line_ != 0) {
            in_bitmap_ = true;
        } else if (keyword == "ENDCHAR") {
            end_glyph();
        } else if (keyword == "ENDFONT") {
            end_font();
        } else if (in_bitmap_ && !is_hexadecimal(line)) {
            damaged_at("bitmap row " + quoted(line) + " is not hexadecimal");
        }
    }

    void end_of_file() const {
        if (glyph_line_ != 0) damaged("the glyph of line " + std::to_string(glyph_line_) + " has no ENDCHAR");
        if (!ended_) damaged("no ENDFONT: the file is cut short");
    }

private:
    [[noreturn]] void damaged(const std::string& what) const {
        throw Failure(path_, "damaged BDF font: " + what);
    }
    [[noreturn]] void damaged_at(const std::string& what) const {
        damaged("line " + std::to_string(line_number_) + ": " + what);
    }

    void take_chars(std::string_view value) {
        const auto count = integer_of(value);
        if (!count || *count < 0) damaged_at("CHARS " + quoted(value) + " is not a count");
        chars_ = *count;
    }

    void start_glyph() {
        if (glyph_line_ != 0)
            damaged_at("STARTCHAR inside the glyph of line " + std::to_string(glyph_line_) +
                       ", which has no ENDCHAR");
        glyph_line_ = line_number_;
        glyph_width_.reset();
    }

    // ENCODING -1 is a glyph without a standard code.
    void take_encoding(std::string_view value) {
        const auto code = integer_of(value);
        if (!code) damaged_at("ENCODING " + quoted(value) + " is not a number");
        if (*code < 0) return;
        const auto [first, added] = codes_.try_emplace(*code, line_number_);
        if (!added) {
            damaged_at("a second glyph of code " + std::to_string(*code) + ", the first at line " +
                       std::to_string(first->second));
        }
    }

    // Width, height and the two offsets; FreeType reads a width or height
    // that is no count as 0.
    void take_bbx(std::string_view values) {
        if (values.find('\t') != std::string_view::npos)
            damaged_at("BBX with a tab, where FreeType takes only spaces between the numbers");
        const auto numbers = bbx_numbers(values);
        if (!numbers || (*numbers)[0] < 0 || (*numbers)[1] < 0)
            damaged_at("BBX " + quoted(trimmed(values)) + " is not a width, a height and two offsets");
        glyph_width_ = (*numbers)[0];
    }

    void end_glyph() {
        if (glyph_line_ == 0) damaged_at("ENDCHAR without STARTCHAR");
        glyph_line_ = 0;
        in_bitmap_ = false;
        ++glyphs_;
    }

    void end_font() {
        if (glyph_line_ != 0)
            damaged_at("ENDFONT inside the glyph of line " + std::to_string(glyph_line_) +
                       ", which has no ENDCHAR");
        if (chars_ && *chars_ != glyphs_) {
            damaged("CHARS says " + std::to_string(*chars_) + " glyphs, the file has " +
                    std::to_string(glyphs_));
        }
        ended_ = true;
    }

    const std::string& path_;
    std::uint64_t line_number_ = 0;
    std::uint64_t glyph_line_ = 0;             // the STARTCHAR of the glyph read, 0 between glyphs
    std::optional<std::int64_t> glyph_width_;  // of the glyph read, once its BBX is read
    bool in_properties_ = false;
    bool in_bitmap_ = false;
    bool ended_ = false;
    std::optional<std::int64_t> chars_;
    std::int64_t glyphs_ = 0;
    std::unordered_map<std::int64_t, std::uint64_t> codes_;  // the line of each code's glyph
};

}  // namespace

// What FreeType takes for BDF: STARTFONT, after the lines it passes over.
bool is_bdf(std::string_view bytes) {
    std::string_view line;
    do {
        line = next_line(bytes);
    } while (is_skipped_before_start(line) && !bytes.empty());
    return line.starts_with("STARTFONT");
}

void check_bdf(const std::string& path, std::string_view bytes) {
    BdfChecker checker(path);
    while (!bytes.empty()) checker.take(next_line(bytes));
    checker.end_of_file();
}

}  // namespace font8
