#include "show.h"

#include <algorithm>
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

std::string show(const std::vector<Character>& characters, std::uint32_t from, std::uint64_t count) {
    constexpr std::size_t PER_LINE = 8;
    std::vector<const Character*> shown;
    for (const Character& character : characters) {
        if (character.code >= from && shown.size() < count) shown.push_back(&character);
    }
    std::string text;
    for (std::size_t group = 0; group < shown.size(); group += PER_LINE) {
        const std::size_t end = std::min(shown.size(), group + PER_LINE);
        for (std::size_t i = group; i < end; ++i) append_code(text, shown[i]->code, i + 1 < end ? 9 : 0);
        text += '\n';
        for (std::size_t pair = 0; pair < 8; pair += 2) {
            for (std::size_t i = group; i < end; ++i) {
                if (i > group) text += ' ';
                for (int x = 7; x >= 0; --x) {
                    text +=
                        block((shown[i]->rows[pair] >> x & 1) != 0, (shown[i]->rows[pair + 1] >> x & 1) != 0);
                }
            }
            text += '\n';
        }
    }
    return text;
}

}  // namespace font8
