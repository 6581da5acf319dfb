// show's two drawings of the same characters: block characters, two pixel
// rows to a line, and the plain one of "#" and "." for consoles without them.
#include "views/show.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace font8 {
namespace {

std::string shown(const std::vector<InputCharacters>& inputs, ShowStyle style) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), std::fclose);
    EXPECT_NE(out, nullptr);
    if (!out) return {};
    EXPECT_TRUE(show(inputs, CodeNames::hexadecimal, style, out.get()));
    std::rewind(out.get());
    std::string text;
    for (int c; (c = std::fgetc(out.get())) != EOF;) text += static_cast<char>(c);
    return text;
}

// An A, and a character of its corner pixels: the first and last column,
// the first and last row, the last left-most.
const std::vector<InputCharacters> TWO_CHARACTERS = {
    {"a.fnt",
     {Character{0x41, {0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x00, 0x00}, {}},
      Character{0x42, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, {}}},
     8}};

TEST(Font8ShowStyle, PlainDrawsEveryPixelRowAsALine) {
    EXPECT_EQ(shown(TWO_CHARACTERS, ShowStyle::plain),
              "0x0041   0x0042\n"
              "...##... #.......\n"
              "..#..#.. ........\n"
              ".#....#. ........\n"
              ".######. ........\n"
              ".#....#. ........\n"
              ".#....#. ........\n"
              "........ ........\n"
              "........ .......#\n");
}

TEST(Font8ShowStyle, BlocksDrawTwoPixelRowsALine) {
    EXPECT_EQ(shown(TWO_CHARACTERS, ShowStyle::blocks),
              "0x0041   0x0042\n"
              "  \u2584\u2580\u2580\u2584   \u2580       \n"
              " \u2588\u2584\u2584\u2584\u2584\u2588          \n"
              " \u2588    \u2588          \n"
              "                \u2584\n");
}

}  // namespace
}  // namespace font8
