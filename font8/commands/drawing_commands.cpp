// font8 sheet and font8 show: the characters of any inputs drawn, as a
// picture or on standard output.
#include "cli/command_line.h"
#include "commands/commands.h"
#include "commands/input_reading.h"
#include "commands/output_writing.h"
#include "core/failure.h"
#include "core/files.h"
#include "sheet/sheet_writer.h"
#include "views/show.h"

namespace font8 {
namespace {

// "font8: the sheet takes N pages:" and a line a page with its codes.
std::string pages_text(const std::vector<SheetPage>& pages, CodeNames names) {
    // The count comes from the finished page list, so this text can only be made once the sheet is
    // written. Each page then gets one line, such as its path and the labels of its first and last
    // codes, spelled by `names` as on the sheet.
    std::string text = "font8: the sheet takes " + std::to_string(pages.size()) + " pages of at most " +
                       std::to_string(MOST_PAGE_SIDE) + " pixels a side:\n";
    for (const SheetPage& page : pages) {
        text += "  " + page.path + ": " + row_label(page.first_code, names) + " to " +
                row_label(page.last_code, names) + "\n";
    }
    return text;
}

}  // namespace

int run_sheet(System& system, int argc, char** argv) {
    const Arguments arguments = sheet_arguments(argc, argv);
    SheetRequest sheet = sheet_request(arguments);
    // This comes before any input is read or page written, so an output that is also an input is
    // refused with its contents intact.
    refuse_output_among_inputs(system, sheet.output, arguments.positional);
    const DrawingRequest drawing = drawing_request(arguments);
    // The drawing request feeds both sides: its pixel layout and first code go to the writer here
    // and to the reader through input_options_of, so the two agree.
    sheet.layout.names = drawing.names;
    sheet.layout.pixel_layout = drawing.reading.layout;
    sheet.layout.first = drawing.reading.first;
    const std::vector<SheetPage> pages =
        write_sheet(system, read_any_inputs(system, arguments.positional, input_options_of(drawing)),
                    sheet.layout, sheet.output);
    // The message follows the writing, so if standard error fails here the command ends in Failure
    // although the pages exist.
    if (pages.size() > 1) tell(system, pages_text(pages, sheet.layout.names));
    return EXIT_DONE;
}

int run_show(System& system, int argc, char** argv) {
    const Arguments arguments = show_arguments(argc, argv);
    const DrawingRequest drawing = drawing_request(arguments);
    const std::vector<InputCharacters> inputs =
        read_any_inputs(system, arguments.positional, input_options_of(drawing));
    // All inputs are read before the output is begun, so an unreadable one leaves no half-drawn
    // listing on standard output.
    system.write_output(std::string(STANDARD_OUTPUT),
                        [&](std::FILE* out) { return show(inputs, drawing.names, show_style(system), out); });
    return EXIT_DONE;
}

}  // namespace font8
