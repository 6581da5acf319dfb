// font8: builds a font file from a bitmap font, draws font files and font
// source files, and checks font source files against their font file.
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "commands/program.h"
#include "core/failure.h"
#include "system/system.h"

#ifdef __MINGW32__
// The arguments come from the wide command line: no wildcard expansion by the runtime.
extern "C" {
int _dowildcard = 0;
}
#endif

int main(int argc, char** argv) {
    font8::System& system = font8::native_system();
    system.report_write_signals_as_failures();
    std::vector<std::string> words;
    try {
        words = system.arguments(argc, argv);
    } catch (const std::exception& error) {
        system.write_standard_error("font8: " + std::string(error.what()) + "\n");
        return font8::EXIT_TROUBLE;
    }
    return font8::run_program(system, std::move(words));
}
