// The characters of font files and of the font source files that font2c
// wrote, read back with font2c's reader.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "font_source_format.h"
#include "font_source_reader.h"
#include "inputs/characters.h"
#include "system/system.h"

namespace font8 {

// The last code of the inputs read so far, and the input that holds it.
struct InputsEnd {
    std::optional<std::uint32_t> last_code;
    std::string path;
};

// Gathers the characters of inputs read one after the other: a font file's
// codes count from the reading's `first`, a font source file's from its
// header's, a sheet's are its own; those from `from` on are kept, no more
// than `count` of all inputs. An input with no character kept is left out.
class CharacterGathering {
public:
    explicit CharacterGathering(const Reading& reading);

    bool wants_more() const { return left_.count > 0; }
    void add_font_file(const std::string& name, std::string_view bytes);
    // Throws Failure naming the line where the file departs from what font2c writes.
    void add_font_source(System& system, const std::string& path);
    void add_coded(InputCharacters coded);
    // The characters kept; throws Failure when a --from past the inputs'
    // end kept none, naming where they end.
    std::vector<InputCharacters> finish();

private:
    void keep(InputCharacters input);

    Reading left_;
    Reading asked_;
    InputsEnd end_;
    std::vector<InputCharacters> gathered_;
};

// The inputs in the order they are read: each folder's font source files
// together, in font-number order, where the first of them is given. Throws
// Failure naming a gap or a file given twice.
std::vector<std::string> in_reading_order(const std::vector<std::string>& inputs);

// The characters of font files and font source files, gathered as above: a name ending in ".c" is a font
// source file (fontNN.c), whose codes are its header's, anything else a font file, whose codes count from 0;
// `first` is added to both. The font source files of a folder are taken together, in font-number order, where
// the first of them is given. An input with no character kept is left out. Throws Failure, naming the missing
// file when font source files of a folder leave a gap.
std::vector<InputCharacters> read_inputs(System& system, const std::vector<std::string>& inputs,
                                         const Reading& reading);

// Whether `path` names a font source file: it ends in ".c".
bool is_font_source(const std::string& path);

// The font source files of one font, given as files or as their folder, in
// font-number order from font01.c; throws Failure naming a missing file, or
// a file given twice or in another folder.
std::vector<std::string> font_source_files(System& system, const std::vector<std::string>& inputs);

// What font source file `path` holds; throws Failure naming the line where
// it departs from what font2c writes.
font2c::FontSourceContents read_font_source_file(System& system, const std::string& path);

// The names of the font source files in `folder`, by font number.
std::map<std::int32_t, std::string> font_sources_in(System& system, const std::string& folder);

}  // namespace font8
