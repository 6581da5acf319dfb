/*
 * Guards inputs from being overwritten, with the System passed in judging whether two paths meet.
 */
#include "system/system.h"

#include "core/files.h"

#include <algorithm>

#include "core/failure.h"

namespace font8 {

void refuse_output_among_inputs(System& system, const std::string& output,
                                const std::vector<std::string>& inputs) {
    const auto same = std::find_if(inputs.begin(), inputs.end(), [&](const std::string& input) {
        return system.is_same_file(output, input);
    });
    // Of several matches, the message names the first; no inputs, no failure.
    if (same != inputs.end()) throw Failure(output_name(output), "the same file as the input " + *same);
}

}  // namespace font8
