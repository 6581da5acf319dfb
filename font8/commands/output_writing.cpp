#include "commands/output_writing.h"

#include <cstdio>

#include "core/failure.h"
#include "core/files.h"

namespace font8 {

int print(System& system, std::string_view text) {
    system.write_output(std::string(STANDARD_OUTPUT), [&](std::FILE* out) {
        return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    });
    return EXIT_DONE;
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
