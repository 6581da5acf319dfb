// The real font8 executable on inputs as users get them from anywhere:
// headers that lie, gzip bombs, inputs without end, and fonts of every kind
// compressed with gzip. Whatever the input, font8 ends within a bounded time
// and memory, with one line and exit status 2, or builds what the
// uncompressed font gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "font8_test_support.h"
#include "psf2_header.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t MIB = std::size_t{1} << 20;
// The most that font8 reads of an input, or decompresses it to.
constexpr std::size_t INPUT_LIMIT = 64 * MIB;
const std::string OVER_LIMIT = "more than 64 MiB, larger than any font";

// What the runs of font8 in this test took: processor time and the largest
// memory of any one of them.
struct Cost {
    double seconds = 0;
    long peak_mib = 0;
};

Cost children_cost() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss / 1024};
}

// Runs font8, which must refuse the input with one line, exit status 2 and
// no file left, within a second of processor time and 256 MiB of memory
// (more under the sanitizers).
void expect_refused(const fs::path& dir, const std::vector<std::string>& args, const std::string& message) {
    const std::vector<std::string> before = file_names(dir);
    const double seconds_before = children_cost().seconds;
    const ToolRun run = run_font8(dir, args);
    const Cost cost = children_cost();
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.error_output, message);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(file_names(dir), before);
    EXPECT_LT(cost.seconds - seconds_before, seconds_budget(1.0));
    EXPECT_LT(cost.peak_mib, 256 * BUDGET_FACTOR);
}

// A PSF2 header of `count` glyphs of `height` x `width` pixels that says each
// takes 0 bytes, then 8 bytes.
std::string psf2_of_empty_glyphs(std::uint32_t count, std::uint32_t height, std::uint32_t width) {
    return psf2({.count = count, .glyph_size = 0, .height = height, .width = width}) + std::string(8, '\x55');
}

// Deflates `input` as gzip data, after `before`: the bytes end with Z_FINISH,
// or stay open with a full flush, after which deflate starts afresh.
std::string deflated(z_stream& stream, const std::string& input, int flush) {
    std::string output(input.size() + 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    deflate(&stream, flush);
    output.resize(output.size() - stream.avail_out);
    return output;
}

std::string gzip(const std::string& content) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::string data = deflated(stream, content, Z_FINISH);
    deflateEnd(&stream);
    return data;
}

// gzip data of `mib` MiB of zeros, about 1 KB a MiB. Made in a moment: after
// a full flush, deflate compresses the next MiB of zeros to the same bytes as
// the one before, so those bytes are repeated; the trailer is computed.
std::string gzip_bomb(std::size_t mib) {
    const std::string zeros(MIB, '\0');
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::string data = deflated(stream, zeros, Z_FULL_FLUSH);
    const std::string next_mib = deflated(stream, zeros, Z_FULL_FLUSH);
    const std::string ending = deflated(stream, "", Z_FINISH);
    deflateEnd(&stream);
    for (std::size_t i = 1; i < mib; ++i) data += next_mib;
    const uLong mib_crc = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(MIB));
    uLong crc = 0;
    for (std::size_t i = 0; i < mib; ++i) crc = crc32_combine(crc, mib_crc, static_cast<z_off_t>(MIB));
    data += ending.substr(0, ending.size() - 8);
    return data + little_endian(static_cast<std::uint32_t>(crc)) +
           little_endian(static_cast<std::uint32_t>(mib * MIB));
}

// tiny.bdf with the first `from` replaced by `to`.
std::string tiny_bdf_with(const std::string& from, const std::string& to) {
    std::string text = read_file(fixture("tiny.bdf"));
    text.replace(text.find(from), from.size(), to);
    return text;
}

// `text` with its line ends (LF) written as `line_end`.
std::string with_line_ends(const std::string& text, const std::string& line_end) {
    std::string result;
    for (const char c : text) c == '\n' ? result += line_end : result += c;
    return result;
}

// The first `bytes` of a fixture.
std::string cut(const fs::path& path, std::size_t bytes) {
    return read_file(path).substr(0, bytes);
}

struct HostileCase {
    const char* what;
    std::string bytes;
    std::string reason;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.what;
}

class HostileFontTest : public ::testing::TestWithParam<HostileCase> {};

// Refused at once, as it is and inside gzip.
TEST_P(HostileFontTest, IsRefusedAtOnce) {
    const HostileCase& c = GetParam();
    ScratchDir dir;
    write_file(dir / "hostile.psf", c.bytes);
    write_file(dir / "hostile.psf.gz", gzip(c.bytes));
    for (const std::string name : {"hostile.psf", "hostile.psf.gz"}) {
        SCOPED_TRACE(name);
        expect_refused(dir.path(), {"build", name, "-o", "out.fnt"},
                       "font8: " + name + ": " + c.reason + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Font8Input, HostileFontTest,
    ::testing::Values(
        // 2^30 rows of 4 bytes: 2^32 bytes a glyph, 0 in 32 bits.
        HostileCase{"PSF2 height times row bytes wraps", psf2_of_empty_glyphs(4, 1U << 30, 32),
                    "PSF2 header with inconsistent glyph size"},
        // Rows of 0 bytes in 32 bits, 2^32 of them a glyph.
        HostileCase{"PSF2 width near 2^32", psf2_of_empty_glyphs(1, 0xFFFFFFFF, 0xFFFFFFFF),
                    "PSF2 header with inconsistent glyph size"},
        HostileCase{"PSF2 huge height", psf2_of_empty_glyphs(4, 0x7FFFFFFF, 0xFFFFFFF9),
                    "PSF2 header with inconsistent glyph size"},
        // Damaged fonts, named by their format and what is wrong, where
        // FreeType says only that it cannot read them, or reads them wrong.
        HostileCase{"BDF glyph without ENDCHAR", tiny_bdf_with("C0\nENDCHAR\n", "C0\n"),
                    "damaged BDF font: line 27: STARTCHAR inside the glyph of line 14, which has no ENDCHAR"},
        HostileCase{"BDF cut inside its last glyph", tiny_bdf_with("ENDCHAR\nENDFONT\n", ""),
                    "damaged BDF font: the glyph of line 85 has no ENDCHAR"},
        HostileCase{"BDF without ENDFONT", tiny_bdf_with("ENDFONT\n", ""),
                    "damaged BDF font: no ENDFONT: the file is cut short"},
        HostileCase{"BDF whose CHARS counts more glyphs", tiny_bdf_with("CHARS 6", "CHARS 69"),
                    "damaged BDF font: CHARS says 69 glyphs, the file has 6"},
        HostileCase{"BDF whose CHARS is no count", tiny_bdf_with("CHARS 6", "CHARS six"),
                    "damaged BDF font: line 13: CHARS \"six\" is not a count"},
        HostileCase{"BDF ENCODING that is not a number", tiny_bdf_with("ENCODING 65", "ENCODING 6S"),
                    "damaged BDF font: line 29: ENCODING \"6S\" is not a number"},
        HostileCase{"BDF bitmap row that is not hexadecimal", tiny_bdf_with("FE\n", "FG\n"),
                    "damaged BDF font: line 38: bitmap row \"FG\" is not hexadecimal"},
        HostileCase{"BDF glyphs of one code", tiny_bdf_with("ENCODING 103", "ENCODING 33"),
                    "damaged BDF font: line 43: a second glyph of code 33, the first at line 15"},
        HostileCase{"BDF ENDCHAR without STARTCHAR", tiny_bdf_with("STARTCHAR A\n", ""),
                    "damaged BDF font: line 40: ENDCHAR without STARTCHAR"},
        HostileCase{
            "BDF BBX of a word", tiny_bdf_with("BBX 2 7 3 0", "BBX type426 7 3 0"),
            "damaged BDF font: line 18: BBX \"type426 7 3 0\" is not a width, a height and two offsets"},
        HostileCase{"BDF BBX of a negative width", tiny_bdf_with("BBX 2 7 3 0", "BBX -2 7 3 0"),
                    "damaged BDF font: line 18: BBX \"-2 7 3 0\" is not a width, a height and two offsets"},
        // FreeType splits BBX at spaces alone: a tab would join two numbers.
        HostileCase{"BDF BBX split by a tab", tiny_bdf_with("BBX 2 7 3 0", "BBX\t2 7 3 0"),
                    "damaged BDF font: line 18: BBX with a tab, where FreeType takes only spaces between the "
                    "numbers"},
        HostileCase{"BDF bitmap rows of a glyph 0 pixels wide", tiny_bdf_with("BBX 2 7 3 0", "BBX 0 7 3 0"),
                    "damaged BDF font: line 20: bitmap row \"C0\" in a glyph 0 pixels wide"},
        // FreeType ends a line at CR too, and passes over comment lines
        // before STARTFONT: those fonts are checked all the same.
        HostileCase{"BDF of CR line ends with a glyph 0 pixels wide",
                    with_line_ends(tiny_bdf_with("BBX 2 7 3 0", "BBX 0 7 3 0"), "\r"),
                    "damaged BDF font: line 20: bitmap row \"C0\" in a glyph 0 pixels wide"},
        HostileCase{"BDF after comment lines with a glyph 0 pixels wide",
                    "# drawn by hand\n\nCOMMENT\n" + tiny_bdf_with("BBX 2 7 3 0", "BBX 0 7 3 0"),
                    "damaged BDF font: line 23: bitmap row \"C0\" in a glyph 0 pixels wide"},
        HostileCase{"BDF of CRLF line ends with a bitmap row that is not hexadecimal",
                    with_line_ends(tiny_bdf_with("FE\n", "FG\n"), "\r\n"),
                    "damaged BDF font: line 38: bitmap row \"FG\" is not hexadecimal"},
        // FreeType reads a line up to a NUL byte, and takes this one for BITMAP.
        HostileCase{"BDF line with a NUL byte", tiny_bdf_with("BITMAP\n", std::string("BITMAP\0 C0\n", 11)),
                    "damaged BDF font: line 19: a NUL byte in the text"},
        HostileCase{
            "PCF cut inside a table", cut(pcf_fixture("tiny.pcf"), 600),
            "damaged PCF font: its encodings table starts at byte 800, past the end of the file at 600 "
            "(cut short?)"},
        HostileCase{"PCF cut inside its table directory", cut(pcf_fixture("tiny.pcf"), 40),
                    "damaged PCF font: its table directory is cut"},
        HostileCase{
            "TrueType cut to a third", cut(fixture("outlines_strike12.ttf"), 548 / 3),
            "damaged TrueType font: its table 'EBDT' ends at byte 186, past the end of the file at 182 "
            "(cut short?)"},
        HostileCase{"TrueType cut inside its table directory", cut(fixture("large_square.ttf"), 100),
                    "damaged TrueType font: its table directory is cut"},
        HostileCase{
            "TrueType cut inside its last tables", cut(fixture("outlines_strike12.ttf"), 500),
            "damaged TrueType font: its table 'loca' ends at byte 516, past the end of the file at 500 "
            "(cut short?)"},
        HostileCase{"TrueType collection cut in a table directory", cut(fixture("two_faces.ttc"), 100),
                    "damaged TrueType collection: its table directory is cut"},
        HostileCase{
            "TrueType collection cut in its tables", cut(fixture("two_faces.ttc"), 180),
            "damaged TrueType collection: its table 'EBDT' ends at byte 293, past the end of the file at "
            "180 (cut short?)"},
        HostileCase{"TrueType whose tables FreeType cannot read",
                    std::string("\0\1\0\0\0\1\0\x10", 8) + std::string(24, '\0'),
                    "damaged TrueType font: FreeType cannot read it"},
        // No table at all: not even the start of a TrueType font, by the
        // rule that tells a font file that starts with these bytes from one.
        HostileCase{"TrueType version without tables", std::string("\0\1\0\0\0\0", 6) + std::string(26, '\0'),
                    "not a font (BDF, PCF, TrueType, OpenType or PSF)"}),
    NameFromWhat());

// 1 MB that inflates to 1 GiB: stopped at the limit.
TEST(Font8Input, GzipBombIsRefusedAtOnce) {
    ScratchDir dir;
    write_file(dir / "bomb.psf.gz", gzip_bomb(1024));
    expect_refused(dir.path(), {"build", "bomb.psf.gz", "-o", "out.fnt"},
                   "font8: bomb.psf.gz: decompresses to " + OVER_LIMIT + "\n");
}

// A PSF2 font of one glyph 8 pixels high and 32768 wide, inked in its first
// column, that its Unicode table gives to every code point up to U+FFFF.
std::string psf2_of_one_wide_glyph_for_every_code() {
    constexpr std::uint32_t WIDTH = 32768;
    constexpr std::uint32_t ROW_BYTES = WIDTH / 8;
    std::string bytes =
        psf2({.flags = 1, .count = 1, .glyph_size = 8 * ROW_BYTES, .height = 8, .width = WIDTH});
    for (int row = 0; row < 8; ++row) bytes += '\x80' + std::string(ROW_BYTES - 1, '\0');
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {  // in UTF-8
        if (code < 0x80) {
            bytes += static_cast<char>(code);
        } else if (code < 0x800) {
            bytes += static_cast<char>(0xC0 | code >> 6);
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            bytes += static_cast<char>(0xE0 | code >> 12);
            bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return bytes + '\xFF';
}

// A square far beyond the cell, of 16000 pixels: too large to draw.
std::string fixture_huge_square() {
    return read_file(fixture("huge_square.ttf"));
}

// A square of 1000 pixels, which covers the cell and more.
std::string fixture_large_square() {
    return read_file(fixture("large_square.ttf"));
}

// The summary of a build of every code to U+FFFF, each of them cut.
std::string every_code_cut() {
    std::vector<std::string> codes;
    for (std::size_t code = 0; code <= 0xFFFF; ++code) codes.push_back(code_name(code));
    return summary("out.fnt", 0x10000, 0, codes);
}

struct CostlyCase {
    const char* what;
    std::string (*font)();
    std::string expected_cell;  // of every character
    std::string expected_error;
};

void PrintTo(const CostlyCase& c, std::ostream* out) {
    *out << c.what;
}

class CostlyFontTest : public ::testing::TestWithParam<CostlyCase> {};

// A few bytes of a font can give one costly glyph to every code: the build
// ends within seconds of processor time and a few megabytes, and writes what
// the font gives.
TEST_P(CostlyFontTest, IsBuiltInBoundedTime) {
    const CostlyCase& c = GetParam();
    ScratchDir dir;
    write_file(dir / "font", c.font());
    const double seconds_before = children_cost().seconds;
    ChildSetup stop_a_hang;
    stop_a_hang.cpu_seconds_limit = 60;
    const ToolRun run = run_font8(dir.path(), {"build", "font", "-o", "out.fnt"}, stop_a_hang);
    ASSERT_EQ(run.signal, 0) << "processor time beyond 60 s";
    EXPECT_LT(children_cost().seconds - seconds_before, seconds_budget(2.0));
    if (!font8_is_windows_build()) {                               // under Wine, the memory is mostly Wine's
        EXPECT_LT(run.peak_kilobytes, 16 * 1024 * BUDGET_FACTOR);  // less than one 16000-pixel square
    }
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_output, c.expected_error);
    std::string expected_font;
    for (int code = 0; code <= 0xFFFF; ++code) expected_font += c.expected_cell;
    EXPECT_EQ(read_file(dir / "out.fnt"), expected_font);
}

INSTANTIATE_TEST_SUITE_P(
    Font8Input, CostlyFontTest,
    ::testing::Values(CostlyCase{"a PSF2 glyph of 8 x 32768 pixels for every code point",
                                 psf2_of_one_wide_glyph_for_every_code, std::string(8, '\x80'),
                                 summary("out.fnt", 0x10000, 0)},
                      CostlyCase{"a TrueType glyph of 16000 x 16000 pixels for every code point",
                                 fixture_huge_square, std::string(8, '\0'),
                                 summary("out.fnt", 0x10000, 0x10000) +
                                     "font8: out.fnt: 65536 glyphs that FreeType cannot render written as "
                                     "missing: 0x0000, 0x0001, 0x0002, 0x0003, 0x0004 and 65531 more\n"},
                      CostlyCase{"a TrueType glyph of 1000 x 1000 pixels for every code point",
                                 fixture_large_square, std::string(8, '\xFF'), every_code_cut()}),
    NameFromWhat());

// Feeds zeros into a FIFO for as long as a reader keeps it open.
class EndlessWriter {
public:
    explicit EndlessWriter(const fs::path& fifo) {
        if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        std::signal(SIGPIPE, SIG_IGN);
        thread_ = std::thread([this, fifo] { feed(fifo); });
    }
    ~EndlessWriter() {
        stop_ = true;
        thread_.join();
    }
    EndlessWriter(const EndlessWriter&) = delete;
    EndlessWriter& operator=(const EndlessWriter&) = delete;

private:
    // Opens without blocking, so that a reader that never comes does not
    // hold the test; writes until the reader has gone.
    void feed(const fs::path& fifo) {
        int fd = -1;
        while (!stop_ && (fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (fd < 0) return;
        ::fcntl(fd, F_SETFL, 0);
        const std::string zeros(65536, '\0');
        while (::write(fd, zeros.data(), zeros.size()) > 0) {
        }
        ::close(fd);
    }

    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

struct CommandCase {
    const char* what;
    std::vector<std::string> args;  // the input is appended
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.what;
}

class OverLimitTest : public ::testing::TestWithParam<CommandCase> {};

// An input without end, and a file beyond the limit (sparse: it takes no
// room on the disk), stopped at the limit.
TEST_P(OverLimitTest, IsRefused) {
    const CommandCase& c = GetParam();
    ScratchDir dir;
    // Windows has no FIFOs in its file system (Wine ends a FIFO's input at once).
    if (!font8_is_windows_build()) {
        const EndlessWriter writer(dir / "endless");
        std::vector<std::string> args = c.args;
        args.push_back("endless");
        expect_refused(dir.path(), args, "font8: endless: " + OVER_LIMIT + "\n");
        ASSERT_EQ(::truncate((dir / "endless").c_str(), 0), -1);  // a FIFO has no size to set
    }
    const int fd = ::open((dir / "huge").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(INPUT_LIMIT + 1)), 0);
    ::close(fd);
    std::vector<std::string> args = c.args;
    args.push_back("huge");
    expect_refused(dir.path(), args, "font8: huge: " + OVER_LIMIT + "\n");
}

INSTANTIATE_TEST_SUITE_P(Font8Input, OverLimitTest,
                         ::testing::Values(CommandCase{"build", {"build", "-o", "out.fnt"}},
                                           CommandCase{"sheet", {"sheet", "-o", "sheet.png"}},
                                           CommandCase{"show", {"show", "--count", "1"}}),
                         NameFromWhat());

// Exactly the limit is read: refused for what it holds, not for its size.
TEST(Font8Input, InputOfTheLimitIsRead) {
    ScratchDir dir;
    const int fd = ::open((dir / "zeros.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(INPUT_LIMIT)), 0);
    ::close(fd);
    write_file(dir / "zeros.bin.gz", gzip_bomb(INPUT_LIMIT / MIB));
    for (const std::string name : {"zeros.bin", "zeros.bin.gz"}) {
        const ToolRun run = run_font8(dir.path(), {"build", name, "-o", "out.fnt"});
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.error_output,
                  "font8: " + name + ": not a font (BDF, PCF, TrueType, OpenType or PSF)\n");
    }
}

std::string built(const fs::path& dir, const std::string& input, const std::vector<std::string>& order) {
    std::vector<std::string> args{"build", input, "-o", "out.fnt"};
    args.insert(args.end(), order.begin(), order.end());
    const ToolRun run = run_font8(dir, args);
    EXPECT_EQ(run.exit_status, 0) << input << ": " << run.error_output;
    return read_file(dir / "out.fnt");
}

struct CompressedCase {
    const char* what;
    fs::path font;  // or the font of a Debian package:
    const DebianFont* debian_font;
    std::vector<std::string> order;
};

void PrintTo(const CompressedCase& c, std::ostream* out) {
    *out << c.what;
}

class CompressedFontTest : public ::testing::TestWithParam<CompressedCase> {};

// Any kind of font that build reads builds the same gzip-compressed, also
// as gzip writes several files one after the other into one.
TEST_P(CompressedFontTest, BuildsAsUncompressed) {
    const CompressedCase& c = GetParam();
    if (c.debian_font != nullptr) {
        if (const auto why = missing(*c.debian_font)) GTEST_SKIP() << *why;
    }
    const fs::path path = c.debian_font != nullptr ? c.debian_font->path : c.font;
    ScratchDir dir;
    const std::string font = read_file(path);
    const std::size_t half = font.size() / 2;
    write_file(dir / "font.gz", gzip(font));
    write_file(dir / "members.gz", gzip(font.substr(0, half)) + gzip(font.substr(half)));
    const std::string expected = built(dir.path(), path.string(), c.order);
    ASSERT_GT(expected.find_first_not_of('\0'), std::size_t{0});
    EXPECT_EQ(built(dir.path(), "font.gz", c.order), expected);
    EXPECT_EQ(built(dir.path(), "members.gz", c.order), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Font8Input, CompressedFontTest,
    ::testing::Values(CompressedCase{"BDF", fixture("tiny.bdf"), nullptr, {"--order", "unicode:0x20-0x7E"}},
                      CompressedCase{
                          "PCF", pcf_fixture("tiny.pcf"), nullptr, {"--order", "unicode:0x20-0x7E"}},
                      CompressedCase{"PSF", fixture("tiny.psf"), nullptr, {}},
                      CompressedCase{"TrueType", {}, &MISAKI_GOTHIC, {"--order", "unicode:0x20-0x7E"}}),
    NameFromWhat());

// Compressed data that font8 does not undo itself must not reach FreeType,
// which would undo it without a bound; and gzip data ends where it ends.
TEST(Font8Input, CompressionThatFont8DoesNotReadIsNamed) {
    ScratchDir dir;
    const std::string pcf = read_file(pcf_fixture("tiny.pcf"));
    write_file(dir / "twice.pcf.gz.gz", gzip(gzip(pcf)));
    write_file(dir / "tiny.pcf.Z", "\x1f\x9d\x90" + pcf);
    write_file(dir / "trailing.pcf.gz", gzip(pcf) + "junk");
    expect_refused(dir.path(), {"build", "twice.pcf.gz.gz", "-o", "out.fnt"},
                   "font8: twice.pcf.gz.gz: gzip data inside gzip data, which font8 does not read\n");
    expect_refused(dir.path(), {"build", "tiny.pcf.Z", "-o", "out.fnt"},
                   "font8: tiny.pcf.Z: compressed with compress (.Z), which font8 does not read\n");
    expect_refused(dir.path(), {"build", "trailing.pcf.gz", "-o", "out.fnt"},
                   "font8: trailing.pcf.gz: data after the gzip data\n");
}

}  // namespace
}  // namespace font8::testing
