// Two fonts compared character by character, as font8 diff tells it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "inputs/characters.h"
#include "views/show.h"

namespace font8 {

// The characters of one font by code, ascending, and the bytes its last
// character holds (fewer than 8 for a font file's partial last character).
struct FontCharacters {
    std::string name;
    std::vector<Character> characters;
    std::uint32_t last_bytes = 8;
};

// A code whose character differs: its pixels on each side (none where that
// side has no character of the code), with the pixels that differ marked.
struct CharacterChange {
    std::uint32_t code = 0;
    Character a;
    Character b;
    bool in_a = true;
    bool in_b = true;
};

std::vector<CharacterChange> compare_fonts(const FontCharacters& a, const FontCharacters& b);

// The inputs' characters as one font, in code order; throws Failure naming
// `name` when a code comes twice.
FontCharacters font_characters(std::vector<InputCharacters> inputs, const std::string& name);

// What diff prints: how many characters differ and, for the first
// `shown`, the code and both glyphs side by side. False when it could not be written.
bool write_changes(const std::vector<CharacterChange>& changes, const FontCharacters& a,
                   const FontCharacters& b, std::size_t shown, ShowStyle style, std::FILE* out);

// The changed characters of both, a pair a row, as a sheet does.
std::vector<InputCharacters> changes_to_draw(const std::vector<CharacterChange>& changes);

}  // namespace font8
