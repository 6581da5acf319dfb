#include "views/show.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "font_source_format.h"

namespace font8 {
namespace {

// "0x" and at least four hexadecimal digits, or two for single bytes; or row-cell.
std::string code_label(std::uint32_t code, CodeNames names) {
    font2c::NumberText number;
    switch (names) {
        case CodeNames::jis0208:
            return std::string(jis_row_cell(number, code));
        case CodeNames::byte_hexadecimal:
            return "0x" + std::string(font2c::format_hex(number, code, 2));
        case CodeNames::hexadecimal:
            break;
    }
    return font2c::code_text(code);
}

void append_code(std::string& text, std::uint32_t code, CodeNames names, std::size_t width) {
    const std::string number = code_label(code, names);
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

// Pixel row `row` as "#" for ink and "." for paper.
std::string_view plain(std::uint8_t row, int x) {
    return (row >> x & 1) != 0 ? "#" : ".";
}

// A line of codes, then lines of pixels for characters [group, end): each
// line `rows_a_line` pixel rows of every character.
void append_group(std::string& text, const std::vector<Character>& characters, std::size_t group,
                  std::size_t end, CodeNames names, ShowStyle style) {
    for (std::size_t i = group; i < end; ++i)
        append_code(text, characters[i].code, names, i + 1 < end ? 9 : 0);
    text += '\n';
    const std::size_t rows_a_line = style == ShowStyle::blocks ? 2 : 1;
    for (std::size_t row = 0; row < 8; row += rows_a_line) {
        for (std::size_t i = group; i < end; ++i) {
            if (i > group) text += ' ';
            const std::array<std::uint8_t, 8>& rows = characters[i].rows;
            for (int x = 7; x >= 0; --x) {
                text += style == ShowStyle::blocks
                            ? block((rows[row] >> x & 1) != 0, (rows[row + 1] >> x & 1) != 0)
                            : plain(rows[row], x);
            }
        }
        text += '\n';
    }
}

}  // namespace

bool show(const std::vector<InputCharacters>& inputs, CodeNames names, ShowStyle style, std::FILE* out) {
    constexpr std::size_t PER_LINE = 8;
    std::string text;
    for (const InputCharacters& input : inputs) {
        text.clear();
        if (inputs.size() > 1)
            text.append(&input == &inputs.front() ? "" : "\n").append("==> " + input.name + " <==\n");
        const std::vector<Character>& characters = input.characters;
        for (std::size_t group = 0; group < characters.size(); group += PER_LINE) {
            append_group(text, characters, group, std::min(characters.size(), group + PER_LINE), names,
                         style);
            if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) return false;
            text.clear();
        }
    }
    return true;
}

}  // namespace font8
