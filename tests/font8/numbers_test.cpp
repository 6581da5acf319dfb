// Numbers as font8's command line takes them.
#include "numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::NameFromWhat;

// `what` labels a case, `text` goes to parse_number as it stands, and `value` is the whole
// expected result.
struct NumberCase {
    const char* what;
    const char* text;
    // None stands for a refusal, kept apart from the number 0: "0" must give 0, while "" must give
    // none.
    std::optional<std::uint64_t> value;
};

class ParseNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Both sides are optionals, so one comparison covers both outcomes: a text wrongly accepted fails
// even when its value is 0.
TEST_P(ParseNumberTest, TakesTheNumberOrRefusesIt) {
    EXPECT_EQ(parse_number(GetParam().text), GetParam().value);
}

// The limits come in pairs on either side of 2^64: 18446744073709551615 is 2^64 - 1 and is taken,
// one more is refused. "010" must give 10, where an octal reading would give 8.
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

}  // namespace
}  // namespace font8
