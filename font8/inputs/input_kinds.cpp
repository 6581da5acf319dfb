/*
 * Tells inputs apart by their leading bytes, with one table as the source for recognition, the
 * damage check, the opening function and the name endings. font_format_of takes the first entry
 * that matches, and both kind_of_bytes and refuse_other_format build on it, adding gzip and PNG,
 * which the table leaves out. For a path, the name and the folder test come first, and only then
 * is the start of the file read. Nothing here keeps state between calls.
 */
#include "inputs/input_kinds.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/failure.h"
#include "inputs/bdf_damage.h"
#include "inputs/character_reader.h"
#include "inputs/font_damage.h"
#include "inputs/freetype_font.h"
#include "inputs/psf_font.h"

namespace font8 {
namespace {

// Gives 0 past the end, so the recognisers may look at header fields of an input of any length,
// even an empty one.
std::uint8_t byte_at(std::string_view bytes, std::size_t at) {
    return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0;
}

// PSF1: mode flags in 0 to 7, glyphs of one byte a row, 256 or 512 of them.
bool is_psf1(std::string_view bytes) {
    // The number of rows in a glyph, thus its bytes: 16 asks for at least 4 + 256 * 16 = 4100
    // bytes. Only 256 glyphs are asked for, even where the mode says 512.
    const std::size_t glyph_bytes = byte_at(bytes, 3);
    return bytes.starts_with("\x36\x04") && byte_at(bytes, 2) <= 7 && glyph_bytes != 0 &&
           bytes.size() >= 4 + 256 * glyph_bytes;
}

bool is_psf2(std::string_view bytes) {
    return bytes.starts_with("\x72\xb5\x4a\x86");
}

bool is_pcf(std::string_view bytes) {
    // The literal is split because a hex escape takes every hex digit after it: joined, the f and
    // c would become part of \x01.
    return bytes.starts_with(
        "\x01"
        "fcp");
}

// TrueType 1.0 (0x00010000): a table count and the search range that goes
// with it; Apple's "true" needs no more.
bool is_truetype(std::string_view bytes) {
    if (bytes.starts_with("true")) return true;
    // The length is given because the literal starts with a zero byte: without it the view would
    // be empty, and every input starts with an empty view.
    if (!bytes.starts_with(std::string_view("\x00\x01\x00\x00", 4))) return false;
    const unsigned tables = byte_at(bytes, 4) << 8U | byte_at(bytes, 5);
    const unsigned search_range = byte_at(bytes, 6) << 8U | byte_at(bytes, 7);
    // Ends as the largest power of two not above the table count: 10 tables give 8, so the search
    // range has to be 128.
    unsigned power = 1;
    while (power * 2 <= tables) power *= 2;
    return tables != 0 && search_range == 16 * power;
}

bool is_opentype(std::string_view bytes) {
    return bytes.starts_with("OTTO");
}

bool is_collection(std::string_view bytes) {
    return bytes.starts_with("ttcf");
}

bool is_woff(std::string_view bytes) {
    return bytes.starts_with("wOFF");
}

bool is_woff2(std::string_view bytes) {
    return bytes.starts_with("wOF2");
}

// gzip: deflate, no reserved flag.
bool is_confirmed_gzip(std::string_view bytes) {
    return is_gzip(bytes) && byte_at(bytes, 2) == 8 && (byte_at(bytes, 3) & 0xE0) == 0;
}

// The first entry that recognises the bytes wins. A null damage check is skipped when the font is
// opened.
constexpr std::array<FontFormat, 9> FONT_FORMATS = {{
    {"PSF1", "a PSF1 console font", is_psf1, nullptr, read_psf, "psf"},
    {"PSF2", "a PSF2 console font", is_psf2, nullptr, read_psf, "psf psfu"},
    {"BDF", "a BDF font", is_bdf, check_bdf, open_freetype_font, "bdf"},
    {"PCF", "a PCF font", is_pcf, check_pcf, open_freetype_font, "pcf"},
    {"TrueType", "a TrueType font", is_truetype, check_sfnt, open_freetype_font, "ttf"},
    {"OpenType", "an OpenType font", is_opentype, check_sfnt, open_freetype_font, "otf"},
    {"TrueType collection", "a TrueType collection", is_collection, check_collection, open_freetype_font,
     "ttc otc"},
    {"WOFF", "a WOFF font", is_woff, nullptr, open_freetype_font, "woff"},
    {"WOFF2", "a WOFF2 font", is_woff2, nullptr, open_freetype_font, "woff2"},
}};

constexpr std::string_view PNG_MAGIC = "\x89PNG\r\n\x1a\n";
// Enough for the PSF1 size check of the largest glyphs.
constexpr std::size_t HEAD_BYTES = 4 + 256 * 255;

}  // namespace

const FontFormat* font_format_of(std::string_view start) {
    const auto* const format = std::find_if(FONT_FORMATS.begin(), FONT_FORMATS.end(),
                                            [&](const FontFormat& entry) { return entry.recognises(start); });
    return format == FONT_FORMATS.end() ? nullptr : format;
}

std::vector<std::string_view> font_name_endings() {
    std::vector<std::string_view> endings;
    for (const FontFormat& format : FONT_FORMATS) {
        std::string_view rest = format.name_endings;
        while (!rest.empty()) {
            // The last ending has no blank after it: find gives npos and substr takes all that is
            // left. The min below then keeps remove_prefix within the view.
            const std::string_view ending = rest.substr(0, rest.find(' '));
            rest.remove_prefix(std::min(rest.size(), ending.size() + 1));
            // PSF1 and PSF2 both list "psf", which is kept once, at its first place.
            if (std::find(endings.begin(), endings.end(), ending) == endings.end()) endings.push_back(ending);
        }
    }
    return endings;
}

bool is_gzip(std::string_view bytes) {
    return bytes.starts_with("\x1f\x8b");
}

bool is_lzw(std::string_view bytes) {
    return bytes.starts_with("\x1f\x9d");
}

bool is_png(std::string_view bytes) {
    return bytes.starts_with(PNG_MAGIC);
}

InputKind kind_of_bytes(std::string_view start) {
    if (is_png(start)) return InputKind::sheet;
    // The two magic bytes of gzip alone do not suffice here, as a font file may begin with them;
    // the method and flags must fit too.
    if (font_format_of(start) != nullptr || is_confirmed_gzip(start)) return InputKind::font;
    return InputKind::font_file;
}

InputKind kind_of_input(System& system, const std::string& path) {
    if (is_font_source(path) || system.kind_of(path) == PathKind::folder) return InputKind::font_sources;
    return kind_of_bytes(start_of(system, path));
}

std::string start_of(System& system, const std::string& path) {
    // HEAD_BYTES is 65284, so a PSF1 font of 255 rows still passes its size check on the start
    // alone.
    return system.start_of_regular_file(path, HEAD_BYTES);
}

void refuse_other_format(const std::string& path, std::string_view bytes) {
    // Follows the format's `what`, as in "a BDF font, not a font file: ...". Bytes that match none
    // of the tests return without a throw.
    constexpr std::string_view BUILD_ADVICE = ", not a font file: font8 build makes a font file of it";
    if (const FontFormat* format = font_format_of(bytes))
        throw Failure(path, std::string(format->what).append(BUILD_ADVICE));
    if (is_confirmed_gzip(bytes))
        throw Failure(path,
                      std::string("gzip data (such as a .psf.gz or .pcf.gz font)").append(BUILD_ADVICE));
    if (is_png(bytes)) throw Failure(path, "a PNG picture such as font8 sheet draws, not a font file");
}

void refuse_other_format(System& system, const std::string& path) {
    refuse_other_format(path, start_of(system, path));
}

}  // namespace font8
