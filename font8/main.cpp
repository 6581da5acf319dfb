// font8: builds a font file from a bitmap font, draws font files and font
// source files, and checks font source files against their font file.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "building/build_summary.h"
#include "building/font_builder.h"
#include "building/font_file_maker.h"
#include "check/source_check.h"
#include "cli/command_line.h"
#include "core/failure.h"
#include "core/files.h"
#include "core/paths.h"
#include "inputs/character_reader.h"
#include "inputs/file_kind.h"
#include "inputs/input_font_opener.h"
#include "sheet/sheet_reader.h"
#include "sheet/sheet_writer.h"
#include "system/system.h"
#include "views/diff.h"
#include "views/show.h"

namespace font8 {
namespace {

// What --help, --version and build --count print, on standard output.
int print(std::string_view text) {
    // The callback returns false when fewer bytes are taken than `text` holds, so a partial write
    // isn't passed off as success.
    native_system().write_output(std::string(STANDARD_OUTPUT), [&](std::FILE* out) {
        return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    });
    return EXIT_DONE;
}

// Writes `bytes` to output `path`.
void write_bytes(System& system, const std::string& path, std::string_view bytes) {
    system.write_output(path, [&](std::FILE* file) {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
}

// A sheet read back onto a font file: the base (which may be the output
// itself, replaced only once the new one is complete), or a whole font.
int build_from_sheet(System& system, const SheetBuildRequest& request) {
    // Refused before anything is read or written, so an output that names the sheet itself can't
    // replace it. The base isn't in the list, because it is allowed to be the output.
    refuse_output_among_inputs(system, request.output, {request.sheet});
    const SheetContents sheet = read_sheet(system, request.sheet, request.guess);
    // Stays empty when the request names no base, and font_of_sheet then has the sheet alone to
    // work from.
    std::optional<std::string> base;
    if (request.base) {
        base = system.read_whole_file(*request.base);
        refuse_other_format(*request.base, *base);
    }
    // The base is already whole in memory here, so it can be moved into font_of_sheet, and its
    // file is no longer needed when the output is written.
    write_bytes(system, request.output, font_of_sheet(sheet, std::move(base), request.sheet));
    return EXIT_DONE;
}

// Font source files, or their folder, back into the font file font2c made them of.
int build_from_font_sources(System& system, const FontSourcesBuildRequest& request) {
    // Checked twice: first against the inputs as given, then against the files found from them,
    // since a folder among the inputs can hold the very file that the output names.
    refuse_output_among_inputs(system, request.output, request.inputs);
    const std::vector<std::string> paths = font_source_files(system, request.inputs);
    refuse_output_among_inputs(system, request.output, paths);
    // The font is written piece by piece while write_font_of_sources works through the sources, so
    // both checks above have to come before the output is opened.
    system.write_output(request.output, [&](std::FILE* file) {
        return write_font_of_sources(system, paths, [&](std::string_view bytes) {
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        });
    });
    return EXIT_DONE;
}

// A folder counts as font sources whatever it holds. The path is tested first, so the system is
// asked just about paths that don't pass as source files. An empty list gives true.
bool are_font_sources(System& system, const std::vector<std::string>& paths) {
    return std::all_of(paths.begin(), paths.end(), [&](const std::string& path) {
        return is_font_source(path) || system.kind_of(path) == PathKind::folder;
    });
}

// The inputs, not an option, choose the kind of build: a single PNG is a sheet, source files or
// folders go back to a font file, and anything else is opened as a bitmap font. Each branch takes
// its own request from the same arguments, so the kind must be known before the request is made.
int run_build(int argc, char** argv) {
    const Arguments arguments = build_arguments(argc, argv);
    System& system = native_system();
    const std::vector<std::string>& inputs = arguments.positional;
    // The size test comes first because it also guards inputs[0]. The PNG is recognised by its
    // first bytes, whatever the file is called.
    if (inputs.size() == 1 && is_png(start_of(system, inputs[0])))
        return build_from_sheet(system, sheet_build_request(arguments));
    if (are_font_sources(system, inputs))
        return build_from_font_sources(system, font_sources_build_request(arguments));
    const BuildRequest request = font_build_request(arguments);
    // Counting plans the build but writes no font, so it returns before the output is looked at,
    // and the plan is given the input's path in place of the output's.
    if (request.count) {
        const auto font = open_input_font(system, request.input, request.choice);
        return print(count_text(*request.count, plan_build(*font, request.order, request.input)));
    }
    refuse_output_among_inputs(system, request.output, {request.input});
    const auto font = open_input_font(system, request.input, request.choice);
    const BuildPlan plan = plan_build(*font, request.order, request.output);
    const NativeOrder native = font->native_order();
    // Filled by position, so the values must stay in the order of BuildReport's members. The empty
    // first one is the summary, known only after build_font has run. The third is true when the
    // order was left automatic and the plan settled on Unicode.
    BuildReport built{{},
                      plan.order.kind == CharacterOrder::Kind::native && native.by_code,
                      request.order.kind == CharacterOrder::Kind::automatic &&
                          plan.order.kind == CharacterOrder::Kind::unicode,
                      font->encoding() == FontEncoding::jis_x0208,
                      native.glyphs_without_code,
                      plan.order.kind == CharacterOrder::Kind::code_order
                          ? std::optional<CodeOrder>(plan.order.code_order)
                          : std::nullopt,
                      request.input,
                      font->remarks()};
    // The callback can end three ways: false for a build or write that failed, an exception when
    // the summary can't be told, and true only after both the font and its summary are out.
    system.write_output(request.output, [&](std::FILE* file) {
        const auto summary =
            build_font(*font, plan, request.layout, [&](const std::array<std::uint8_t, 8>& bytes) {
                return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            });
        // fwrite may leave bytes in the stream's buffer. Flushing here brings out a late error,
        // such as a full disk, before the summary reports success.
        if (!summary || std::fflush(file) != 0) return false;
        built.summary = *summary;
        // Told once the bytes are out but before the file takes its name, so
        // that a summary that cannot be written leaves no file, as any other
        // failure does.
        if (!system.write_standard_error(summary_text(request.output, built)))
            throw Failure(std::string(STANDARD_ERROR_NAME), std::strerror(errno));
        return true;
    });
    return EXIT_DONE;
}

// Two requests come from the same arguments: one for the sheet and its output, one for how
// characters are read and named. The second's names, pixel layout and first code are copied into
// the sheet's layout, so the sheet is written with the same settings the inputs are read with.
int run_sheet(int argc, char** argv) {
    const Arguments arguments = sheet_arguments(argc, argv);
    SheetRequest sheet = sheet_request(arguments);
    System& system = native_system();
    refuse_output_among_inputs(system, sheet.output, arguments.positional);
    const DrawingRequest drawing = drawing_request(arguments);
    sheet.layout.names = drawing.names;
    sheet.layout.pixel_layout = drawing.reading.layout;
    sheet.layout.first = drawing.reading.first;
    write_sheet(system, read_inputs(system, arguments.positional, drawing.reading), sheet.layout,
                sheet.output);
    return EXIT_DONE;
}

// How show and diff draw pixels on standard output.
ShowStyle show_style(System& system) {
    return system.standard_output_shows_blocks() ? ShowStyle::blocks : ShowStyle::plain;
}

int run_show(int argc, char** argv) {
    const Arguments arguments = show_arguments(argc, argv);
    const DrawingRequest drawing = drawing_request(arguments);
    System& system = native_system();
    // The inputs are read in full before standard output is touched, so an unreadable one fails
    // without leaving half a drawing behind.
    const std::vector<InputCharacters> inputs = read_inputs(system, arguments.positional, drawing.reading);
    system.write_output(std::string(STANDARD_OUTPUT),
                        [&](std::FILE* out) { return show(inputs, drawing.names, show_style(system), out); });
    return EXIT_DONE;
}

// No difference means success and prints nothing. EXIT_DIFFERS promises that the difference was
// told, so if standard error can't take the message the status is EXIT_TROUBLE instead.
int run_check(int argc, char** argv) {
    const CheckRequest request = check_request(argc, argv);
    System& system = native_system();
    const auto difference = check_font_sources(system, request.font_file, request.folder);
    if (!difference) return EXIT_DONE;
    return system.write_standard_error("font8: " + *difference + "\n") ? EXIT_DIFFERS : EXIT_TROUBLE;
}

// A font built in memory as build would, its characters by code from --first.
std::vector<InputCharacters> built_characters(System& system, const std::string& path,
                                              const DiffRequest& request) {
    const auto font = open_input_font(system, path, request.choice);
    const BuildPlan plan = plan_build(*font, request.order, path);
    InputCharacters input{path, {}, 8};
    // Counted in 64 bits so that running past the last 32-bit code is seen instead of wrapping to
    // 0. From 0xFFFFFFFF, the first character gets that code and the second throws.
    std::uint64_t code = request.guess.first;
    const PixelLayout layout = request.guess.layout;
    const auto built = build_font(*font, plan, layout, [&](const std::array<std::uint8_t, 8>& bytes) {
        if (code > UINT32_MAX) throw Failure(path, "codes beyond 0xFFFFFFFF from --first");
        // build_font was given the same `layout`, so rows_of turns its bytes back into pixel rows,
        // whichever layout was chosen.
        input.characters.push_back({static_cast<std::uint32_t>(code++), rows_of(bytes, layout), {}});
        return true;
    });
    // A build that stops early gives no characters at all, not the ones collected so far.
    if (!built || input.characters.empty()) return {};
    return {input};
}

// The characters of one input of diff, of any kind that sheet or build reads.
FontCharacters diff_input(System& system, const std::string& path, const DiffRequest& request) {
    // Content is tested before the path: PNG first, then bitmap fonts, then source files or a
    // folder. Whatever is left goes to read_inputs as a single file.
    const std::string start = start_of(system, path);
    if (is_png(start)) return font_characters(read_sheet(system, path, request.guess).inputs, path);
    if (is_input_font(start)) return font_characters(built_characters(system, path, request), path);
    Reading reading;
    reading.layout = request.guess.layout;
    reading.first = request.guess.first;
    const bool folder = system.kind_of(path) == PathKind::folder;
    if (folder || is_font_source(path)) {
        // One source file stands for the whole folder it lies in, so naming either gives the same
        // characters to compare.
        const std::vector<std::string> files = font_source_files(system, {folder ? path : folder_of(path)});
        return font_characters(read_inputs(system, files, reading), path);
    }
    return font_characters(read_inputs(system, {path}, reading), path);
}

// How many changed characters diff draws on the terminal.
constexpr std::size_t CHANGES_SHOWN = 8;

int run_diff(int argc, char** argv) {
    const DiffRequest request = diff_request(argc, argv);
    System& system = native_system();
    if (request.sheet) refuse_output_among_inputs(system, *request.sheet, {request.a, request.b});
    const FontCharacters a = diff_input(system, request.a, request);
    const FontCharacters b = diff_input(system, request.b, request);
    const std::vector<CharacterChange> changes = compare_fonts(a, b);
    // Without changes no sheet is written, and a file already at that path is left as it was.
    if (request.sheet && !changes.empty()) {
        SheetLayout layout;
        layout.columns = 2;
        write_sheet(system, changes_to_draw(changes), layout, *request.sheet);
    }
    // Comes after the sheet, so a sheet that can't be written ends the run before any changes are
    // listed.
    system.write_output(std::string(STANDARD_OUTPUT), [&](std::FILE* out) {
        return write_changes(changes, a, b, CHANGES_SHOWN, show_style(system), out);
    });
    return changes.empty() ? EXIT_DONE : EXIT_DIFFERS;
}

// --version counts only as the first word and wins over a request for help. Help in turn is looked
// for before the commands, so it is answered without running one.
int run(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "--version") return print("font8 " FONT8_VERSION "\n");
    if (asks_for_help(argc, argv)) return print(USAGE);
    if (command == "build") return run_build(argc, argv);
    if (command == "sheet") return run_sheet(argc, argv);
    if (command == "show") return run_show(argc, argv);
    if (command == "check") return run_check(argc, argv);
    if (command == "diff") return run_diff(argc, argv);
    // An empty first argument is reported like a missing one, as both leave `command` empty.
    throw UsageError(command.empty() ? "no command" : "unknown command " + std::string(command));
}

// Writes a message on standard error; whether it got there or not, the run failed.
int report_trouble(const std::string& message) {
    native_system().write_standard_error(message);
    return EXIT_TROUBLE;
}

}  // namespace
}  // namespace font8

#ifdef __MINGW32__
// The arguments come from the wide command line: no wildcard expansion by the runtime.
extern "C" {
// MinGW's startup code looks this variable up by name, hence the C linkage and the global scope.
// Zero turns the expansion off.
int _dowildcard = 0;
}
#endif

int main(int argc, char** argv) {
    // Set up before anything is written, so that it holds for error messages too.
    font8::native_system().report_write_signals_as_failures();
    try {
        // `words` owns the text that `pointers` refers to, so it must outlive the call to run and
        // not be changed once the pointers are taken.
        std::vector<std::string> words = font8::native_system().arguments(argc, argv);
        std::vector<char*> pointers;
        pointers.reserve(words.size() + 1);
        std::transform(words.begin(), words.end(), std::back_inserter(pointers),
                       [](std::string& word) { return word.data(); });
        // Ends the list with the null that C programs expect at argv[argc]. It isn't counted in
        // the argc passed on.
        pointers.push_back(nullptr);
        return font8::run(static_cast<int>(words.size()), pointers.data());
    } catch (const font8::UsageError& error) {
        // Only a mistake in the command line is followed by the usage text; the other handlers
        // print one line.
        return font8::report_trouble("font8: " + std::string(error.what()) + "\n" +
                                     std::string(font8::USAGE));
    } catch (const font8::Failure& failure) {
        return font8::report_trouble("font8: " + failure.file() + ": " + failure.what() + "\n");
    } catch (const std::exception& error) {
        // The first handler that matches is used, so this general one has to stay last.
        return font8::report_trouble("font8: " + std::string(error.what()) + "\n");
    }
}
