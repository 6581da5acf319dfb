#include <algorithm>
#include <string>
#include <vector>

#include "converter.h"

#ifdef __MINGW32__
// The arguments come from the wide command line: no wildcard expansion by the runtime.
extern "C" {
int _dowildcard = 0;
}
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> words = font2c::program_arguments(argc, argv);
    std::vector<const char*> pointers(words.size());
    std::transform(words.begin(), words.end(), pointers.begin(),
                   [](const std::string& word) { return word.c_str(); });
    return font2c::convert_font_file(static_cast<int>(pointers.size()), pointers.data(),
                                     font2c::native_platform());
}
