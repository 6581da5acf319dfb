#include "sheet/sheet_metadata.h"

#include <algorithm>
#include <charconv>

#include "inputs/pixel_layout.h"
#include "sheet/sheet_writer.h"

namespace font8 {
namespace {

// The next word of `text`, which loses it and the blanks after it.
std::string_view next_word(std::string_view& text) {
    const std::size_t end = std::min(text.find_first_of(" \n"), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return word;
}

template <typename Number>
bool parse_decimal(std::string_view word, Number& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc{} && end == word.data() + word.size() && !word.empty();
}

// One line, its words read into the metadata; false when it is not one font8 writes.
bool parse_line(std::string_view line, SheetMetadata& metadata, bool& has_version) {
    const std::string_view name = next_word(line);
    if (name == "version") {
        std::uint32_t version = 0;
        has_version = parse_decimal(next_word(line), version) && version == SHEET_METADATA_VERSION;
        return has_version && line.empty();
    }
    if (name == "layout") {
        const auto layout = parse_layout(next_word(line));
        if (layout) metadata.layout = *layout;
        return layout.has_value() && line.empty();
    }
    if (name == "input") {
        SheetInput input;
        const bool read = parse_decimal(next_word(line), input.first_code) &&
                          parse_decimal(next_word(line), input.count) &&
                          parse_decimal(next_word(line), input.last_bytes) && line.empty();
        metadata.inputs.push_back(input);
        return read && input.count > 0 && input.last_bytes >= 1 && input.last_bytes <= 8 &&
               input.first_code + (input.count - 1) <= UINT32_MAX;
    }
    std::uint32_t value = 0;
    if (!parse_decimal(next_word(line), value) || !line.empty()) return false;
    if (name == "scale") metadata.scale = value;
    if (name == "columns") metadata.columns = value;
    if (name == "first") metadata.first = value;
    return name == "scale" || name == "columns" || name == "first";
}

}  // namespace

std::string metadata_text(const SheetMetadata& metadata) {
    std::string text = "version " + std::to_string(SHEET_METADATA_VERSION) + "\n";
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

std::optional<SheetMetadata> parse_metadata(std::string_view text) {
    SheetMetadata metadata;
    bool has_version = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        if (!parse_line(text.substr(0, end), metadata, has_version)) return std::nullopt;
        text.remove_prefix(end + 1);
    }
    const bool sane = metadata.scale >= 1 && metadata.scale <= MOST_SCALE && metadata.columns >= 1 &&
                      metadata.columns <= MOST_COLUMNS;
    if (!has_version || !sane) return std::nullopt;
    return metadata;
}

}  // namespace font8
