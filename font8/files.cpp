#include "files.h"

#include "failure.h"

namespace font8 {

void refuse_output_among_inputs(System& system, const std::string& output,
                                const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        if (system.is_same_file(output, input))
            throw Failure(output == STANDARD_OUTPUT ? std::string(STANDARD_OUTPUT_NAME) : output,
                          "the same file as the input " + input);
    }
}

std::string file_name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace font8
