#include "building/font_builder.h"

#include <initializer_list>
#include <utility>

#include "core/failure.h"
#include "core/files.h"
#include "inputs/cell_placement.h"
#include "inputs/pixel_layout.h"

namespace font8 {
namespace {

constexpr int JIS_ROWS = 94;

// The glyphs of an order by their index in it. A JIS X 0208 character
// comes by its code in a font of that encoding, else by the Unicode
// character of the code order jis; the code orders' characters likewise.
class OrderedGlyphs {
public:
    OrderedGlyphs(InputFont& font, const CharacterOrder& order)
        : font_(font),
          order_(order),
          jis_encoded_(font.encoding() == FontEncoding::jis_x0208),
          unicode_encoded_(font.encoding() == FontEncoding::unicode) {}

    // Whether the character of the index is a control code, where the order
    // tells its character: by code point, or the code order's.
    bool is_control_code(std::uint32_t index) const {
        switch (order_.kind) {
            case CharacterOrder::Kind::unicode:
                return font8::is_control_code(order_.first + index);
            case CharacterOrder::Kind::encoding:
                return unicode_encoded_ && font8::is_control_code(order_.first + index);
            case CharacterOrder::Kind::code_order: {
                const auto code_point = unicode_of(order_.code_order, index);
                return code_point && font8::is_control_code(*code_point);
            }
            case CharacterOrder::Kind::jis0208:
            case CharacterOrder::Kind::native:
            case CharacterOrder::Kind::automatic:
                break;
        }
        return false;
    }

    // Whether the index is a code of the order rather than a place it leaves unused.
    bool is_code(std::uint32_t index) const {
        if (order_.kind != CharacterOrder::Kind::code_order) return true;
        return jis_encoded_ ? jis_x0208_code_of(order_.code_order, index).has_value()
                            : unicode_of(order_.code_order, index).has_value();
    }

    std::optional<Cell> at(std::uint32_t index) {
        switch (order_.kind) {
            case CharacterOrder::Kind::jis0208:
                return jis_glyph((0x21 + index / JIS_ROWS) << 8 | (0x21 + index % JIS_ROWS));
            case CharacterOrder::Kind::code_order:
                return code_order_glyph(index);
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
    std::optional<Cell> jis_glyph(std::uint32_t jis_code) {
        if (jis_encoded_) return font_.coded_glyph(jis_code);
        const auto code_point = unicode_of(CodeOrder::jis, jis_code);
        return code_point ? font_.unicode_glyph(*code_point) : std::nullopt;
    }

    std::optional<Cell> code_order_glyph(std::uint32_t code) {
        if (jis_encoded_) {
            const auto jis_code = jis_x0208_code_of(order_.code_order, code);
            return jis_code ? font_.coded_glyph(*jis_code) : std::nullopt;
        }
        const auto code_point = unicode_of(order_.code_order, code);
        return code_point ? font_.unicode_glyph(*code_point) : std::nullopt;
    }

    InputFont& font_;
    CharacterOrder order_;
    bool jis_encoded_;
    bool unicode_encoded_;
};

constexpr std::size_t NAMED_CODES = 5;

void note_code(std::vector<std::uint32_t>& codes, std::uint32_t code) {
    if (codes.size() < NAMED_CODES) codes.push_back(code);
}

void note_last_glyph(std::vector<std::uint32_t>& glyphs, std::uint32_t code) {
    if (glyphs.size() > GLYPHS_LEFT_OUT) glyphs.erase(glyphs.begin());
    glyphs.push_back(code);
}

// Counts the cell of a character in the summary; the bytes it is written as.
std::array<std::uint8_t, 8> tallied(BuildSummary& summary, const std::optional<Cell>& cell, bool control_code,
                                    PixelLayout layout) {
    const std::uint32_t code = summary.characters++;
    if (!cell && control_code) {
        ++summary.blank_control_codes;
        return {};
    }
    if (!cell || cell->unrenderable) {
        ++summary.missing;
        if (cell) {
            ++summary.unrenderable;
            note_code(summary.unrenderable_codes, code);
        }
        return {};
    }
    if (!summary.first_glyph) summary.first_glyph = code;
    note_last_glyph(summary.last_glyphs, code);
    if (cell->cut) {
        ++summary.cut;
        note_code(summary.cut_codes, code);
    }
    return laid_out(*cell, layout);
}

// Counts a code of the order, and those that the font has no glyph for but
// control codes.
void tally_code(BuildSummary& summary, std::uint32_t code, const std::optional<Cell>& cell,
                bool control_code) {
    ++summary.codes;
    if (cell || control_code) return;
    ++summary.lacking;
    note_code(summary.lacking_codes, code);
}

// A JIS X 0208 font has neither the IBM PC's characters nor the
// half-width ones; its characters come only by JIS code.
void refuse_beyond_jis_x0208(InputFont& font, CodeOrder order, const std::string& output) {
    if (font.encoding() != FontEncoding::jis_x0208 || reaches_jis_x0208(order)) return;
    std::string reason = "--order ";
    reason.append(name_of(order))
        .append(" takes a font with a Unicode map; a JIS X 0208 font gives --order sjis, jis or jis0208");
    throw Failure(output, reason);
}

// A font taller than the cell needs --rows: the refusal names the rows that
// lose the fewest pixels and counts the characters they cut as the build with
// them would count them, by building the plan in those rows.
void refuse_suggested_rows(InputFont& font, const BuildPlan& plan) {
    const auto suggested = font.suggested_rows();
    if (!suggested) return;
    const auto built =
        build_font(font, plan, PixelLayout::rows, [](const std::array<std::uint8_t, 8>&) { return true; });
    const std::uint32_t cut = built ? built->cut : 0;
    throw Failure(suggested->path, suggested->reason + ", cutting " + std::to_string(cut) + " character" +
                                       (cut == 1 ? "" : "s"));
}

}  // namespace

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
        case CharacterOrder::Kind::code_order:
            refuse_beyond_jis_x0208(font, plan.order.code_order, output);
            characters = characters_of(plan.order.code_order);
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
    refuse_suggested_rows(font, plan);
    return plan;
}

std::optional<BuildSummary> build_font(InputFont& font, const BuildPlan& plan, PixelLayout layout,
                                       const std::function<bool(const std::array<std::uint8_t, 8>&)>& write) {
    BuildSummary summary;
    OrderedGlyphs glyphs(font, plan.order);
    for (std::uint32_t index = 0; index < plan.characters; ++index) {
        const std::optional<Cell> cell = glyphs.at(index);
        const bool control_code = glyphs.is_control_code(index);
        if (glyphs.is_code(index)) tally_code(summary, index, cell, control_code);
        if (!write(tallied(summary, cell, control_code, layout))) return std::nullopt;
    }
    return summary;
}

std::string font_file_in_memory(InputFont& font, const BuildPlan& plan, PixelLayout layout,
                                const std::string& path) {
    if (std::uint64_t{plan.characters} * 8 > INPUT_LIMIT)
        throw Failure(path, "its font file would be more than 64 MiB: choose fewer characters with --order");
    std::string bytes;
    bytes.reserve(std::size_t{plan.characters} * 8);
    build_font(font, plan, layout, [&](const std::array<std::uint8_t, 8>& character) {
        bytes.append(reinterpret_cast<const char*>(character.data()), character.size());
        return true;
    });
    return bytes;
}

}  // namespace font8
