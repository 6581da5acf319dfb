// The system of the web page: files in memory, shared with font2c's side
// there, standard output and standard error kept for the page to show.
#pragma once

#include <string>
#include <utility>

#include "platform_memory.h"
#include "system/system.h"

namespace font8 {

class MemorySystem final : public System {
public:
    explicit MemorySystem(font2c::MemoryFiles& files) : files_(files) {}

    std::string read_whole_file(const std::string& path) override;
    std::string start_of_regular_file(const std::string& path, std::size_t most) override;
    PathKind kind_of(const std::string& path) override;
    bool is_same_file(const std::string& output, const std::string& input) override;
    std::vector<std::string> names_in(const std::string& folder) override;
    // An output replaces its file only once complete, as on a disk.
    void write_output(const std::string& path, const std::function<bool(std::FILE*)>& write) override;
    bool write_standard_error(std::string_view text) override;
    void report_write_signals_as_failures() override {}

    // What was written to standard output and standard error since the last call.
    std::string take_output() { return std::exchange(output_, {}); }
    std::string take_errors() { return std::exchange(errors_, {}); }

private:
    font2c::MemoryFiles& files_;
    std::string output_;
    std::string errors_;
};

}  // namespace font8
