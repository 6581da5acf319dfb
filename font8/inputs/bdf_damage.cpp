#include "inputs/bdf_damage.h"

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

// The walk over the lines, glyph by glyph.
class BdfChecker {
public:
    explicit BdfChecker(const std::string& path) : path_(path) {}

    void take(std::string_view line) {
        ++line_number_;
        line = trimmed(line);
        const std::string_view keyword = keyword_of(line);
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
    std::uint64_t glyph_line_ = 0;  // the STARTCHAR of the glyph read, 0 between glyphs
    bool in_properties_ = false;
    bool in_bitmap_ = false;
    bool ended_ = false;
    std::optional<std::int64_t> chars_;
    std::int64_t glyphs_ = 0;
    std::unordered_map<std::int64_t, std::uint64_t> codes_;  // the line of each code's glyph
};

}  // namespace

void check_bdf(const std::string& path, std::string_view bytes) {
    BdfChecker checker(path);
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        checker.take(bytes.substr(0, end));
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    checker.end_of_file();
}

}  // namespace font8
