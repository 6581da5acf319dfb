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
    std::vector<const char*> pointers;
    pointers.reserve(words.size());
    for (const std::string& word : words) pointers.push_back(word.c_str());
    return font2c::convert_font_file(static_cast<int>(pointers.size()), pointers.data(),
                                     font2c::native_platform());
}
