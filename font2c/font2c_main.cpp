#include "converter.h"

#ifdef __MINGW32__
// The font file path is taken as typed: no wildcard expansion of the command line.
extern "C" {
int _dowildcard = 0;
}
#endif

int main(int argc, char** argv) {
    return font2c::convert_font_file(argc, argv, font2c::native_platform());
}
