// font8 show: the characters drawn as text with block characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font8_test_support.h"

namespace font8::testing {
namespace {

// The pixels that the block characters of `show` stand for, two rows a line.
std::vector<Glyph> glyphs_shown(const std::string& text, std::size_t count) {
    // Only text ended by a newline becomes a line; anything after the last newline is dropped.
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(text.substr(at, end - at));
    }
    std::vector<Glyph> glyphs(count);
    for (std::size_t pair = 0; pair < 4; ++pair) {
        const std::string& line = lines.at(1 + pair);
        std::size_t at = 0;
        for (std::size_t g = 0; g < count; ++g, ++at) {  // one blank between characters
            for (int x = 0; x < 8; ++x) {
                const bool full = line.compare(at, 3, "\u2588") == 0;
                const bool top = full || line.compare(at, 3, "\u2580") == 0;
                const bool bottom = full || line.compare(at, 3, "\u2584") == 0;
                // A block character takes three bytes in UTF-8 and a blank one, so the offset
                // counts bytes, not columns. A line that ends before its last pixel makes compare
                // throw, so trailing blanks must be kept.
                at += top || bottom ? 3 : 1;
                // The leftmost pixel is the high bit: x = 2 sets 0x20.
                glyphs[g][2 * pair] |= static_cast<std::uint8_t>(top ? 0x80 >> x : 0);
                glyphs[g][2 * pair + 1] |= static_cast<std::uint8_t>(bottom ? 0x80 >> x : 0);
            }
        }
    }
    return glyphs;
}

TEST(Font8Show, DrawsTheCharactersAskedForUnderTheirCodes) {
    ScratchDir dir;
    const std::string font = tiny_font(0x21, 0x67);
    write_file(dir / "tiny.fnt", font);
    const ToolRun run = run_font8(dir.path(), {"show", "tiny.fnt", "--from", "0x20", "--count", "2"});
    EXPECT_EQ(run.exit_status, 0);
    // Codes start nine columns apart, eight pixels and the blank.
    ASSERT_EQ(run.output.substr(0, run.output.find('\n')), "0x0020   0x0021");
    const std::vector<Glyph> glyphs = glyphs_shown(run.output, 2);
    EXPECT_EQ(glyph_bytes(glyphs[0]), font.substr(std::size_t{0x20} * 8, 8));
    EXPECT_EQ(glyph_bytes(glyphs[1]), font.substr(std::size_t{0x21} * 8, 8));
}

}  // namespace
}  // namespace font8::testing
