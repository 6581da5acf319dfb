// What font2c's Windows platform layer shares with font8's.
#pragma once

#include "windows_rules.h"

namespace font2c::windows {

// The identities of an open file (a HANDLE), by both of the system's ways.
FileIdentities file_identities(void* handle);

}  // namespace font2c::windows
