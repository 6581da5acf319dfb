// JIS X 0208 in Unicode, as glibc's iconv converts EUC-JP; generated at
// configure time (jis_x0208.cmake), the same table on every system.
#pragma once

#include <array>
#include <cstddef>

namespace font8 {

constexpr std::size_t JIS_X0208_CELLS = std::size_t{94} * 94;

// The character of row r, cell c (both 1 to 94) at (r - 1) * 94 + c - 1; 0
// for a cell that JIS X 0208 leaves empty.
extern const std::array<char32_t, JIS_X0208_CELLS> JIS_X0208_UNICODE;

}  // namespace font8
