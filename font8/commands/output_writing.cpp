/*
 * Carries text and bytes made in memory to the system's outputs. Output callbacks return true only
 * when fwrite took every byte, so a short write counts as a failure.
 */
#include "commands/output_writing.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/failure.h"
#include "core/files.h"

namespace font8 {

int print(System& system, std::string_view text) {
    system.write_output(std::string(STANDARD_OUTPUT), [&](std::FILE* out) {
        return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    });
    return EXIT_DONE;
}

void tell(System& system, std::string_view text) {
    // errno is read directly after the failed write, before another call can change it.
    if (!system.write_standard_error(text))
        throw Failure(std::string(STANDARD_ERROR_NAME), std::strerror(errno));
}

void write_bytes(System& system, const std::string& path, std::string_view bytes) {
    system.write_output(path, [&](std::FILE* file) {
        return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    });
}

ShowStyle show_style(System& system) {
    return system.standard_output_shows_blocks() ? ShowStyle::blocks : ShowStyle::plain;
}

}  // namespace font8
