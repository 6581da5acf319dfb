// What font2c's Windows platform layer shares with font8's.
#pragma once

#include <string>
#include <string_view>

#include "windows_rules.h"

namespace font2c::windows {

// The identities of an open file (a HANDLE), by both of the system's ways.
FileIdentities file_identities(void* handle);

// A name or a text inside the programs (UTF-8) as the system's wide calls
// take it, and back (see utf8_from_utf16 for why not the system's converters).
std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view text);

// The system's words for an error code in UTF-8, without the line end;
// empty when it has none.
std::string error_text(unsigned long code);

// Writes UTF-8 `text` on standard error: as wide characters to a console,
// which then shows every name as typed whatever its code page; as the bytes
// themselves to a file or a pipe, where UTF-8 is the one form that keeps
// every name. False when it could not.
bool write_standard_error(std::string_view text);

}  // namespace font2c::windows
