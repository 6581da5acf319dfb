#include "inputs/psf_font.h"

#include <cstdint>
#include <unordered_map>

#include "core/byte_order.h"
#include "core/failure.h"
#include "inputs/cell_placement.h"

namespace font8 {
namespace {

constexpr std::string_view PSF2_MAGIC = "\x72\xb5\x4a\x86";
constexpr std::size_t PSF1_HEADER = 4;
constexpr std::size_t PSF2_HEADER = 32;
constexpr unsigned PSF1_MODE_512 = 0x01;
constexpr unsigned PSF1_MODE_HAS_TABLE = 0x02;
constexpr unsigned PSF1_MODE_HAS_SEQUENCES = 0x04;
constexpr unsigned PSF1_MODES = PSF1_MODE_512 | PSF1_MODE_HAS_TABLE | PSF1_MODE_HAS_SEQUENCES;
constexpr unsigned PSF2_HAS_TABLE = 0x01;
// The only PSF2 version there is.
constexpr std::uint32_t PSF2_VERSION = 0;
// The marks of the Unicode table, as values beyond every code point.
constexpr char32_t TABLE_END = 0x110000;
constexpr char32_t TABLE_SEQUENCES = 0x110001;

// The layout of the glyphs, each field checked against the others and
// against the size of the file: every glyph lies wholly inside the file.
struct Geometry {
    std::size_t glyphs_at = 0;
    std::uint32_t count = 0;
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    std::size_t row_bytes = 0;
    std::size_t glyph_size = 0;
    bool has_table = false;
    bool psf2 = false;

    std::size_t glyphs_end() const { return glyphs_at + std::size_t{count} * glyph_size; }
};

// 64-bit arithmetic throughout: no product of two 32-bit fields wraps.
void check_glyphs_fit(const std::string& path, const Geometry& g, std::size_t file_size) {
    const std::uint64_t glyph_bytes = std::uint64_t{g.count} * g.glyph_size;
    if (g.glyphs_at > file_size || glyph_bytes > file_size - g.glyphs_at)
        throw Failure(path, "truncated: glyphs missing");
}

Geometry psf1_geometry(const std::string& path, std::string_view bytes) {
    if (bytes.size() < PSF1_HEADER) throw Failure(path, "truncated PSF1 header");
    const auto mode = static_cast<std::uint8_t>(bytes[2]);
    if ((mode & ~PSF1_MODES) != 0) throw Failure(path, "PSF1 header with an unknown mode");
    Geometry g;
    g.glyphs_at = PSF1_HEADER;
    g.count = (mode & PSF1_MODE_512) != 0 ? 512U : 256U;
    g.height = static_cast<std::uint8_t>(bytes[3]);
    if (g.height == 0) throw Failure(path, "PSF1 header with glyphs 0 pixels high");
    g.width = 8;
    g.row_bytes = 1;
    g.glyph_size = g.height;
    g.has_table = (mode & (PSF1_MODE_HAS_TABLE | PSF1_MODE_HAS_SEQUENCES)) != 0;
    return g;
}

Geometry psf2_geometry(const std::string& path, std::string_view bytes) {
    if (bytes.size() < PSF2_HEADER) throw Failure(path, "truncated PSF2 header");
    if (little_endian<std::uint32_t>(bytes, 4, 4) != PSF2_VERSION)
        throw Failure(path, "PSF2 header of an unknown version");
    Geometry g;
    g.glyphs_at = little_endian<std::uint32_t>(bytes, 8, 4);
    g.has_table = (little_endian<std::uint32_t>(bytes, 12, 4) & PSF2_HAS_TABLE) != 0;
    g.count = little_endian<std::uint32_t>(bytes, 16, 4);
    const std::uint32_t glyph_size = little_endian<std::uint32_t>(bytes, 20, 4);
    g.height = little_endian<std::uint32_t>(bytes, 24, 4);
    g.width = little_endian<std::uint32_t>(bytes, 28, 4);
    g.psf2 = true;
    if (g.glyphs_at < PSF2_HEADER) throw Failure(path, "PSF2 header shorter than 32 bytes");
    if (g.count == 0) throw Failure(path, "PSF2 header with no glyphs");
    // In 64 bits: a width near 2^32 would wrap to rows of no byte in 32.
    g.row_bytes = static_cast<std::size_t>((std::uint64_t{g.width} + 7) / 8);
    g.glyph_size = glyph_size;
    if (g.width == 0 || g.height == 0 || std::uint64_t{g.height} * g.row_bytes != glyph_size)
        throw Failure(path, "PSF2 header with inconsistent glyph size");
    return g;
}

Geometry geometry_of(const std::string& path, std::string_view bytes) {
    Geometry g = bytes.substr(0, PSF2_MAGIC.size()) == PSF2_MAGIC ? psf2_geometry(path, bytes)
                                                                  : psf1_geometry(path, bytes);
    check_glyphs_fit(path, g, bytes.size());
    return g;
}

constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

// One UTF-8 sequence from `at`; none when malformed or beyond Unicode.
std::optional<char32_t> utf8_code_point(std::string_view bytes, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > bytes.size()) return std::nullopt;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
        if ((next >> 6) != 2) return std::nullopt;
        value = value << 6 | (next & 0x3F);
    }
    if (value > LAST_CODE_POINT) return std::nullopt;
    at += static_cast<std::size_t>(length);
    return value;
}

// Calls `visit(x, row)` for each pixel set of glyph `place`, `row` rows
// below the baseline, its rows' padding bits left aside.
template <typename Visit>
void for_each_pixel(std::string_view bytes, const Geometry& geometry, std::uint32_t place, Visit visit) {
    const std::size_t row_bytes = geometry.row_bytes;
    std::size_t row = geometry.glyphs_at + static_cast<std::size_t>(place) * geometry.glyph_size;
    for (std::uint32_t y = 0; y < geometry.height; ++y, row += row_bytes) {
        for (std::uint32_t x = 0; x < geometry.width; ++x) {
            if ((static_cast<std::uint8_t>(bytes[row + x / 8]) >> (7 - x % 8) & 1) != 0)
                visit(x, std::int64_t{y} - geometry.height);
        }
    }
}

// PSF fonts carry no baseline: the whole glyph counts as ascent.
CellPlacement placement_of(const std::string& path, std::string_view bytes, const Geometry& geometry,
                           const SizeChoice& choice) {
    const std::string size = std::to_string(geometry.height);
    if (choice.size && *choice.size != geometry.height)
        throw Failure(path, "no size " + std::to_string(*choice.size) + " (sizes: " + size + ")");
    const auto tally_glyphs = [&](RowTally& tally) {
        for (std::uint32_t place = 0; place < geometry.count; ++place) {
            for_each_pixel(bytes, geometry, place, [&](std::uint32_t, std::int64_t row) { tally.ink(row); });
            tally.end_glyph();
        }
    };
    return place_font(path, {geometry.height, geometry.height, 0}, choice.rows, size, tally_glyphs);
}

class PsfFont final : public InputFont {
public:
    PsfFont(std::string path, std::string bytes, const SizeChoice& choice)
        : path_(std::move(path)),
          bytes_(std::move(bytes)),
          geometry_(geometry_of(path_, bytes_)),
          placement_(placement_of(path_, bytes_, geometry_, choice)) {
        if (geometry_.has_table) read_table(geometry_.glyphs_end());
    }

    bool has_unicode_map() override { return geometry_.has_table; }

    std::optional<Cell> unicode_glyph(char32_t code_point) override {
        if (!geometry_.has_table)
            throw Failure(path_, "has no Unicode table, so only --order native or encoding applies");
        const auto found = glyph_of_.find(code_point);
        if (found == glyph_of_.end()) return std::nullopt;
        return placed_once(found->second);
    }

    FontEncoding encoding() override { return FontEncoding::other; }

    // A PSF font's codes are its glyph positions.
    std::optional<Cell> coded_glyph(std::uint32_t code) override {
        if (code >= geometry_.count) return std::nullopt;
        return native_glyph(code);
    }

    NativeOrder native_order() override { return {geometry_.count}; }

    std::optional<SuggestedRows> suggested_rows() const override { return placement_.suggested_rows(); }

    // The glyph's pixels placed in the cell; what falls outside counts as
    // cut.
    std::optional<Cell> native_glyph(std::uint32_t place) override {
        if (place >= geometry_.count) return std::nullopt;
        Cell cell;
        for_each_pixel(bytes_, geometry_, place,
                       [&](std::uint32_t x, std::int64_t row) { placement_.ink(cell, x, row); });
        return cell;
    }

private:
    // The table may give one glyph to any number of code points: each glyph
    // is placed once, so that the work stays within the file's size.
    Cell placed_once(std::uint32_t glyph) {
        const auto [placed, added] = placed_.try_emplace(glyph);
        if (added) placed->second = *native_glyph(glyph);
        return placed->second;
    }

    // Glyph by glyph: code points up to the end mark, then sequences
    // (several code points drawn as one glyph), which font8 does not use.
    // PSF1 writes each as 16 bits, PSF2 in UTF-8.
    void read_table(std::size_t at) {
        for (std::uint32_t glyph = 0; glyph < geometry_.count; ++glyph) {
            bool in_sequences = false;
            for (;;) {
                const auto entry = table_entry(at);
                if (!entry) throw Failure(path_, "truncated or malformed Unicode table");
                if (*entry == TABLE_END) break;
                if (*entry == TABLE_SEQUENCES) in_sequences = true;
                if (!in_sequences) glyph_of_.try_emplace(*entry, glyph);
            }
        }
    }

    // The next entry of the table from `at`, a code point or one of the
    // marks, and moves past it; none at the end of the file or for malformed
    // UTF-8. PSF2's marks are bytes that UTF-8 never uses.
    std::optional<char32_t> table_entry(std::size_t& at) const {
        if (!geometry_.psf2) {
            if (at + 2 > bytes_.size()) return std::nullopt;
            const std::uint32_t value = little_endian<std::uint32_t>(bytes_, at, 2);
            at += 2;
            return value == 0xFFFF ? TABLE_END : value == 0xFFFE ? TABLE_SEQUENCES : value;
        }
        if (at >= bytes_.size()) return std::nullopt;
        const auto lead = static_cast<std::uint8_t>(bytes_[at]);
        if (lead == 0xFF || lead == 0xFE) {
            ++at;
            return lead == 0xFF ? TABLE_END : TABLE_SEQUENCES;
        }
        return utf8_code_point(bytes_, at);
    }

    std::string path_;
    std::string bytes_;
    Geometry geometry_;
    CellPlacement placement_;
    std::unordered_map<char32_t, std::uint32_t> glyph_of_;
    std::unordered_map<std::uint32_t, Cell> placed_;  // by glyph
};

}  // namespace

std::unique_ptr<InputFont> read_psf(const std::string& path, std::string bytes, const SizeChoice& choice) {
    return std::make_unique<PsfFont>(path, std::move(bytes), choice);
}

}  // namespace font8
