// The font the sheet benchmarks draw: its bytes a fixed pseudo-random
// pattern (std::mt19937 is the same everywhere), so that every run, on any
// machine, draws and reads the same sheet, and no font's blank cells make
// the picture easier to compress than a real font's.
#pragma once

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>

namespace font8::bench {

inline constexpr std::size_t BYTES_A_CHARACTER = 8;

inline std::string pattern_font_bytes(std::size_t characters) {
    std::mt19937 random(1);
    std::string bytes(characters * BYTES_A_CHARACTER, '\0');
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random() & 0xFFU); });
    return bytes;
}

}  // namespace font8::bench
