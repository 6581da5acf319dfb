// A wrong --order value of build is refused, before any font is read, with
// what is wrong with it.
#include <gtest/gtest.h>

#include <string>

#include "font8_process.h"
#include "font8_test_support.h"

namespace font8::testing {
namespace {

struct OrderValueCase {
    const char* what;
    const char* order;
    std::string error;  // the first line of standard error
};

class OrderValueTest : public ::testing::TestWithParam<OrderValueCase> {};

// The font named does not exist: the order is refused before it is looked for.
TEST_P(OrderValueTest, SaysWhatIsWrong) {
    ScratchDir dir;
    const ToolRun ended =
        run_font8(dir.path(), {"build", "none.bdf", "-o", "f.fnt", "--order", GetParam().order});
    EXPECT_EQ(ended.exit_status, 2);
    EXPECT_EQ(ended.error_output.substr(0, ended.error_output.find('\n') + 1), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Font8, OrderValueTest,
    ::testing::Values(
        OrderValueCase{"reversed_range", "unicode:0x7E-0x20",
                       "font8: --order unicode:0x7E-0x20: a reversed range: 0x7E comes after 0x20\n"},
        OrderValueCase{
            "beyond_the_last_code_point", "unicode:0x20-0x110000",
            "font8: --order unicode:0x20-0x110000: 0x110000 is beyond 0x10FFFF, the last code point\n"},
        OrderValueCase{
            "code_point_written_as_u_plus", "unicode:U+0020-0x7E",
            "font8: --order unicode:U+0020-0x7E: \"U+0020\" is not a number: decimal, or hexadecimal "
            "after 0x\n"},
        OrderValueCase{"last_not_a_number", "unicode:32-",
                       "font8: --order unicode:32-: \"\" is not a number: "
                       "decimal, or hexadecimal after 0x\n"},
        OrderValueCase{"one_code_point", "unicode:0x41",
                       "font8: --order unicode:0x41: not a range FIRST-LAST\n"},
        OrderValueCase{"an_unknown_order", "ascii",
                       "font8: --order is jis0208, cp437, sjis, jisx0201, jis, unicode:FIRST-LAST, "
                       "encoding:FIRST-LAST or native\n"}),
    NameFromWhat());

}  // namespace
}  // namespace font8::testing
