/*
 * Turns a list of paths into gathered characters. Folders are first replaced by their font source
 * files and the whole list is put in reading order; then add_input hands each path to one shared
 * CharacterGathering, which collects the characters until finish returns them. Font sources are
 * told by their path, everything else by its bytes.
 */
#include "commands/input_reading.h"

#include "inputs/input_font_opener.h"
#include "inputs/input_kinds.h"

namespace font8 {
namespace {

// A folder stands for its font source files.
std::vector<std::string> with_folders_opened(System& system, const std::vector<std::string>& inputs) {
    std::vector<std::string> paths;
    for (const std::string& input : inputs) {
        // The path test comes first, so a font source is kept as it stands without asking the
        // system what it is.
        if (!is_font_source(input) && system.kind_of(input) == PathKind::folder) {
            const std::vector<std::string> files = font_source_files(system, {input});
            paths.insert(paths.end(), files.begin(), files.end());
        } else {
            paths.push_back(input);
        }
    }
    return paths;
}

void add_input(System& system, const std::string& path, const InputOptions& options,
               CharacterGathering& gathering) {
    if (is_font_source(path)) return gathering.add_font_source(system, path);
    // Not const, because a real font's bytes are moved into its opener below; the other kinds only
    // read them.
    std::string bytes = system.read_whole_file(path);
    switch (kind_of_bytes(bytes)) {
        case InputKind::sheet:
            for (InputCharacters& input : read_sheet_bytes(bytes, options.guess, path).inputs)
                gathering.add_coded(std::move(input));
            return;
        case InputKind::font: {
            const auto font = open_input_font(path, std::move(bytes), options.choice);
            // The input's path is passed where plan_build expects an output name, so a refusal for
            // too many characters names this input.
            const BuildPlan plan = plan_build(*font, options.order, path);
            return gathering.add_font_file(path,
                                           font_file_in_memory(*font, plan, options.reading.layout, path));
        }
        case InputKind::font_sources:
        case InputKind::font_file:
            return gathering.add_font_file(path, bytes);
    }
}

}  // namespace

std::vector<InputCharacters> read_any_inputs(System& system, const std::vector<std::string>& inputs,
                                             const InputOptions& options) {
    CharacterGathering gathering(options.reading);
    for (const std::string& path : in_reading_order(with_folders_opened(system, inputs))) {
        // Asked before each input: once the gathering has enough, the remaining paths are not
        // opened, and errors in them go unreported.
        if (!gathering.wants_more()) break;
        add_input(system, path, options, gathering);
    }
    return gathering.finish();
}

InputOptions input_options_of(const DrawingRequest& drawing) {
    InputOptions options;
    options.reading = drawing.reading;
    options.order = drawing.order;
    options.choice = drawing.choice;
    return options;
}

}  // namespace font8
