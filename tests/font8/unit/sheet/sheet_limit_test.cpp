// The --count that a refused sheet suggests: a part of that many characters
// can be drawn, for every scale and number of columns and however many
// inputs start rows of their own, and one character more cannot.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "sheet/sheet_writer.h"

namespace font8 {
namespace {

// `count` characters from code 0x100000, split over `inputs` inputs of about
// the same size: every part of them has labels of six digits, as the whole.
// (A part with shorter labels is narrower, and may hold more.)
std::vector<InputCharacters> inputs_of(std::uint64_t count, std::size_t inputs) {
    std::vector<InputCharacters> result(inputs);
    std::uint32_t code = 0x100000;
    for (std::size_t i = 0; i < inputs; ++i) {
        result[i].name = "input" + std::to_string(i);
        const std::uint64_t share = count / inputs + (i < count % inputs ? 1 : 0);
        for (std::uint64_t n = 0; n < share; ++n) result[i].characters.push_back({code++, {}});
    }
    return result;
}

// The first `count` characters of `inputs`, as --count keeps them.
std::vector<InputCharacters> first_of(std::vector<InputCharacters> inputs, std::uint64_t count) {
    for (InputCharacters& input : inputs) {
        if (input.characters.size() > count) input.characters.resize(count);
        count -= input.characters.size();
    }
    std::erase_if(inputs, [](const InputCharacters& input) { return input.characters.empty(); });
    return inputs;
}

std::optional<std::uint64_t> suggested_count(const std::string& reason) {
    std::smatch match;
    if (!std::regex_search(reason, match, std::regex("--count ([0-9]+),"))) return std::nullopt;
    return std::stoull(match[1]);
}

struct LimitCase {
    int scale;
    int columns;
};

class SuggestedCountTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SuggestedCountTest, IsAcceptedAndOneMoreIsNot) {
    const SheetLayout layout{GetParam().scale, GetParam().columns};
    for (const std::size_t inputs : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
        SCOPED_TRACE("inputs: " + std::to_string(inputs));
        const std::vector<InputCharacters> all = inputs_of(1000000, inputs);
        const auto reason = too_large(all, layout);
        ASSERT_TRUE(reason.has_value());
        const auto count = suggested_count(*reason);
        ASSERT_TRUE(count.has_value()) << *reason;
        ASSERT_GT(*count, 0U);
        EXPECT_EQ(too_large(first_of(all, *count), layout), std::nullopt) << *reason;
        EXPECT_NE(too_large(first_of(all, *count + 1), layout), std::nullopt) << *reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Sheet, SuggestedCountTest,
                         ::testing::Values(LimitCase{1, 1}, LimitCase{3, 1}, LimitCase{7, 5},
                                           LimitCase{7, 32}, LimitCase{16, 100}, LimitCase{4, 1024},
                                           LimitCase{7, 1024}, LimitCase{64, 1}, LimitCase{64, 32},
                                           LimitCase{64, 1024}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             return "scale" + std::to_string(info.param.scale) + "_columns" +
                                    std::to_string(info.param.columns);
                         });

}  // namespace
}  // namespace font8
