// font8: builds a font file from a bitmap font, draws font files and font
// source files, and checks font source files against their font file.
#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "character_reader.h"
#include "checker.h"
#include "diff.h"
#include "failure.h"
#include "files.h"
#include "font_builder.h"
#include "font_file_maker.h"
#include "input_font_opener.h"
#include "numbers.h"
#include "sheet.h"
#include "sheet_reader.h"
#include "show.h"

namespace font8 {
namespace {

// As cmp and diff: 1 only for check's difference; 2 for trouble of any kind.
constexpr int EXIT_DONE = 0;
constexpr int EXIT_DIFFERS = 1;
constexpr int EXIT_TROUBLE = 2;

constexpr std::string_view USAGE =
    "usage: font8 build INPUT_FONT -o FONT_FILE "
    "[--order jis0208|unicode:FIRST-LAST|encoding:FIRST-LAST|native]\n"
    "                   [--layout rows|rows-lsb|columns] [--size N] [--rows FIRST-LAST]\n"
    "       font8 build SHEET.png -o FONT_FILE [--base FONT_FILE] [--scale N] [--columns N]\n"
    "                   [--layout rows|rows-lsb|columns] [--first CODE] [--from CODE] [--count N]\n"
    "       font8 build font01.c... | DIR -o FONT_FILE\n"
    "       font8 sheet INPUT... -o SHEET.png [--from CODE] [--count N] [--scale N] [--columns N]\n"
    "                   [--layout rows|rows-lsb|columns] [--first CODE | --order jis0208]\n"
    "       font8 show INPUT... [--from CODE] [--count N]\n"
    "                  [--layout rows|rows-lsb|columns] [--first CODE | --order jis0208]\n"
    "       font8 check FONT_FILE [DIR]\n"
    "       font8 diff A B [--sheet OUT.png] [the options of build and sheet that read A and B]\n"
    "       font8 --help | --version\n";

// A wrong command line: reported with the usage, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What build wrote, and what its summary tells of the font's codes.
struct BuildReport {
    BuildSummary summary;
    bool sparse_native = false;  // the font's own codes from 0, gaps written as missing
    bool jis_encoded = false;
    std::uint64_t glyphs_without_code = 0;
};

// The words of a command line after the command: options that take a value,
// and the rest in order.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;

    std::optional<std::string> option(const std::string& name) const {
        const auto found = options.find(name);
        return found == options.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
};

// Every option takes a value; "-" is a name (standard output or input), and
// after "--" every word is one, so that a file named "-x" can be given.
Arguments parse_arguments(int argc, char** argv, const std::vector<std::string_view>& known) {
    Arguments arguments;
    bool options_end = false;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (options_end || word.size() < 2 || word[0] != '-') {
            arguments.positional.push_back(word);
            continue;
        }
        if (word == "--") {
            options_end = true;
            continue;
        }
        if (std::find(known.begin(), known.end(), word) == known.end())
            throw UsageError("unknown option " + word);
        if (i + 1 == argc) throw UsageError(word + " needs a value");
        if (!arguments.options.emplace(word, argv[++i]).second) throw UsageError(word + " given twice");
    }
    return arguments;
}

// Whether the words after the command ask for help, before any "--".
bool asks_for_help(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--") return false;
        if (word == "--help" || word == "-h") return true;
    }
    return false;
}

std::uint64_t parse_count(const std::string& option, const std::string& text, std::uint64_t least,
                          std::uint64_t most) {
    const auto value = parse_number(text);
    if (!value || *value < least || *value > most) {
        throw UsageError(option + " takes a number from " + std::to_string(least) + " to " +
                         std::to_string(most));
    }
    return *value;
}

// "1 character", "2 characters".
std::string count_of(std::uint64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// A character code as the summary names it: 0x0041.
std::string code_name(std::uint32_t code) {
    char name[16];
    std::snprintf(name, sizeof name, "0x%04X", code);
    return name;
}

// A few codes, and how many more there are.
std::string codes_named(const std::vector<std::uint32_t>& codes, std::uint32_t count) {
    std::string text;
    for (const std::uint32_t code : codes) text += (text.empty() ? "" : ", ") + code_name(code);
    if (count > codes.size()) text += " and " + std::to_string(count - codes.size()) + " more";
    return text;
}

// One line of the characters written; a line more for the characters that
// lost pixels, for the glyphs that could not be drawn, for the gaps of a
// font's own order by code, and for glyphs that no code reaches.
std::string summary_text(const std::string& output, const BuildReport& built) {
    const BuildSummary& s = built.summary;
    const std::string file = "font8: " + output + ": ";
    std::string text = file + count_of(s.characters, "character") + " written, " + std::to_string(s.missing) +
                       " missing, " + std::to_string(s.cut) + " cut\n";
    if (s.cut > 0) {
        text += file + count_of(s.cut, "character") +
                " lost pixels outside the cell: " + codes_named(s.cut_codes, s.cut) + "\n";
    }
    if (s.unrenderable > 0) {
        text += file + count_of(s.unrenderable, "glyph") +
                " that FreeType cannot render written as missing: " +
                codes_named(s.unrenderable_codes, s.unrenderable) + "\n";
    }
    if (built.sparse_native && s.missing > 0) {
        text += file + "the font's own codes 0x0000 to " + code_name(s.characters - 1) + ", " +
                std::to_string(s.missing) + " of them without a glyph; " +
                (built.jis_encoded ? "--order jis0208 takes its 94 x 94 table"
                                   : "--order encoding:FIRST-LAST takes a part of them") +
                "\n";
    }
    if (built.glyphs_without_code > 0) {
        text += file + count_of(built.glyphs_without_code, "glyph") +
                " without a code (none, or beyond 0x10FFFF) left out\n";
    }
    return text;
}

// Refuses an option given that the form of a command does not take.
void refuse_options_but(const Arguments& arguments, std::initializer_list<std::string_view> taken,
                        const std::string& form) {
    for (const auto& [name, value] : arguments.options) {
        if (std::find(taken.begin(), taken.end(), name) == taken.end())
            throw UsageError(name + " is not an option of " + form);
    }
}

// What build reads a font with.
struct FontOptions {
    CharacterOrder order;
    PixelLayout layout = PixelLayout::rows;
    SizeChoice choice;
};

FontOptions font_options_of(const Arguments& arguments) {
    FontOptions options;
    if (const auto text = arguments.option("--order")) {
        const auto parsed = parse_order(*text);
        if (!parsed) throw UsageError(order_mistake(*text));
        options.order = *parsed;
    }
    const auto layout = parse_layout(arguments.option("--layout").value_or("rows"));
    if (!layout) throw UsageError("--layout is rows, rows-lsb or columns");
    options.layout = *layout;
    if (const auto size = arguments.option("--size"))
        options.choice.size = static_cast<std::uint32_t>(parse_count("--size", *size, 1, 255));
    if (const auto rows = arguments.option("--rows")) {
        options.choice.rows = parse_rows(*rows);
        if (!options.choice.rows) throw UsageError("--rows is FIRST-LAST, at most 8 rows counted from 0");
    }
    return options;
}

// How to read a sheet without its font8 chunk: the options sheet drew it with.
SheetGuess sheet_guess_of(const Arguments& arguments) {
    SheetGuess guess;
    if (const auto scale = arguments.option("--scale"))
        guess.scale = static_cast<std::uint32_t>(parse_count("--scale", *scale, 1, MOST_SCALE));
    if (const auto columns = arguments.option("--columns"))
        guess.columns = static_cast<std::uint32_t>(parse_count("--columns", *columns, 1, MOST_COLUMNS));
    const auto layout = parse_layout(arguments.option("--layout").value_or("rows"));
    if (!layout) throw UsageError("--layout is rows, rows-lsb or columns");
    guess.layout = *layout;
    if (const auto first = arguments.option("--first"))
        guess.first = static_cast<std::uint32_t>(parse_count("--first", *first, 0, UINT32_MAX));
    if (const auto from = arguments.option("--from"))
        guess.from = static_cast<std::uint32_t>(parse_count("--from", *from, 0, UINT32_MAX));
    if (const auto count = arguments.option("--count"))
        guess.count = parse_count("--count", *count, 1, UINT32_MAX);
    return guess;
}

// A sheet read back onto a font file: the base (which may be the output
// itself, replaced only once the new one is complete), or a whole font.
int build_from_sheet(const Arguments& arguments, const std::string& output) {
    refuse_options_but(arguments,
                       {"-o", "--base", "--scale", "--columns", "--layout", "--first", "--from", "--count"},
                       "build from a sheet");
    const std::string& sheet_path = arguments.positional[0];
    refuse_output_among_inputs(output, {sheet_path});
    const SheetContents sheet = read_sheet(sheet_path, sheet_guess_of(arguments));
    std::optional<std::string> base;
    if (const auto base_path = arguments.option("--base")) {
        base = read_whole_file(*base_path);
        refuse_other_format(*base_path, *base);
    }
    const std::string font = font_of_sheet(sheet, std::move(base), sheet_path);
    write_output(output, [&](std::FILE* file) {
        return std::fwrite(font.data(), 1, font.size(), file) == font.size();
    });
    return EXIT_DONE;
}

// Font source files, or their folder, back into the font file font2c made them of.
int build_from_font_sources(const Arguments& arguments, const std::string& output) {
    refuse_options_but(arguments, {"-o"}, "build from font source files");
    refuse_output_among_inputs(output, arguments.positional);
    const std::vector<std::string> paths = font_source_files(arguments.positional);
    refuse_output_among_inputs(output, paths);
    write_output(output, [&](std::FILE* file) {
        return write_font_of_sources(paths, [&](std::string_view bytes) {
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        });
    });
    return EXIT_DONE;
}

bool are_font_sources(const std::vector<std::string>& paths) {
    return std::all_of(paths.begin(), paths.end(),
                       [](const std::string& path) { return is_font_source(path) || is_folder(path); });
}

int run_build(int argc, char** argv) {
    const Arguments arguments = parse_arguments(argc, argv,
                                                {"-o", "--order", "--layout", "--size", "--rows", "--base",
                                                 "--scale", "--columns", "--first", "--from", "--count"});
    const auto output = arguments.option("-o");
    if (arguments.positional.empty() || !output)
        throw UsageError("build takes one INPUT_FONT, one SHEET.png or font source files, and -o FONT_FILE");
    if (arguments.positional.size() == 1 && is_png_file(arguments.positional[0]))
        return build_from_sheet(arguments, *output);
    if (are_font_sources(arguments.positional)) return build_from_font_sources(arguments, *output);
    if (arguments.positional.size() != 1) throw UsageError("build takes one INPUT_FONT and -o FONT_FILE");
    refuse_options_but(arguments, {"-o", "--order", "--layout", "--size", "--rows"}, "build from a font");
    const FontOptions options = font_options_of(arguments);
    refuse_output_among_inputs(*output, arguments.positional);
    const auto font = open_input_font(arguments.positional[0], options.choice);
    const BuildPlan plan = plan_build(*font, options.order, *output);
    const NativeOrder native = font->native_order();
    BuildReport built{{},
                      plan.order.kind == CharacterOrder::Kind::native && native.by_code,
                      font->encoding() == FontEncoding::jis_x0208,
                      native.glyphs_without_code};
    write_output(*output, [&](std::FILE* file) {
        const auto summary =
            build_font(*font, plan, options.layout, [&](const std::array<std::uint8_t, 8>& bytes) {
                return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            });
        if (!summary || std::fflush(file) != 0) return false;
        built.summary = *summary;
        // Told once the bytes are out but before the file takes its name, so
        // that a summary that cannot be written leaves no file, as any other
        // failure does.
        if (!write_standard_error(summary_text(*output, built)))
            throw Failure(std::string(STANDARD_ERROR_NAME), std::strerror(errno));
        return true;
    });
    return EXIT_DONE;
}

// What sheet and show draw, and how they name the codes.
struct Drawing {
    std::vector<InputCharacters> inputs;
    CodeNames names = CodeNames::hexadecimal;
    Reading reading;
};

// The options that sheet and show share.
constexpr std::array<std::string_view, 5> DRAWING_OPTIONS = {"--from", "--count", "--layout", "--first",
                                                             "--order"};

Drawing drawing_of(const Arguments& arguments) {
    Reading reading;
    if (const auto from = arguments.option("--from"))
        reading.from = static_cast<std::uint32_t>(parse_count("--from", *from, 0, UINT32_MAX));
    if (const auto count = arguments.option("--count"))
        reading.count = parse_count("--count", *count, 0, UINT64_MAX);
    if (const auto first = arguments.option("--first"))
        reading.first = static_cast<std::uint32_t>(parse_count("--first", *first, 0, UINT32_MAX));
    if (const auto text = arguments.option("--layout")) {
        const auto layout = parse_layout(*text);
        if (!layout) throw UsageError("--layout is rows, rows-lsb or columns");
        reading.layout = *layout;
    }
    CodeNames names = CodeNames::hexadecimal;
    if (const auto order = arguments.option("--order")) {
        if (*order != "jis0208") throw UsageError("--order of sheet and show is jis0208");
        if (arguments.option("--first")) throw UsageError("--first and --order jis0208 exclude each other");
        names = CodeNames::jis0208;
    }
    return {read_inputs(arguments.positional, reading), names, reading};
}

// The options a command takes beside the drawing options.
Arguments parse_drawing_arguments(int argc, char** argv, std::initializer_list<std::string_view> own) {
    std::vector<std::string_view> known(DRAWING_OPTIONS.begin(), DRAWING_OPTIONS.end());
    known.insert(known.end(), own.begin(), own.end());
    return parse_arguments(argc, argv, known);
}

int run_sheet(int argc, char** argv) {
    const Arguments arguments = parse_drawing_arguments(argc, argv, {"-o", "--scale", "--columns"});
    const auto output = arguments.option("-o");
    if (arguments.positional.empty() || !output) throw UsageError("sheet takes INPUT... and -o SHEET.png");
    SheetLayout layout;
    if (const auto scale = arguments.option("--scale"))
        layout.scale = static_cast<int>(parse_count("--scale", *scale, 1, MOST_SCALE));
    if (const auto columns = arguments.option("--columns")) {
        layout.columns = static_cast<int>(parse_count("--columns", *columns, 1, MOST_COLUMNS));
    }
    refuse_output_among_inputs(*output, arguments.positional);
    const Drawing drawing = drawing_of(arguments);
    layout.names = drawing.names;
    layout.pixel_layout = drawing.reading.layout;
    layout.first = drawing.reading.first;
    write_sheet(drawing.inputs, layout, *output);
    return EXIT_DONE;
}

int run_show(int argc, char** argv) {
    const Arguments arguments = parse_drawing_arguments(argc, argv, {});
    if (arguments.positional.empty()) throw UsageError("show takes INPUT...");
    const Drawing drawing = drawing_of(arguments);
    write_output(std::string(STANDARD_OUTPUT),
                 [&](std::FILE* out) { return show(drawing.inputs, drawing.names, out); });
    return EXIT_DONE;
}

int run_check(int argc, char** argv) {
    const Arguments arguments = parse_arguments(argc, argv, {});
    if (arguments.positional.empty() || arguments.positional.size() > 2)
        throw UsageError("check takes FONT_FILE [DIR]");
    const std::string folder = arguments.positional.size() == 2 ? arguments.positional[1] : ".";
    const auto difference = check_font_sources(arguments.positional[0], folder);
    if (!difference) return EXIT_DONE;
    return write_standard_error("font8: " + *difference + "\n") ? EXIT_DIFFERS : EXIT_TROUBLE;
}

// The folder of a font source file: where the rest of its font is.
std::string folder_of(const std::string& path) {
    const std::string folder = path.substr(0, path.size() - file_name_of(path).size());
    return folder.empty() ? "." : folder;
}

// A font built in memory with build's options, its characters by code from --first.
std::vector<InputCharacters> built_characters(const std::string& path, const Arguments& arguments,
                                              std::uint32_t first) {
    const FontOptions options = font_options_of(arguments);
    const auto font = open_input_font(path, options.choice);
    const BuildPlan plan = plan_build(*font, options.order, path);
    InputCharacters input{path, {}, 8};
    std::uint64_t code = first;
    const auto built = build_font(*font, plan, options.layout, [&](const std::array<std::uint8_t, 8>& bytes) {
        if (code > UINT32_MAX) throw Failure(path, "codes beyond 0xFFFFFFFF from --first");
        input.characters.push_back({static_cast<std::uint32_t>(code++), rows_of(bytes, options.layout), {}});
        return true;
    });
    if (!built || input.characters.empty()) return {};
    return {input};
}

// The characters of one input of diff, of any kind that sheet or build reads.
FontCharacters diff_input(const std::string& path, const Arguments& arguments) {
    const SheetGuess guess = sheet_guess_of(arguments);
    if (is_png_file(path)) return font_characters(read_sheet(path, guess).inputs, path);
    if (is_input_font(path)) return font_characters(built_characters(path, arguments, guess.first), path);
    Reading reading;
    reading.layout = guess.layout;
    reading.first = guess.first;
    if (is_folder(path) || is_font_source(path)) {
        const std::string folder = is_folder(path) ? path : folder_of(path);
        return font_characters(read_inputs(font_source_files({folder}), reading), path);
    }
    return font_characters(read_inputs({path}, reading), path);
}

// How many changed characters diff draws on the terminal.
constexpr std::size_t CHANGES_SHOWN = 8;

int run_diff(int argc, char** argv) {
    const Arguments arguments = parse_arguments(argc, argv,
                                                {"--sheet", "--order", "--layout", "--size", "--rows",
                                                 "--scale", "--columns", "--first", "--from", "--count"});
    if (arguments.positional.size() != 2) throw UsageError("diff takes two inputs, A and B");
    const FontCharacters a = diff_input(arguments.positional[0], arguments);
    const FontCharacters b = diff_input(arguments.positional[1], arguments);
    const std::vector<CharacterChange> changes = compare_fonts(a, b);
    if (const auto sheet = arguments.option("--sheet"); sheet && !changes.empty()) {
        refuse_output_among_inputs(*sheet, arguments.positional);
        SheetLayout layout;
        layout.columns = 2;
        write_sheet(changes_to_draw(changes), layout, *sheet);
    }
    write_output(std::string(STANDARD_OUTPUT),
                 [&](std::FILE* out) { return write_changes(changes, a, b, CHANGES_SHOWN, out); });
    return changes.empty() ? EXIT_DONE : EXIT_DIFFERS;
}

// What --help and --version print, on standard output.
int print(std::string_view text) {
    write_output(std::string(STANDARD_OUTPUT), [&](std::FILE* out) {
        return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    });
    return EXIT_DONE;
}

int run(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "--version") return print("font8 " FONT8_VERSION "\n");
    if (asks_for_help(argc, argv)) return print(USAGE);
    if (command == "build") return run_build(argc, argv);
    if (command == "sheet") return run_sheet(argc, argv);
    if (command == "show") return run_show(argc, argv);
    if (command == "check") return run_check(argc, argv);
    if (command == "diff") return run_diff(argc, argv);
    throw UsageError(command.empty() ? "no command" : "unknown command " + std::string(command));
}

// Writes a message on standard error; whether it got there or not, the run failed.
int report_trouble(const std::string& message) {
    font8::write_standard_error(message);
    return font8::EXIT_TROUBLE;
}

}  // namespace
}  // namespace font8

int main(int argc, char** argv) {
    // A closed pipe or a file size limit fails the write with its reason, reported like any other.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return font8::run(argc, argv);
    } catch (const font8::UsageError& error) {
        return font8::report_trouble("font8: " + std::string(error.what()) + "\n" +
                                     std::string(font8::USAGE));
    } catch (const font8::Failure& failure) {
        return font8::report_trouble("font8: " + failure.file() + ": " + failure.what() + "\n");
    } catch (const std::exception& error) {
        return font8::report_trouble("font8: " + std::string(error.what()) + "\n");
    }
}
