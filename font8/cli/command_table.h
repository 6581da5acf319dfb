// font8's commands and their options, stated once: the parser takes the
// options each command knows from here, and the usage, each command's help
// and the shell's completion are written from here, so that none of them
// can tell another story than the others.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "building/build_summary.h"

namespace font8 {

// What an option's value or a command's name is: how the usage spells a
// choice among words, and what the shell completes.
enum class ValueKind {
    number,      // a count, a code or a range: nothing to complete
    order,       // an --order: the code orders and the orders by range
    layout,      // a pixel layout's name
    count_what,  // what build --count counts
    input,       // any input: a real font, a font file, a sheet, font source files or their folder
    font_file,   // a font file
    sheet,       // a PNG picture
    folder,
};

// Whether an option must be given, and with which other it is shown.
enum class Presence {
    optional,
    required,
    // Instead of the option before it, as that one is: "[--size N | --outlines N]".
    instead_of_previous,
};

struct Option {
    std::string_view name;   // "--order"
    std::string_view value;  // "ORDER"; empty for a choice among the words of its kind
    ValueKind kind;
    Presence presence;
    std::string_view explanation;  // one line
};

// What build --count counts, by its word.
struct BuildCountName {
    BuildCount count;
    std::string_view name;
};
inline constexpr std::array<BuildCountName, 2> BUILD_COUNT_NAMES = {{
    {BuildCount::characters, "characters"},
    {BuildCount::files, "files"},
}};

// One way of calling a command, with the options that way takes.
struct CommandForm {
    std::string_view name;      // how a refused option names the form: "build from a sheet"
    std::string_view operands;  // "SHEET.png"
    std::span<const Option> options;
};

struct Command {
    std::string_view name;
    std::string_view summary;  // what the command does, a line or two
    std::span<const CommandForm> forms;
    ValueKind first_operand;
    ValueKind other_operands;
    std::string_view example;
};

namespace option_rows {

// The options that mean the same wherever they are taken.
inline constexpr Option OUTPUT_FONT_FILE{"-o", "FONT_FILE", ValueKind::font_file, Presence::required,
                                         "the font file to write (- for standard output)"};
inline constexpr Option FONT_ORDER{"--order", "ORDER", ValueKind::order, Presence::optional,
                                   "the order a real font is built in, which also names the codes"};
inline constexpr Option SIZE{"--size", "N", ValueKind::number, Presence::optional,
                             "a real font's size in pixels: a bitmap strike, or outlines"};
inline constexpr Option OUTLINES{"--outlines", "N", ValueKind::number, Presence::instead_of_previous,
                                 "a real font's outlines at N pixels, even below its strikes"};
inline constexpr Option ROWS{"--rows", "FIRST-LAST", ValueKind::number, Presence::optional,
                             "the rows of a taller font to keep, at most 8, from 0 at its top"};
inline constexpr Option FACE{"--face", "N", ValueKind::number, Presence::optional,
                             "the face of a font collection (.ttc, .otc), counted from 0"};
inline constexpr Option READ_LAYOUT{"--layout", "", ValueKind::layout, Presence::optional,
                                    "how font files hold the pixels, as build wrote them (default rows)"};
inline constexpr Option FIRST{"--first", "CODE", ValueKind::number, Presence::optional,
                              "the code of a font file's first character (default 0)"};
inline constexpr Option FROM{"--from", "CODE", ValueKind::number, Presence::optional,
                             "starts at the first character of this code or more"};
inline constexpr Option COUNT{"--count", "N", ValueKind::number, Presence::optional,
                              "takes at most N characters of all inputs"};
inline constexpr Option SCALE{"--scale", "N", ValueKind::number, Presence::optional,
                              "the sheet's pixels a unit, 1 to 64 (default 4)"};
inline constexpr Option COLUMNS{"--columns", "N", ValueKind::number, Presence::optional,
                                "the sheet's characters a row, 1 to 1024 (default 32)"};

// The options of a sheet that lost its font8 chunk: those sheet drew it with.
inline constexpr Option GUESSED_SCALE{"--scale", "N", ValueKind::number, Presence::optional,
                                      "without the sheet's font8 chunk: the --scale it was drawn at"};
inline constexpr Option GUESSED_COLUMNS{"--columns", "N", ValueKind::number, Presence::optional,
                                        "without the sheet's font8 chunk: the --columns it was drawn with"};
inline constexpr Option GUESSED_LAYOUT{"--layout", "", ValueKind::layout, Presence::optional,
                                       "without the sheet's font8 chunk: the --layout it was drawn with"};
inline constexpr Option GUESSED_FIRST{"--first", "CODE", ValueKind::number, Presence::optional,
                                      "without the sheet's font8 chunk: the --first it was drawn with"};
inline constexpr Option GUESSED_FROM{"--from", "CODE", ValueKind::number, Presence::optional,
                                     "the --from it was drawn with, which its first label must name"};
inline constexpr Option GUESSED_ORDER{"--order", "ORDER", ValueKind::order, Presence::optional,
                                      "the --order it was drawn in, whose form its labels must have"};
inline constexpr Option GUESSED_COUNT{"--count", "N", ValueKind::number, Presence::optional,
                                      "without the sheet's font8 chunk: the --count it was drawn with"};

inline constexpr std::array<Option, 8> BUILD_FROM_FONT = {{
    OUTPUT_FONT_FILE,
    {"--count", "", ValueKind::count_what, Presence::instead_of_previous,
     "instead of -o: prints how many characters or font2c files it makes"},
    {"--order", "ORDER", ValueKind::order, Presence::optional,
     "the order of the characters (default unicode:0-0xFFFF, or native)"},
    {"--layout", "", ValueKind::layout, Presence::optional,
     "how a character's 8 bytes hold its pixels (default rows)"},
    SIZE,
    OUTLINES,
    ROWS,
    FACE,
}};
inline constexpr std::array<Option, 9> BUILD_FROM_SHEET = {{
    OUTPUT_FONT_FILE,
    {"--base", "FONT_FILE", ValueKind::font_file, Presence::optional,
     "the font file whose characters a sheet of part of it replaces"},
    GUESSED_SCALE,
    GUESSED_COLUMNS,
    GUESSED_LAYOUT,
    GUESSED_FIRST,
    GUESSED_FROM,
    GUESSED_COUNT,
    GUESSED_ORDER,
}};
inline constexpr std::array<Option, 1> BUILD_FROM_FONT_SOURCES = {{OUTPUT_FONT_FILE}};
inline constexpr std::array<Option, 12> SHEET = {{
    {"-o", "SHEET.png", ValueKind::sheet, Presence::required, "the PNG to write (- for standard output)"},
    FROM,
    COUNT,
    SCALE,
    COLUMNS,
    READ_LAYOUT,
    FIRST,
    FONT_ORDER,
    SIZE,
    OUTLINES,
    ROWS,
    FACE,
}};
inline constexpr std::array<Option, 9> SHOW = {{
    FROM,
    COUNT,
    READ_LAYOUT,
    FIRST,
    FONT_ORDER,
    SIZE,
    OUTLINES,
    ROWS,
    FACE,
}};
inline constexpr std::array<Option, 12> DIFF = {{
    {"--sheet", "OUT.png", ValueKind::sheet, Presence::optional,
     "draws the characters that differ, A beside B, into this PNG"},
    FONT_ORDER,
    READ_LAYOUT,
    FIRST,
    SIZE,
    OUTLINES,
    ROWS,
    FACE,
    GUESSED_SCALE,
    GUESSED_COLUMNS,
    GUESSED_FROM,
    GUESSED_COUNT,
}};

inline constexpr std::array<CommandForm, 3> BUILD_FORMS = {{
    {"build from a font", "INPUT_FONT", BUILD_FROM_FONT},
    {"build from a sheet", "SHEET.png...", BUILD_FROM_SHEET},
    {"build from font source files", "font01.c... | DIR", BUILD_FROM_FONT_SOURCES},
}};
inline constexpr std::array<CommandForm, 1> SHEET_FORMS = {{{"sheet", "INPUT...", SHEET}}};
inline constexpr std::array<CommandForm, 1> SHOW_FORMS = {{{"show", "INPUT...", SHOW}}};
inline constexpr std::array<CommandForm, 1> CHECK_FORMS = {{{"check", "FONT_FILE [DIR]", {}}}};
inline constexpr std::array<CommandForm, 1> DIFF_FORMS = {{{"diff", "A B", DIFF}}};

}  // namespace option_rows

// The ways of calling build, which its first input decides.
inline constexpr const CommandForm& BUILD_FROM_FONT = option_rows::BUILD_FORMS[0];
inline constexpr const CommandForm& BUILD_FROM_SHEET = option_rows::BUILD_FORMS[1];
inline constexpr const CommandForm& BUILD_FROM_FONT_SOURCES = option_rows::BUILD_FORMS[2];

inline constexpr std::array<Command, 5> COMMANDS = {{
    {"build",
     "Makes a font file for font2c of a real font (BDF, PCF, TrueType, OpenType, WOFF, PSF), of a sheet\n"
     "that font8 drew and a paint program edited, or of the font source files that font2c wrote.",
     option_rows::BUILD_FORMS, ValueKind::input, ValueKind::input,
     "font8 build DejaVuSansMono.ttf -o dejavu.fnt --order jis0208"},
    {"sheet",
     "Draws the characters of the inputs in a grid, labelled with their codes, as a PNG that\n"
     "build reads back.",
     option_rows::SHEET_FORMS, ValueKind::input, ValueKind::input,
     "font8 sheet font.fnt -o part.png --from 0x30 --count 16 --scale 8"},
    {"show", "Prints the characters of the inputs on the terminal, eight at a time under their codes.",
     option_rows::SHOW_FORMS, ValueKind::input, ValueKind::input,
     "font8 show font01.c --from 0x11B --count 4"},
    {"diff",
     "Compares two inputs of any kind character by character: exit status 0 when they are the\n"
     "same, 1 when they differ, with the count and the first characters that differ side by side.",
     option_rows::DIFF_FORMS, ValueKind::input, ValueKind::input,
     "font8 diff font.fnt edited.fnt --sheet changes.png"},
    {"check",
     "Tells whether the font source files in DIR (default: the current folder) are exactly what\n"
     "font2c makes of FONT_FILE: exit status 0 when they are, 1 with the first difference.",
     option_rows::CHECK_FORMS, ValueKind::font_file, ValueKind::folder, "font8 check misaki.fnt src"},
}};

// The command of that name; none for any other word.
const Command* command_named(std::string_view name);

// The words a value of `kind` is one of (the layouts' names, what --count
// counts), or begins with (the orders); none for names and numbers.
std::vector<std::string> words_of(ValueKind kind);
// How the usage shows an option's value: its name, or its words "a|b|c".
std::string shown_value(const Option& option);

// The file names that usually hold a value of `kind`, by their endings
// ("png"); none where any name does, or only a folder.
std::vector<std::string> name_endings_of(ValueKind kind);

}  // namespace font8
