// Every kind of input font8 reads, told apart in one place: the fonts that
// a reader turns into a font file (each by its first bytes, with the check
// of damage that its reader would take in silence, and its reader), gzip
// data around them, sheets, font source files and font files.
//
// A new input format is one entry in the table of input_kinds.cpp and one
// reader: every command takes it from there.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "inputs/input_font.h"
#include "system/system.h"

namespace font8 {

// One format of real font.
struct FontFormat {
    std::string_view name;  // "BDF", "PSF2", "TrueType collection"...
    std::string_view what;  // "a BDF font", for messages
    // Whether the first bytes are this format's. A font file's first
    // character can be any bytes, so a short magic number is confirmed by a
    // field around it that has to be right.
    bool (*recognises)(std::string_view start);
    // Throws Failure naming the path and the damage that the reader would
    // take in silence or read past; nothing for a reader that checks all.
    void (*check_damage)(const std::string& path, std::string_view bytes);
    std::unique_ptr<InputFont> (*open)(const std::string& path, std::string bytes, const SizeChoice& choice);
    // The endings its files' names usually have, blank between them, for
    // the shell to offer: the format itself is told by the first bytes alone.
    std::string_view name_endings;
};

// What an input is, by its name, what the path names and its first bytes.
enum class InputKind {
    font_sources,  // fontNN.c or a folder of them, that font2c wrote
    sheet,         // a PNG picture, such as font8 sheet draws
    font,          // a real font, or gzip data (which may hold one)
    font_file,     // anything else: bytes, 8 to a character
};

// The format whose first bytes `start` are; none when no entry recognises them.
const FontFormat* font_format_of(std::string_view start);

// The endings of the names of real fonts, each format's once, for the shell
// to offer ("bdf", "ttf"...).
std::vector<std::string_view> font_name_endings();

// gzip data, such as a .psf.gz or .pcf.gz font.
bool is_gzip(std::string_view bytes);
// compress(1)'s .Z format, which font8 does not read.
bool is_lzw(std::string_view bytes);
// A PNG picture.
bool is_png(std::string_view bytes);

// The kind of input of first bytes `start`, read from a file (not a folder)
// whose name is not a font source file's.
InputKind kind_of_bytes(std::string_view start);
// The kind of input `path`: by its name, then whether it is a folder, then
// its first bytes (only a regular file's: reading a FIFO would take them).
InputKind kind_of_input(System& system, const std::string& path);

// The bytes that tell a file's kind, as many as the longest rule reads.
std::string start_of(System& system, const std::string& path);

// Where a font file is asked for (check, --base), a font, an archive or a
// picture given in its place is a mistake worth naming: throws Failure
// saying what `bytes`, the start of font file `path`, are, and what to do.
void refuse_other_format(const std::string& path, std::string_view bytes);
void refuse_other_format(System& system, const std::string& path);

}  // namespace font8
