/*
 * Turns a list of paths into one flat list of characters. The name's ending picks the route: font
 * source files are parsed by font2c's reader, which supplies bytes and first code, other files are
 * taken as raw bytes, and both routes end in add_bytes.
 */
#include "character_reader.h"

#include <algorithm>

#include "failure.h"
#include "files.h"
#include "font_source_reader.h"

using font2c::FontSourceContents;
using font2c::FontSourceReading;

namespace font8 {
namespace {

bool is_font_source(const std::string& path) {
    return path.size() > 2 && path.compare(path.size() - 2, 2, ".c") == 0;
}

void add_bytes(std::vector<Character>& characters, const std::uint8_t* bytes, std::size_t size,
               std::uint32_t code) {
    // 20 bytes from code 0 make characters 0, 1 and 2, the last with 4 copied bytes and 4 zeros.
    for (std::size_t at = 0; at < size; at += 8, ++code) {
        Character character{code, {}};
        std::copy_n(bytes + at, std::min<std::size_t>(8, size - at), character.rows.begin());
        characters.push_back(character);
    }
}

void add_font_source(std::vector<Character>& characters, const std::string& path) {
    // The number comes from the name without its folder, and a wrong name is refused before the
    // file is read.
    const auto number = font2c::font_number_of_name(file_name_of(path));
    if (!number) throw Failure(path, "not named as font2c names its files (font01.c, font02.c, ...)");
    const std::string text = read_whole_file(path);
    const FontSourceReading reading = font2c::read_font_source(text, *number);
    if (reading.error)
        throw Failure(path, "line " + std::to_string(reading.error->line) + ": " + reading.error->reason);
    const FontSourceContents& contents = reading.contents;
    add_bytes(characters, contents.bytes.data(), contents.bytes.size(), contents.header.first_code);
}

}  // namespace

std::vector<Character> read_characters(const std::vector<std::string>& inputs) {
    std::vector<Character> characters;
    for (const std::string& path : inputs) {
        if (is_font_source(path)) {
            add_font_source(characters, path);
        } else {
            const std::string bytes = read_whole_file(path);
            // Each font file starts again at code 0, so two of them repeat codes in the result.
            add_bytes(characters, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 0);
        }
    }
    return characters;
}

}  // namespace font8
