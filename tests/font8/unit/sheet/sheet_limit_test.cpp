// The --count that a refused sheet suggests: a part of that many characters
// can be drawn on pages, for every scale and number of columns and however
// many inputs start rows of their own, and one character more cannot. The
// widest sheet a page holds, one column more refused for its width; the
// tallest page, one row more going onto another.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "fake_system.h"
#include "sheet/sheet_writer.h"
#include "sheet_geometry.h"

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

// A million characters are more than 2^30 pixels: at scale 2 in one column
// a character takes 63 x 9 units. 438, 247 and 21 columns are the widest at
// scales 4, 7 and 64 with labels of six digits (WidestSheetTest).
INSTANTIATE_TEST_SUITE_P(Sheet, SuggestedCountTest,
                         ::testing::Values(LimitCase{2, 1}, LimitCase{3, 1}, LimitCase{7, 5},
                                           LimitCase{7, 32}, LimitCase{16, 100}, LimitCase{4, 438},
                                           LimitCase{7, 247}, LimitCase{64, 1}, LimitCase{64, 21}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             return "scale" + std::to_string(info.param.scale) + "_columns" +
                                    std::to_string(info.param.columns);
                         });

struct WidthCase {
    int scale;
    std::uint32_t first_code;  // of the sheet's 2000 characters: its labels' digits
    int widest;                // the most columns a page holds
};

class WidestSheetTest : public ::testing::TestWithParam<WidthCase> {};

// The widest sheet is drawn; one column more is refused, naming its width.
TEST_P(WidestSheetTest, IsDrawnAndOneColumnMoreIsNot) {
    const WidthCase& c = GetParam();
    std::vector<InputCharacters> inputs(1);
    for (std::uint32_t code = c.first_code; code < c.first_code + 2000; ++code)
        inputs[0].characters.push_back({code, {}});
    testing::SheetPlan plan;
    plan.scale = c.scale;
    plan.label_symbols =
        static_cast<int>(testing::row_label(c.first_code, testing::Numbering::hexadecimal).size());
    plan.columns = c.widest;
    ASSERT_LE(plan.width(), static_cast<int>(testing::PAGE_SIDE));
    EXPECT_EQ(too_large(inputs, SheetLayout{c.scale, c.widest}), std::nullopt);
    plan.columns = c.widest + 1;
    ASSERT_GT(plan.width(), static_cast<int>(testing::PAGE_SIDE));
    EXPECT_EQ(too_large(inputs, SheetLayout{c.scale, c.widest + 1}),
              std::to_string(c.widest + 1) + " columns at scale " + std::to_string(c.scale) +
                  " make a sheet " + std::to_string(plan.width()) +
                  " pixels wide, more than 16000, which paint programs open: use fewer --columns or a "
                  "smaller --scale");
}

// In units: a margin, the labels, a gap of 4, then 9 a column and 1: at
// scale 4 with labels of six digits, 54 + 9 x 438 = 3996 units; at scale 16
// with labels of five, 46 + 9 x 106 = 1000 units, 16000 pixels exactly.
INSTANTIATE_TEST_SUITE_P(Sheet, WidestSheetTest,
                         ::testing::Values(WidthCase{2, 0x100000, 882}, WidthCase{4, 0x100000, 438},
                                           WidthCase{4, 0, 440}, WidthCase{7, 0x100000, 247},
                                           WidthCase{64, 0x100000, 21}, WidthCase{64, 0, 23},
                                           WidthCase{16, 0x10000, 106}),
                         [](const ::testing::TestParamInfo<WidthCase>& info) {
                             return "scale" + std::to_string(info.param.scale) + "_from" +
                                    std::to_string(info.param.first_code);
                         });

// The width and height of a PNG, from its header.
std::pair<std::uint64_t, std::uint64_t> png_size(const std::string& png) {
    const auto big_endian = [&](std::size_t at) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(png.at(at + i));
        return value;
    };
    return {big_endian(16), big_endian(20)};
}

// At the default scale 4 and 32 columns, headers of two digits: a page of
// 442 rows of cells is (21 + 9 x 442 + 1) x 4 = 16000 pixels high, the
// most; a row more goes onto a second page.
TEST(SheetPages, HoldAsManyRowsAsTheHeightAllows) {
    for (const std::uint64_t count : {std::uint64_t{442} * 32, std::uint64_t{442} * 32 + 1}) {
        std::vector<InputCharacters> inputs(1);
        inputs[0].name = "font.fnt";
        for (std::uint32_t code = 0; code < count; ++code) inputs[0].characters.push_back({code, {}});
        testing::FakeSystem system;
        const std::vector<SheetPage> written = write_sheet(system, inputs, SheetLayout{}, "s.png");
        const std::vector<testing::SheetPage> pages =
            testing::pages_of(testing::rows_of({{0, std::vector<testing::Glyph>(count)}}, 32), 4, 32,
                              testing::Numbering::hexadecimal);
        ASSERT_EQ(pages.size(), count == std::uint64_t{442} * 32 ? 1U : 2U);
        ASSERT_EQ(written.size(), pages.size()) << count;
        EXPECT_EQ(pages.front().plan.height(), 16000);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::string path = pages.size() == 1 ? "s.png" : "s-0" + std::to_string(i + 1) + ".png";
            EXPECT_EQ(written[i].path, path);
            EXPECT_EQ(png_size(system.outputs.at(path)), (std::pair<std::uint64_t, std::uint64_t>(
                                                             pages[i].plan.width(), pages[i].plan.height())))
                << path;
        }
    }
}

}  // namespace
}  // namespace font8
