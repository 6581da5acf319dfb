/*
 * Checks from the bytes alone that a font's table directory is whole and that its tables lie in
 * the file, throwing Failure at the first damage found. check_font_damage picks the check by the
 * font's first bytes. Each check makes sure that the header fits, then the whole directory, and
 * only then reads the entries, an order that keeps the field reads inside the file. A collection
 * runs the directory check of a single font once for each face.
 */
#include "inputs/font_damage.h"

#include <array>
#include <cstdint>

#include "core/byte_order.h"
#include "core/failure.h"
#include "inputs/input_kinds.h"

namespace font8 {
namespace {

constexpr std::size_t PCF_ENTRY = 16;
// A PCF table opens with a format field of four bytes, the least of it that must lie in the file.
constexpr std::size_t PCF_FORMAT_FIELD = 4;
constexpr std::size_t SFNT_HEADER = 12;
constexpr std::size_t SFNT_RECORD = 16;
constexpr std::size_t COLLECTION_HEADER = 12;

[[noreturn]] void damaged(const std::string& path, std::string_view format, const std::string& what) {
    // Gives "damaged PCF font: ..." but "damaged TrueType collection: ...".
    const std::string_view kind = format.ends_with("collection") ? "" : " font";
    throw Failure(path, "damaged " + std::string(format) + std::string(kind) + ": " + what);
}

std::string past_the_end(std::uint64_t end, std::size_t size) {
    return "ends at byte " + std::to_string(end) + ", past the end of the file at " + std::to_string(size) +
           " (cut short?)";
}

// The name of a PCF table by its type bit.
std::string pcf_table_name(std::uint64_t type) {
    constexpr std::array<const char*, 9> NAMES = {"properties", "accelerators", "metrics",
                                                  "bitmaps",    "ink metrics",  "encodings",
                                                  "widths",     "glyph names",  "BDF accelerators"};
    for (std::size_t bit = 0; bit < NAMES.size(); ++bit) {
        // Type 8 is bit 3, the bitmaps table. A type with several bits set matches no name and is
        // given by its number.
        if (type == std::uint64_t{1} << bit) return std::string(NAMES[bit]) + " table";
    }
    return "table of type " + std::to_string(type);
}

// bdftopcf writes sizes beyond the end for the last table, and FreeType
// reads each table by its own counts: a table must start in the file.
}  // namespace

void check_pcf(const std::string& path, std::string_view bytes) {
    // Also keeps size() - 8 below from wrapping.
    if (bytes.size() < 8) damaged(path, "PCF", "its header is cut");
    const std::uint64_t tables = little_endian(bytes, 4, 4);
    // Divides the room left instead of multiplying the count, which could overflow. A file of 40
    // bytes has room for (40 - 8) / 16 = 2 entries.
    if (tables > (bytes.size() - 8) / PCF_ENTRY) damaged(path, "PCF", "its table directory is cut");
    for (std::uint64_t table = 0; table < tables; ++table) {
        const std::size_t entry = 8 + table * PCF_ENTRY;
        const std::uint64_t start = little_endian(bytes, entry + 12, 4);
        // In a file of 100 bytes a table may start at 96 but not at 97, as 97 + 4 is 101.
        if (start + PCF_FORMAT_FIELD > bytes.size()) {
            damaged(path, "PCF",
                    "its " + pcf_table_name(little_endian(bytes, entry, 4)) + " starts at byte " +
                        std::to_string(start) + ", past the end of the file at " +
                        std::to_string(bytes.size()) + " (cut short?)");
        }
    }
}

namespace {

std::string tag_of(std::string_view bytes, std::size_t at) {
    std::string tag;
    // Damaged tags can hold any bytes; those outside printable ASCII show as '?' in the message.
    for (const char c : bytes.substr(at, 4)) tag += (c >= 0x20 && c < 0x7F) ? c : '?';
    return tag;
}

// One font's table directory at `at`; `format` names the file in messages.
void check_sfnt_directory(const std::string& path, std::string_view bytes, std::size_t at,
                          std::string_view format) {
    // In a collection `at` comes from the file and can be any offset, so it is compared first: the
    // subtraction would wrap for one past the end.
    if (at > bytes.size() || bytes.size() - at < SFNT_HEADER)
        damaged(path, format, "its table directory is cut");
    const std::uint64_t tables = big_endian(bytes, at + 4, 2);
    if (tables > (bytes.size() - at - SFNT_HEADER) / SFNT_RECORD)
        damaged(path, format, "its table directory is cut");
    for (std::uint64_t table = 0; table < tables; ++table) {
        const std::size_t record = at + SFNT_HEADER + table * SFNT_RECORD;
        // Offsets count from the start of the file, in a collection too, so `at` is not added.
        // Offset 1000 and length 500 end at 1500, which a file of 1500 bytes still holds.
        const std::uint64_t end = big_endian(bytes, record + 8, 4) + big_endian(bytes, record + 12, 4);
        if (end > bytes.size()) {
            damaged(path, format,
                    "its table '" + tag_of(bytes, record) + "' " + past_the_end(end, bytes.size()));
        }
    }
}

}  // namespace

void check_sfnt(const std::string& path, std::string_view bytes) {
    // The signature only chooses the name for messages; both kinds have the same directory.
    check_sfnt_directory(path, bytes, 0, bytes.starts_with("OTTO") ? "OpenType" : "TrueType");
}

void check_collection(const std::string& path, std::string_view bytes) {
    constexpr std::string_view FORMAT = "TrueType collection";
    if (bytes.size() < COLLECTION_HEADER) damaged(path, FORMAT, "its header is cut");
    const std::uint64_t faces = big_endian(bytes, 8, 4);
    // Two faces need 12 + 2 * 4 = 20 bytes, so each offset read below lies in the file.
    if (faces > (bytes.size() - COLLECTION_HEADER) / 4) damaged(path, FORMAT, "its list of fonts is cut");
    for (std::uint64_t face = 0; face < faces; ++face)
        check_sfnt_directory(path, bytes, big_endian(bytes, COLLECTION_HEADER + face * 4, 4), FORMAT);
}

std::string_view format_by_signature(std::string_view bytes) {
    const FontFormat* format = font_format_of(bytes);
    return format == nullptr ? std::string_view() : format->name;
}

void check_font_damage(const std::string& path, std::string_view bytes) {
    const FontFormat* format = font_format_of(bytes);
    // A format not recognised, or one without a check, passes silently: returning does not mean
    // that the bytes are a font.
    if (format != nullptr && format->check_damage != nullptr) format->check_damage(path, bytes);
}

}  // namespace font8
