/*
 * Looks commands up in the constexpr table and turns a ValueKind into text for the usage and the
 * completion. words_of lists the words a value may be, name_endings_of the endings of files that
 * suit it, and shown_value falls back on words_of when an option names no value of its own.
 * Nothing is kept between calls.
 */
#include "cli/command_table.h"

#include <algorithm>
#include <iterator>

#include "cli/command_line.h"
#include "inputs/input_kinds.h"
#include "inputs/pixel_layout.h"

namespace font8 {

// The whole name must match, so "buil" finds nothing. The pointer goes into COMMANDS itself, which
// lasts as long as the program, so the caller neither frees nor copies it.
const Command* command_named(std::string_view name) {
    const auto* const command = std::find_if(COMMANDS.begin(), COMMANDS.end(),
                                             [&](const Command& entry) { return entry.name == name; });
    return command == COMMANDS.end() ? nullptr : command;
}

std::vector<std::string> words_of(ValueKind kind) {
    std::vector<std::string> words;
    switch (kind) {
        case ValueKind::order:
            return order_words();
        case ValueKind::layout:
            std::transform(PIXEL_LAYOUTS.begin(), PIXEL_LAYOUTS.end(), std::back_inserter(words),
                           [](const PixelLayoutName& layout) { return std::string(layout.name); });
            break;
        case ValueKind::count_what:
            std::transform(BUILD_COUNT_NAMES.begin(), BUILD_COUNT_NAMES.end(), std::back_inserter(words),
                           [](const BuildCountName& count) { return std::string(count.name); });
            break;
        case ValueKind::number:
        case ValueKind::input:
        case ValueKind::font_file:
        case ValueKind::sheet:
        case ValueKind::folder:
            break;
    }
    return words;
}

std::string shown_value(const Option& option) {
    // The option's own value wins: OUTPUT_FONT_FILE gives "FONT_FILE". For build's --count it is
    // empty, so the kind count_what gives "characters|files".
    if (!option.value.empty()) return std::string(option.value);
    std::string shown;
    for (const std::string& word : words_of(option.kind)) shown.append(shown.empty() ? "" : "|").append(word);
    return shown;
}

std::vector<std::string> name_endings_of(ValueKind kind) {
    // A font file is any file, but font2c's users call theirs .fnt; a sheet
    // is a PNG, and font2c names its font source files .c.
    std::vector<std::string> endings;
    switch (kind) {
        case ValueKind::input:
            for (const std::string_view ending : font_name_endings()) {
                endings.emplace_back(ending);
                endings.push_back(std::string(ending).append(".gz"));
            }
            // These endings carry no dot, since the completion script matches *."$ending" and puts
            // it in itself.
            endings.insert(endings.end(), {"fnt", "png", "c"});
            break;
        case ValueKind::font_file:
            endings.emplace_back("fnt");
            break;
        case ValueKind::sheet:
            endings.emplace_back("png");
            break;
        case ValueKind::number:
        case ValueKind::order:
        case ValueKind::layout:
        case ValueKind::count_what:
        case ValueKind::folder:
            break;
    }
    return endings;
}

}  // namespace font8
