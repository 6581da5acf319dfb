// The BDF check on bytes: a font of two glyphs, then each damage written
// into it, refused with the line at fault; what BDF allows passes.
#include "inputs/bdf_damage.h"
#include "inputs/font_damage.h"

#include <gtest/gtest.h>

#include <string>

#include "core/failure.h"
#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::NameFromWhat;

// Its line numbers, which the messages name: the header is lines 1 to 8,
// glyph "zero" lines 9 to 17, glyph "A" lines 18 to 26, ENDFONT line 27.
const std::string VALID =
    "STARTFONT 2.1\n"
    "FONT -font8-test-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
    "SIZE 8 75 75\n"
    "FONTBOUNDINGBOX 8 8 0 0\n"
    "STARTPROPERTIES 1\n"
    "FONT_ASCENT 8\n"
    "ENDPROPERTIES\n"
    "CHARS 2\n"
    "STARTCHAR zero\n"
    "ENCODING 0\n"
    "SWIDTH 500 0\n"
    "DWIDTH 8 0\n"
    "BBX 8 2 0 0\n"
    "BITMAP\n"
    "FF\n"
    "81\n"
    "ENDCHAR\n"
    "STARTCHAR A\n"
    "ENCODING 65\n"
    "SWIDTH 500 0\n"
    "DWIDTH 8 0\n"
    "BBX 8 2 0 0\n"
    "BITMAP\n"
    "3C\n"
    "A5\n"
    "ENDCHAR\n"
    "ENDFONT\n";

// `text` with its first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Takes the first match only. Where a keyword stands in both glyphs, callers pass its
    // neighbour line too: "ENDCHAR\nENDFONT\n" picks the last glyph's end, while "ENDCHAR\n" alone
    // would pick the first's.
    const std::size_t at = text.find(from);
    // A fragment that VALID lacks would leave the font whole and the case would test nothing, so
    // it is reported with the fragment. ASSERT_NE is no choice here: it returns void, and this
    // function returns a string.
    EXPECT_NE(at, std::string::npos) << from;
    // std::string::replace throws out_of_range at npos, hence the guard. The replacement may
    // differ in length or drop a whole line, which shifts the line numbers of all that follows.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Each LF becomes CR LF, so the 27 lines of VALID grow by 27 bytes and keep their numbers. The
// text must hold no CR yet, or it would be doubled.
std::string crlf(const std::string& text) {
    std::string result;
    for (const char c : text) result += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return result;
}

// The failure's file and reason; empty when the check passes.
std::string failure_of_check(const std::string& bytes) {
    // Only Failure becomes text; an exception of another type leaves the function and GoogleTest
    // fails the test with it.
    try {
        check_bdf("f.bdf", bytes);
    } catch (const Failure& failure) {
        // Joined this way, one comparison covers the file name handed to the check as well as the
        // reason.
        return failure.file() + ": " + failure.what();
    }
    return "";
}

struct BdfCase {
    const char* what;
    std::string bytes;
    std::string failure;  // empty: passes
};

// Both suites below, Passes and Damage, run through this one fixture; the expected text alone
// tells them apart.
class BdfCheck : public ::testing::TestWithParam<BdfCase> {};

// The whole message is compared, line number included. A damaged font that passes yields "" and
// fails against its text; a good font that is refused shows its reason against "".
TEST_P(BdfCheck, RefusesDamageAndPassesTheRest) {
    EXPECT_EQ(failure_of_check(GetParam().bytes), GetParam().failure);
}

// Faults with a place go on with "line N: "; those of the file as a whole, such as a wrong CHARS
// or a missing ENDFONT, go on with the reason directly.
const std::string DAMAGED = "f.bdf: damaged BDF font: ";

// What must stay allowed: hexadecimal digits in either case, blanks and tabs around a line, and a
// last line without its LF, which the substr cuts off. ENCODING -1 may repeat, unlike codes from 0
// up. The property named STARTCHAR lies between STARTPROPERTIES and ENDPROPERTIES; counted as a
// glyph, it would make three against CHARS 2.
INSTANTIATE_TEST_SUITE_P(
    Passes, BdfCheck,
    ::testing::Values(
        BdfCase{"the font", VALID, ""}, BdfCase{"CR LF line ends", crlf(VALID), ""},
        BdfCase{"no line end after ENDFONT", VALID.substr(0, VALID.size() - 1), ""},
        BdfCase{"lowercase bitmap rows", replaced(replaced(VALID, "3C\n", "3c\n"), "A5\n", "a5\n"), ""},
        BdfCase{"lowercase and uppercase in one row", replaced(VALID, "A5\n", "aB\n"), ""},
        BdfCase{"blanks around the lines",
                replaced(replaced(VALID, "BITMAP\n", " \tBITMAP \n"), "FF\n", "  FF\t\n"), ""},
        BdfCase{"two glyphs without a standard code",
                replaced(replaced(VALID, "ENCODING 0\n", "ENCODING -1\n"), "ENCODING 65\n", "ENCODING -1\n"),
                ""},
        // Properties are values, never keywords: one named as a keyword starts no glyph.
        BdfCase{"a property named STARTCHAR", replaced(VALID, "FONT_ASCENT 8\n", "STARTCHAR 1\n"), ""}),
    NameFromWhat());

INSTANTIATE_TEST_SUITE_P(
    Damage, BdfCheck,
    ::testing::Values(
        BdfCase{"CHARS fewer than the glyphs", replaced(VALID, "CHARS 2\n", "CHARS 1\n"),
                DAMAGED + "CHARS says 1 glyphs, the file has 2"},
        BdfCase{"CHARS none", replaced(VALID, "CHARS 2\n", "CHARS 0\n"),
                DAMAGED + "CHARS says 0 glyphs, the file has 2"},
        BdfCase{"CHARS more than the glyphs", replaced(VALID, "CHARS 2\n", "CHARS 3\n"),
                DAMAGED + "CHARS says 3 glyphs, the file has 2"},
        BdfCase{"CHARS negative", replaced(VALID, "CHARS 2\n", "CHARS -2\n"),
                DAMAGED + "line 8: CHARS \"-2\" is not a count"},
        BdfCase{"CHARS a word", replaced(VALID, "CHARS 2\n", "CHARS two\n"),
                DAMAGED + "line 8: CHARS \"two\" is not a count"},
        BdfCase{"a second glyph of code 0", replaced(VALID, "ENCODING 65\n", "ENCODING 0\n"),
                DAMAGED + "line 19: a second glyph of code 0, the first at line 10"},
        BdfCase{"a second glyph of code 65", replaced(VALID, "ENCODING 0\n", "ENCODING 65\n"),
                DAMAGED + "line 19: a second glyph of code 65, the first at line 10"},
        BdfCase{"ENCODING in hexadecimal", replaced(VALID, "ENCODING 65\n", "ENCODING 0x41\n"),
                DAMAGED + "line 19: ENCODING \"0x41\" is not a number"},
        BdfCase{"ENCODING without a value", replaced(VALID, "ENCODING 65\n", "ENCODING\n"),
                DAMAGED + "line 19: ENCODING \"\" is not a number"},
        BdfCase{"a bitmap row with a letter beyond F", replaced(VALID, "A5\n", "A5G\n"),
                DAMAGED + "line 25: bitmap row \"A5G\" is not hexadecimal"},
        BdfCase{"a long bitmap row, quoted in part", replaced(VALID, "FF\n", "0123456789ABCDEF0123456789X\n"),
                DAMAGED + "line 15: bitmap row \"0123456789ABCDEF0123...\" is not hexadecimal"},
        BdfCase{"a glyph without ENDCHAR before the next",
                replaced(VALID, "ENDCHAR\nSTARTCHAR A\n", "STARTCHAR A\n"),
                DAMAGED + "line 17: STARTCHAR inside the glyph of line 9, which has no ENDCHAR"},
        BdfCase{"the last glyph without ENDCHAR", replaced(VALID, "ENDCHAR\nENDFONT\n", "ENDFONT\n"),
                DAMAGED + "line 26: ENDFONT inside the glyph of line 18, which has no ENDCHAR"},
        BdfCase{"ENDCHAR twice", replaced(VALID, "ENDCHAR\nENDFONT\n", "ENDCHAR\nENDCHAR\nENDFONT\n"),
                DAMAGED + "line 27: ENDCHAR without STARTCHAR"},
        BdfCase{"cut inside a glyph", VALID.substr(0, VALID.find("A5\n")),
                DAMAGED + "the glyph of line 18 has no ENDCHAR"},
        BdfCase{"cut before ENDFONT", VALID.substr(0, VALID.find("ENDFONT")),
                DAMAGED + "no ENDFONT: the file is cut short"},
        BdfCase{"only the first line", "STARTFONT 2.1\n", DAMAGED + "no ENDFONT: the file is cut short"}),
    NameFromWhat());

// The table of input kinds knows a BDF font as FreeType does: by its first
// keyword, after the lines FreeType passes over.
TEST(BdfSignature, IsTheFirstKeywordAtTheStart) {
    EXPECT_EQ(format_by_signature("STARTFONT 2.1\n"), "BDF");
    // The keyword counts even when the bytes end right after it, with no blank or line end.
    EXPECT_EQ(format_by_signature("STARTFONT"), "BDF");
    // The comment line and the empty line are both passed over, whether they end in CR LF or LF.
    EXPECT_EQ(format_by_signature("COMMENT made by hand\r\n\nSTARTFONT 2.1\n"), "BDF");
    EXPECT_EQ(format_by_signature("COMMENT made by hand\n"), "");
    // A blank before the keyword defeats the signature, though check_bdf allows blanks around the
    // lines inside a font.
    EXPECT_EQ(format_by_signature(" STARTFONT 2.1\n"), "");
    EXPECT_EQ(format_by_signature("STARTFON"), "");
    EXPECT_EQ(format_by_signature("startfont 2.1\n"), "");
    EXPECT_EQ(format_by_signature(""), "");
}

}  // namespace
}  // namespace font8
