/*
 * Refuses an output that is also an input, and takes the file name off a path.
 */
#include "files.h"

#include <algorithm>

#include "failure.h"
#include "windows_rules.h"

namespace font8 {

void refuse_output_among_inputs(System& system, const std::string& output,
                                const std::vector<std::string>& inputs) {
    // The system compares the files, so two spellings of one file can match; the first match is
    // the input named in the message.
    const auto same = std::find_if(inputs.begin(), inputs.end(), [&](const std::string& input) {
        return system.is_same_file(output, input);
    });
    if (same != inputs.end())
        throw Failure(output == STANDARD_OUTPUT ? std::string(STANDARD_OUTPUT_NAME) : output,
                      "the same file as the input " + *same);
}

std::string file_name_of(const std::string& path) {
#ifdef _WIN32
    return path.substr(windows::file_name_start(path));
#else
    // Without a slash the whole path is the name; "a/" gives an empty one.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
#endif
}

}  // namespace font8
