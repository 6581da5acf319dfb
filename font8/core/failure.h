// The one kind of failure font8 reports: a file and why it cannot go on.
// Thrown anywhere, caught once in main, which prints one line and exits 2.
#pragma once

#include <stdexcept>
#include <string>

namespace font8 {

// font8's exit statuses, as cmp's and diff's: 1 only for check's and diff's
// difference; 2 for trouble of any kind.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_DIFFERS = 1;
inline constexpr int EXIT_TROUBLE = 2;

class Failure : public std::runtime_error {
public:
    Failure(std::string file, const std::string& reason)
        : std::runtime_error(reason), file_(std::move(file)) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

}  // namespace font8
