/* Draws a line of UTF-8 text into a 1-bit frame buffer with the font that
 * font2c compiled in, and prints the frame buffer as '#' and '.'. */
#include <stdio.h>

#include "font.h"

#define COLUMNS 16 /* characters on the line */
#define WIDTH (COLUMNS * 8)
#define HEIGHT 8

static const char TEXT[] = "Hello, 世界! こんにちは";

/* One bit a pixel, the leftmost pixel of a byte in its top bit. */
static unsigned char frame[HEIGHT][WIDTH / 8];

/* The code point of the UTF-8 sequence at *text, which moves past it. */
static unsigned long next_code_point(const char **text)
{
    const unsigned char *bytes = (const unsigned char *)*text;
    unsigned long code = bytes[0];
    int following = 0;
    if (code >= 0xF0) {
        code &= 0x07;
        following = 3;
    } else if (code >= 0xE0) {
        code &= 0x0F;
        following = 2;
    } else if (code >= 0xC0) {
        code &= 0x1F;
        following = 1;
    }
    *text += 1;
    while (following-- > 0 && (**text & 0xC0) == 0x80) {
        code = (code << 6) | (**text & 0x3F);
        *text += 1;
    }
    return code;
}

/* The font's rows layout: 8 bytes a character, the top row first, the
 * leftmost pixel in the top bit; a cell is one byte of a frame row. */
static void draw(int column, unsigned long code)
{
    const unsigned char *glyph = font2c_glyph(code);
    int row;
    for (row = 0; row < HEIGHT; ++row) {
        frame[row][column] = glyph ? glyph[row] : 0;
    }
}

static void print_frame(void)
{
    int row, x;
    for (row = 0; row < HEIGHT; ++row) {
        for (x = 0; x < WIDTH; ++x) {
            putchar(frame[row][x / 8] & (0x80 >> (x % 8)) ? '#' : '.');
        }
        putchar('\n');
    }
}

int main(void)
{
    const char *text = TEXT;
    int column;
    for (column = 0; column < COLUMNS && *text != '\0'; ++column) {
        draw(column, next_code_point(&text));
    }
    print_frame();
    return 0;
}
