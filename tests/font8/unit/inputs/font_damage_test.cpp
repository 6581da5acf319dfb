// The damage checks on bytes: the format that a font's first bytes name, and
// the table directories of PCF, TrueType, OpenType and collections against
// the file's size, each at the edge where a table just fits and one past it.
#include "inputs/font_damage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::NameFromWhat;

// Highest byte first, as the sfnt and collection headers store numbers: 48 in 4 bytes gives 00 00
// 00 30. Bits above `count` bytes are dropped silently, and `count` may be 8 at most, since a
// wider shift of a 64-bit value is undefined.
std::string big_endian_bytes(std::uint64_t value, int count) {
    std::string bytes;
    // The shift binds tighter than &, so this takes byte i of the value and then masks it.
    for (int i = count - 1; i >= 0; --i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

// Lowest byte first, for the PCF headers: 40 in 4 bytes gives 28 00 00 00. The same limits on
// `count` hold.
std::string little_endian_bytes(std::uint64_t value, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    return bytes;
}

// A table record: where the table lies in the file.
struct Table {
    // Must be exactly four characters, since it is written without padding; hence "CFF " with its
    // blank. The view owns nothing, so it has to point at a literal or at something that outlives
    // the table.
    std::string_view tag;
    // Counted from the start of the file, also in a collection, where the directory itself starts
    // later.
    std::uint64_t offset;
    std::uint64_t length;
};

// A table directory of `version` ("\0\1\0\0", "true" or "OTTO") and `tables`;
// it says `count` tables, or their number.
std::string sfnt_directory(std::string_view version, const std::vector<Table>& tables,
                           std::optional<std::uint64_t> count = std::nullopt) {
    // The view carries its length, so the zero bytes of TRUETYPE's version are copied too.
    std::string bytes(version);
    // Only the header uses this number; the loop at the end writes the tables really given. A case
    // can so claim more tables than it has.
    const std::uint64_t said = count.value_or(tables.size());
    bytes += big_endian_bytes(said, 2);
    // The search range, entry selector and range shift that go with the
    // count, which tell a TrueType font from a font file that starts alike.
    std::uint64_t power = 1;
    // Ends as the exponent of the largest power of two not above the count. Two tables give power
    // 2 and selector 1, thus range 32 and shift 0; 4095 tables give power 2048 and selector 11,
    // thus range 32768 and shift 32752.
    std::uint64_t selector = 0;
    while (power * 2 <= said) {
        power *= 2;
        ++selector;
    }
    bytes += big_endian_bytes(16 * power, 2);
    bytes += big_endian_bytes(selector, 2);
    // With no tables, power stays 1 and 16 x power exceeds 0; the min keeps the unsigned
    // difference at 0 instead of wrapping.
    bytes += big_endian_bytes(said * 16 - std::min(said * 16, 16 * power), 2);
    for (const Table& table : tables) {
        bytes += table.tag;
        bytes += big_endian_bytes(0, 4);  // checksum
        bytes += big_endian_bytes(table.offset, 4);
        bytes += big_endian_bytes(table.length, 4);
    }
    return bytes;
}

// `bytes` filled with zeros up to `size`.
std::string padded(std::string bytes, std::size_t size) {
    // A smaller size cuts instead of filling: two_tables with size 44 keeps just the directory, 12
    // + 2 x 16 bytes.
    bytes.resize(size, '\0');
    return bytes;
}

// The length is given because the literal starts with a zero byte; read as a C string it would be
// empty.
const std::string TRUETYPE("\0\1\0\0", 4);
const std::string OPENTYPE = "OTTO";

// After a collection's header of two fonts (20 bytes): a font's directory
// at 20 (28 bytes), and its one table at 48 (4 bytes), the file 52 bytes.
const std::string ONE_FONT_AT_20 = padded(sfnt_directory(TRUETYPE, {{"glyf", 48, 4}}), 32);

// Two tables after a directory of 12 + 2 x 16 bytes: at 44 (8 bytes) and 52 (12 bytes), the file 64 bytes.
std::string two_tables(std::string_view version, std::uint64_t last_length = 12, std::size_t size = 64) {
    // With the default length `glyf` ends at 52 + 12 = 64, exactly the file's size; a length of 13
    // ends at 65, the first that must be refused.
    return padded(sfnt_directory(version, {{"head", 44, 8}, {"glyf", 52, last_length}}), size);
}

// A collection of the fonts at `offsets`; it says `count` fonts, or their number.
std::string collection(const std::vector<std::uint64_t>& offsets,
                       std::optional<std::uint64_t> count = std::nullopt) {
    // The fonts are not part of the result: callers append them at the places that `offsets`
    // names. The header takes 12 bytes and 4 for each offset, so 20 for two fonts, which is why
    // the font that follows is built for offset 20.
    std::string bytes = "ttcf" + big_endian_bytes(0x00010000, 4);
    bytes += big_endian_bytes(count.value_or(offsets.size()), 4);
    for (const std::uint64_t offset : offsets) bytes += big_endian_bytes(offset, 4);
    return bytes;
}

// A PCF table entry: its type bit, and where it starts.
struct PcfTable {
    std::uint64_t type;
    std::uint64_t start;
};

// A PCF header of `tables`, each said 100 bytes long; it says `count` tables, or their number.
std::string pcf(const std::vector<PcfTable>& tables, std::optional<std::uint64_t> count = std::nullopt) {
    // The literal is split because f is a hexadecimal digit: in one piece, "\x01f" would be read
    // as a single escape.
    std::string bytes =
        "\x01"
        "fcp";
    // The header is 8 bytes and each entry 16, so one table gives 24 bytes and two give 40. The
    // cases below choose their starts and file sizes from these sums.
    bytes += little_endian_bytes(count.value_or(tables.size()), 4);
    for (const PcfTable& table : tables) {
        bytes += little_endian_bytes(table.type, 4);
        bytes += little_endian_bytes(0, 4);    // format
        bytes += little_endian_bytes(100, 4);  // size: bdftopcf's may run past the end
        bytes += little_endian_bytes(table.start, 4);
    }
    return bytes;
}

constexpr std::uint64_t PCF_BITMAPS = 8;
constexpr std::uint64_t PCF_METRICS = 4;

// The failure's file and reason; empty when the check passes.
std::string failure_of_check(const std::string& bytes) {
    // Other exceptions are left to fail the test, so the text holds nothing but what a Failure
    // says.
    try {
        check_font_damage("f", bytes);
    } catch (const Failure& failure) {
        return failure.file() + ": " + failure.what();
    }
    return "";
}

// `bytes` is a std::string because the fonts hold zero bytes, which a C string would end at.
struct DamageCase {
    const char* what;
    std::string bytes;
    std::string failure;  // empty: passes
};

class FontDamage : public ::testing::TestWithParam<DamageCase> {};

// Compares the exact message, so the format's name, the table's name and both byte numbers are all
// pinned.
TEST_P(FontDamage, RefusesATableOutsideTheFile) {
    EXPECT_EQ(failure_of_check(GetParam().bytes), GetParam().failure);
}

// The largest offset and length add up to 8589934590, which shows that the end must be summed in
// more than 32 bits. The file cut to 44 bytes loses both tables and is refused for the first,
// `head`, ending at 44 + 8 = 52. A count of 0x0FFF needs a directory of 12 + 4095 x 16 = 65532
// bytes where 100 exist. Bytes of a tag that do not print appear as '?'; its literal is split
// since a and b would extend the escape. "OTTO" alone settles the format, so a cut right after it
// is damage.
INSTANTIATE_TEST_SUITE_P(
    Sfnt, FontDamage,
    ::testing::Values(
        DamageCase{"TrueType whose last table ends at the end", two_tables(TRUETYPE), ""},
        DamageCase{"TrueType of version true", two_tables("true"), ""},
        DamageCase{"OpenType whose last table ends at the end", two_tables(OPENTYPE), ""},
        DamageCase{
            "TrueType whose last table ends one past the end", two_tables(TRUETYPE, 13),
            "f: damaged TrueType font: its table 'glyf' ends at byte 65, past the end of the file at 64 "
            "(cut short?)"},
        DamageCase{
            "OpenType whose last table ends one past the end", two_tables(OPENTYPE, 13),
            "f: damaged OpenType font: its table 'glyf' ends at byte 65, past the end of the file at 64 "
            "(cut short?)"},
        DamageCase{
            "OpenType cut after its directory", two_tables(OPENTYPE, 12, 44),
            "f: damaged OpenType font: its table 'head' ends at byte 52, past the end of the file at 44 "
            "(cut short?)"},
        DamageCase{
            "a table at the largest offset and length",
            padded(sfnt_directory(TRUETYPE, {{"CFF ", 0xFFFFFFFF, 0xFFFFFFFF}}), 28),
            "f: damaged TrueType font: its table 'CFF ' ends at byte 8589934590, past the end of the file "
            "at 28 (cut short?)"},
        DamageCase{
            "a tag of bytes that are no letters",
            padded(sfnt_directory(TRUETYPE, {{std::string_view("\x01\x7F"
                                                               "ab",
                                                               4),
                                              28, 8}}),
                   30),
            "f: damaged TrueType font: its table '??ab' ends at byte 36, past the end of the file at 30 "
            "(cut short?)"},
        DamageCase{"a directory cut in its last record", two_tables(TRUETYPE).substr(0, 43),
                   "f: damaged TrueType font: its table directory is cut"},
        DamageCase{"an OpenType directory cut in its last record", two_tables(OPENTYPE).substr(0, 43),
                   "f: damaged OpenType font: its table directory is cut"},
        DamageCase{"a directory that says more tables than it has",
                   padded(sfnt_directory(TRUETYPE, {{"head", 12, 0}}, 0x0FFF), 100),
                   "f: damaged TrueType font: its table directory is cut"},
        DamageCase{"cut in the directory's header", "OTTO" + std::string("\0\1", 2),
                   "f: damaged OpenType font: its table directory is cut"},
        // Without its search range, TrueType's version number alone is the
        // start of a font file as likely as of a font: no TrueType font.
        DamageCase{"cut before its search range", TRUETYPE + std::string("\0\1", 2), ""},
        DamageCase{"no table", sfnt_directory(TRUETYPE, {}), ""}),
    NameFromWhat());

// Two entries may point at the same font, as {20, 20} does. The file is 20 + 32 = 52 bytes, so a
// directory at 52 has no byte left and one at 44 only 8, short of the 12 of its header. One offset
// with a count of 2 makes 16 bytes where the list needs 20. Messages name the collection, not the
// font inside it.
INSTANTIATE_TEST_SUITE_P(
    Collection, FontDamage,
    ::testing::Values(
        DamageCase{"two fonts whose tables lie inside", collection({20, 20}) + ONE_FONT_AT_20, ""},
        DamageCase{"a font's table one past the end",
                   collection({20, 20}) + padded(sfnt_directory(TRUETYPE, {{"glyf", 48, 5}}), 32),
                   "f: damaged TrueType collection: its table 'glyf' ends at byte 53, past the end of the "
                   "file at 52 "
                   "(cut short?)"},
        DamageCase{"the second font's directory at the end", collection({20, 52}) + ONE_FONT_AT_20,
                   "f: damaged TrueType collection: its table directory is cut"},
        DamageCase{"the second font's directory cut", collection({20, 44}) + ONE_FONT_AT_20,
                   "f: damaged TrueType collection: its table directory is cut"},
        DamageCase{"a font at the largest offset", collection({0xFFFFFFFF}),
                   "f: damaged TrueType collection: its table directory is cut"},
        DamageCase{"more fonts said than listed", collection({20}, 2),
                   "f: damaged TrueType collection: its list of fonts is cut"},
        DamageCase{"cut in the header", collection({}).substr(0, 11),
                   "f: damaged TrueType collection: its header is cut"}),
    NameFromWhat());

// A table is judged by its start, and needs four bytes there: 52 + 4 = 56 just fits, 53 + 4 = 57
// does not. The size of 100 in each entry runs past these files and must not be refused. The
// largest count would need 8 + 16 x 4294967295 bytes, far more than the 72 there are, and must be
// refused as a cut directory.
INSTANTIATE_TEST_SUITE_P(
    Pcf, FontDamage,
    ::testing::Values(
        DamageCase{"tables whose last starts four bytes before the end",
                   padded(pcf({{PCF_METRICS, 40}, {PCF_BITMAPS, 52}}), 56), ""},
        DamageCase{"a table that starts three bytes before the end",
                   padded(pcf({{PCF_METRICS, 40}, {PCF_BITMAPS, 53}}), 56),
                   "f: damaged PCF font: its bitmaps table starts at byte 53, past the end of the file at 56 "
                   "(cut short?)"},
        DamageCase{
            "a table of an unknown type past the end", padded(pcf({{3, 4096}}), 24),
            "f: damaged PCF font: its table of type 3 starts at byte 4096, past the end of the file at 24 "
            "(cut short?)"},
        DamageCase{
            "a table at the largest offset", padded(pcf({{PCF_METRICS, 0xFFFFFFFF}}), 24),
            "f: damaged PCF font: its metrics table starts at byte 4294967295, past the end of the file at "
            "24 (cut short?)"},
        DamageCase{"more tables said than listed", pcf({{PCF_METRICS, 8}}, 2),
                   "f: damaged PCF font: its table directory is cut"},
        DamageCase{"the largest count of tables", pcf({}, 0xFFFFFFFF) + std::string(64, '\0'),
                   "f: damaged PCF font: its table directory is cut"},
        DamageCase{"cut in the header", pcf({}).substr(0, 7), "f: damaged PCF font: its header is cut"}),
    NameFromWhat());

// check_font_damage also covers BDF, with the wording of check_bdf. Bytes of no known format pass,
// the empty file among them: an unknown format is no damage.
INSTANTIATE_TEST_SUITE_P(
    Others, FontDamage,
    ::testing::Values(DamageCase{"a BDF font cut short", "STARTFONT 2.1\nCHARS 0\n",
                                 "f: damaged BDF font: no ENDFONT: the file is cut short"},
                      DamageCase{"a whole BDF font", "STARTFONT 2.1\nCHARS 0\nENDFONT\n", ""},
                      DamageCase{"a WOFF font, whose tables are not checked", padded("wOFF", 8), ""},
                      DamageCase{"a font file of raw glyphs", std::string(16, '\xFF'), ""},
                      DamageCase{"nothing", "", ""}),
    NameFromWhat());

// Each PCF table type by name, as a message about it says.
TEST(PcfTableNames, NameEachTypeBit) {
    // The nine single bits from 1 to 256 have names. A type of 0, of a higher bit, or of several
    // bits at once (6 is 2 + 4) is shown by its number.
    const std::vector<std::pair<std::uint64_t, std::string>> names = {
        {1, "properties table"},    {2, "accelerators table"},  {4, "metrics table"},
        {8, "bitmaps table"},       {16, "ink metrics table"},  {32, "encodings table"},
        {64, "widths table"},       {128, "glyph names table"}, {256, "BDF accelerators table"},
        {512, "table of type 512"}, {0, "table of type 0"},     {6, "table of type 6"}};
    for (const auto& [type, name] : names) {
        // One entry makes a file of 24 bytes, so a start of 25 is refused for any type and the
        // message has to name it.
        EXPECT_EQ(failure_of_check(padded(pcf({{type, 25}}), 24)),
                  "f: damaged PCF font: its " + name +
                      " starts at byte 25, past the end of the file at 24 (cut short?)");
    }
}

struct SignatureCase {
    const char* what;
    std::string bytes;
    std::string_view format;
};

class Signature : public ::testing::TestWithParam<SignatureCase> {};

// An empty format stands for bytes that are not recognised.
TEST_P(Signature, NamesTheFormat) {
    EXPECT_EQ(format_by_signature(GetParam().bytes), GetParam().format);
}

// Each near miss changes one thing: byte order, letter case, version number or length. "true",
// "OTTO" and "ttcf" are enough by themselves, but the version 0 1 0 0 needs the rest of a
// directory header behind it. The PSF1 bytes are a bare header for glyphs 8 rows high; 256 of them
// would take 2048 bytes more.
INSTANTIATE_TEST_SUITE_P(
    Fonts, Signature,
    ::testing::Values(SignatureCase{"BDF", "STARTFONT 2.1\n", "BDF"},
                      SignatureCase{"PCF",
                                    "\x01"
                                    "fcp\x09",
                                    "PCF"},
                      SignatureCase{"TrueType", sfnt_directory(TRUETYPE, {{"head", 28, 0}}), "TrueType"},
                      SignatureCase{"TrueType's version alone", TRUETYPE, ""},
                      SignatureCase{"TrueType of Apple", "true", "TrueType"},
                      SignatureCase{"OpenType", "OTTO", "OpenType"},
                      SignatureCase{"collection", "ttcf", "TrueType collection"},
                      SignatureCase{"PCF's signature in another byte order", "pcf\x01", ""},
                      SignatureCase{"TrueType's version cut", TRUETYPE.substr(0, 3), ""},
                      SignatureCase{"TrueType of version 2", std::string("\0\2\0\0", 4), ""},
                      SignatureCase{"OpenType in lowercase", "otto", ""},
                      SignatureCase{"WOFF", "wOFF", "WOFF"},
                      SignatureCase{"PSF2", "\x72\xb5\x4a\x86", "PSF2"},
                      SignatureCase{"PSF1 too short for its glyphs", "\x36\x04\x02\x08", ""},
                      SignatureCase{"nothing", "", ""}),
    NameFromWhat());

}  // namespace
}  // namespace font8
