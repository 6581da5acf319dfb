// How the commands that draw and compare (sheet, show, diff) read their
// inputs, of every kind the table of input kinds tells apart: a real font
// is built in memory as build builds it, so that it is drawn and compared
// exactly as the font file build makes of it.
#pragma once

#include <string>
#include <vector>

#include "building/font_builder.h"
#include "cli/command_line.h"
#include "inputs/character_reader.h"
#include "sheet/sheet_reader.h"
#include "system/system.h"

namespace font8 {

struct InputOptions {
    // A font file's layout (a real font's font file is built in it) and
    // first code; the codes kept.
    Reading reading;
    CharacterOrder order;  // a real font's, as build's --order
    SizeChoice choice;     // a real font's size, rows and face
    SheetGuess guess;      // a sheet whose font8 chunk is gone
};

// The characters of `inputs`, in the order given (a folder's font source
// files together, by font number): font source files and their folders,
// sheets, real fonts and font files. Throws Failure naming the input that
// cannot be read as its kind.
std::vector<InputCharacters> read_any_inputs(System& system, const std::vector<std::string>& inputs,
                                             const InputOptions& options);

// The options of sheet and show: a sheet among the inputs is read by its
// own font8 chunk.
InputOptions input_options_of(const DrawingRequest& drawing);

}  // namespace font8
