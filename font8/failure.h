// The one kind of failure font8 reports: a file and why it cannot go on.
// Thrown anywhere, caught once in main, which prints one line and exits 2.
#pragma once

#include <stdexcept>
#include <string>

namespace font8 {

class Failure : public std::runtime_error {
public:
    Failure(std::string file, const std::string& reason)
        : std::runtime_error(reason), file_(std::move(file)) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

}  // namespace font8
