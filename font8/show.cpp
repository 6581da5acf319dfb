/*
 * Prints characters as text, up to eight side by side: a line of codes, then four lines of block
 * characters, as one block covers two pixel rows.
 */
#include "show.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "font_source_format.h"

namespace font8 {
namespace {

void append_code(std::string& text, std::uint32_t code, std::size_t width) {
    const std::string number = font2c::code_text(code);
    text += number;
    if (number.size() < width) text.append(width - number.size(), ' ');
}

// Two pixels one above the other as one block character.
std::string_view block(bool top, bool bottom) {
    if (top && bottom) return "\u2588";
    if (top) return "\u2580";
    if (bottom) return "\u2584";
    return " ";
}

}  // namespace

bool show(const std::vector<Character>& characters, std::FILE* out) {
    constexpr std::size_t PER_LINE = 8;
    std::string text;
    for (std::size_t group = 0; group < characters.size(); group += PER_LINE) {
        const std::size_t end = std::min(characters.size(), group + PER_LINE);
        text.clear();
        // A glyph is 8 blocks wide and a space parts it from the next, so a code padded to 9
        // starts above its glyph. The last code gets no padding.
        for (std::size_t i = group; i < end; ++i) append_code(text, characters[i].code, i + 1 < end ? 9 : 0);
        text += '\n';
        for (std::size_t pair = 0; pair < 8; pair += 2) {
            for (std::size_t i = group; i < end; ++i) {
                if (i > group) text += ' ';
                // Bit 7 is the leftmost pixel.
                for (int x = 7; x >= 0; --x) {
                    text += block((characters[i].rows[pair] >> x & 1) != 0,
                                  (characters[i].rows[pair + 1] >> x & 1) != 0);
                }
            }
            text += '\n';
        }
        // A short write ends the output at once; groups already written stay.
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) return false;
    }
    return true;
}

}  // namespace font8
