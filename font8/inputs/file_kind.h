// What kind of file an input is, by its first bytes: a font of a kind that
// build reads, compressed data, or a picture, where a font file belongs.
#pragma once

#include <string>
#include <string_view>

#include "system/system.h"

namespace font8 {

// gzip data, such as a .psf.gz or .pcf.gz font.
bool is_gzip(std::string_view bytes);
// compress(1)'s .Z format.
bool is_lzw(std::string_view bytes);

// A PNG picture, such as a sheet.
bool is_png(std::string_view bytes);
// A font of a kind that build reads (or gzip data, which may hold one).
bool is_input_font(std::string_view bytes);
// The start of a regular file `path`, enough to tell its kind; nothing for anything else.
std::string start_of(System& system, const std::string& path);

// A font file is any bytes at all, but a font, an archive or a picture given
// in its place is a mistake worth naming: throws Failure saying what
// `bytes`, the start of font file `path`, are, and which command takes them.
void refuse_other_format(const std::string& path, std::string_view bytes);
// The same for a file not read yet: only a regular file is looked into, as
// reading a FIFO would take its bytes.
void refuse_other_format(System& system, const std::string& path);

}  // namespace font8
