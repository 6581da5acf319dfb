#include "inputs/file_kind.h"

#include <array>
#include <cstdint>
#include <optional>

#include "core/failure.h"

namespace font8 {
namespace {

// The magic bytes of each kind of file that is not a font file, and what to
// say of it. A font file's first character can be any bytes, so the short
// magic numbers are confirmed by a field around them that has to be right.
struct OtherFormat {
    std::string_view magic;
    std::string_view what;
    bool (*confirmed)(std::string_view bytes);
};

std::uint8_t byte_at(std::string_view bytes, std::size_t at) {
    return at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : 0;
}

bool always(std::string_view /*bytes*/) {
    return true;
}

// PSF1: mode flags in 0 to 7, glyphs of one byte a row, 256 or 512 of them.
bool psf1_confirmed(std::string_view bytes) {
    const std::size_t glyph_bytes = byte_at(bytes, 3);
    return byte_at(bytes, 2) <= 7 && glyph_bytes != 0 && bytes.size() >= 4 + 256 * glyph_bytes;
}

// gzip: deflate, no reserved flag.
bool gzip_confirmed(std::string_view bytes) {
    return byte_at(bytes, 2) == 8 && (byte_at(bytes, 3) & 0xE0) == 0;
}

// TrueType 1.0: a table count and the search range that goes with it.
bool sfnt_confirmed(std::string_view bytes) {
    const unsigned tables = byte_at(bytes, 4) << 8U | byte_at(bytes, 5);
    const unsigned search_range = byte_at(bytes, 6) << 8U | byte_at(bytes, 7);
    unsigned power = 1;
    while (power * 2 <= tables) power *= 2;
    return tables != 0 && search_range == 16 * power;
}

constexpr std::string_view BUILD_ADVICE = ", not a font file: font8 build makes a font file of it";

constexpr std::array<OtherFormat, 11> OTHER_FORMATS = {{
    {std::string_view("\x36\x04", 2), "a PSF1 console font", psf1_confirmed},
    {"\x72\xb5\x4a\x86", "a PSF2 console font", always},
    {"\x1f\x8b", "gzip data (such as a .psf.gz or .pcf.gz font)", gzip_confirmed},
    {"STARTFONT ", "a BDF font", always},
    {"\x01"
     "fcp",
     "a PCF font", always},
    {std::string_view("\x00\x01\x00\x00", 4), "a TrueType font", sfnt_confirmed},
    {"true", "a TrueType font", always},
    {"OTTO", "an OpenType font", always},
    {"ttcf", "a TrueType collection", always},
    {"wOFF", "a WOFF font", always},
    {"wOF2", "a WOFF2 font", always},
}};

constexpr std::string_view PNG_MAGIC = "\x89PNG\r\n\x1a\n";
// Enough for the PSF1 size check of the largest glyphs.
constexpr std::size_t HEAD_BYTES = 4 + 256 * 255;

std::optional<std::string_view> other_format(std::string_view bytes) {
    for (const OtherFormat& format : OTHER_FORMATS) {
        if (bytes.starts_with(format.magic) && format.confirmed(bytes)) return format.what;
    }
    return std::nullopt;
}

}  // namespace

bool is_gzip(std::string_view bytes) {
    return bytes.substr(0, 2) == "\x1f\x8b";
}

bool is_lzw(std::string_view bytes) {
    return bytes.substr(0, 2) == "\x1f\x9d";
}

bool is_png(std::string_view bytes) {
    return bytes.starts_with(PNG_MAGIC);
}

bool is_input_font(std::string_view bytes) {
    return other_format(bytes).has_value();
}

std::string start_of(System& system, const std::string& path) {
    return system.start_of_regular_file(path, HEAD_BYTES);
}

void refuse_other_format(const std::string& path, std::string_view bytes) {
    if (const auto what = other_format(bytes)) throw Failure(path, std::string(*what).append(BUILD_ADVICE));
    if (is_png(bytes)) throw Failure(path, "a PNG picture such as font8 sheet draws, not a font file");
}

void refuse_other_format(System& system, const std::string& path) {
    refuse_other_format(path, start_of(system, path));
}

}  // namespace font8
