/*
 * Turns a sheet's metadata into lines of text and back. Reading cuts the text at its newlines and
 * picks a branch by each line's first word, filling one SheetMetadata that the line parsers share.
 * Those parsers return nothing on success, else the end of a sentence that parse_metadata puts
 * after the quoted line. The first mistake ends the reading, so a half-filled SheetMetadata is not
 * handed out. The version must come first; the other lines may stand in any order.
 */
#include "sheet/sheet_metadata.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "inputs/pixel_layout.h"

namespace font8 {
namespace {

// The next word of `text`, which loses it and the blank after it.
std::string_view next_word(std::string_view& text) {
    // Without a blank, find gives npos, which min cuts to the size: the whole rest is the word.
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    // Takes one blank only, so a second in a row makes the next word empty, which parse_decimal
    // refuses.
    if (!text.empty()) text.remove_prefix(1);
    return word;
}

template <typename Number>
bool parse_decimal(std::string_view word, Number& value) {
    // from_chars skips no blanks and takes no plus sign; it stops at the first non-digit, so "12x"
    // fails because `end` falls short of the word's end. A number too large for `Number` comes
    // back as an error.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc{} && end == word.data() + word.size() && !word.empty();
}

std::string quoted(std::string_view line) {
    constexpr std::size_t MOST_SHOWN = 40;
    std::string shown(line.substr(0, MOST_SHOWN));
    // Bytes outside printable ASCII become '?', one for each byte, so a damaged chunk cannot put
    // control characters into the message.
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return c < ' ' || c > '~'; }, '?');
    return "\"" + shown + (line.size() > MOST_SHOWN ? "...\"" : "\"");
}

// An input line's words: "FIRST_CODE COUNT LAST_BYTES".
std::optional<std::string> parse_input(std::string_view words, SheetMetadata& metadata) {
    SheetInput input;
    // && runs left to right, which keeps the words in order; the last test refuses a fourth word.
    const bool read = parse_decimal(next_word(words), input.first_code) &&
                      parse_decimal(next_word(words), input.count) &&
                      parse_decimal(next_word(words), input.last_bytes) && words.empty();
    if (!read) return "is not \"input FIRST_CODE COUNT LAST_BYTES\"";
    if (input.count == 0 || input.last_bytes < 1 || input.last_bytes > 8 ||
        input.first_code + (input.count - 1) > UINT32_MAX)
        return "names no characters font8 draws";
    // Input lines add up in the order they stand, where a repeated line of another name overwrites
    // the earlier value.
    metadata.inputs.push_back(input);
    return std::nullopt;
}

// A number line's value, within `least` and `most`.
std::optional<std::string> parse_value(std::string_view words, std::uint32_t& value, std::uint32_t least,
                                       std::uint32_t most) {
    // `value` is written before its range is tested, so after a mistake the caller must drop the
    // metadata.
    if (!parse_decimal(next_word(words), value) || !words.empty()) return "is not a name and a number";
    if (value >= least && value <= most) return std::nullopt;
    // Appended to a string of its own: g++ 12 at -O2 warns falsely of an
    // overlap in "literal" + std::string.
    std::string range = "is out of ";
    return range.append(std::to_string(least)).append(" to ").append(std::to_string(most));
}

// One line read into the metadata; what is wrong with it, if anything.
std::optional<std::string> parse_line(std::string_view line, SheetMetadata& metadata) {
    std::string_view words = line;
    const std::string_view name = next_word(words);
    if (name == "version") return parse_value(words, metadata.version, OLDEST_SHEET_VERSION, SHEET_VERSION);
    if (name == "scale") return parse_value(words, metadata.scale, 1, MOST_SCALE);
    // The least of 1 matters to the sheet reader: it divides by the columns to count rows and
    // steps by them through an input's characters, which 0 would never end.
    if (name == "columns") return parse_value(words, metadata.columns, 1, MOST_COLUMNS);
    if (name == "first") return parse_value(words, metadata.first, 0, UINT32_MAX);
    if (name == "input") return parse_input(words, metadata);
    if (name == "layout") {
        const auto layout = parse_layout(words);
        if (!layout) return "is no layout font8 knows";
        metadata.layout = *layout;
        return std::nullopt;
    }
    // Unknown names are refused, not skipped: a line added to metadata_text needs a branch here
    // too.
    return "is no line font8 writes";
}

}  // namespace

std::string metadata_text(const SheetMetadata& metadata) {
    std::string text = "version " + std::to_string(metadata.version) + "\n";
    text += "scale " + std::to_string(metadata.scale) + "\n";
    text += "columns " + std::to_string(metadata.columns) + "\n";
    text += "layout " + std::string(name_of(metadata.layout)) + "\n";
    text += "first " + std::to_string(metadata.first) + "\n";
    for (const SheetInput& input : metadata.inputs) {
        text += "input " + std::to_string(input.first_code) + " " + std::to_string(input.count) + " " +
                std::to_string(input.last_bytes) + "\n";
    }
    return text;
}

std::variant<SheetMetadata, std::string> parse_metadata(std::string_view text) {
    SheetMetadata metadata;
    // The default is SHEET_VERSION; 0 marks that no version line has been read yet.
    metadata.version = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return "its last line " + quoted(text) + " does not end";
        const std::string_view line = text.substr(0, end);
        if (metadata.version == 0 && line.substr(0, 8) != "version ")
            return "it does not begin with its version";
        if (const auto mistake = parse_line(line, metadata)) {
            // Covers a version out of range as well as one that is no number, such as "version x";
            // a bare "version " gets the general message below.
            if (line.substr(0, 8) == "version " && line.size() > 8)
                return "its " + quoted(line) + " is not a version this font8 reads (" +
                       std::to_string(OLDEST_SHEET_VERSION) + " to " + std::to_string(SHEET_VERSION) + ")";
            return "its line " + quoted(line) + " " + *mistake;
        }
        text.remove_prefix(end + 1);
    }
    if (metadata.version == 0) return "it is empty";
    if (metadata.inputs.empty()) return "it names no input";
    return metadata;
}

}  // namespace font8
