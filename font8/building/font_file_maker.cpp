/*
 * Rebuilds the bytes of a font file by one of two separate routes. Font source files are read one
 * by one, checked for where the font ends, and handed to a callback before the next is read. A
 * sheet is instead patched into a string: its inputs are sorted by code, each character becomes
 * bytes in the sheet's layout, and those bytes overwrite or extend the base. Both routes refuse
 * bad input by throwing Failure.
 */
#include "building/font_file_maker.h"

#include <algorithm>

#include "core/failure.h"
#include "core/files.h"
#include "font_source_format.h"
#include "inputs/character_reader.h"

namespace font8 {
namespace {

constexpr std::uint64_t CHARACTER_BYTES = 8;

std::string_view bytes_of(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A file without the end of data is full and another follows; the one with it is the last.
void refuse_wrong_end(const std::string& path, const font2c::FontSourceContents& contents, bool last) {
    if (last && !contents.has_end_of_data) {
        throw Failure(path,
                      "the font goes on after this file (no END OF DATA), but " +
                          std::string(font2c::font_source_name(contents.header.font_number + 1).c_str()) +
                          " is not given");
    }
    if (!last && contents.has_end_of_data)
        throw Failure(path, "ends the font (END OF DATA), yet more files follow");
    if (!last && contents.bytes.size() != static_cast<std::size_t>(font2c::FONT_SOURCE_BYTES)) {
        throw Failure(path, "holds " + std::to_string(contents.bytes.size()) +
                                " bytes without END OF DATA: " + "a file that more follow holds " +
                                std::to_string(font2c::FONT_SOURCE_BYTES));
    }
}

// Where the bytes of character `code` go in the font file.
std::uint64_t offset_of(std::uint32_t code, const SheetMetadata& metadata, const std::string& name) {
    // The subtraction below is unsigned, so a smaller code would wrap to a huge offset.
    if (code < metadata.first) {
        throw Failure(name, "character " + font2c::code_text(code) + " comes before the font file's first, " +
                                font2c::code_text(metadata.first));
    }
    // Widened to 64 bits before multiplying, as the product can pass 32 bits. With a first code of
    // 32, code 65 lands at (65 - 32) * 8 = 264.
    return (std::uint64_t{code} - metadata.first) * CHARACTER_BYTES;
}

// The bytes of a character as the font file holds them: `size` of them, any
// pixel drawn beyond them refused.
std::string character_bytes(const Character& character, PixelLayout layout, std::uint32_t size,
                            const std::string& name) {
    const std::array<std::uint8_t, 8> bytes = laid_out(Cell{character.rows, false, false}, layout);
    // Tested after the layout is applied, since the file cuts off bytes in its own order. With a
    // size of 8 the range is empty.
    if (std::any_of(bytes.begin() + size, bytes.end(), [](std::uint8_t byte) { return byte != 0; })) {
        throw Failure(name, "character " + font2c::code_text(character.code) + ": the font file ends after " +
                                std::to_string(size) + " of its bytes, and pixels are drawn in the rest");
    }
    return {reinterpret_cast<const char*>(bytes.data()), size};
}

// The sheet's inputs by their first code, none overlapping another.
std::vector<const InputCharacters*> in_code_order(const SheetContents& sheet, const std::string& name) {
    std::vector<const InputCharacters*> inputs(sheet.inputs.size());
    std::transform(sheet.inputs.begin(), sheet.inputs.end(), inputs.begin(),
                   [](const InputCharacters& input) { return &input; });
    // Sorted by first code so that the loop below need compare neighbours only. It relies on each
    // input holding at least one character, with codes rising inside it.
    std::sort(inputs.begin(), inputs.end(), [](const InputCharacters* a, const InputCharacters* b) {
        return a->characters.front().code < b->characters.front().code;
    });
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        const std::uint32_t next = inputs[i]->characters.front().code;
        if (next <= inputs[i - 1]->characters.back().code)
            throw Failure(name, "character " + font2c::code_text(next) +
                                    " is on the sheet twice: a sheet of two fonts");
    }
    return inputs;
}

// A gap before the sheet's characters: those of the font file, or of the base, end first.
// The character missing is the one at `end`: a base that ends inside a character lacks the rest of it.
[[noreturn]] void refuse_gap(std::uint64_t end, const SheetMetadata& metadata, const std::string& name) {
    // With first code 0 and 20 bytes so far, 20 / 8 = 2: character 2 has just 4 of its 8 bytes.
    const auto missing = static_cast<std::uint32_t>(metadata.first + end / CHARACTER_BYTES);
    throw Failure(name, "the sheet holds no character " + font2c::code_text(missing) +
                            ", and no font file given with --base does: the sheet of part of a font "
                            "reads back onto the font file of the rest");
}

}  // namespace

bool write_font_of_sources(System& system, const std::vector<std::string>& paths,
                           const std::function<bool(std::string_view)>& write) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const font2c::FontSourceContents contents = read_font_source_file(system, paths[i]);
        refuse_wrong_end(paths[i], contents, i + 1 == paths.size());
        // Bytes already handed over are not taken back when a later file throws, so the caller can
        // be left with the start of a font.
        if (!write(bytes_of(contents.bytes))) return false;
    }
    return true;
}

std::string font_of_sheet(const SheetContents& sheet, std::optional<std::string> base,
                          const std::string& name) {
    const SheetMetadata& metadata = sheet.metadata;
    std::string font = base ? std::move(*base) : std::string();
    for (const InputCharacters* input : in_code_order(sheet, name)) {
        const std::uint64_t start = offset_of(input->characters.front().code, metadata, name);
        // Equality passes: the input then goes on right where the font ends. After a short last
        // character ending at byte 21, an input starting at byte 24 is refused.
        if (start > font.size()) refuse_gap(font.size(), metadata, name);
        for (const Character& character : input->characters) {
            // The last character is told by its address, so the loop must go by reference; the
            // others fill 8 bytes.
            const std::uint32_t size = &character == &input->characters.back() ? input->last_bytes : 8;
            const std::string bytes = character_bytes(character, metadata.layout, size, name);
            const std::uint64_t at = offset_of(character.code, metadata, name);
            if (at + bytes.size() > INPUT_LIMIT)
                throw Failure(name, std::string("a font file ") + OVER_INPUT_LIMIT);
            // The string only grows, so base bytes past the sheet's characters survive, and `at`
            // is in range for replace.
            if (at + bytes.size() > font.size()) font.resize(at + bytes.size());
            font.replace(at, bytes.size(), bytes);
        }
    }
    return font;
}

}  // namespace font8
