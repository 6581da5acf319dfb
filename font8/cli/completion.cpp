/*
 * Writes a bash script as one string, partly generated from COMMANDS and partly fixed. The
 * generated functions are case tables that answer questions about commands, options and kinds.
 * COMPLETION_BODY holds the code that asks them: _font8 walks the words before the cursor, works
 * out what the current one is, and hands its kind to _font8_complete_kind, which offers words or
 * files. Answers come back in REPLY, which the callers make local, so no subshell is needed and
 * the user's own REPLY stays as it was.
 */
#include "cli/completion.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "cli/command_table.h"

namespace font8 {
namespace {

// Every kind that a value or a name may be, by the name the script gives it.
struct KindName {
    ValueKind kind;
    std::string_view name;
};
// These names tie the generated tables to COMPLETION_BODY, which tests number, order, layout,
// count_what and folder by spelling and treats other names as kinds of file. A name changed here
// must change there too.
constexpr std::array<KindName, 8> KIND_NAMES = {{
    {ValueKind::number, "number"},
    {ValueKind::order, "order"},
    {ValueKind::layout, "layout"},
    {ValueKind::count_what, "count_what"},
    {ValueKind::input, "input"},
    {ValueKind::font_file, "font_file"},
    {ValueKind::sheet, "sheet"},
    {ValueKind::folder, "folder"},
}};

std::string_view name_of(ValueKind kind) {
    // The result of the search is dereferenced without a test, so KIND_NAMES must have a row for
    // each ValueKind; a new kind needs its row before a command or option uses it.
    return std::find_if(KIND_NAMES.begin(), KIND_NAMES.end(),
                        [&](const KindName& named) { return named.kind == kind; })
        ->name;
}

std::string blank_separated(const std::vector<std::string>& words) {
    std::string text;
    // The script splits this text at blanks again, so no word may hold one itself.
    for (const std::string& word : words) text.append(text.empty() ? "" : " ").append(word);
    return text;
}

// The options of a command, each once, in the order of the table.
std::vector<const Option*> options_of(const Command& command) {
    // The pointers go into the constexpr tables, so they outlive the vector. Build's three forms
    // have 8, 9 and 1 options; -o comes three times and --layout, --count and --order twice, which
    // leaves 13.
    std::vector<const Option*> options;
    for (const CommandForm& form : command.forms) {
        for (const Option& option : form.options) {
            const auto known = std::find_if(options.begin(), options.end(),
                                            [&](const Option* taken) { return taken->name == option.name; });
            // Of an option that the forms take differently, the value that
            // there is something to complete of (build's --count).
            if (known == options.end()) {
                // A name met for the first time takes its place here and keeps it, even if a later
                // form's row replaces a number. Build's --count is count_what in the first form,
                // so the number of the sheet form does not displace it.
                options.push_back(&option);
            } else if ((*known)->kind == ValueKind::number) {
                *known = &option;
            }
        }
    }
    return options;
}

std::string command_names() {
    // Sized beforehand because transform writes over existing elements and does not add any.
    std::vector<std::string> names(COMMANDS.size());
    std::transform(COMMANDS.begin(), COMMANDS.end(), names.begin(),
                   [](const Command& command) { return std::string(command.name); });
    return blank_separated(names);
}

// _font8_options COMMAND: sets REPLY to the command's options.
std::string options_function() {
    std::string text = "_font8_options() {\n    case $1 in\n";
    for (const Command& command : COMMANDS) {
        const std::vector<const Option*> options = options_of(command);
        std::vector<std::string> names(options.size());
        std::transform(options.begin(), options.end(), names.begin(),
                       [](const Option* option) { return std::string(option->name); });
        // The list stands in single quotes, so bash expands nothing in it, and no option name may
        // hold a single quote. For check, which has no options, the branch sets an empty REPLY.
        text.append("        ").append(command.name).append(") REPLY='").append(blank_separated(names));
        text += "' ;;\n";
    }
    return text + "        *) REPLY= ;;\n    esac\n}\n";
}

// _font8_value_kind COMMAND OPTION: sets REPLY to the kind of the option's value.
std::string value_kind_function() {
    std::string text = "_font8_value_kind() {\n    case $1/$2 in\n";
    for (const Command& command : COMMANDS) {
        // Command and option together are the key, because one name can differ between commands:
        // build/--count gives count_what, sheet/--count gives number. Bash takes the first branch
        // that matches, so each option must come once, as options_of sees to.
        for (const Option* option : options_of(command)) {
            text.append("        ").append(command.name).append("/").append(option->name).append(") REPLY=");
            text.append(name_of(option->kind)) += " ;;\n";
        }
    }
    // An unknown command or option counts as a number, for which _font8_complete_kind offers
    // nothing.
    return text + "        *) REPLY=number ;;\n    esac\n}\n";
}

// _font8_operand_kind COMMAND N: sets REPLY to the kind of the command's
// name N, counted from 0.
std::string operand_kind_function() {
    std::string text = "_font8_operand_kind() {\n    case $1 in\n";
    for (const Command& command : COMMANDS) {
        // The count of names before the cursor picks the kind. For check, name 0 is a font_file
        // and any later one a folder; the other commands take an input in both places.
        text.append("        ").append(command.name).append(") if (($2 == 0)); then REPLY=");
        text.append(name_of(command.first_operand)).append("; else REPLY=");
        text.append(name_of(command.other_operands)) += "; fi ;;\n";
    }
    return text + "        *) REPLY=number ;;\n    esac\n}\n";
}

// _font8_words KIND: sets REPLY to the words a value of the kind is, and
// _font8_endings KIND to the endings of the names of its files.
std::string kind_functions() {
    std::string words = "_font8_words() {\n    case $1 in\n";
    std::string endings = "_font8_endings() {\n    case $1 in\n";
    // One pass fills both tables, as each kind may have words, endings, both or neither.
    for (const KindName& kind : KIND_NAMES) {
        const std::string kind_words = blank_separated(words_of(kind.kind));
        // A kind without words gets no branch and falls to the last one, which empties REPLY. For
        // count_what the branch sets 'characters files'.
        if (!kind_words.empty())
            words.append("        ").append(kind.name) += ") REPLY='" + kind_words + "' ;;\n";
        const std::string kind_endings = blank_separated(name_endings_of(kind.kind));
        if (!kind_endings.empty())
            endings.append("        ").append(kind.name) += ") REPLY='" + kind_endings + "' ;;\n";
    }
    // Both functions close alike. REPLY must be emptied here, or the caller would read a value
    // left from before; with no endings, _font8_files finds no match and offers every file that is
    // not a folder.
    const std::string end = "        *) REPLY= ;;\n    esac\n}\n";
    return words + end + endings + end;
}

// What the table does not change: how a word is told to be an option or a
// name, as the parser tells them, and which files a kind offers.
constexpr std::string_view COMPLETION_BODY = R"(
# Offers the folders and the files of the kind's endings (any file when none
# has one: a font file may have any name); a folder only for folders.
_font8_files() {
    local kind=$1 current=$2 name ending REPLY
    local -a folders files endings matched=()
    compopt -o filenames 2>/dev/null || :
    mapfile -t folders < <(compgen -d -- "$current")
    COMPREPLY+=("${folders[@]}")
    [[ $kind == folder ]] && return
    _font8_endings "$kind"
    read -ra endings <<<"$REPLY"
    mapfile -t files < <(compgen -f -- "$current")
    for name in "${files[@]}"; do
        [[ -d $name ]] && continue
        for ending in "${endings[@]}"; do
            if [[ ${name,,} == *."$ending" ]]; then
                matched+=("$name")
                break
            fi
        done
    done
    if ((${#matched[@]} == 0)); then
        for name in "${files[@]}"; do
            [[ -d $name ]] || matched+=("$name")
        done
    fi
    COMPREPLY+=("${matched[@]}")
}

# Offers what a value or a name of the kind is.
_font8_complete_kind() {
    local kind=$1 current=$2 REPLY
    case $kind in
        number) ;;
        order | layout | count_what)
            _font8_words "$kind"
            mapfile -t COMPREPLY < <(compgen -W "$REPLY" -- "$current")
            # An order by range goes on after its prefix: "unicode:" takes no blank.
            if [[ $kind == order && ${COMPREPLY[0]} == *: ]]; then
                compopt -o nospace 2>/dev/null || :
            fi
            ;;
        *) _font8_files "$kind" "$current" ;;
    esac
}

_font8() {
    local current=${COMP_WORDS[COMP_CWORD]} command=${COMP_WORDS[1]} word REPLY
    local i names=0 options_end= given=" "
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "$_font8_commands --help --version" -- "$current")
        return
    fi
    # Every option takes a value; "-" is a name, and after "--" every word is one.
    for ((i = 2; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $options_end && $word == -- ]]; then
            options_end=1
        elif [[ -z $options_end && $word == -?* ]]; then
            if ((i + 1 == COMP_CWORD)); then
                _font8_value_kind "$command" "$word"
                _font8_complete_kind "$REPLY" "$current"
                return
            fi
            given+="$word "
            ((i++))
        else
            ((names++))
        fi
    done
    if [[ -z $options_end && $current == -* ]]; then
        _font8_options "$command"
        local option options=
        for option in $REPLY --help; do
            [[ $given == *" $option "* ]] || options+=" $option"
        done
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
        return
    fi
    _font8_operand_kind "$command" "$names"
    _font8_complete_kind "$REPLY" "$current"
}

complete -F _font8 font8
)";

}  // namespace

std::string bash_completion() {
    std::string text =
        "# bash completion of font8, written by `font8 --completion bash` from its table of commands\n"
        "# and options.\n";
    // _font8 offers these names, with --help and --version, while the cursor is on the first word
    // after font8.
    text += "_font8_commands='" + command_names() + "'\n";
    // The fixed part comes last because its final line registers _font8 with complete, and by then
    // all the functions it calls are defined.
    return text + options_function() + value_kind_function() + operand_kind_function() + kind_functions() +
           std::string(COMPLETION_BODY);
}

}  // namespace font8
