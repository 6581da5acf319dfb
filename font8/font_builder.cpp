/*
 * Turns an input font into a run of 8-byte characters in a chosen order. plan_build comes first:
 * it settles an automatic order and checks the count. build_font then walks the indexes of that
 * plan, lets OrderedGlyphs find the cell for each, has tallied count it and lay out its bytes, and
 * passes these to the caller's `write`.
 */
#include "font_builder.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "cell_placement.h"
#include "failure.h"
#include "pixel_layout.h"

namespace font8 {
namespace {

constexpr int JIS_ROWS = 94;

// The Unicode character that the C library's iconv makes of EUC-JP bytes.
class EucJpDecoder {
public:
    EucJpDecoder() : converter_(iconv_open("UTF-32LE", "EUC-JP")) {
        // iconv_open's failure is (iconv_t)-1.
        if (converter_ == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
            // A constructor that throws leaves no object to destroy, so the destructor never
            // closes the invalid handle.
            throw Failure("iconv", std::string("no EUC-JP conversion: ").append(std::strerror(errno)));
        }
    }
    ~EucJpDecoder() { iconv_close(converter_); }
    // A copy would hold the same converter, and both destructors would close it.
    EucJpDecoder(const EucJpDecoder&) = delete;
    EucJpDecoder& operator=(const EucJpDecoder&) = delete;

    // None for a cell that JIS X 0208 leaves empty.
    std::optional<char32_t> decode(std::uint8_t first, std::uint8_t second) {
        char in[2] = {static_cast<char>(first), static_cast<char>(second)};
        char out[8];
        char* in_at = in;
        char* out_at = out;
        std::size_t in_left = sizeof in;
        std::size_t out_left = sizeof out;
        // Resets the converter, so nothing left from an earlier failed conversion affects this
        // one.
        iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        // Exactly one character must come out: it takes 4 of the 8 bytes and leaves 4. No output
        // leaves 8 and two characters leave 0, and both count as none.
        if (iconv(converter_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
            out_left != 4) {
            return std::nullopt;
        }
        char32_t value = 0;
        // UTF-32LE stores the lowest byte first, so the bytes are joined from the last down: 42 30
        // 00 00 gives 0x3042.
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(out[i]);
        return value;
    }

private:
    iconv_t converter_;
};

// The glyphs of an order by their index in it. JIS X 0208 row r, cell c
// comes by its code in a font of that encoding, else by the Unicode
// character that its EUC-JP bytes stand for.
class OrderedGlyphs {
public:
    // Keeps a reference to the font, which must outlive this object. The decoder is made only when
    // JIS order meets a font in another encoding, so other builds do not depend on iconv.
    OrderedGlyphs(InputFont& font, const CharacterOrder& order) : font_(font), order_(order) {
        if (order.kind == CharacterOrder::Kind::jis0208 && font.encoding() != FontEncoding::jis_x0208)
            decoder_ = std::make_unique<EucJpDecoder>();
    }

    std::optional<Cell> at(std::uint32_t index) {
        switch (order_.kind) {
            case CharacterOrder::Kind::jis0208:
                // Rows and cells count from 1, with 94 cells to a row: index 0 is row 1, cell 1,
                // and index 95 is row 2, cell 2.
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
        // Row 16, cell 1 is code 0x3021 in the font's own encoding, and bytes 0xB0 0xA1 in EUC-JP.
        if (!decoder_)
            return font_.coded_glyph(static_cast<std::uint32_t>((0x20 + row) << 8 | (0x20 + cell)));
        const auto code_point =
            decoder_->decode(static_cast<std::uint8_t>(0xA0 + row), static_cast<std::uint8_t>(0xA0 + cell));
        return code_point ? font_.unicode_glyph(*code_point) : std::nullopt;
    }

    InputFont& font_;
    CharacterOrder order_;
    std::unique_ptr<EucJpDecoder> decoder_;  // only where codes are looked up by Unicode
};

constexpr std::size_t NAMED_CODES = 5;

void note_code(std::vector<std::uint32_t>& codes, std::uint32_t code) {
    // Only the first few codes are kept for naming; the counters in the summary go on past them.
    if (codes.size() < NAMED_CODES) codes.push_back(code);
}

// Counts the cell in the summary; the bytes it is written as.
std::array<std::uint8_t, 8> tallied(BuildSummary& summary, const std::optional<Cell>& cell,
                                    PixelLayout layout) {
    // The code is the character's position in the output, counted from 0, so this must run once
    // for each character and in order.
    const std::uint32_t code = summary.characters++;
    if (!cell || cell->unrenderable) {
        ++summary.missing;
        // A glyph that exists but cannot be rendered counts as both missing and unrenderable; one
        // the font lacks counts only as missing.
        if (cell) {
            ++summary.unrenderable;
            note_code(summary.unrenderable_codes, code);
        }
        // Eight zero bytes hold the place, so later characters keep their positions.
        return {};
    }
    if (cell->cut) {
        ++summary.cut;
        note_code(summary.cut_codes, code);
    }
    return laid_out(*cell, layout);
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
            // 94 rows of 94 cells make 8836 characters, the empty cells included.
            characters = std::uint64_t{JIS_ROWS} * JIS_ROWS;
            break;
        case CharacterOrder::Kind::unicode:
        case CharacterOrder::Kind::encoding:
            // Counted in 64 bits, both ends included: 0 to 0xFFFFFFFF is 2^32 characters, which 32
            // bits would turn into 0.
            characters = std::uint64_t{plan.order.last} - plan.order.first + 1;
            break;
        case CharacterOrder::Kind::native:
        case CharacterOrder::Kind::automatic:
            characters = font.native_order().places;
            break;
    }
    // Checked before the count is narrowed to 32 bits. At 8 bytes a character, 2^31 bytes are
    // reached at 2^28 characters.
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
        // The first refused write ends the build, and the empty result tells the caller that the
        // summary so far was dropped.
        if (!write(tallied(summary, glyphs.at(index), layout))) return std::nullopt;
    }
    return summary;
}

}  // namespace font8
