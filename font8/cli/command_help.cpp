#include "cli/command_help.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "cli/command_line.h"

namespace font8 {
namespace {

constexpr std::string_view USAGE_START = "usage: ";
constexpr std::size_t LINE_WIDTH = 100;

// A placeholder of the usage and what it stands for.
struct Placeholder {
    std::string_view name;
    std::string_view meaning;
};
constexpr std::array<Placeholder, 3> PLACEHOLDERS = {{
    {"INPUT",
     "a font file, font source files or their folder, a sheet, or a real font, drawn as the\n"
     "       font file that build makes of it with the same options"},
    {"ORDER",
     "CODE_ORDER, unicode:FIRST-LAST, encoding:FIRST-LAST or native: the order of the\n"
     "       characters, which build puts them in and which names their codes in sheet and show"},
    {"CODE_ORDER", ""},  // the code orders' names, from their table
}};

std::string meaning_of(const Placeholder& placeholder) {
    if (!placeholder.meaning.empty()) return std::string(placeholder.meaning);
    return "jis0208 (94 x 94 table), " + code_order_names(", ", " or ") + " (the code orders)";
}

bool is_name_letter(char letter) {
    return (letter >= 'A' && letter <= 'Z') || letter == '_';
}

// Whether `text` has `word` standing alone, not within a longer name.
bool has_word(std::string_view text, std::string_view word) {
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const bool starts = at == 0 || !is_name_letter(text[at - 1]);
        const bool ends = at + word.size() == text.size() || !is_name_letter(text[at + word.size()]);
        if (starts && ends) return true;
    }
    return false;
}

// The meanings of the placeholders that `text` uses, and of those that
// their meanings use in turn.
std::string placeholders_of(const std::string& text) {
    std::string used = text;
    std::string meanings;
    for (const Placeholder& placeholder : PLACEHOLDERS) {
        if (!has_word(used, placeholder.name)) continue;
        const std::string line =
            std::string(placeholder.name).append(": ").append(meaning_of(placeholder)) + "\n";
        meanings += line;
        used += line;
    }
    return meanings;
}

std::string option_text(const Option& option) {
    return std::string(option.name).append(" ").append(shown_value(option));
}

// The pieces of a form's synopsis: its options as they are given, required
// or [optional], with those that stand instead of another beside it.
std::vector<std::string> synopsis_pieces(const CommandForm& form) {
    std::vector<std::string> pieces;
    for (const Option& option : form.options) {
        const std::string text = option_text(option);
        if (option.presence == Presence::instead_of_previous && !pieces.empty()) {
            std::string& previous = pieces.back();
            const bool bracketed = previous.back() == ']';
            previous.insert(previous.size() - (bracketed ? 1 : 0), " | " + text);
        } else if (option.presence == Presence::optional) {
            pieces.push_back("[" + text + "]");
        } else {
            pieces.push_back(text);
        }
    }
    return pieces;
}

// A form's synopsis, "font8 build SHEET.png -o FONT_FILE [--base FONT_FILE] ...",
// its lines no wider than LINE_WIDTH after `start` and indented under its operands.
std::string synopsis(std::string_view start, const Command& command, const CommandForm& form) {
    const std::string head = std::string("font8 ").append(command.name).append(" ");
    const std::string indent(start.size() + head.size(), ' ');
    std::string text = std::string(start).append(head).append(form.operands);
    std::size_t line_start = 0;
    for (const std::string& piece : synopsis_pieces(form)) {
        if (text.size() - line_start + 1 + piece.size() > LINE_WIDTH) {
            text += "\n";
            line_start = text.size();
            text += indent;
        } else {
            text += " ";
        }
        text += piece;
    }
    return text + "\n";
}

// The synopses of all forms of a command, the first after "usage: ", the
// others under it.
std::string synopses(const Command& command, bool first_of_all) {
    std::string text;
    for (const CommandForm& form : command.forms) {
        const bool first = first_of_all && text.empty();
        text += synopsis(first ? USAGE_START : std::string(USAGE_START.size(), ' '), command, form);
    }
    return text;
}

// The options of a form, one a line, their explanations in a column.
std::string option_lines(const CommandForm& form, std::size_t column) {
    std::string text;
    for (const Option& option : form.options) {
        std::string line = "  " + option_text(option);
        line.resize(std::max(column, line.size() + 2), ' ');
        text += line.append(option.explanation) + "\n";
    }
    return text;
}

std::size_t explanation_column(const Command& command) {
    std::size_t widest = 0;
    for (const CommandForm& form : command.forms) {
        for (const Option& option : form.options) widest = std::max(widest, option_text(option).size());
    }
    return widest + 4;
}

}  // namespace

// Where the programs' web page is, for users who would rather draw than type.
constexpr std::string_view WEB_PAGE_NOTE =
    "\nfont8.html: font8 and font2c in a web page, with a glyph editor; installed in share/font8/\n"
    "       (beside font8.exe on Windows), it runs offline in a browser\n";

std::string usage() {
    std::string text;
    for (const Command& command : COMMANDS) text += synopses(command, text.empty());
    text += "       font8 --help | --version\n";
    text += "       font8 COMMAND --help: what COMMAND does, each of its options and an example\n";
    return text + placeholders_of(text);
}

std::string command_help(const Command& command) {
    std::string text = synopses(command, true);
    text.append("\n").append(command.summary).append("\n");
    const std::size_t column = explanation_column(command);
    for (const CommandForm& form : command.forms) {
        if (form.options.empty()) {
            text.append("\n").append(form.name).append(" takes no option.\n");
            continue;
        }
        text.append("\nOptions of ").append(form.name).append(":\n");
        text += option_lines(form, column);
    }
    text.append("\nExample:\n  ").append(command.example).append("\n");
    const std::string meanings = placeholders_of(text);
    return meanings.empty() ? text : text + "\n" + meanings;
}

std::string help_text(int argc, char** argv) {
    const Command* command = argc > 1 ? command_named(argv[1]) : nullptr;
    return command == nullptr ? usage().append(WEB_PAGE_NOTE) : command_help(*command);
}

}  // namespace font8
