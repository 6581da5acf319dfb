#include "font_builder.h"

#include <initializer_list>
#include <utility>

#include "cell_placement.h"
#include "failure.h"
#include "jis_x0208.h"
#include "numbers.h"

namespace font8 {
namespace {

constexpr int JIS_ROWS = 94;
constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

// Texts joined into one string. Built by appending rather than with
// operator+, whose inlined copies GCC 12 misreads as overlapping (-Wrestrict).
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text.append(part);
    return text;
}

// The Unicode character of JIS X 0208 row r, cell c; none for an empty cell.
std::optional<char32_t> jis_unicode(int row, int cell) {
    const char32_t code_point =
        JIS_X0208_UNICODE.at(static_cast<std::size_t>((row - 1) * JIS_ROWS + cell - 1));
    return code_point != 0 ? std::optional<char32_t>(code_point) : std::nullopt;
}

std::uint8_t reversed_bits(std::uint8_t byte) {
    std::uint8_t result = 0;
    for (int bit = 0; bit < 8; ++bit)
        result = static_cast<std::uint8_t>(result | ((byte >> bit & 1) << (7 - bit)));
    return result;
}

// The glyphs of an order by their index in it. JIS X 0208 row r, cell c
// comes by its code in a font of that encoding, else by the Unicode
// character that its EUC-JP bytes stand for.
class OrderedGlyphs {
public:
    OrderedGlyphs(InputFont& font, const CharacterOrder& order)
        : font_(font),
          order_(order),
          by_unicode_(order.kind == CharacterOrder::Kind::jis0208 &&
                      font.encoding() != FontEncoding::jis_x0208) {}

    std::optional<Cell> at(std::uint32_t index) {
        switch (order_.kind) {
            case CharacterOrder::Kind::jis0208:
                return jis_glyph(static_cast<int>(index / JIS_ROWS) + 1,
                                 static_cast<int>(index % JIS_ROWS) + 1);
            case CharacterOrder::Kind::unicode:
                return font_.unicode_glyph(order_.first + index);
            case CharacterOrder::Kind::encoding:
                return font_.coded_glyph(order_.first + index);
            case CharacterOrder::Kind::native:
            case CharacterOrder::Kind::automatic:
                break;
        }
        return font_.native_glyph(index);
    }

private:
    std::optional<Cell> jis_glyph(int row, int cell) {
        if (!by_unicode_)
            return font_.coded_glyph(static_cast<std::uint32_t>((0x20 + row) << 8 | (0x20 + cell)));
        const auto code_point = jis_unicode(row, cell);
        return code_point ? font_.unicode_glyph(*code_point) : std::nullopt;
    }

    InputFont& font_;
    CharacterOrder order_;
    bool by_unicode_;  // the font's codes are not JIS X 0208's
};

constexpr std::size_t NAMED_CODES = 5;

void note_code(std::vector<std::uint32_t>& codes, std::uint32_t code) {
    if (codes.size() < NAMED_CODES) codes.push_back(code);
}

// Counts the cell in the summary; the bytes it is written as.
std::array<std::uint8_t, 8> tallied(BuildSummary& summary, const std::optional<Cell>& cell,
                                    PixelLayout layout) {
    const std::uint32_t code = summary.characters++;
    if (!cell || cell->unrenderable) {
        ++summary.missing;
        if (cell) {
            ++summary.unrenderable;
            note_code(summary.unrenderable_codes, code);
        }
        return {};
    }
    if (cell->cut) {
        ++summary.cut;
        note_code(summary.cut_codes, code);
    }
    return laid_out(*cell, layout);
}

// A range "FIRST-LAST" of codes up to `most`; `mistake` says what is wrong
// when the text is not one.
struct CodeRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::string mistake;
};

std::string not_a_number(std::string_view text) {
    return joined({"\"", text, "\" is not a number: decimal, or hexadecimal after 0x"});
}

CodeRange parse_code_range(std::string_view text, std::uint64_t most, std::string_view what_most_is) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return {0, 0, "not a range FIRST-LAST"};
    const std::string_view first_text = text.substr(0, dash);
    const std::string_view last_text = text.substr(dash + 1);
    const auto first = parse_number(first_text);
    const auto last = parse_number(last_text);
    if (!first) return {0, 0, not_a_number(first_text)};
    if (!last) return {0, 0, not_a_number(last_text)};
    if (*last > most) return {0, 0, joined({last_text, " is beyond ", what_most_is})};
    if (*first > *last) {
        return {0, 0, joined({"a reversed range: ", first_text, " comes after ", last_text})};
    }
    return {static_cast<std::uint32_t>(*first), static_cast<std::uint32_t>(*last), ""};
}

// The orders that take a range of codes.
struct RangeOrder {
    std::string_view prefix;
    CharacterOrder::Kind kind;
    std::uint64_t most;
    std::string_view what_most_is;
};
constexpr std::array<RangeOrder, 2> RANGE_ORDERS = {
    RangeOrder{"unicode:", CharacterOrder::Kind::unicode, LAST_CODE_POINT, "0x10FFFF, the last code point"},
    RangeOrder{"encoding:", CharacterOrder::Kind::encoding, UINT32_MAX, "0xFFFFFFFF"}};

const RangeOrder* range_order_of(std::string_view text) {
    for (const RangeOrder& order : RANGE_ORDERS) {
        if (text.starts_with(order.prefix)) return &order;
    }
    return nullptr;
}

CodeRange range_of(std::string_view text, const RangeOrder& order) {
    return parse_code_range(text.substr(order.prefix.size()), order.most, order.what_most_is);
}

}  // namespace

std::optional<CharacterOrder> parse_order(std::string_view text) {
    if (text == "jis0208") return CharacterOrder{CharacterOrder::Kind::jis0208};
    if (text == "native") return CharacterOrder{CharacterOrder::Kind::native};
    const RangeOrder* range_order = range_order_of(text);
    if (range_order == nullptr) return std::nullopt;
    const CodeRange range = range_of(text, *range_order);
    if (!range.mistake.empty()) return std::nullopt;
    return CharacterOrder{range_order->kind, range.first, range.last};
}

std::string order_mistake(std::string_view text) {
    const RangeOrder* range_order = range_order_of(text);
    if (range_order == nullptr)
        return "--order is jis0208, unicode:FIRST-LAST, encoding:FIRST-LAST or native";
    return joined({"--order ", text, ": ", range_of(text, *range_order).mistake});
}

std::optional<PixelLayout> parse_layout(std::string_view text) {
    if (text == "rows") return PixelLayout::rows;
    if (text == "rows-lsb") return PixelLayout::rows_lsb;
    if (text == "columns") return PixelLayout::columns;
    return std::nullopt;
}

std::optional<RowRange> parse_rows(std::string_view text) {
    const CodeRange range = parse_code_range(text, UINT32_MAX, "0xFFFFFFFF");
    if (!range.mistake.empty() || range.last - range.first >= CELL_PIXELS) return std::nullopt;
    return RowRange{range.first, range.last};
}

std::array<std::uint8_t, 8> laid_out(const Cell& cell, PixelLayout layout) {
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t y = 0; y < 8; ++y) {
        switch (layout) {
            case PixelLayout::rows:
                bytes[y] = cell.rows[y];
                break;
            case PixelLayout::rows_lsb:
                bytes[y] = reversed_bits(cell.rows[y]);
                break;
            case PixelLayout::columns:
                // Byte x is pixel column x, the top pixel in bit 0.
                for (std::size_t x = 0; x < 8; ++x) {
                    bytes[x] = static_cast<std::uint8_t>(bytes[x] | ((cell.rows[y] >> (7 - x) & 1) << y));
                }
                break;
        }
    }
    return bytes;
}

std::array<std::uint8_t, 8> rows_of(const std::array<std::uint8_t, 8>& bytes, PixelLayout layout) {
    std::array<std::uint8_t, 8> rows{};
    for (std::size_t y = 0; y < 8; ++y) {
        switch (layout) {
            case PixelLayout::rows:
                rows[y] = bytes[y];
                break;
            case PixelLayout::rows_lsb:
                rows[y] = reversed_bits(bytes[y]);
                break;
            case PixelLayout::columns:
                for (std::size_t x = 0; x < 8; ++x)
                    rows[y] = static_cast<std::uint8_t>(rows[y] | ((bytes[x] >> y & 1) << (7 - x)));
                break;
        }
    }
    return rows;
}

BuildPlan plan_build(InputFont& font, const CharacterOrder& order, const std::string& output) {
    BuildPlan plan{order};
    if (order.kind == CharacterOrder::Kind::automatic) {
        plan.order = font.has_unicode_map()
                         ? CharacterOrder{CharacterOrder::Kind::unicode, 0, DEFAULT_LAST_CODE_POINT}
                         : CharacterOrder{CharacterOrder::Kind::native};
    }
    std::uint64_t characters = 0;
    switch (plan.order.kind) {
        case CharacterOrder::Kind::jis0208:
            characters = std::uint64_t{JIS_ROWS} * JIS_ROWS;
            break;
        case CharacterOrder::Kind::unicode:
        case CharacterOrder::Kind::encoding:
            characters = std::uint64_t{plan.order.last} - plan.order.first + 1;
            break;
        case CharacterOrder::Kind::native:
        case CharacterOrder::Kind::automatic:
            characters = font.native_order().places;
            break;
    }
    if (characters > MAX_CHARACTERS) {
        throw Failure(
            output, "would hold " + std::to_string(characters) +
                        " characters, 2^31 bytes or more, which font2c refuses; --order encoding:FIRST-LAST "
                        "takes fewer");
    }
    plan.characters = static_cast<std::uint32_t>(characters);
    return plan;
}

std::optional<BuildSummary> build_font(InputFont& font, const BuildPlan& plan, PixelLayout layout,
                                       const std::function<bool(const std::array<std::uint8_t, 8>&)>& write) {
    BuildSummary summary;
    OrderedGlyphs glyphs(font, plan.order);
    for (std::uint32_t index = 0; index < plan.characters; ++index) {
        if (!write(tallied(summary, glyphs.at(index), layout))) return std::nullopt;
    }
    return summary;
}

}  // namespace font8
