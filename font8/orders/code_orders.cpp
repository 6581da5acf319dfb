/*
 * Answers questions about the code orders from one table of facts, and maps their codes to Unicode
 * and to JIS X 0208. Unicode comes from a binary search in the order's generated mappings. JIS X
 * 0208 codes are computed instead: checked byte by byte for jis, unpacked arithmetically for sjis,
 * and none for the two single-byte orders.
 */
#include "orders/code_orders.h"

#include <algorithm>
#include <span>

#include "orders/code_order_tables.h"

namespace font8 {
namespace {

struct OrderFacts {
    CodeOrder order;
    std::string_view name;
    std::uint32_t characters;
    bool single_byte;
    // Points to the span, since the spans are defined in another source file: their addresses are
    // constants that a constexpr table can hold, their contents are not.
    const std::span<const CodeMapping>* mappings;
};

constexpr std::array<OrderFacts, 4> ORDER_FACTS = {{
    {CodeOrder::cp437, "cp437", 0x100, true, &CP437_MAPPINGS},
    {CodeOrder::sjis, "sjis", 0xFCFD, false, &SJIS_MAPPINGS},
    {CodeOrder::jisx0201, "jisx0201", 0x100, true, &JISX0201_MAPPINGS},
    {CodeOrder::jis, "jis", 0x7E7F, false, &JIS_MAPPINGS},
}};

// The result of the search is used unchecked, so each CodeOrder needs its row in ORDER_FACTS.
const OrderFacts& facts_of(CodeOrder order) {
    return *std::find_if(ORDER_FACTS.begin(), ORDER_FACTS.end(),
                         [order](const OrderFacts& facts) { return facts.order == order; });
}

constexpr std::uint32_t FIRST_JIS_BYTE = 0x21;
constexpr std::uint32_t LAST_JIS_BYTE = 0x7E;

bool is_jis_byte(std::uint32_t byte) {
    return byte >= FIRST_JIS_BYTE && byte <= LAST_JIS_BYTE;
}

std::optional<std::uint32_t> jis_code_checked(std::uint32_t code) {
    if (code > 0xFFFF || !is_jis_byte(code >> 8) || !is_jis_byte(code & 0xFF)) return std::nullopt;
    return code;
}

// Shift_JIS packs two JIS rows into one lead byte (0x81-0x9F for rows 1-62,
// 0xE0-0xEF for rows 63-94); the trail byte tells the odd row's cells
// (0x40-0x7E, 0x80-0x9E) from the even row's (0x9F-0xFC).
std::optional<std::uint32_t> jis_code_of_sjis(std::uint32_t code) {
    const std::uint32_t lead = code >> 8;
    const std::uint32_t trail = code & 0xFF;
    if (code > 0xFFFF || trail < 0x40 || trail == 0x7F || trail > 0xFC) return std::nullopt;
    std::uint32_t row_pair = 0;  // from 0
    if (lead >= 0x81 && lead <= 0x9F) {
        row_pair = lead - 0x81;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        // Leads 0x81 to 0x9F cover pairs 0 to 30, so 0xE0 goes on at pair 31, which is rows 63 and
        // 64.
        row_pair = lead - 0xE0 + 31;
    } else {
        return std::nullopt;
    }
    const bool even_row = trail >= 0x9F;
    const std::uint32_t row = row_pair * 2 + (even_row ? 2 : 1);
    // Trail 0x7F is never used, so odd-row cells after it shift by one: 0x7E is cell 63 and 0x80
    // is cell 64. For example, 0x889F has pair 7 and an even row, giving row 16, cell 1 and the
    // code 0x3021.
    const std::uint32_t cell = even_row ? trail - 0x9E : trail - (trail > 0x7F ? 0x40 : 0x3F);
    return (0x20 + row) << 8 | (0x20 + cell);
}

}  // namespace

std::optional<CodeOrder> code_order_named(std::string_view name) {
    const auto* const found = std::find_if(ORDER_FACTS.begin(), ORDER_FACTS.end(),
                                           [name](const OrderFacts& facts) { return facts.name == name; });
    if (found == ORDER_FACTS.end()) return std::nullopt;
    return found->order;
}

std::string_view name_of(CodeOrder order) {
    return facts_of(order).name;
}

std::uint32_t characters_of(CodeOrder order) {
    return facts_of(order).characters;
}

bool is_single_byte(CodeOrder order) {
    return facts_of(order).single_byte;
}

std::optional<char32_t> unicode_of(CodeOrder order, std::uint32_t code) {
    const std::span<const CodeMapping> mappings = *facts_of(order).mappings;
    const auto found = std::lower_bound(
        mappings.begin(), mappings.end(), code,
        [](const CodeMapping& mapping, std::uint32_t sought) { return mapping.code < sought; });
    // lower_bound stops at the first code not below the one sought, which may be a higher one, so
    // a gap in the table shows only by comparing.
    if (found == mappings.end() || found->code != code) return std::nullopt;
    return found->code_point;
}

bool reaches_jis_x0208(CodeOrder order) {
    return order == CodeOrder::sjis || order == CodeOrder::jis;
}

std::optional<std::uint32_t> jis_x0208_code_of(CodeOrder order, std::uint32_t code) {
    switch (order) {
        case CodeOrder::jis:
            return jis_code_checked(code);
        case CodeOrder::sjis:
            return jis_code_of_sjis(code);
        case CodeOrder::cp437:
        case CodeOrder::jisx0201:
            break;
    }
    return std::nullopt;
}

}  // namespace font8
