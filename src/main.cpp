/*
 * Hands the command line to the converter; its result becomes the exit status.
 */
#include "converter.h"

int main(int argc, char** argv) {
    return font2c::convert_font_file(argc, argv, font2c::native_platform());
}
