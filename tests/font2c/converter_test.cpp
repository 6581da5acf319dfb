// The driver through the stand-in platform: every failure the real system
// cannot easily produce, short reads, and font files that change.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "converter.h"
#include "expected_layout.h"
#include "fake_platform.h"
#include "test_support.h"

namespace font2c::testing {
namespace {

// Calls the converter as main would: argv ends in a null pointer that argc doesn't count. The list
// is taken by value because the terminator is added to it, so a case's own args stay as they are
// for the table.
std::int32_t run(FakePlatform& platform, std::vector<const char*> args = {"font2c", "font.fnt"}) {
    // Must be read before the null pointer is appended; taken after it, {"font2c"} would count as
    // two arguments and the usage cases would test the wrong thing.
    const int argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    return convert_font_file(argc, args.data(), platform);
}

// Marks a file that must exist but whose size isn't checked. A negative number can't collide with
// a real text size.
constexpr long ANY_SIZE = -1;

struct FailureCase {
    const char* what;
    std::function<void(FakePlatform&)> set_up;
    std::vector<const char*> args;
    // The value the converter returns, before any operating system narrows it: the -1 expected
    // here for a failed open shows up as exit status 255 in the tests of the real executable.
    std::int32_t status;
    std::string error_output;
    std::map<std::string, long> files;  // name and size on disk
};

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

// Runs one row and compares status, error text and remaining files. The last two checks hold for
// each row, so a failure path that forgets to close a file is caught even where its message and
// status are right.
TEST_P(FailureTest, ReportsAndEndsAsExpected) {
    const FailureCase& c = GetParam();
    FakePlatform platform;
    c.set_up(platform);
    EXPECT_EQ(run(platform, c.args), c.status);
    EXPECT_EQ(platform.error_output, c.error_output);
    std::map<std::string, long> files;
    for (const auto& [name, text] : platform.files) {
        // Where the row says ANY_SIZE, the real size is replaced by the same marker so that the
        // maps can be compared whole. The contains test has to come first, since at() throws for a
        // name the row doesn't list; such a name keeps its real size.
        files[name] = c.files.contains(name) && c.files.at(name) == ANY_SIZE ? ANY_SIZE
                                                                             : static_cast<long>(text.size());
    }
    // Comparing whole maps finds a file too many as well as one missing or of the wrong size.
    EXPECT_EQ(files, c.files);
    EXPECT_EQ(platform.open_files(), 0) << "a file was left open";
    EXPECT_EQ(platform.odd_read_requests, 0) << "a read asked for other than a whole block";
}

const std::vector<const char*> DEFAULT_ARGS = {"font2c", "font.fnt"};
// Shared by the rows in which the second pass delivers more or fewer bytes than the first one
// counted.
const std::string CHANGED = "read: the font file changed between the two passes\n";
// The cast comes before the shift because 2^31 = 2,147,483,648 is one more than a signed 32-bit
// integer can hold.
constexpr std::int64_t TWO_GIB = std::int64_t{1} << 31;

INSTANTIATE_TEST_SUITE_P(
    Converter, FailureTest,
    ::testing::Values(
        FailureCase{"no argument", [](FakePlatform&) {}, {"font2c"}, 1, "usage:font2c <FONT_FILE>\n", {}},
        FailureCase{
            "two arguments", [](FakePlatform&) {}, {"font2c", "a", "b"}, 1, "usage:font2c <FONT_FILE>\n", {}},
        FailureCase{"no program name either", [](FakePlatform&) {}, {}, 1, "usage:font2c <FONT_FILE>\n", {}},
        FailureCase{"first open fails",
                    [](FakePlatform& p) { p.failing_open = 1; },
                    DEFAULT_ARGS,
                    -1,
                    "open: open failed\n",
                    {}},
        FailureCase{"second open fails",
                    [](FakePlatform& p) { p.failing_open = 2; },
                    DEFAULT_ARGS,
                    -1,
                    "open: open failed\n",
                    {}},
        FailureCase{"size pass read fails",
                    [](FakePlatform& p) {
                        p.font = font_bytes(1000);
                        // The pair is the pass and the byte offset at which reading fails: here
                        // the first pass, after 512 of the 1000 bytes.
                        p.failing_read = {1, 512};
                    },
                    DEFAULT_ARGS,
                    -1,
                    "Checking file size: read failed\n",
                    {}},
        FailureCase{"size pass read and second open fail",
                    [](FakePlatform& p) {
                        // Both faults are set, yet only the open error is expected. The second
                        // open is therefore attempted even after a failed size pass, and its
                        // message takes the place of the "Checking file size" one.
                        p.failing_read = {1, 0};
                        p.failing_open = 2;
                    },
                    DEFAULT_ARGS,
                    -1,
                    "open: open failed\n",
                    {}},
        FailureCase{"font file of 2^31 bytes",
                    [](FakePlatform& p) { p.virtual_size = TWO_GIB; },
                    DEFAULT_ARGS,
                    -1,
                    "Checking file size: File too large\n",
                    {}},
        FailureCase{"font file of 2^31 - 1 bytes is accepted",
                    [](FakePlatform& p) {
                        // 2,147,483,647, the largest signed 32-bit value and so the last size that
                        // must be accepted.
                        p.virtual_size = TWO_GIB - 1;
                        // Ends the run at its first output file, so two gibibytes needn't be
                        // converted. Reaching the create error with status 1 is the proof that the
                        // size check let the font through.
                        p.uncreatable = {"font01.c"};
                    },
                    DEFAULT_ARGS,
                    1,
                    "fopen: create failed\n",
                    {}},
        FailureCase{"first font source file cannot be created",
                    [](FakePlatform& p) {
                        p.font = font_bytes(16);
                        p.uncreatable = {"font01.c"};
                    },
                    DEFAULT_ARGS,
                    1,
                    "fopen: create failed\n",
                    {}},
        FailureCase{"second font source file cannot be created",
                    [](FakePlatform& p) {
                        // A font source file holds 16384 bytes, or 2048 characters of 8 bytes, so
                        // 16392 puts exactly one character into font02.c. By then font01.c is
                        // complete at 94,506 bytes, the size of a full file that isn't the last.
                        p.font = font_bytes(16392);
                        p.uncreatable = {"font02.c"};
                    },
                    DEFAULT_ARGS,
                    1,
                    "fopen: create failed\n",
                    {{"font01.c", 94506}}},
        FailureCase{"writing a font source file that is not the last fails",
                    [](FakePlatform& p) {
                        // font02.c would be needed too, but it isn't among the expected files: the
                        // run stops at the file that failed and leaves it empty.
                        p.font = font_bytes(16392);
                        p.unwritable = {"font01.c"};
                    },
                    DEFAULT_ARGS,
                    1,
                    "write: write failed\n",
                    {{"font01.c", 0}}},
        FailureCase{"writing the last font source file fails",
                    [](FakePlatform& p) {
                        p.font = font_bytes(16);
                        p.unwritable = {"font01.c"};
                    },
                    DEFAULT_ARGS,
                    1,
                    "write: write failed\n",
                    {{"font01.c", 0}}},
        FailureCase{"conversion pass read fails",
                    [](FakePlatform& p) {
                        p.font = font_bytes(32);
                        // Byte 12 lies four bytes into the second character. Only the existence of
                        // font01.c is checked here; CutShortTest checks its exact text for the
                        // same size and offset.
                        p.failing_read = {2, 12};
                    },
                    DEFAULT_ARGS,
                    -1,
                    "read: read failed\n",
                    {{"font01.c", ANY_SIZE}}},
        // The byte index reached decides: at the measured end the trailer is due.
        FailureCase{"conversion pass read fails after the last measured byte",
                    [](FakePlatform& p) {
                        p.font = font_bytes(16);
                        // All 16 bytes have arrived when the read fails, so font01.c has the full
                        // 486 bytes of a successful two-character run. The status must still be
                        // -1.
                        p.failing_read = {2, 16};
                    },
                    DEFAULT_ARGS,
                    -1,
                    "read: read failed\n",
                    {{"font01.c", 486}}},
        FailureCase{"closing the last font source file fails",
                    [](FakePlatform& p) {
                        // The text is complete at 486 bytes and only the close fails. The run must
                        // still report it, because a failed close can mean that data was lost.
                        p.font = font_bytes(16);
                        p.unclosable = {"font01.c"};
                    },
                    DEFAULT_ARGS,
                    1,
                    "write: close failed\n",
                    {{"font01.c", 486}}},
        FailureCase{"closing a font source file that is not the last fails",
                    [](FakePlatform& p) {
                        // The failed close of font01.c must stop the run before font02.c is
                        // created, although font01.c itself has its full text.
                        p.font = font_bytes(16392);
                        p.unclosable = {"font01.c"};
                    },
                    DEFAULT_ARGS,
                    1,
                    "write: close failed\n",
                    {{"font01.c", 94506}}},
        // The font file's failure decides the status, not the output's after it.
        FailureCase{"conversion pass read fails, then closing the font source file fails",
                    [](FakePlatform& p) {
                        p.font = font_bytes(32);
                        p.failing_read = {2, 12};
                        // Adds a second failure while the run is cleaning up after the first. Both
                        // messages are expected, in the order in which the failures happen.
                        p.unclosable = {"font01.c"};
                    },
                    DEFAULT_ARGS,
                    -1,
                    "read: read failed\nwrite: close failed\n",
                    {{"font01.c", ANY_SIZE}}},
        FailureCase{"conversion pass read fails at the start",
                    [](FakePlatform& p) {
                        p.font = font_bytes(32);
                        // Unlike the failure at byte 12, this leaves no font01.c at all: an output
                        // file is created only once there is a byte to put in it.
                        p.failing_read = {2, 0};
                    },
                    DEFAULT_ARGS,
                    -1,
                    "read: read failed\n",
                    {}},
        FailureCase{"font file grew",
                    [](FakePlatform& p) {
                        p.font = font_bytes(16);
                        // Replaces the contents for the second open only, so the size pass counts
                        // 16 bytes and the conversion pass meets 24.
                        p.font_on_second_open = font_bytes(24);
                    },
                    DEFAULT_ARGS,
                    -1,
                    CHANGED,
                    {{"font01.c", ANY_SIZE}}},
        FailureCase{"font file shrank",
                    [](FakePlatform& p) {
                        p.font = font_bytes(24);
                        p.font_on_second_open = font_bytes(16);
                    },
                    DEFAULT_ARGS,
                    -1,
                    CHANGED,
                    {{"font01.c", ANY_SIZE}}},
        FailureCase{"font file reads only once",
                    [](FakePlatform& p) {
                        // Acts like a pipe: the size pass uses up the 24 bytes, and no font01.c
                        // may appear.
                        p.font = font_bytes(24);
                        p.font_on_second_open = "";
                    },
                    DEFAULT_ARGS,
                    -1,
                    CHANGED,
                    {}},
        FailureCase{"a font source file would be the font file",
                    [](FakePlatform& p) {
                        // 16384 + 1 is the smallest size that needs font02.c. That font01.c is
                        // absent as well shows that the names are checked before the first file is
                        // created.
                        p.font = font_bytes(16385);
                        p.same_as_font = {"font02.c"};
                    },
                    DEFAULT_ARGS,
                    1,
                    "fopen: font02.c is the font file\n",
                    {}},
        FailureCase{"a font source file the run does not make is the font file",
                    [](FakePlatform& p) {
                        // One byte less than the row above: the font just fills font01.c, so
                        // font02.c is never made and its being the font file must not stop the
                        // run.
                        p.font = font_bytes(16384);
                        p.same_as_font = {"font02.c"};
                    },
                    DEFAULT_ARGS,
                    0,
                    "",
                    {{"font01.c", 94679}}},
        // font01.c a link to the font file, but stat cannot tell: nothing is written.
        FailureCase{"identity of a font source file unknown",
                    [](FakePlatform& p) {
                        p.font = font_bytes(16);
                        p.unidentifiable = {"font01.c"};
                    },
                    DEFAULT_ARGS,
                    1,
                    "fopen: font01.c: identity unknown\n",
                    {}},
        FailureCase{"identity of the second font source file unknown",
                    [](FakePlatform& p) {
                        // The same boundary as for the font file itself: one byte in font02.c is
                        // enough to make its unknown identity count, before font01.c is written.
                        p.font = font_bytes(16385);
                        p.unidentifiable = {"font02.c"};
                    },
                    DEFAULT_ARGS,
                    1,
                    "fopen: font02.c: identity unknown\n",
                    {}},
        FailureCase{"identity unknown of a font source file the run does not make",
                    [](FakePlatform& p) {
                        p.font = font_bytes(16384);
                        p.unidentifiable = {"font02.c"};
                    },
                    DEFAULT_ARGS,
                    0,
                    "",
                    {{"font01.c", 94679}}},
        FailureCase{"empty font file", [](FakePlatform&) {}, DEFAULT_ARGS, 0, "", {}}),
    NameFromWhat());

// Converts each font once with whole blocks as the reference, then with three patterns of short
// reads. The sizes sit at awkward places: 2055 is one byte short of completing character 0x100
// (256 * 8 + 7), 16385 reaches one byte into font02.c, and 40003 ends three bytes into a character
// of the third file.
TEST(ShortReads, ChangeNothing) {
    for (const std::size_t size : {1U, 7U, 8U, 2055U, 16385U, 40003U}) {
        FakePlatform whole_blocks;
        whole_blocks.font = font_bytes(size);
        // Stops the test on failure, because the comparisons below mean nothing without a good
        // reference run.
        ASSERT_EQ(run(whole_blocks), 0);
        for (const unsigned seed : {1U, 2U, 3U}) {
            FakePlatform short_blocks;
            short_blocks.font = whole_blocks.font;
            short_blocks.use_short_reads(seed);
            ASSERT_EQ(run(short_blocks), 0);
            EXPECT_EQ(short_blocks.files, whole_blocks.files) << size << " bytes, seed " << seed;
        }
    }
}

// A conversion cut short leaves font source files that compile and hold each
// byte that was read exactly once; the trailer only where the read that failed
// came at the measured end. Every byte of every file is as expected.
struct CutShortCase {
    const char* what;
    // Size of the font as the first pass measures it; the second pass may meet another length.
    std::size_t size;
    std::function<void(FakePlatform&)> cut;
    // Number of bytes from the start of the second pass's contents that must end up in the files.
    std::size_t converted;
    // Not the same as converted == size: the font that grew from 16 to 24 bytes also has 16
    // converted, but there the run goes wrong on finding more data, and no trailer is expected.
    bool trailer;
};

class CutShortTest : public ::testing::TestWithParam<CutShortCase> {};

// Checks the files in two independent ways: their text against the expected layout, then the
// arrays a compiler makes of them against the bytes that were read.
TEST_P(CutShortTest, FilesCompileAndHoldTheBytesRead) {
    const CutShortCase& c = GetParam();
    FakePlatform platform;
    platform.font = font_bytes(c.size);
    c.cut(platform);
    // Short reads are added so that the cut doesn't depend on where blocks happen to end.
    platform.use_short_reads(7);
    EXPECT_EQ(run(platform), -1);

    // The files must hold what the second pass read, so replaced contents take precedence over the
    // measured ones.
    const std::string converted =
        (platform.font_on_second_open ? *platform.font_on_second_open : platform.font).substr(0, c.converted);
    // The measured size is passed apart from the converted bytes because the two can differ: for
    // the font that shrank they are 20 and 13.
    const auto expected_texts =
        expected_font_sources(converted, static_cast<std::int64_t>(platform.font.size()), c.trailer);
    const auto names = font_source_names(static_cast<int>(expected_texts.size()));
    // With equal counts, a wrongly named file still fails below: indexing the map with an absent
    // name yields an empty text, which doesn't match.
    ASSERT_EQ(platform.files.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(platform.files[names[i]], expected_texts[i]) << names[i];
    }
    ScratchDir dir;
    write_files(dir.path(), platform.files);
    EXPECT_TRUE(arrays_compile_and_match(dir.path(), names, expected_arrays(converted, c.trailer))) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Converter, CutShortTest,
    ::testing::Values(CutShortCase{"read fails in a character", 32,
                                   [](FakePlatform& p) {
                                       p.failing_read = {2, 12};
                                   },
                                   12, false},
                      CutShortCase{"read fails in character 0x100", 4096,
                                   [](FakePlatform& p) {
                                       // 256 characters take 2048 bytes, so this offset is four
                                       // bytes into character 0x100.
                                       p.failing_read = {2, 2052};
                                   },
                                   2052, false},
                      CutShortCase{"read fails after character 0x100", 4096,
                                   [](FakePlatform& p) {
                                       // 257 * 8, the boundary right after character 0x100, with
                                       // no partial character to finish.
                                       p.failing_read = {2, 2056};
                                   },
                                   2056, false},
                      CutShortCase{"read fails in the second file", 32768,
                                   [](FakePlatform& p) {
                                       // Five bytes into the first character of font02.c; font01.c
                                       // is already full.
                                       p.failing_read = {2, 16389};
                                   },
                                   16389, false},
                      CutShortCase{"read fails after the last measured byte", 16392,
                                   [](FakePlatform& p) {
                                       p.failing_read = {2, 16392};
                                   },
                                   16392, true},
                      CutShortCase{"read fails after the last measured byte of a partial character", 16389,
                                   [](FakePlatform& p) {
                                       // The same offset as in the second-file case above, but
                                       // here it equals the measured size, so the trailer is
                                       // expected even after a partial character.
                                       p.failing_read = {2, 16389};
                                   },
                                   16389, true},
                      CutShortCase{"font file grew", 16,
                                   [](FakePlatform& p) { p.font_on_second_open = font_bytes(24, 2); }, 16,
                                   false},
                      CutShortCase{"font file shrank into a character", 20,
                                   [](FakePlatform& p) { p.font_on_second_open = font_bytes(13, 2); }, 13,
                                   false}),
    NameFromWhat());

}  // namespace
}  // namespace font2c::testing
