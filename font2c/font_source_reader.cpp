/*
 * Checks one font source file in a single forward pass over its text and collects its values as it
 * goes. The steps of read() run in file order, header, data lines, ending, and the first that
 * fails stops the rest; the counts are compared last, because they need the complete array. The
 * steps share a read position, a line number and one line of lookahead: the data loop ends on the
 * first line that is not data and leaves it for read_ending. Failures are recorded in the result,
 * where the first one stays.
 */
#include "font_source_reader.h"

#include <array>
#include <limits>

#include "font_source_format.h"

namespace font2c {
namespace {

// Unsigned copies of the format's signed sizes, so that comparisons with container sizes and
// arithmetic on 32-bit codes don't mix signedness.
constexpr auto CHARACTER_BYTES = static_cast<std::size_t>(BYTES_PER_CHARACTER);
constexpr auto CHARACTERS_PER_FILE = static_cast<std::uint32_t>(CHARACTERS_PER_FONT_SOURCE);
constexpr auto CHARACTERS_PER_COMMENT = static_cast<std::uint32_t>(CHARACTERS_PER_CODE_COMMENT);

// `value` as the writer formats it: decimal with `pad`, or hexadecimal with zeros.
std::string formatted(std::uint32_t value, int base, std::size_t width, char pad) {
    // The formatters return a view into this buffer, so the text is copied into a string before
    // the buffer goes out of scope. `pad` has no effect in base 16.
    NumberText text;
    return std::string(base == 16 ? format_hex(text, value, width) : format_decimal(text, value, width, pad));
}

// The unread rest of one line.
class LineFields {
public:
    explicit LineFields(std::string_view line) : rest_(line) {}

    // Consumes `text` if the rest begins with it. On a mismatch nothing is consumed, which lets
    // read_comment try an optional comment and go on from the same place.
    bool literal(std::string_view text) {
        if (rest_.substr(0, text.size()) != text) return false;
        rest_.remove_prefix(text.size());
        return true;
    }

    // A number written with printf's padding, in exactly the form printf
    // gives it: no further leading zeros or blanks, uppercase digits.
    std::optional<std::uint32_t> number(int base, std::size_t width, char pad) {
        // The blanks count towards `length`, so the comparison below covers the padding as well as
        // the digits.
        std::size_t length = 0;
        while (pad == ' ' && length < rest_.size() && rest_[length] == ' ') ++length;
        std::uint64_t value = 0;
        std::size_t digits = 0;
        for (; length < rest_.size(); ++length, ++digits) {
            const int digit = digit_value(rest_[length], base);
            if (digit < 0) break;
            value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
            // Testing after each digit keeps `value` within 32 bits before the next
            // multiplication, so the 64-bit arithmetic can't overflow however long the run of
            // digits is.
            if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        }
        if (digits == 0) return std::nullopt;
        const auto number = static_cast<std::uint32_t>(value);
        // Formatting the number again and comparing enforces the exact form. With four hexadecimal
        // digits, "00FF" and "10000" pass, while "FF" and "000FF" don't; in four columns padded
        // with blanks, "  12" passes and "0012" doesn't.
        if (rest_.substr(0, length) != formatted(number, base, width, pad)) return std::nullopt;
        rest_.remove_prefix(length);
        return number;
    }

    // "0xHH": one entry's value, without its comma.
    std::optional<std::uint8_t> entry() {
        // The length test must come first, since the two digits are then read by index.
        if (rest_.size() < 4 || rest_.substr(0, 2) != "0x") return std::nullopt;
        const int high = digit_value(rest_[2], 16);
        const int low = digit_value(rest_[3], 16);
        if (high < 0 || low < 0) return std::nullopt;
        rest_.remove_prefix(4);
        return static_cast<std::uint8_t>(high * 16 + low);
    }

    bool starts_with(std::string_view text) const { return rest_.substr(0, text.size()) == text; }
    bool at_end() const { return rest_.empty(); }

private:
    static int digit_value(char ch, int base) {
        if (ch >= '0' && ch <= '9') return ch - '0';
        // Lowercase digits are not accepted, so "0xff" is a malformed entry.
        if (base == 16 && ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    }

    std::string_view rest_;
};

// One data line: its entries, and the comments after them.
struct DataLine {
    // Counts the entries of this line alone, while their values go into a vector that grows from
    // line to line.
    std::size_t entries = 0;
    bool ends_with_comma = false;
    std::optional<std::uint32_t> code_comment;
    std::optional<std::uint32_t> end_comment;
};

class Reader {
public:
    Reader(std::string_view text, std::int32_t font_number, FontSourcePlace place)
        : text_(text), font_number_(font_number), place_(place) {}

    FontSourceReading read() {
        // The result of the count check needs no handling here, because a mismatch is already
        // stored in `reading_`.
        if (read_header() && read_data_lines() && read_ending()) check_header_counts();
        // The result is moved out, so a Reader serves for one call of read().
        return std::move(reading_);
    }

private:
    FontSourceContents& contents() { return reading_.contents; }

    bool fail(std::size_t line, std::string reason) {
        // Keeps the earliest error, so a caller that adds a more general message afterwards
        // doesn't hide the precise one. Returning false lets checks end in "return fail(...)".
        if (!reading_.error) reading_.error = FontSourceError{line, std::move(reason)};
        return false;
    }

    // The next line without its line end; the last line of the file has none.
    // Every line end must be the same as the first one.
    std::optional<std::string_view> next_line() {
        // The position passes the size only after a line without a line end. A text that ends in a
        // line feed therefore still yields one empty last line, and an empty text yields one empty
        // line.
        if (at_ > text_.size()) return std::nullopt;
        ++line_number_;
        const std::size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) {
            const std::string_view line = text_.substr(at_);
            at_ = text_.size() + 1;
            last_line_has_end_ = false;
            return line;
        }
        // On an empty line the character before the line feed belongs to the previous line or lies
        // before the text, hence the test against `at_`.
        const bool crlf = end > at_ && text_[end - 1] == '\r';
        if (line_number_ == 1) contents().crlf_line_ends = crlf;
        if (crlf != contents().crlf_line_ends) {
            fail(line_number_, contents().crlf_line_ends ? "line end without CR" : "line end with CR");
            return std::nullopt;
        }
        const std::string_view line = text_.substr(at_, end - at_ - (crlf ? 1 : 0));
        at_ = end + 1;
        last_line_has_end_ = true;
        return line;
    }

    // The next line, which must exist; fails with `missing` otherwise.
    std::optional<std::string_view> required_line(const char* missing) {
        const auto line = next_line();
        // next_line returns nothing both at the end of the text and on a mixed line end; only the
        // first case still needs a message. The line number is then that of the last line that
        // exists.
        if (!line && !reading_.error) fail(line_number_, missing);
        return line;
    }

    // The next header line, which must exist and have its line end.
    std::optional<std::string_view> header_line() {
        const auto line = required_line("file ends in the header");
        if (line && !last_line_has_end_) {
            fail(line_number_, "file ends in the header");
            return std::nullopt;
        }
        return line;
    }

    bool expect_line(std::string_view expected, const char* what) {
        const auto line = header_line();
        if (!line) return false;
        if (*line != expected) return fail(line_number_, std::string("expected ") + what);
        return true;
    }

    // A header line of `before`, a decimal number of at least two digits, and `after`.
    std::optional<std::uint32_t> font_number_line(std::string_view before, std::string_view after,
                                                  const char* what) {
        const auto line = header_line();
        if (!line) return std::nullopt;
        LineFields fields(*line);
        std::optional<std::uint32_t> value;
        // If the opening doesn't match, `value` stays empty and the test below reports the whole
        // line as unexpected.
        if (fields.literal(before)) value = fields.number(10, 2, '0');
        if (!value || !fields.literal(after) || !fields.at_end()) {
            fail(line_number_, std::string("expected ") + what);
            return std::nullopt;
        }
        if (*value != static_cast<std::uint32_t>(font_number_)) {
            fail(line_number_,
                 "font number " + std::to_string(*value) + ", expected " + std::to_string(font_number_));
            return std::nullopt;
        }
        // Codes are 32 bits: beyond that, first_code_of would wrap to a code of an earlier file.
        if (std::uint64_t{*value - 1} * CHARACTERS_PER_FILE > std::numeric_limits<std::uint32_t>::max()) {
            // The highest number that gets past this is 2097152, whose first code is 4294965248.
            // Number 0 ends here too, because subtracting 1 wraps to 4294967295 before the product
            // is widened to 64 bits.
            fail(line_number_, "font number " + std::to_string(*value) + ": its codes exceed 32 bits");
            return std::nullopt;
        }
        return value;
    }

    bool read_code_line() {
        const auto line = header_line();
        if (!line) return false;
        LineFields fields(*line);
        std::optional<std::uint32_t> first;
        std::optional<std::uint32_t> last;
        if (fields.literal(CODE_LINE_START)) first = fields.number(16, 4, '0');
        if (first && fields.literal(CODE_LINE_MIDDLE)) last = fields.number(16, 4, '0');
        if (!last || !fields.literal(CODE_LINE_END) || !fields.at_end())
            return fail(line_number_, "expected the code line");
        // Font source file 2 must start at code 0x0800, as each file before it covers 2048
        // characters.
        const std::uint32_t expected_first = first_code_of(font_number_);
        if (*first != expected_first) {
            return fail(line_number_,
                        "first code " + code_text(*first) + ", expected " + code_text(expected_first));
        }
        contents().header.first_code = *first;
        // Only stored for now: whether the last code fits depends on the character count, which is
        // on the next line.
        contents().header.last_code = *last;
        return true;
    }

    bool read_count_line() {
        const auto line = header_line();
        if (!line) return false;
        LineFields fields(*line);
        std::optional<std::uint32_t> characters;
        std::optional<std::uint32_t> kilobytes;
        // The opening takes one blank and the number takes its own padding, so a count of 1 has
        // four blanks before it.
        if (fields.literal(COUNT_LINE_START)) characters = fields.number(10, 4, ' ');
        if (characters && fields.literal(COUNT_LINE_MIDDLE)) kilobytes = fields.number(10, 2, ' ');
        if (!kilobytes || !fields.literal(COUNT_LINE_END) || !fields.at_end()) {
            return fail(line_number_, "expected the count line");
        }
        contents().header.characters = static_cast<std::int32_t>(*characters);
        contents().header.kilobytes = static_cast<std::int32_t>(*kilobytes);
        return true;
    }

    bool read_header() {
        contents().header.font_number = font_number_;
        // The operands consume lines, so their order is the order of the file. The font number is
        // checked twice, in the comment and in the array's name, and both must equal the number
        // the caller gave.
        return expect_line(HEADER_STARS, "the header's first line of stars") &&
               font_number_line(FONT_NUMBER_LINE_START, FONT_NUMBER_LINE_END, "the font number line") &&
               expect_line(HEADER_BLANK, "the header's blank line") && read_code_line() &&
               read_count_line() && expect_line(HEADER_STARS, "the header's last line of stars") &&
               expect_line("", "an empty line") &&
               font_number_line(ARRAY_OPENING_START, ARRAY_OPENING_END, "the array opening");
    }

    // Entries separated by commas; `entries` counts them and `ends_with_comma`
    // tells whether the last one has its comma.
    bool read_entries(LineFields& fields, std::size_t most, std::vector<std::uint8_t>& into, DataLine& line) {
        // Stops after `most` entries. A ninth entry on a line stays unread, and the callers then
        // reject the line because text is left over.
        while (line.entries < most && fields.starts_with("0x")) {
            // A missing comma is an error only once another entry follows; whether the last entry
            // may lack one depends on the line's place, which the callers judge.
            if (line.entries > 0 && !line.ends_with_comma)
                return fail(line_number_, "entries without a comma");
            const auto value = fields.entry();
            if (!value) return fail(line_number_, "malformed entry");
            into.push_back(*value);
            ++line.entries;
            line.ends_with_comma = fields.literal(",");
        }
        if (line.entries == 0) return fail(line_number_, "expected an entry");
        return true;
    }

    bool read_comment(LineFields& fields, std::string_view opening, std::optional<std::uint32_t>& code) {
        // The comment is optional: without its opening this succeeds and leaves `code` empty. Once
        // the opening is there, a number must follow.
        if (!fields.literal(opening)) return true;
        code = fields.number(16, 4, '0');
        if (!code) return fail(line_number_, "malformed code comment");
        return true;
    }

    std::optional<DataLine> read_data_line(std::string_view text) {
        LineFields fields(text);
        DataLine line;
        // The two openings differ by one blank, so neither is taken for the other. A line may
        // carry both, code comment first: a last character 0x0100 ends in "  // 0x0100  //
        // 0x0100". The indent can't fail here, because read_data_lines has already seen it.
        if (!fields.literal(INDENT) || !read_entries(fields, CHARACTER_BYTES, contents().bytes, line) ||
            !read_comment(fields, CODE_COMMENT, line.code_comment) ||
            !read_comment(fields, END_COMMENT, line.end_comment)) {
            return std::nullopt;
        }
        if (!fields.at_end()) {
            fail(line_number_, "unexpected text after the entries");
            return std::nullopt;
        }
        return line;
    }

    // The data lines, one per character, each checked against its code.
    bool read_data_lines() {
        contents().first_data_line = line_number_ + 1;
        std::uint32_t code = contents().header.first_code;
        std::optional<DataLine> previous;
        for (;;) {
            next_ = required_line("file ends in the array");
            if (!next_) return false;
            if (!LineFields(*next_).starts_with("    0x")) break;
            // A line is held to eight entries and a final comma only when another data line
            // follows, since the last one may be shorter or end without a comma. The error belongs
            // to the line before the current one.
            if (previous && (previous->entries < CHARACTER_BYTES || !previous->ends_with_comma)) {
                return fail(line_number_ - 1, previous->entries < CHARACTER_BYTES
                                                  ? "fewer than 8 entries before another data line"
                                                  : "last entry of a line without a comma");
            }
            previous = read_data_line(*next_);
            if (!previous) return false;
            if (previous->end_comment) end_comment_line_ = line_number_;
            if (end_comment_line_ != 0 && end_comment_line_ != line_number_) {
                return fail(end_comment_line_, "end comment before the last data line");
            }
            // Due at multiples of 256, so 0x0800 and 0x0900 need the comment and 0x0801 must not
            // have it. First codes are multiples of 2048, so the first data line needs one.
            const bool comment_due = code % CHARACTERS_PER_COMMENT == 0;
            if (comment_due != previous->code_comment.has_value() ||
                (previous->code_comment && *previous->code_comment != code)) {
                return fail(line_number_, comment_due ? "expected the code comment " + code_text(code)
                                                      : std::string("code comment out of place"));
            }
            if (previous->end_comment && *previous->end_comment != code) {
                return fail(line_number_, "end comment " + code_text(*previous->end_comment) + ", expected " +
                                              code_text(code));
            }
            // Kept for read_ending, which needs the comma and the end comment of the last line
            // after `previous` is gone. The loop sets no limit on the number of lines; an array
            // that is too long is caught by check_header_counts.
            last_data_line_ = *previous;
            ++code;
        }
        if (!previous) return fail(line_number_, "array without a data line");
        return true;
    }

    // After the data lines: the end-of-data trailer or not, then the array closing.
    bool read_ending() {
        // The line in `next_` has already been read and counted, so the last data line is the one
        // before it.
        last_data_line_number_ = line_number_ - 1;
        const std::size_t last_data = last_data_line_number_;
        contents().has_end_of_data = *next_ == END_OF_DATA;
        // The end comment and the end-of-data line come together or not at all.
        if (contents().has_end_of_data != last_data_line_.end_comment.has_value()) {
            return fail(last_data, contents().has_end_of_data ? "last data line without the end comment"
                                                              : "end comment without the end-of-data line");
        }
        if (contents().has_end_of_data) {
            // The fill rows continue the same array, so the last real entry needs its comma.
            // Without a trailer that entry closes the array and must not have one.
            if (!last_data_line_.ends_with_comma)
                return fail(last_data, "last entry before the trailer without a comma");
            if (!last_line_has_end_) return fail(line_number_, "file ends after the end-of-data line");
            for (int row = 0; row < FILL_ROWS; ++row) {
                const auto text = required_line("file ends in the trailer");
                if (!text) return false;
                LineFields fields(*text);
                DataLine line;
                if (!fields.literal(INDENT)) return fail(line_number_, "expected a fill row");
                if (!read_entries(fields, CHARACTER_BYTES, contents().trailer, line)) return false;
                const bool last_row = row == FILL_ROWS - 1;
                // Rejects a comma on the last row and a missing comma on the rows before it. The
                // values of the entries are not compared with 0xFF here, only collected.
                if (!fields.at_end() || line.entries != CHARACTER_BYTES || line.ends_with_comma == last_row) {
                    return fail(line_number_, "malformed fill row");
                }
            }
            // Puts the closing where the path without a trailer already has it, so that both share
            // the checks below.
            next_ = required_line("file ends before the array closing");
            if (!next_) return false;
        } else if (last_data_line_.ends_with_comma) {
            return fail(last_data, "comma after the last entry of the array");
        }
        if (*next_ != ARRAY_CLOSING) return fail(line_number_, "expected the array closing");
        // Only the final line of the text lacks a line end, so this also rules out anything after
        // the closing.
        if (last_line_has_end_) return fail(line_number_, "line end after the array closing");
        return true;
    }

    // The header's counts, among themselves and against the array. A file
    // whose conversion was cut short holds fewer bytes than its header counts
    // and has no trailer, and is the last; one with the trailer, or followed
    // by another, holds exactly what it counts.
    void check_header_counts() {
        const FontSourceHeader& header = contents().header;
        const auto characters = static_cast<std::uint32_t>(header.characters);
        const std::size_t held = contents().bytes.size();
        // A count above 2048 is left to the next branch, which blames the header rather than the
        // length of the array.
        if (place_ == FontSourcePlace::followed && characters <= CHARACTERS_PER_FILE &&
            held != characters * CHARACTER_BYTES) {
            fail(last_data_line_number_, "the array holds " + std::to_string(held) + " bytes of the " +
                                             std::to_string(characters * CHARACTER_BYTES) +
                                             " its header counts, and another font source file follows");
        } else if (characters > CHARACTERS_PER_FILE || held / CHARACTER_BYTES > characters ||
                   (contents().has_end_of_data && held / CHARACTER_BYTES != characters)) {
            // The division drops an incomplete last character: 10 bytes agree with a count of 1,
            // even when the trailer is there.
            fail(COUNT_LINE, "the header counts " + std::to_string(characters) +
                                 " characters; the array holds " + std::to_string(held) + " bytes");
        } else if (header.last_code != header.first_code + characters - 1) {
            // The sum is unsigned: first code 0x0800 with 2048 characters gives 0x0FFF, and file 1
            // with no whole character gives 0xFFFFFFFF.
            fail(CODE_LINE, "last code " + code_text(header.last_code) + " for " +
                                std::to_string(characters) + " characters");
        } else if (static_cast<std::uint32_t>(header.kilobytes) != characters * CHARACTER_BYTES / 1024) {
            // Kilobytes are rounded down, so 200 characters, which are 1600 bytes, must be shown
            // as 1KB.
            fail(COUNT_LINE,
                 std::to_string(header.kilobytes) + "KB for " + std::to_string(characters) + " characters");
        }
    }

    // A view, as is `next_`; the text must stay alive while the Reader works.
    std::string_view text_;
    std::int32_t font_number_;
    FontSourcePlace place_;
    std::size_t at_ = 0;
    // The 1-based number of the line read last, 0 before the first.
    std::size_t line_number_ = 0;
    bool last_line_has_end_ = false;
    std::optional<std::string_view> next_;
    DataLine last_data_line_;
    // 0 while no end comment has been seen, which no real line number can be.
    std::size_t end_comment_line_ = 0;
    std::size_t last_data_line_number_ = 0;
    FontSourceReading reading_;
};

}  // namespace

FontSourceReading read_font_source(std::string_view text, std::int32_t font_number, FontSourcePlace place) {
    // The result owns its bytes and messages and keeps no view of `text`, so the caller may
    // release the text after the call.
    return Reader(text, font_number, place).read();
}

}  // namespace font2c
