// How a font source file in the user's folder differs from what font2c makes
// of the font file, said so that the user knows what happened and what to
// do: editors and checkouts damage these files in a few typical ways.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace font8 {

// The first difference of `found` from `expected`, the text of font source
// file `font_number`: the damage where it is recognisable, with its remedy,
// else the line where they part. None when they are the same.
std::optional<std::string> describe_difference(std::string_view expected, std::string_view found,
                                               std::int32_t font_number);

}  // namespace font8
