// Writes the font file that the sheet benchmark draws (pattern_font.h), so
// that bench/sheets gives the real executables the same font:
//   pattern_font CHARACTERS FILE
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pattern_font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CHARACTERS FILE\n", argv[0]);
        return 1;
    }
    const std::string bytes = font8::bench::pattern_font_bytes(std::strtoul(argv[1], nullptr, 10));
    std::FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr) return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
