// The narrow interface between font8 and the operating system.
//
// font8's commands reach files, folders and standard error only through
// this interface, so that they know nothing of the platform, and tests can
// stand in for the system to fail what is hard to fail for real.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace font8 {

// What a path names, with links followed.
enum class PathKind { regular, folder, missing, other };

class System {
public:
    virtual ~System() = default;

    // The bytes of `path`, read no further than INPUT_LIMIT; throws Failure
    // with the system's reason, or OVER_INPUT_LIMIT.
    virtual std::string read_whole_file(const std::string& path) = 0;
    // Up to `most` bytes from the start of `path` when it is a regular file;
    // nothing for anything else, or when it cannot be read: reading a FIFO
    // would take its bytes, and opening one must not wait for a writer.
    virtual std::string start_of_regular_file(const std::string& path, std::size_t most) = 0;
    // `other` also when the system cannot tell.
    virtual PathKind kind_of(const std::string& path) = 0;
    // Whether `output` (STANDARD_OUTPUT for standard output) and `input`
    // are the same file, links followed; false when either does not exist.
    virtual bool is_same_file(const std::string& output, const std::string& input) = 0;
    // The names in `folder`, "." and ".." among them; throws Failure.
    virtual std::vector<std::string> names_in(const std::string& folder) = 0;

    // Fills an output with `write`, which returns false (with errno set) or
    // throws to fail; throws Failure with the system's reason.
    // - STANDARD_OUTPUT is standard output; when its reader has gone, the
    //   program ends quietly by SIGPIPE, as a filter does;
    // - a symbolic link stands for its target, which is what gets written;
    // - a regular file, or a missing one, is written to a temporary file
    //   beside it and renamed once complete, keeping the permission bits,
    //   owner and group of the file it replaces; the temporary file has no
    //   name until complete where the system allows, and is removed on
    //   failure and on SIGINT, SIGTERM or SIGHUP;
    // - an existing regular file that the user may not write is refused
    //   with READ_ONLY_OUTPUT;
    // - anything else (a device, a FIFO) is opened and written in place.
    virtual void write_output(const std::string& path, const std::function<bool(std::FILE*)>& write) = 0;
    // Whether standard output shows block characters: false only for a
    // console whose font has none, which show then draws plainly.
    virtual bool standard_output_shows_blocks() { return true; }
    // Writes `text` to standard error; false when it could not.
    virtual bool write_standard_error(std::string_view text) = 0;

    // A closed pipe or a file size limit then fails a write with its reason,
    // reported like any other, instead of ending the program.
    virtual void report_write_signals_as_failures() = 0;

    // The program's arguments in UTF-8, the program's name first: main's
    // own where the system hands them over so.
    virtual std::vector<std::string> arguments(int argc, char** argv) { return {argv, argv + argc}; }
};

// Throws Failure before anything is written when `output` is one of
// `inputs`: the same file, after following links.
void refuse_output_among_inputs(System& system, const std::string& output,
                                const std::vector<std::string>& inputs);

// The system the program runs on.
System& native_system();

}  // namespace font8
