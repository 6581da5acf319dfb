// A stand-in for the system: files and folders held in memory, and the
// failures that are hard to make on a real disk (a folder that cannot be
// listed, a file that exists but cannot be read, an output that cannot take
// its name) made on request.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "system/system.h"

namespace font8::testing {

class FakeSystem final : public System {
public:
    // Paths and their bytes; any other path is missing.
    std::map<std::string, std::string> files;
    // Paths that exist but fail to read, and why.
    std::map<std::string, std::string> unreadable;
    // Folders and their names; any other folder fails to list with `listing_failure`.
    std::map<std::string, std::vector<std::string>> folders;
    std::string listing_failure = "Permission denied";
    // Outputs are kept here once written; a failing one never is.
    std::map<std::string, std::string> outputs;
    std::optional<std::string> output_failure;
    std::string error_output;

    std::string read_whole_file(const std::string& path) override {
        if (const auto reason = unreadable.find(path); reason != unreadable.end())
            throw Failure(path, reason->second);
        const auto file = files.find(path);
        if (file == files.end()) throw Failure(path, "No such file or directory");
        return file->second;
    }
    std::string start_of_regular_file(const std::string& path, std::size_t most) override {
        const auto file = files.find(path);
        return file == files.end() ? std::string() : file->second.substr(0, most);
    }
    PathKind kind_of(const std::string& path) override {
        return files.contains(path) || unreadable.contains(path) ? PathKind::regular : PathKind::missing;
    }
    bool is_same_file(const std::string& output, const std::string& input) override {
        return output == input && files.contains(input);
    }
    std::vector<std::string> names_in(const std::string& folder) override {
        const auto found = folders.find(folder);
        if (found == folders.end()) throw Failure(folder, listing_failure);
        return found->second;
    }
    // The bytes pass through a real temporary stream, then are kept unless
    // `output_failure` says why the output could not take its name.
    void write_output(const std::string& path, const std::function<bool(std::FILE*)>& write) override {
        std::FILE* stream = std::tmpfile();
        if (stream == nullptr) throw Failure(path, "no temporary file");
        const bool written = write(stream) && std::fflush(stream) == 0;
        std::string bytes(static_cast<std::size_t>(std::ftell(stream)), '\0');
        std::rewind(stream);
        const bool read_back = std::fread(bytes.data(), 1, bytes.size(), stream) == bytes.size();
        std::fclose(stream);
        if (!written || !read_back) throw Failure(path, "cannot be written");
        if (output_failure) throw Failure(path, *output_failure);
        outputs[path] = bytes;
    }
    bool write_standard_error(std::string_view text) override {
        error_output.append(text);
        return true;
    }
    void report_write_signals_as_failures() override {}
};

}  // namespace font8::testing
