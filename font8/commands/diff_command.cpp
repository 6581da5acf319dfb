// font8 diff: the characters that differ between two fonts of any kind.
#include "cli/command_line.h"
#include "commands/commands.h"
#include "commands/input_reading.h"
#include "commands/output_writing.h"
#include "core/failure.h"
#include "core/files.h"
#include "core/paths.h"
#include "inputs/input_kinds.h"
#include "sheet/sheet_writer.h"
#include "views/diff.h"

namespace font8 {
namespace {

// How many changed characters diff draws on the terminal.
constexpr std::size_t CHANGES_SHOWN = 8;

// One input of diff as a whole font: a font source file stands for every
// file of its font, in its folder.
FontCharacters diff_input(System& system, const std::string& path, const DiffRequest& request) {
    InputOptions options;
    options.reading.layout = request.guess.layout;
    options.reading.first = request.guess.first;
    options.order = request.order;
    options.choice = request.choice;
    options.guess = request.guess;
    const std::string whole = is_font_source(path) ? folder_of(path) : path;
    return font_characters(read_any_inputs(system, {whole}, options), path);
}

}  // namespace

int run_diff(System& system, int argc, char** argv) {
    const DiffRequest request = diff_request(argc, argv);
    if (request.sheet) refuse_output_among_inputs(system, *request.sheet, {request.a, request.b});
    const FontCharacters a = diff_input(system, request.a, request);
    const FontCharacters b = diff_input(system, request.b, request);
    const std::vector<CharacterChange> changes = compare_fonts(a, b);
    if (request.sheet && !changes.empty()) {
        SheetLayout layout;
        layout.columns = 2;
        write_sheet(system, changes_to_draw(changes), layout, *request.sheet);
    }
    system.write_output(std::string(STANDARD_OUTPUT), [&](std::FILE* out) {
        return write_changes(changes, a, b, CHANGES_SHOWN, show_style(system), out);
    });
    return changes.empty() ? EXIT_DONE : EXIT_DIFFERS;
}

}  // namespace font8
