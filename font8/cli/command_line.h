// font8's command line: the words split into options and names, the values
// of the options parsed, and the usage text. A wrong command line throws
// UsageError; nothing here touches a file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "orders/code_orders.h"

#include "building/build_summary.h"
#include "building/font_builder.h"
#include "inputs/characters.h"
#include "inputs/input_font.h"
#include "inputs/pixel_layout.h"
#include "sheet/sheet_reader.h"
#include "sheet/sheet_writer.h"

namespace font8 {

// The code orders' names from their table, `separator` between them and
// `last_separator` before the last.
std::string code_order_names(std::string_view separator, std::string_view last_separator);
// What an --order value is or begins with: each order's name, and the
// prefixes of the orders by range ("unicode:").
std::vector<std::string> order_words();

// A wrong command line: reported with the usage, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number in decimal, or in hexadecimal after "0x" or "0X"; none when the
// text is anything else or the number does not fit 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view text);
// "jis0208", a code order's name ("cp437", "sjis"...), "unicode:FIRST-LAST",
// "encoding:FIRST-LAST" or "native"; none
// when malformed.
std::optional<CharacterOrder> parse_order(std::string_view text);
// What is wrong with an --order value that parse_order refuses, to tell the user.
std::string order_mistake(std::string_view text);
// "FIRST-LAST", at most 8 rows; none otherwise.
std::optional<RowRange> parse_rows(std::string_view text);

// The words of a command line after the command: options that take a value,
// and the rest in order.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    // Names after "--" that are spelt as an option of the command.
    std::vector<std::string> options_taken_as_names;

    std::optional<std::string> option(const std::string& name) const;
};

// Whether the words after the program's name ask for help, before any "--".
bool asks_for_help(int argc, char** argv);

// The shell that `font8 --completion SHELL` writes the completion of.
enum class CompletionShell { bash };
CompletionShell completion_request(int argc, char** argv);

// What build is asked to do.
struct BuildRequest {
    std::string input;
    std::string output;
    // --count instead of -o: what to count, writing nothing.
    std::optional<BuildCount> count;
    CharacterOrder order;
    PixelLayout layout = PixelLayout::rows;
    SizeChoice choice;
};

// The words of build in any of its forms: from a font, a sheet, or font source files.
Arguments build_arguments(int argc, char** argv);
// Build from a font, of words that build_arguments split.
BuildRequest font_build_request(const Arguments& arguments);

// Build from a sheet, or the pages of one, onto a base font file or as a whole font file.
struct SheetBuildRequest {
    std::vector<std::string> sheets;
    std::string output;
    std::optional<std::string> base;
    SheetGuess guess;  // what the sheet's labels must agree with, and reads one whose chunk is gone
};
SheetBuildRequest sheet_build_request(const Arguments& arguments);

// Build from the font source files of one font, or their folder.
struct FontSourcesBuildRequest {
    std::vector<std::string> inputs;
    std::string output;
};
FontSourcesBuildRequest font_sources_build_request(const Arguments& arguments);

// Two inputs to compare, each read as its kind needs: a font with build's
// options, a sheet without its chunk with sheet's.
struct DiffRequest {
    std::string a;
    std::string b;
    std::optional<std::string> sheet;  // where the changes are drawn
    SheetGuess guess;                  // also --layout and --first of font files
    CharacterOrder order;
    SizeChoice choice;
};
DiffRequest diff_request(int argc, char** argv);

// What sheet and show read, and how they name the codes: in the order the
// characters are in, as --order says for every command.
struct DrawingRequest {
    Reading reading;
    CharacterOrder order;  // a real font is built in it, as build would
    SizeChoice choice;
    CodeNames names = CodeNames::hexadecimal;
};
// The words of sheet and of show; the inputs are the positional ones.
Arguments sheet_arguments(int argc, char** argv);
Arguments show_arguments(int argc, char** argv);
// The options that sheet and show share.
DrawingRequest drawing_request(const Arguments& arguments);

// Where sheet draws and how large: its layout's names are the drawing's.
struct SheetRequest {
    std::string output;
    SheetLayout layout;
};
SheetRequest sheet_request(const Arguments& arguments);

struct CheckRequest {
    std::string font_file;
    std::string folder;
};
CheckRequest check_request(int argc, char** argv);

}  // namespace font8
