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

#include "build_summary.h"
#include "character_reader.h"
#include "checker.h"
#include "command_line.h"
#include "failure.h"
#include "files.h"
#include "font_builder.h"
#include "input_font_opener.h"
#include "sheet.h"
#include "show.h"
#include "system.h"

namespace font8 {
namespace {

// As cmp and diff: 1 only for check's difference; 2 for trouble of any kind.
constexpr int EXIT_DONE = 0;
constexpr int EXIT_DIFFERS = 1;
constexpr int EXIT_TROUBLE = 2;

// What --help, --version and build --count print, on standard output.
int print(std::string_view text) {
    native_system().write_output(std::string(STANDARD_OUTPUT), [&](std::FILE* out) {
        return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    });
    return EXIT_DONE;
}

int run_build(int argc, char** argv) {
    const BuildRequest request = build_request(argc, argv);
    System& system = native_system();
    if (request.count) {
        const auto font = open_input_font(system, request.input, request.choice);
        return print(count_text(*request.count, plan_build(*font, request.order, request.input)));
    }
    refuse_output_among_inputs(system, request.output, {request.input});
    const auto font = open_input_font(system, request.input, request.choice);
    const BuildPlan plan = plan_build(*font, request.order, request.output);
    const NativeOrder native = font->native_order();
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
    system.write_output(request.output, [&](std::FILE* file) {
        const auto summary =
            build_font(*font, plan, request.layout, [&](const std::array<std::uint8_t, 8>& bytes) {
                return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            });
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

int run_sheet(int argc, char** argv) {
    const Arguments arguments = sheet_arguments(argc, argv);
    SheetRequest sheet = sheet_request(arguments);
    System& system = native_system();
    refuse_output_among_inputs(system, sheet.output, arguments.positional);
    const DrawingRequest drawing = drawing_request(arguments);
    sheet.layout.names = drawing.names;
    write_sheet(system, read_inputs(system, arguments.positional, drawing.reading), sheet.layout,
                sheet.output);
    return EXIT_DONE;
}

int run_show(int argc, char** argv) {
    const Arguments arguments = show_arguments(argc, argv);
    const DrawingRequest drawing = drawing_request(arguments);
    System& system = native_system();
    const std::vector<InputCharacters> inputs = read_inputs(system, arguments.positional, drawing.reading);
    system.write_output(std::string(STANDARD_OUTPUT),
                        [&](std::FILE* out) { return show(inputs, drawing.names, out); });
    return EXIT_DONE;
}

int run_check(int argc, char** argv) {
    const CheckRequest request = check_request(argc, argv);
    System& system = native_system();
    const auto difference = check_font_sources(system, request.font_file, request.folder);
    if (!difference) return EXIT_DONE;
    return system.write_standard_error("font8: " + *difference + "\n") ? EXIT_DIFFERS : EXIT_TROUBLE;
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
    native_system().write_standard_error(message);
    return EXIT_TROUBLE;
}

}  // namespace
}  // namespace font8

#ifdef __MINGW32__
// The arguments come from the wide command line: no wildcard expansion by the runtime.
extern "C" {
int _dowildcard = 0;
}
#endif

int main(int argc, char** argv) {
    font8::native_system().report_write_signals_as_failures();
    try {
        std::vector<std::string> words = font8::native_system().arguments(argc, argv);
        std::vector<char*> pointers;
        pointers.reserve(words.size() + 1);
        std::transform(words.begin(), words.end(), std::back_inserter(pointers),
                       [](std::string& word) { return word.data(); });
        pointers.push_back(nullptr);
        return font8::run(static_cast<int>(words.size()), pointers.data());
    } catch (const font8::UsageError& error) {
        return font8::report_trouble("font8: " + std::string(error.what()) + "\n" +
                                     std::string(font8::USAGE));
    } catch (const font8::Failure& failure) {
        return font8::report_trouble("font8: " + failure.file() + ": " + failure.what() + "\n");
    } catch (const std::exception& error) {
        return font8::report_trouble("font8: " + std::string(error.what()) + "\n");
    }
}
