/*
 * Reads a font file whole and picks its reader from the content, not from the file name. Gzip data
 * is unpacked in memory to see whether a PSF font is inside, and a damaged archive fails there,
 * before FreeType is tried. Unless it is PSF, the unpacked copy is dropped and FreeType gets the
 * bytes as read.
 */
#include "input_font_opener.h"

#define ZLIB_CONST
#include <zlib.h>

#include <string_view>

#include "failure.h"
#include "files.h"
#include "freetype_font.h"
#include "psf_font.h"

namespace font8 {
namespace {

bool is_gzip(std::string_view bytes) {
    return bytes.size() >= 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b';
}

// The content of gzip data; throws Failure naming `path`.
std::string gunzip(const std::string& path, const std::string& bytes) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip wrapper instead of a zlib one.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw Failure(path, "zlib cannot start");
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string content;
    int result = Z_OK;
    while (result == Z_OK) {
        char block[65536];
        stream.next_out = reinterpret_cast<Bytef*>(block);
        stream.avail_out = sizeof block;
        result = inflate(&stream, Z_NO_FLUSH);
        content.append(block, sizeof block - stream.avail_out);
        if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    // Z_STREAM_END alone means complete data; input that stops early leaves inflate without
    // progress, hence Z_BUF_ERROR.
    if (result != Z_STREAM_END)
        throw Failure(path, result == Z_BUF_ERROR ? "truncated gzip data" : "corrupt gzip data");
    return content;
}

}  // namespace

std::unique_ptr<InputFont> open_input_font(const std::string& path, const SizeChoice& choice) {
    std::string bytes = read_whole_file(path);
    if (is_gzip(bytes)) {
        std::string content = gunzip(path, bytes);
        // FreeType opens compressed PCF fonts itself.
        if (is_psf(content)) return read_psf(path, std::move(content), choice);
    } else if (is_psf(bytes)) {
        return read_psf(path, std::move(bytes), choice);
    }
    return open_freetype_font(path, std::move(bytes), choice);
}

}  // namespace font8
