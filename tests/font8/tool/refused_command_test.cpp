// font8's answers to command lines it cannot carry out: wrong words, and
// files it cannot read or write.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

namespace fs = std::filesystem;

// The path steps out of font8's test folder into font2c's beside it. The cases here only read this
// file and write their altered or renamed copies into the scratch folder.
const fs::path GOLDEN_FONT_SOURCE = fs::path(FONT8_TEST_DIR) / "../font2c/golden/font01_16_bytes.c";

// One failing command line. The test runs set_up in an empty scratch folder, then font8 there with
// args, and compares standard error with error_output as a whole, so the text must include its
// final newline.
struct ErrorCase {
    const char* what;
    std::function<void(const fs::path&)> set_up;
    std::vector<std::string> args;
    std::string error_output;
    // Cases that need no such font leave this null. Where it is set and the font is missing, the
    // test is skipped rather than failed.
    const DebianFont* needs = nullptr;  // a font that set_up copies
};

class ErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// One line naming the file and the reason, exit status 2, and no file left
// behind but those there before.
TEST_P(ErrorTest, ReportsOneLineAndLeavesNothing) {
    const ErrorCase& c = GetParam();
    // This comes before set_up, which reads the font and could not prepare its file without it.
    if (c.needs != nullptr) {
        if (const auto why = missing(*c.needs)) GTEST_SKIP() << *why;
    }
    ScratchDir dir;
    c.set_up(dir.path());
    // Taken after set_up, so the input files count as already there. Comparing the same list after
    // the run catches both an output left behind and an input removed.
    const std::vector<std::string> before = file_names(dir.path());
    const ToolRun run = run_font8(dir.path(), c.args);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.error_output, c.error_output);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(file_names(dir.path()), before);
}

// The set_up of cases whose folder stays empty: the file they name must be missing, or their input
// lies among the fixtures.
void nothing(const fs::path& /*dir*/) {}

// Copies the first size bytes, which is how the cases make truncated fonts. The default npos makes
// substr run to the end and copy the whole file. A size beyond the file's length does the same
// without complaint, so a cut must be shorter than its source.
void copy_of(const fs::path& from, const fs::path& to, std::size_t size = std::string::npos) {
    write_file(to, read_file(from).substr(0, size));
}

// Changes the size that the fixture declares and leaves its glyphs alone. The 12 is the length of
// the text PIXEL_SIZE 8, so 16 gives PIXEL_SIZE 16. If the fixture lost that text, find would
// return npos and replace would throw.
std::string tiny_bdf_of_size(int pixels) {
    std::string text = read_file(fixture("tiny.bdf"));
    text.replace(text.find("PIXEL_SIZE 8"), 12, "PIXEL_SIZE " + std::to_string(pixels));
    return text;
}

// Ends in a newline because the case that uses it compares the complete error output.
const std::string NOT_A_FONT = "not a font (BDF, PCF, TrueType, OpenType or PSF)\n";

INSTANTIATE_TEST_SUITE_P(
    Font8CommandLine, ErrorTest,
    ::testing::Values(
        ErrorCase{
            "build of a missing input font",
            nothing,
            {"build", "missing.bdf", "-o", "out.fnt"},
            "font8: missing.bdf: " + system_words("No such file or directory", "File not found.") + "\n"},
        ErrorCase{"build of a file that is not a font",
                  [](const fs::path& d) { write_file(d / "junk.ttf", font_bytes(3000)); },
                  {"build", "junk.ttf", "-o", "out.fnt"},
                  "font8: junk.ttf: " + NOT_A_FONT},
        ErrorCase{"build of a PSF cut in its glyphs",
                  [](const fs::path& d) { copy_of(fixture("tiny.psf"), d / "cut.psf", 50); },
                  {"build", "cut.psf", "-o", "out.fnt"},
                  "font8: cut.psf: truncated: glyphs missing\n"},
        ErrorCase{"build of a PSF cut in its Unicode table",
                  [](const fs::path& d) { copy_of(fixture("tiny.psf"), d / "cut.psf", 70); },
                  {"build", "cut.psf", "-o", "out.fnt"},
                  "font8: cut.psf: truncated or malformed Unicode table\n"},
        ErrorCase{"build of a gzipped PSF cut short",
                  [](const fs::path& d) { copy_of(LAT15_VGA8.path, d / "cut.psf.gz", 900); },
                  {"build", "cut.psf.gz", "-o", "out.fnt"},
                  "font8: cut.psf.gz: truncated gzip data\n",
                  &LAT15_VGA8},
        ErrorCase{"build of a BDF cut short",
                  [](const fs::path& d) { copy_of(fixture("tiny.bdf"), d / "cut.bdf", 300); },
                  {"build", "cut.bdf", "-o", "out.fnt"},
                  "font8: cut.bdf: damaged BDF font: no ENDFONT: the file is cut short\n"},
        ErrorCase{"build of a size the font lacks",
                  [](const fs::path& d) { write_file(d / "big.bdf", tiny_bdf_of_size(16)); },
                  {"build", "big.bdf", "-o", "out.fnt", "--size", "8"},
                  "font8: big.bdf: no size 8 (sizes: 16)\n"},
        ErrorCase{
            "build into a missing folder",
            nothing,
            {"build", fixture("tiny.psf").string(), "-o", "no/out.fnt"},
            "font8: no/out.fnt: " + system_words("No such file or directory", "Path not found.") + "\n"},
        ErrorCase{"sheet of a malformed font source file",
                  [](const fs::path& d) {
                      std::string text(read_file(GOLDEN_FONT_SOURCE));
                      text.replace(text.find("0x0A"), 4, "0xZZ");
                      // The copy must be called font01.c: under another name it would be refused
                      // for the name, as in the next case, before its malformed entry mattered.
                      write_file(d / "font01.c", text);
                  },
                  {"sheet", "font01.c", "-o", "sheet.png"},
                  "font8: font01.c: line 10: malformed entry\n"},
        ErrorCase{"sheet of a font source file under another name",
                  [](const fs::path& d) { copy_of(GOLDEN_FONT_SOURCE, d / "glyphs.c"); },
                  {"sheet", "glyphs.c", "-o", "sheet.png"},
                  "font8: glyphs.c: not named as font2c names its files (font01.c, font02.c, ...)\n"},
        ErrorCase{"sheet from past the inputs' end",
                  [](const fs::path& d) { write_file(d / "font.fnt", font_bytes(64)); },
                  {"sheet", "font.fnt", "-o", "sheet.png", "--from", "8"},
                  "font8: font.fnt: --from 0x0008 is past the inputs' end: their last code is 0x0007\n"},
        ErrorCase{"show from past the end of two inputs, named by the one that ends last",
                  [](const fs::path& d) {
                      // At 8 bytes a character these hold 8, 2 and 1 characters. The expected last
                      // code 0x0007 is the end of the first file alone, so each input counts from
                      // code 0 rather than going on from the one before. The message must then
                      // name a.fnt, although it is not the last input given.
                      write_file(d / "a.fnt", font_bytes(64));
                      write_file(d / "b.fnt", font_bytes(16));
                      write_file(d / "c.fnt", font_bytes(8));
                  },
                  {"show", "a.fnt", "b.fnt", "c.fnt", "--from", "0x10000"},
                  "font8: a.fnt: --from 0x10000 is past the inputs' end: their last code is 0x0007\n"},
        ErrorCase{
            "check of a missing font file",
            nothing,
            {"check", "missing.fnt"},
            "font8: missing.fnt: " + system_words("No such file or directory", "File not found.") + "\n"},
        ErrorCase{"check of a missing folder",
                  [](const fs::path& d) { write_file(d / "font.fnt", "12345678"); },
                  {"check", "font.fnt", "nowhere"},
                  "font8: nowhere: " + system_words("No such file or directory", "Path not found.") + "\n"}),
    NameFromWhat());

// One wrong command line. Only the first line of the error output is compared with first_line,
// which includes its newline; the usage that follows is checked separately.
struct UsageCase {
    const char* what;
    std::vector<std::string> args;
    std::string first_line;
};

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

// A wrong command line: its reason, then the usage; exit status 2, no file.
TEST_P(UsageTest, ReportsTheReasonAndTheUsage) {
    const UsageCase& c = GetParam();
    ScratchDir dir;
    // Every case gets this valid file of 8 characters, so that a command naming font.fnt is
    // refused for its words and not because the file is missing.
    write_file(dir / "font.fnt", font_bytes(64));
    const ToolRun run = run_font8(dir.path(), c.args);
    EXPECT_EQ(run.exit_status, 2);
    // Takes the first line with its newline. With no newline in the output, npos + 1 wraps to 0
    // and the piece is empty, so the comparison fails instead of passing by accident.
    EXPECT_EQ(run.error_output.substr(0, run.error_output.find('\n') + 1), c.first_line);
    // The newline at the start of the searched text requires the usage to begin on a line of its
    // own, after the reason.
    EXPECT_NE(run.error_output.find("\nusage: font8 build INPUT_FONT -o FONT_FILE"), std::string::npos);
    // The list must be exactly the one input, so an x.fnt or x.png made before the refusal would
    // fail the test.
    EXPECT_EQ(file_names(dir.path()), std::vector<std::string>{"font.fnt"});
}

// The args are the words after the program's name, so an empty list is a call with no command at
// all. An empty string among them is different: it is a word that is there but names no file, and
// has its own message.
INSTANTIATE_TEST_SUITE_P(
    Font8CommandLine, UsageTest,
    ::testing::Values(
        UsageCase{"no command", {}, "font8: no command\n"},
        UsageCase{"unknown command", {"draw", "font.fnt"}, "font8: unknown command draw\n"},
        UsageCase{"build without output",
                  {"build", "font.fnt"},
                  "font8: build takes one INPUT_FONT, a sheet's SHEET.png or its pages, or font source "
                  "files, and -o FONT_FILE\n"},
        UsageCase{"build with a range backwards",
                  {"build", fixture("tiny.bdf").string(), "-o", "x.fnt", "--order", "unicode:0x7E-0x20"},
                  "font8: --order unicode:0x7E-0x20: a reversed range: 0x7E comes after 0x20\n"},
        UsageCase{"build with an unknown layout",
                  {"build", fixture("tiny.bdf").string(), "-o", "x.fnt", "--layout", "cols"},
                  "font8: --layout is rows, rows-lsb or columns\n"},
        UsageCase{"sheet at scale 0",
                  {"sheet", "font.fnt", "-o", "x.png", "--scale", "0"},
                  "font8: --scale takes a number from 1 to 64\n"},
        UsageCase{"show with an unknown option",
                  {"show", "font.fnt", "--form", "3"},
                  "font8: unknown option --form\n"},
        UsageCase{"build into an empty name",
                  {"build", fixture("tiny.psf").string(), "-o", ""},
                  "font8: -o needs a file name, not an empty word\n"},
        UsageCase{"sheet into an empty name",
                  {"sheet", "font.fnt", "-o", ""},
                  "font8: -o needs a file name, not an empty word\n"},
        UsageCase{
            "show of an empty name", {"show", "font.fnt", ""}, "font8: an empty word is no file name\n"},
        UsageCase{"build with -o after --",
                  {"build", "font.fnt", "--", "-o", "x.fnt"},
                  "font8: build takes one INPUT_FONT, a sheet's SHEET.png or its pages, or font source "
                  "files, and -o FONT_FILE; "
                  "-o comes after --, and words after -- are "
                  "names, not options\n"},
        UsageCase{
            "sheet with -o after --",
            {"sheet", "font.fnt", "--", "-o", "x.png"},
            "font8: sheet takes INPUT... and -o SHEET.png; -o comes after --, and words after -- are names, "
            "not options\n"},
        UsageCase{"check with three names",
                  {"check", "font.fnt", ".", "."},
                  "font8: check takes FONT_FILE [DIR]\n"}),
    NameFromWhat());

// A file that another follows must hold every character its header counts:
// one cut short by an entry would shift every later character by a byte.
TEST(Font8FontSources, FollowedFileEndingShortIsRefused) {
    ScratchDir dir;
    // One character more than a full font source file holds: font2c puts 16384 bytes into font01.c
    // and the last 8 into font02.c. Without that second file nothing would follow the shortened
    // one.
    write_file(dir / "font.fnt", font_bytes(16384 + 8, 6));
    ASSERT_EQ(font2c_in(dir.path(), {"font.fnt"}).exit_status, 0);
    std::string text = read_file(dir / "font01.c");
    // The search runs from the end and includes the carriage return, so closing is the position
    // right after the last entry.
    const std::size_t closing = text.rfind("\r\n};");
    ASSERT_NE(closing, std::string::npos);
    // Taking the comma along with the entry leaves a well-formed array of 16383 values. The
    // refusal therefore has to come from comparing the count with the header, not from a syntax
    // error.
    text.erase(closing - 5, 5);  // the last entry, ",0xHH"
    write_file(dir / "font01.c", text);
    const std::string refusal =
        "font8: font01.c: line 2056: the array holds 16383 bytes of the 16384 its header "
        "counts, and another font source file follows\n";
    // Three ways to reach the same file. The first two name only font01.c, so font8 must find
    // font02.c beside it by itself; build is given the folder. All three must give the identical
    // message.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"sheet", "font01.c", "-o", "sheet.png"},
                                               {"show", "font01.c"},
                                               {"build", ".", "-o", "back.fnt"}}) {
        const ToolRun run = run_font8(dir.path(), args);
        EXPECT_EQ(run.exit_status, 2) << args[0];
        EXPECT_EQ(run.error_output, refusal) << args[0];
        EXPECT_EQ(run.output, "") << args[0];
    }
    // Checked once after the loop, since a sheet.png or back.fnt left by any of the three commands
    // would still be there.
    EXPECT_EQ(file_names(dir.path()), (std::vector<std::string>{"font.fnt", "font01.c", "font02.c"}));
}

}  // namespace
}  // namespace font8::testing
