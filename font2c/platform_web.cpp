// The platform in a web page: files in the memory that the page shares with
// font8, put there and taken out by the page.
#include "platform_memory.h"

namespace font2c {

MemoryFiles& browser_files() {
    static MemoryFiles files;
    return files;
}

Platform& native_platform() {
    static MemoryPlatform platform(browser_files());
    return platform;
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    return {argv, argv + argc};
}

}  // namespace font2c
