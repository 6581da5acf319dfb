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
#include "failure.h"
#include "files.h"
#include "font_builder.h"
#include "input_font_opener.h"
#include "numbers.h"
#include "sheet.h"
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
    "       font8 sheet INPUT... -o SHEET.png [--from CODE] [--count N] [--scale N] [--columns N]\n"
    "                   [--layout rows|rows-lsb|columns] [--first CODE | --order jis0208]\n"
    "       font8 show INPUT... [--from CODE] [--count N]\n"
    "                  [--layout rows|rows-lsb|columns] [--first CODE | --order jis0208]\n"
    "       font8 check FONT_FILE [DIR]\n"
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

int run_build(int argc, char** argv) {
    const Arguments arguments =
        parse_arguments(argc, argv, {"-o", "--order", "--layout", "--size", "--rows"});
    const auto output = arguments.option("-o");
    if (arguments.positional.size() != 1 || !output)
        throw UsageError("build takes one INPUT_FONT and -o FONT_FILE");
    CharacterOrder order;
    if (const auto text = arguments.option("--order")) {
        const auto parsed = parse_order(*text);
        if (!parsed) throw UsageError(order_mistake(*text));
        order = *parsed;
    }
    const auto layout = parse_layout(arguments.option("--layout").value_or("rows"));
    if (!layout) throw UsageError("--layout is rows, rows-lsb or columns");
    SizeChoice choice;
    if (const auto size = arguments.option("--size"))
        choice.size = static_cast<std::uint32_t>(parse_count("--size", *size, 1, 255));
    if (const auto rows = arguments.option("--rows")) {
        choice.rows = parse_rows(*rows);
        if (!choice.rows) throw UsageError("--rows is FIRST-LAST, at most 8 rows counted from 0");
    }

    refuse_output_among_inputs(*output, arguments.positional);
    const auto font = open_input_font(arguments.positional[0], choice);
    const BuildPlan plan = plan_build(*font, order, *output);
    const NativeOrder native = font->native_order();
    BuildReport built{{},
                      plan.order.kind == CharacterOrder::Kind::native && native.by_code,
                      font->encoding() == FontEncoding::jis_x0208,
                      native.glyphs_without_code};
    write_output(*output, [&](std::FILE* file) {
        const auto summary = build_font(*font, plan, *layout, [&](const std::array<std::uint8_t, 8>& bytes) {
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
