/*
 * Turns input files into characters of eight bytes with codes, and puts font source files in the
 * order of their numbers. read_inputs orders the paths, then hands each file to a
 * CharacterGathering, where add_bytes cuts the bytes into characters, gives them codes and applies
 * the reading's `from` and `count`. What is left of the count and the highest code seen carry over
 * from one input to the next, so inputs are added in reading order and finish() comes last.
 * font_source_files shares the ordering but only lists the files of one font.
 */
#include "inputs/character_reader.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/failure.h"
#include "core/files.h"
#include "core/paths.h"
#include "font_source_reader.h"
#include "inputs/input_kinds.h"

using font2c::FontSourceContents;
using font2c::FontSourceReading;

namespace font8 {
namespace {

// A font source file given, and where it belongs.
struct FontSource {
    std::string path;
    std::string folder;  // the path up to its last part
    std::int32_t number;
};

// Cuts the name off the end, so that the folder and another file name joined make a path again:
// "a/font02.c" gives folder "a/" and number 2.
FontSource font_source_of(const std::string& path) {
    const std::string name = file_name_of(path);
    const auto number = font2c::font_number_of_name(name);
    if (!number) throw Failure(path, "not named as font2c names its files (font01.c, font02.c, ...)");
    return {path, path.substr(0, path.size() - name.size()), *number};
}

// One folder's font source files in font-number order, refusing a gap or a number given twice.
std::vector<FontSource> in_font_number_order(std::vector<FontSource> sources) {
    // Stable, so that of two files with one number the later given comes second and is the one
    // named in the failure.
    std::stable_sort(sources.begin(), sources.end(),
                     [](const FontSource& a, const FontSource& b) { return a.number < b.number; });
    for (std::size_t i = 1; i < sources.size(); ++i) {
        const FontSource& before = sources[i - 1];
        const FontSource& after = sources[i];
        if (after.number == before.number) throw Failure(after.path, "given twice");
        // A gap is named by its first missing file: 1 followed by 4 names font02.c. A run may
        // start above 1 here; font_source_files is stricter.
        if (after.number > before.number + 1) {
            throw Failure(
                after.folder + font2c::font_source_name(before.number + 1).c_str(),
                "missing (between " + file_name_of(before.path) + " and " + file_name_of(after.path) + ")");
        }
    }
    return sources;
}

// Adds the characters of `bytes`, the first at code `start` + `reading_.first`,
// that the reading keeps to `input`, and counts them off its count.
void add_bytes(InputCharacters& input, std::string_view bytes, std::uint64_t start, Reading& reading,
               InputsEnd& end) {
    // Summed in 64 bits, so that a code too large reaches the check below instead of wrapping. A
    // header's 0x100 with a `first` of 0x20 gives 0x120.
    const std::uint64_t first = start + reading.first;
    // Has to come before size() - 1, which would wrap; an empty input also leaves `end` as it was.
    if (bytes.empty()) return;
    // For 17 bytes, 16 / 8 = 2: three characters, the last of them holding one byte, and `last` is
    // `first` + 2.
    const std::uint64_t last = first + (bytes.size() - 1) / 8;
    if (last > UINT32_MAX)
        throw Failure(input.name, "codes beyond 0xFFFFFFFF from --first " + font2c::code_text(reading.first));
    // Noted before any character is dropped, since a --from that keeps nothing is refused by
    // naming this end. On a tie the earlier input stays.
    if (!end.last_code || last > *end.last_code) end = {static_cast<std::uint32_t>(last), input.name};
    for (std::size_t at = 0; at < bytes.size() && reading.count > 0; at += 8) {
        const auto code = static_cast<std::uint32_t>(first + at / 8);
        // A character skipped here does not use up the count.
        if (code < reading.from) continue;
        const std::size_t size = std::min<std::size_t>(8, bytes.size() - at);
        std::array<std::uint8_t, 8> stored{};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), size, stored.begin());
        input.characters.push_back({code, rows_of(stored, reading.layout), {}});
        // Overwritten for each character kept, so it stays 8 when the count runs out before a
        // partial last character.
        input.last_bytes = static_cast<std::uint32_t>(size);
        --reading.count;
    }
}

// A --from that keeps nothing would draw an empty picture: refused, naming
// where the inputs end.
void refuse_from_past_end(const Reading& reading, const InputsEnd& end) {
    // With a `from` of 0 no character was skipped, and with no last code the inputs held none: an
    // empty result is then no mistake of --from.
    if (reading.from == 0 || !end.last_code) return;
    throw Failure(end.path, "--from " + font2c::code_text(reading.from) +
                                " is past the inputs' end: their last code is " +
                                font2c::code_text(*end.last_code));
}

}  // namespace

// Works in two passes: the first groups the font source files by folder, the second walks the
// inputs again and puts out a whole group where its first file stands. b/font02.c, x.bin,
// b/font01.c become b/font01.c, b/font02.c, x.bin.
std::vector<std::string> in_reading_order(const std::vector<std::string>& inputs) {
    std::vector<std::vector<FontSource>> folders;
    for (const std::string& path : inputs) {
        if (!is_font_source(path)) continue;
        FontSource source = font_source_of(path);
        const auto same_folder = [&](const std::vector<FontSource>& folder) {
            // Folders are compared as text, so two spellings of one folder make two groups. No
            // group is empty during this pass, which front() relies on.
            return folder.front().folder == source.folder;
        };
        const auto folder = std::find_if(folders.begin(), folders.end(), same_folder);
        if (folder == folders.end()) {
            folders.push_back({std::move(source)});
        } else {
            folder->push_back(std::move(source));
        }
    }
    std::vector<std::string> ordered;
    for (const std::string& path : inputs) {
        if (!is_font_source(path)) {
            ordered.push_back(path);
            continue;
        }
        for (auto& folder : folders) {
            // Groups keep the order given, as the sort works on a copy, so front() is the file
            // given first. The folder's other files match no group and add nothing.
            if (folder.empty() || folder.front().path != path) continue;
            const std::vector<FontSource> sources = in_font_number_order(folder);
            std::transform(sources.begin(), sources.end(), std::back_inserter(ordered),
                           [](const FontSource& source) { return source.path; });
            folder.clear();
        }
    }
    return ordered;
}

bool is_font_source(const std::string& path) {
    return path.size() > 2 && path.compare(path.size() - 2, 2, ".c") == 0;
}

FontSourceContents read_font_source_file(System& system, const std::string& path) {
    const std::string text = system.read_whole_file(path);
    const FontSource file = font_source_of(path);
    // A file that the next one of its font follows must hold every character
    // its header counts: only the last may end short.
    const std::string next = file.folder + font2c::font_source_name(file.number + 1).c_str();
    // Looks in the folder, not at the inputs: font01.c given alone must still be complete when
    // font02.c lies beside it.
    const font2c::FontSourcePlace place = system.kind_of(next) == PathKind::regular
                                              ? font2c::FontSourcePlace::followed
                                              : font2c::FontSourcePlace::last;
    FontSourceReading source = font2c::read_font_source(text, file.number, place);
    if (source.error)
        throw Failure(path, "line " + std::to_string(source.error->line) + ": " + source.error->reason);
    return std::move(source.contents);
}

std::map<std::int32_t, std::string> font_sources_in(System& system, const std::string& folder) {
    std::map<std::int32_t, std::string> names;
    for (std::string& name : system.names_in(folder)) {
        // Other names are passed over, not refused. If two names give the same number, emplace
        // keeps the first.
        if (const auto number = font2c::font_number_of_name(name)) names.emplace(*number, std::move(name));
    }
    return names;
}

// An input not ending in ".c" is taken as a folder. `inputs` must not be empty, since the first
// file in order sets the folder that the others are held to.
std::vector<std::string> font_source_files(System& system, const std::vector<std::string>& inputs) {
    std::vector<std::string> paths;
    for (const std::string& input : inputs) {
        if (is_font_source(input)) {
            paths.push_back(input);
            continue;
        }
        const auto in_folder = font_sources_in(system, input);
        if (in_folder.empty()) throw Failure(input, "no font source file (font01.c, font02.c, ...) in it");
        for (const auto& [number, name] : in_folder) paths.push_back(path_in(input, name));
    }
    std::vector<std::string> ordered = in_reading_order(paths);
    const FontSource first = font_source_of(ordered.front());
    // in_reading_order has already refused gaps within a folder, so only the start is left to
    // check.
    if (first.number != 1)
        throw Failure(first.folder + font2c::font_source_name(1).c_str(), "missing (the font starts there)");
    const auto elsewhere = std::find_if(ordered.begin(), ordered.end(), [&](const std::string& path) {
        return font_source_of(path).folder != first.folder;
    });
    if (elsewhere != ordered.end())
        throw Failure(*elsewhere,
                      "not in the folder of " + first.path + ": the files of one font are in one folder");
    return ordered;
}

// The count of left_ runs down as characters are kept; asked_ stays as given, so that finish() can
// tell a count of 0 asked for from one used up.
CharacterGathering::CharacterGathering(const Reading& reading) : left_(reading), asked_(reading) {}

void CharacterGathering::add_font_file(const std::string& name, std::string_view bytes) {
    InputCharacters input{name, {}};
    add_bytes(input, bytes, 0, left_, end_);
    keep(std::move(input));
}

void CharacterGathering::add_font_source(System& system, const std::string& path) {
    const FontSourceContents contents = read_font_source_file(system, path);
    InputCharacters input{path, {}};
    add_bytes(input, {reinterpret_cast<const char*>(contents.bytes.data()), contents.bytes.size()},
              contents.header.first_code, left_, end_);
    keep(std::move(input));
}

// The codes are taken as they are, without the reading's `first`. The last character has to hold
// the highest code, as it alone sets the end that finish() may name.
void CharacterGathering::add_coded(InputCharacters coded) {
    if (!coded.characters.empty()) {
        const std::uint32_t last = coded.characters.back().code;
        if (!end_.last_code || last > *end_.last_code) end_ = {last, coded.name};
    }
    InputCharacters input{coded.name, {}, coded.last_bytes};
    for (Character& character : coded.characters) {
        if (left_.count == 0) break;
        if (character.code < left_.from) continue;
        input.characters.push_back(character);
        --left_.count;
    }
    keep(std::move(input));
}

void CharacterGathering::keep(InputCharacters input) {
    if (!input.characters.empty()) gathered_.push_back(std::move(input));
}

std::vector<InputCharacters> CharacterGathering::finish() {
    // With a count of 0 nothing was asked for, so an empty result is no failure. The characters
    // are moved out: call this once, after the last input.
    if (gathered_.empty() && asked_.count > 0) refuse_from_past_end(asked_, end_);
    return std::move(gathered_);
}

std::vector<InputCharacters> read_inputs(System& system, const std::vector<std::string>& inputs,
                                         const Reading& reading) {
    CharacterGathering gathering(reading);
    for (const std::string& path : in_reading_order(inputs)) {
        // Tested before reading, so that inputs after the count is used up are not read, though
        // in_reading_order has already checked the names and numbers of font source files.
        if (!gathering.wants_more()) break;
        if (is_font_source(path)) {
            gathering.add_font_source(system, path);
        } else {
            const std::string bytes = system.read_whole_file(path);
            // Has to come before add_font_file, which takes any bytes as characters.
            refuse_other_format(path, bytes);
            gathering.add_font_file(path, bytes);
        }
    }
    return gathering.finish();
}

// Code 93 gives 01-94, and code 94 gives 02-01: 94 / 94 + 1 and 94 % 94 + 1. The view returned
// points into `out`, so it lasts only as long as that buffer is kept unchanged.
std::string_view jis_row_cell(font2c::NumberText& out, std::uint32_t code) {
    constexpr std::uint32_t CELLS = 94;
    // A buffer of its own, so that formatting the cell cannot overwrite the row's digits before
    // they are copied.
    font2c::NumberText cell;
    const std::string_view row = font2c::format_decimal(out, code / CELLS + 1, 2, '0');
    const std::string_view cell_digits = font2c::format_decimal(cell, code % CELLS + 1, 2, '0');
    char* end = std::copy(row.begin(), row.end(), out.data());
    *end++ = '-';
    end = std::copy(cell_digits.begin(), cell_digits.end(), end);
    return {out.data(), static_cast<std::size_t>(end - out.data())};
}

}  // namespace font8
