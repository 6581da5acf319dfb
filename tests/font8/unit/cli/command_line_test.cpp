// The values of font8's options: numbers, --order and --layout.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::NameFromWhat;

// Checks how the words of the command line become values, from single numbers up to a whole
// request. Three tables of cases feed parse_number(), parse_order() and parse_layout(), which
// answer with an optional: a value when the text is taken, nothing when it is refused. Orders are
// first put into words by described(), so their table can hold plain text. The last two tests go
// the full way of a build from a sheet, through build_arguments() and then sheet_build_request(),
// and look at which options were given and which were left open.
struct NumberCase {
    const char* what;
    const char* text;
    std::optional<std::uint64_t> value;
};

class ParseNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Comparing optionals keeps a refusal apart from zero: "0" must give a value that is 0, not an
// empty optional.
TEST_P(ParseNumberTest, TakesTheNumberOrRefusesIt) {
    EXPECT_EQ(parse_number(GetParam().text), GetParam().value);
}

// The limits come in pairs: 18446744073709551615 is 2^64 - 1 and fits, while one more must be
// refused and not wrap round to 0. Several other cases are texts that strtoull() would let
// through, such as a sign, a leading blank or trailing characters, or would read differently: with
// base 0 it takes "010" as octal 8, where 10 is wanted here.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ParseNumberTest,
    ::testing::Values(
        NumberCase{"zero", "0", 0}, NumberCase{"decimal", "65", 65},
        NumberCase{"decimal with a leading zero not octal", "010", 10},
        NumberCase{"hexadecimal", "0x41", 0x41}, NumberCase{"hexadecimal after a capital X", "0X41", 0x41},
        NumberCase{"hexadecimal digits of either case", "0xaBcD", 0xABCD},
        NumberCase{"largest decimal", "18446744073709551615", UINT64_MAX},
        NumberCase{"largest hexadecimal", "0xFFFFFFFFFFFFFFFF", UINT64_MAX},
        NumberCase{"decimal beyond 64 bits", "18446744073709551616", std::nullopt},
        NumberCase{"hexadecimal beyond 64 bits", "0x10000000000000000", std::nullopt},
        NumberCase{"empty", "", std::nullopt}, NumberCase{"prefix alone", "0x", std::nullopt},
        NumberCase{"negative", "-1", std::nullopt}, NumberCase{"with a plus sign", "+1", std::nullopt},
        NumberCase{"with a leading blank", " 1", std::nullopt},
        NumberCase{"with a trailing blank", "1 ", std::nullopt},
        NumberCase{"hexadecimal digit without prefix", "12a", std::nullopt},
        NumberCase{"not a hexadecimal digit", "0x1g", std::nullopt},
        NumberCase{"prefix twice", "0x0x1", std::nullopt}, NumberCase{"binary prefix", "0b1", std::nullopt},
        NumberCase{"exponent", "1e3", std::nullopt}),
    NameFromWhat());

// Gives each result one spelling, with "none" for a refusal, so that a failed case shows readable
// text. Only the members that matter for a kind are put in: the range for unicode and encoding,
// the code order's name for code_order.
std::string described(const std::optional<CharacterOrder>& order) {
    if (!order) return "none";
    // There is no default branch, so a compiler that warns of unhandled enumerators points here
    // when a kind is added.
    switch (order->kind) {
        case CharacterOrder::Kind::jis0208:
            return "jis0208";
        case CharacterOrder::Kind::native:
            return "native";
        case CharacterOrder::Kind::automatic:
            return "automatic";
        case CharacterOrder::Kind::code_order:
            return "code order " + std::string(name_of(order->code_order));
        // These two kinds carry a range and share the code after the switch.
        case CharacterOrder::Kind::unicode:
        case CharacterOrder::Kind::encoding:
            break;
    }
    std::ostringstream text;
    // Both ends come out in lower-case hexadecimal without a prefix, whatever base the option
    // used: "unicode:65-90" becomes "unicode 41-5a". The conversion makes them print as numbers
    // even if their type is a character type, and its braces don't compile where a value could be
    // lost.
    text << std::hex << (order->kind == CharacterOrder::Kind::unicode ? "unicode " : "encoding ")
         << std::uint32_t{order->first} << "-" << std::uint32_t{order->last};
    return text.str();
}

// A refused text is expected as "none", like any other result, so one comparison serves both
// outcomes.
struct OrderCase {
    const char* what;
    const char* text;
    const char* order;  // as described() puts it
};

class ParseOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ParseOrderTest, TakesTheOrderOrRefusesIt) {
    EXPECT_EQ(described(parse_order(GetParam().text)), GetParam().order);
}

// Ranges include both ends, so 0x41-0x41 is one character, and a first above the last is refused.
// Unicode ends at 0x10FFFF, encodings at 32 bits. The oversized cases are picked to catch silent
// truncation: 18446744073709551617 is 2^64 + 1 and would wrap to 1, and 0x100000000 cut to 32 bits
// would be 0, each leaving a range that looks valid. Names must match in full and in lower case,
// and only unicode and encoding take a range.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ParseOrderTest,
    ::testing::Values(
        OrderCase{"jis0208", "jis0208", "jis0208"}, OrderCase{"native", "native", "native"},
        OrderCase{"cp437", "cp437", "code order cp437"}, OrderCase{"sjis", "sjis", "code order sjis"},
        OrderCase{"jisx0201", "jisx0201", "code order jisx0201"}, OrderCase{"jis", "jis", "code order jis"},
        OrderCase{"code order capitalized", "SJIS", "none"}, OrderCase{"code page number", "cp932", "none"},
        OrderCase{"code order with a range", "jis:0x2121-0x7E7E", "none"},
        OrderCase{"unicode range in hexadecimal", "unicode:0x21-0x7E", "unicode 21-7e"},
        OrderCase{"unicode range in decimal", "unicode:65-90", "unicode 41-5a"},
        OrderCase{"unicode range of mixed bases", "unicode:0X100-512", "unicode 100-200"},
        OrderCase{"unicode range of one code point", "unicode:0x41-0x41", "unicode 41-41"},
        OrderCase{"unicode range up to the last code point", "unicode:0-0x10FFFF", "unicode 0-10ffff"},
        OrderCase{"unicode range beyond the last code point", "unicode:0x10FFFF-0x110000", "none"},
        OrderCase{"unicode range backwards", "unicode:0x7E-0x20", "none"},
        OrderCase{"unicode range without its last", "unicode:0x20-", "none"},
        OrderCase{"unicode range without its first", "unicode:-0x20", "none"},
        OrderCase{"unicode range without a dash", "unicode:0x20", "none"},
        OrderCase{"unicode range of three numbers", "unicode:1-2-3", "none"},
        OrderCase{"unicode range with blanks", "unicode: 1-2", "none"},
        OrderCase{"unicode range too large for 64 bits", "unicode:0-18446744073709551617", "none"},
        OrderCase{"unicode without a range", "unicode", "none"},
        OrderCase{"encoding range", "encoding:0x2121-0x7E7E", "encoding 2121-7e7e"},
        OrderCase{"encoding range up to 32 bits", "encoding:0-0xFFFFFFFF", "encoding 0-ffffffff"},
        OrderCase{"encoding range beyond 32 bits", "encoding:0-0x100000000", "none"},
        OrderCase{"encoding range backwards", "encoding:2-1", "none"},
        OrderCase{"capitalized", "Native", "none"}, OrderCase{"with a trailing blank", "jis0208 ", "none"},
        OrderCase{"empty", "", "none"}),
    NameFromWhat());

// An empty layout stands for a refusal.
struct LayoutCase {
    const char* what;
    const char* text;
    std::optional<PixelLayout> layout;
};

class ParseLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ParseLayoutTest, TakesTheLayoutOrRefusesIt) {
    EXPECT_EQ(parse_layout(GetParam().text), GetParam().layout);
}

// The option is spelled with a hyphen, "rows-lsb", and the enumerator with an underscore; the
// enumerator's spelling is refused as an option. As with the orders, there are no abbreviations,
// no capitals and no trimming of blanks.
INSTANTIATE_TEST_SUITE_P(CommandLine, ParseLayoutTest,
                         ::testing::Values(LayoutCase{"rows", "rows", PixelLayout::rows},
                                           LayoutCase{"rows_lsb", "rows-lsb", PixelLayout::rows_lsb},
                                           LayoutCase{"columns", "columns", PixelLayout::columns},
                                           LayoutCase{"abbreviated", "cols", std::nullopt},
                                           LayoutCase{"capitalized", "Rows", std::nullopt},
                                           LayoutCase{"with an underscore", "rows_lsb", std::nullopt},
                                           LayoutCase{"with a trailing blank", "rows ", std::nullopt},
                                           LayoutCase{"empty", "", std::nullopt}),
                         NameFromWhat());

// The request of build of a sheet of the words after "font8".
SheetBuildRequest sheet_build_request_of(std::vector<std::string> words) {
    // words is a copy owned by this function, which gives the parser writable characters as main()
    // has them. It is gone once the function returns, so the request has to hold its own strings.
    std::vector<char*> argv(words.size());
    std::transform(words.begin(), words.end(), argv.begin(), [](std::string& word) { return word.data(); });
    // Parsing comes first and sorts the words into inputs and options; the second call gives them
    // their meaning for a sheet. A UsageError from either is not caught, so it fails the calling
    // test.
    return sheet_build_request(build_arguments(static_cast<int>(argv.size()), argv.data()));
}

// build of a sheet takes the options that sheet drew it with, --order
// among them, to check its labels against; pages are several sheets.
TEST(CommandLine, BuildOfASheetTakesSheetsOptions) {
    const SheetBuildRequest request =
        sheet_build_request_of({"font8", "build", "part-01.png", "part-02.png", "-o", "f.fnt", "--order",
                                "jis0208", "--from", "0x10"});
    // The pages keep the order in which they were given, and the words after -o, --order and
    // --from must not be taken for further sheets.
    EXPECT_EQ(request.sheets, (std::vector<std::string>{"part-01.png", "part-02.png"}));
    EXPECT_EQ(request.guess.names, CodeNames::jis0208);
    EXPECT_EQ(request.guess.from, 0x10U);
    // Not given, so it stays empty even though --from was given: neither option implies the other.
    EXPECT_EQ(request.guess.count, std::nullopt);
}

// An option left out must remain an empty optional and not become a default. Otherwise a later
// step couldn't tell "from 0, as the user said" from "not said".
TEST(CommandLine, BuildOfASheetLeavesUnsaidOptionsUnknown) {
    const SheetBuildRequest request = sheet_build_request_of({"font8", "build", "part.png", "-o", "f.fnt"});
    EXPECT_EQ(request.guess.names, std::nullopt);
    EXPECT_EQ(request.guess.from, std::nullopt);
}

}  // namespace
}  // namespace font8
