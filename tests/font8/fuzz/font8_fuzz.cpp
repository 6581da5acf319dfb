// libFuzzer target, also replayed over its corpus by the test build: font8's
// own readers on memory. The first byte picks what is read, the second a
// parameter, the rest is the input:
//   0: an input font opened by its content (PSF1, PSF2, gzip, or BDF, PCF,
//      TrueType through FreeType) and built as a whole in Unicode order;
//   1: the same in the font's own order;
//   2: a font source file, of the font number that the second byte gives;
//   3 (any first byte of 3 modulo 4, the others as before modulo 3): a sheet
//      PNG read back (its chunk, or the scale and columns that the second
//      byte gives), then made a font file.
// Failure is the expected end of a bad input; anything else that escapes
// (another exception, a sanitizer's report, a broken promise below) is a
// finding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "building/font_builder.h"
#include "building/font_file_maker.h"
#include "core/failure.h"
#include "core/files.h"
#include "font_source_reader.h"
#include "inputs/input_font_opener.h"
#include "sheet/sheet_reader.h"

namespace font8 {
namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "oracle: %s\n", what);
    std::abort();
}

// Builds `order` of `font`, checking what is written against the summary.
void check_built(InputFont& font, const CharacterOrder& order, PixelLayout layout) {
    const BuildPlan plan = plan_build(font, order, "fuzz.fnt");
    std::uint64_t written = 0;
    const auto summary = build_font(font, plan, layout, [&](const std::array<std::uint8_t, 8>&) {
        ++written;
        return true;
    });
    check(summary.has_value(), "a build that writes everywhere ends");
    check(written == plan.characters && summary->characters == plan.characters, "8 bytes a character");
    check(summary->missing <= summary->characters && summary->cut <= summary->characters,
          "more missing or cut than written");
}

// The font's own order, whole where it is small; of a large one (a BDF
// glyph at a high encoding), the first places and the last, to keep each
// run short.
void build_native(InputFont& font, PixelLayout layout) {
    constexpr std::uint32_t WHOLE_UP_TO = 512;
    const std::uint64_t count = font.native_order().places;
    if (count <= WHOLE_UP_TO) {
        check_built(font, CharacterOrder{CharacterOrder::Kind::native, 0, 0}, layout);
        return;
    }
    for (std::uint32_t place = 0; place < 64; ++place) font.native_glyph(place);
    font.native_glyph(static_cast<std::uint32_t>(count - 1));
}

void read_input_font(std::string bytes, bool native, std::uint8_t parameter) {
    const auto layout = static_cast<PixelLayout>(parameter % 3);
    try {
        const auto font = open_input_font("fuzz", std::move(bytes), SizeChoice{});
        if (native) {
            build_native(*font, layout);
        } else {
            const char32_t first = parameter < 128 ? 0x20 : 0x3000;
            check_built(*font, CharacterOrder{CharacterOrder::Kind::unicode, first, first + 0x5F}, layout);
        }
    } catch (const Failure&) {
    }
}

void read_font_source(const std::string& text, std::uint8_t parameter) {
    const std::int32_t font_number = 1 + parameter;
    const font2c::FontSourceReading reading = font2c::read_font_source(text, font_number);
    if (reading.error) return;
    const font2c::FontSourceContents& contents = reading.contents;
    check(contents.bytes.size() <= 16384, "more than a file holds");
    // The count is of whole characters: a font file whose size is no multiple
    // of 8 ends in a partial one, of up to 7 bytes more.
    check(contents.bytes.size() < (std::size_t(contents.header.characters) + 1) * 8,
          "more bytes than counted, beyond a partial last character");
    check(!contents.has_end_of_data || contents.trailer.size() == 24, "a trailer not of 24 bytes");
    check(contents.header.first_code == font2c::first_code_of(font_number), "first code of another file");
}

void read_sheet_png(const std::string& bytes, std::uint8_t parameter) {
    SheetGuess guess;
    guess.scale = 1U + (parameter & 3U);
    guess.columns = 1U + (parameter >> 2U);
    try {
        const SheetContents sheet = read_sheet_bytes(bytes, guess, "fuzz.png");
        check(sheet.inputs.size() == sheet.metadata.inputs.size(), "an input for each of the metadata");
        for (std::size_t i = 0; i < sheet.inputs.size(); ++i) {
            const std::vector<Character>& characters = sheet.inputs[i].characters;
            check(characters.size() == sheet.metadata.inputs[i].count,
                  "the characters that the metadata counts");
            for (std::size_t at = 0; at < characters.size(); ++at)
                check(characters[at].code == sheet.metadata.inputs[i].first_code + at, "consecutive codes");
        }
        const std::string font = font_of_sheet(sheet, std::nullopt, "fuzz.png");
        check(!font.empty() && font.size() <= INPUT_LIMIT, "a font file of the sheet's characters");
    } catch (const Failure&) {
    }
}

}  // namespace
}  // namespace font8

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (data[0] % 4 == 3) {
        font8::read_sheet_png(rest, data[1]);
        return 0;
    }
    switch (data[0] % 3) {
        case 0:
            font8::read_input_font(std::move(rest), false, data[1]);
            break;
        case 1:
            font8::read_input_font(std::move(rest), true, data[1]);
            break;
        default:
            font8::read_font_source(rest, data[1]);
            break;
    }
    return 0;
}
