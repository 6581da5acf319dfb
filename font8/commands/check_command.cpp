// font8 check: whether font source files are exactly what font2c makes of
// their font file.
#include "check/source_check.h"
#include "cli/command_line.h"
#include "commands/commands.h"
#include "core/failure.h"

namespace font8 {

int run_check(System& system, int argc, char** argv) {
    const CheckRequest request = check_request(argc, argv);
    const auto difference = check_font_sources(system, request.font_file, request.folder);
    if (!difference) return EXIT_DONE;
    return system.write_standard_error("font8: " + *difference + "\n") ? EXIT_DIFFERS : EXIT_TROUBLE;
}

}  // namespace font8
