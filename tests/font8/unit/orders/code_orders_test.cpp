// The code orders against the C library's iconv, code by code: every code
// of every order converts to the character the order gives it, and a code
// that iconv refuses is none of the order; but cp437 holds the IBM PC's
// symbols where iconv's CP437 has control codes. The Shift_JIS arithmetic that
// JIS X 0208 fonts take is checked against iconv's SJIS to EUC-JP.
#include "orders/code_orders.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace font8 {
namespace {

using font2c::testing::NameFromWhat;

// A conversion of iconv from `charset`: the one character that bytes make
// whole, else none.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (opened()) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open's failure is (iconv_t)-1.
    bool opened() const {
        return handle_ != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
    }

    // The bytes that `in` converts to, whole; none when iconv refuses any of it.
    std::optional<std::string> converted(const std::string& bytes) {
        std::string in = bytes;  // iconv takes its input by non-const pointer
        std::string out(16, '\0');
        char* in_at = in.data();
        char* out_at = out.data();
        std::size_t in_left = in.size();
        std::size_t out_left = out.size();
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(handle_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
            in_left != 0)
            return std::nullopt;
        out.resize(out.size() - out_left);
        return out;
    }

private:
    iconv_t handle_;
};

std::optional<char32_t> one_character(Converter& to_utf32, const std::string& bytes) {
    const auto out = to_utf32.converted(bytes);
    if (!out || out->size() != 4) return std::nullopt;
    char32_t character = 0;
    for (int i = 3; i >= 0; --i) character = character << 8 | static_cast<std::uint8_t>((*out)[i]);
    return character;
}

std::string byte(std::uint32_t value) {
    return std::string(1, static_cast<char>(value));
}

// The bytes of a code in its iconv charset; empty for a code that has none.
std::string one_or_two_bytes(std::uint32_t code) {
    return code < 0x100 ? byte(code) : byte(code >> 8) + byte(code);
}
std::string one_byte(std::uint32_t code) {
    return byte(code);
}
std::string euc_jp_bytes(std::uint32_t code) {
    const std::uint32_t first = code >> 8;
    const std::uint32_t second = code & 0xFF;
    if (first < 0x21 || first > 0x7E || second < 0x21 || second > 0x7E) return "";
    return byte(first | 0x80) + byte(second | 0x80);
}

// ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ at 0x01-0x1F, ⌂ at 0x7F, as the IBM PC draws them.
constexpr std::u32string_view PC_SYMBOLS =
    U"\u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C\u25BA"
    U"\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194\u25B2\u25BC";
constexpr char32_t PC_HOUSE = U'\u2302';

std::optional<char32_t> pc_symbol(std::uint32_t code) {
    if (code >= 0x01 && code <= PC_SYMBOLS.size()) return PC_SYMBOLS[code - 1];
    if (code == 0x7F) return PC_HOUSE;
    return std::nullopt;
}
std::optional<char32_t> none_instead(std::uint32_t /*code*/) {
    return std::nullopt;
}

struct OrderCase {
    const char* what;
    CodeOrder order;
    const char* charset;
    std::uint32_t characters;
    std::string (*bytes_of)(std::uint32_t code);
    std::size_t least_codes;  // a table that lost most of its codes fails
    std::optional<char32_t> (*instead_of_iconv)(std::uint32_t code) = none_instead;
};

class CodeOrderTest : public ::testing::TestWithParam<OrderCase> {};

// A character for a failure message, by its code point in hexadecimal.
std::string text_of(const std::optional<char32_t>& character) {
    if (!character) return "none";
    std::ostringstream text;
    text << std::hex << static_cast<std::uint32_t>(*character);
    return text.str();
}

TEST_P(CodeOrderTest, EveryCodeIsWhatIconvMakesOfIt) {
    const OrderCase& c = GetParam();
    Converter to_utf32("UTF-32LE", c.charset);
    ASSERT_TRUE(to_utf32.opened()) << "iconv has no " << c.charset;
    ASSERT_EQ(characters_of(c.order), c.characters);
    std::size_t codes = 0;
    std::size_t wrong = 0;
    for (std::uint32_t code = 0; code <= c.characters; ++code) {
        const std::string bytes = code < c.characters ? c.bytes_of(code) : "";
        auto expected = bytes.empty() ? std::nullopt : one_character(to_utf32, bytes);
        if (const auto instead = c.instead_of_iconv(code)) expected = instead;
        const auto given = unicode_of(c.order, code);
        if (expected) ++codes;
        if (given != expected && ++wrong <= 5) {
            ADD_FAILURE() << std::hex << "code 0x" << code << ": iconv " << text_of(expected) << ", order "
                          << text_of(given);
        }
    }
    EXPECT_EQ(wrong, 0U);
    EXPECT_GE(codes, c.least_codes);
}

TEST_P(CodeOrderTest, IsNamedByItsName) {
    EXPECT_EQ(code_order_named(name_of(GetParam().order)), GetParam().order);
    EXPECT_EQ(name_of(GetParam().order), GetParam().what);
}

INSTANTIATE_TEST_SUITE_P(
    CodeOrders, CodeOrderTest,
    ::testing::Values(OrderCase{"cp437", CodeOrder::cp437, "CP437", 0x100, one_byte, 256, pc_symbol},
                      OrderCase{"sjis", CodeOrder::sjis, "CP932", 0xFCFD, one_or_two_bytes, 9000},
                      OrderCase{"jisx0201", CodeOrder::jisx0201, "SJIS", 0x100, one_byte, 191},
                      OrderCase{"jis", CodeOrder::jis, "EUC-JP", 0x7E7F, euc_jp_bytes, 6879}),
    NameFromWhat());

TEST(CodeOrders, OtherNamesAreNone) {
    for (const char* name : {"", "CP437", "cp932", "jis0208", "sjis ", "shift_jis", "jisx0208"})
        EXPECT_EQ(code_order_named(name), std::nullopt) << name;
}

// Where the code pages part from each other, each order follows its own.
TEST(CodeOrders, KeepTheirCodePagesDifferences) {
    struct Expected {
        CodeOrder order;
        std::uint32_t code;
        char32_t character;
    };
    for (const Expected& e :
         {Expected{CodeOrder::sjis, 0x5C, U'\\'}, Expected{CodeOrder::sjis, 0x7E, U'~'},
          Expected{CodeOrder::jisx0201, 0x5C, 0xA5}, Expected{CodeOrder::jisx0201, 0x7E, 0x203E},
          Expected{CodeOrder::sjis, 0x815F, 0xFF3C}, Expected{CodeOrder::sjis, 0x8160, 0xFF5E},
          Expected{CodeOrder::jis, 0x2141, 0x301C}, Expected{CodeOrder::cp437, 0xDB, 0x2588},
          Expected{CodeOrder::sjis, 0xB1, 0xFF71}, Expected{CodeOrder::jis, 0x2422, 0x3042},
          Expected{CodeOrder::cp437, 0x00, 0x0000}, Expected{CodeOrder::cp437, 0x01, 0x263A},
          Expected{CodeOrder::cp437, 0x1F, 0x25BC}, Expected{CodeOrder::cp437, 0x7F, 0x2302},
          Expected{CodeOrder::sjis, 0x01, 0x0001}, Expected{CodeOrder::jisx0201, 0x7F, 0x007F}}) {
        EXPECT_EQ(unicode_of(e.order, e.code), e.character)
            << name_of(e.order) << std::hex << " 0x" << e.code;
    }
}

// Every Shift_JIS code of the JIS X 0208 rows stands for one JIS code, each
// once: where iconv knows the character, the same as its EUC-JP bytes.
TEST(CodeOrders, ShiftJisReachesEveryJisCodeOnce) {
    Converter to_euc_jp("EUC-JP", "SJIS");
    ASSERT_TRUE(to_euc_jp.opened());
    std::set<std::uint32_t> reached;
    std::size_t known = 0;
    for (std::uint32_t code = 0; code < characters_of(CodeOrder::sjis); ++code) {
        const auto jis = jis_x0208_code_of(CodeOrder::sjis, code);
        const auto euc = code < 0x100 ? std::nullopt : to_euc_jp.converted(one_or_two_bytes(code));
        // One JIS X 0208 character, not two single bytes.
        if (euc && euc->size() == 2 && static_cast<std::uint8_t>((*euc)[0]) >= 0xA1 &&
            static_cast<std::uint8_t>((*euc)[1]) >= 0xA1) {
            ++known;
            const std::uint32_t expected =
                (static_cast<std::uint8_t>((*euc)[0]) << 8 | static_cast<std::uint8_t>((*euc)[1])) & 0x7F7F;
            EXPECT_EQ(jis, expected) << std::hex << "0x" << code;
        }
        if (!jis) continue;
        EXPECT_EQ(jis_x0208_code_of(CodeOrder::jis, *jis), jis) << std::hex << "0x" << code;
        EXPECT_TRUE(reached.insert(*jis).second)
            << std::hex << "0x" << code << " reaches 0x" << *jis << " again";
    }
    EXPECT_EQ(reached.size(), 94U * 94U);
    EXPECT_EQ(known, 6879U);
}

TEST(CodeOrders, JisCodesAreTheirOwnWithinTheTable) {
    std::size_t codes = 0;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const auto jis = jis_x0208_code_of(CodeOrder::jis, code);
        const bool in_table =
            (code >> 8) >= 0x21 && (code >> 8) <= 0x7E && (code & 0xFF) >= 0x21 && (code & 0xFF) <= 0x7E;
        EXPECT_EQ(jis, in_table ? std::optional<std::uint32_t>(code) : std::nullopt) << std::hex << code;
        codes += jis ? 1 : 0;
    }
    EXPECT_EQ(codes, 94U * 94U);
}

TEST(CodeOrders, OnlySjisAndJisComeFromJisX0208) {
    for (const CodeOrder order : CODE_ORDERS) {
        const bool reaches = order == CodeOrder::sjis || order == CodeOrder::jis;
        EXPECT_EQ(reaches_jis_x0208(order), reaches) << name_of(order);
        if (!reaches) {
            EXPECT_EQ(jis_x0208_code_of(order, 0x41), std::nullopt) << name_of(order);
        }
        EXPECT_EQ(is_single_byte(order), characters_of(order) == 0x100) << name_of(order);
    }
}

}  // namespace
}  // namespace font8
