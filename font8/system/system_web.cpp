// The system in a web page: files in the memory that the page shares with
// font2c's side there.
#include "system/system_memory.h"

namespace font8 {

System& native_system() {
    static MemorySystem system(font2c::browser_files());
    return system;
}

}  // namespace font8
