// Paths as the user typed them, taken apart and put together the way the
// system the program runs on spells them: / everywhere, and on Windows also
// \ and a drive's colon ("C:font.fnt").
#pragma once

#include <string>

namespace font8 {

// The last part of a path: after its last separator.
std::string file_name_of(const std::string& path);

// The folder that holds `path`: "." when the path names none, and the root
// itself ("/", "C:\") when the file lies there.
std::string folder_of(const std::string& path);

// `name` in `folder`, as the user would type it: "." is left out, and a
// folder that already ends in its separator gets no second one.
std::string path_in(const std::string& folder, const std::string& name);

}  // namespace font8
