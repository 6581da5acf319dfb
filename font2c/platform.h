// The narrow interface between font2c and the operating system.
//
// The converter and the writer reach files and standard error only through
// this interface, so they know nothing of the platform, and tests can stand
// in for the disk to fail a read, a creation or a write, or to return short
// blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace font2c {

// An open file: a POSIX descriptor or a Windows handle, widened to fit both.
using FileHandle = std::intptr_t;
inline constexpr FileHandle NO_FILE = -1;

class Platform {
public:
    virtual ~Platform() = default;

    // The font file, opened for reading only, as raw bytes; never created.
    // Returns NO_FILE on failure.
    virtual FileHandle open_font_file(const char* path) = 0;
    // The font file again, for the conversion pass. A file that reads only
    // once, such as a named pipe whose writer has gone, must open at once and
    // read as empty rather than wait for another writer.
    virtual FileHandle reopen_font_file(const char* path) { return open_font_file(path); }
    // Reads up to `count` bytes: the count read, 0 at the end, -1 on failure.
    virtual int read_font_file(FileHandle file, unsigned char* buffer, int count) = 0;
    virtual void close_font_file(FileHandle file) = 0;
    // Whether `name`, with links followed, is the very file open as `file`:
    // different when `name` does not exist, unknown (with the error kept for
    // last_error_text) when the system cannot tell.
    enum class Sameness { different, same, unknown };
    virtual Sameness is_same_file(FileHandle file, const char* name) = 0;

    // Creates the named output file in the current directory, or empties an
    // existing one. Returns NO_FILE on failure.
    virtual FileHandle create_output_file(const char* name) = 0;
    // Writes all `size` bytes unchanged; false on failure.
    virtual bool write_output_file(FileHandle file, const char* data, std::size_t size) = 0;
    // False when the data could not be put on disk.
    virtual bool close_output_file(FileHandle file) = 0;

    // The platform's text for the error that the latest failed call above left.
    virtual std::string last_error_text() = 0;
    // The platform's text for a file too large to handle.
    virtual std::string file_too_large_text() = 0;
    // Writes to the unbuffered standard error stream; '\n' ends a line.
    virtual void write_error(std::string_view text) = 0;
    // The program's path as the usage line shows it.
    virtual std::string program_path(const char* argv0) = 0;
};

// The platform the program runs on.
Platform& native_platform();

// The program's arguments, its name first, as the platform's calls above take
// names: main's own on POSIX; on Windows the wide command line in UTF-8, so
// that a name outside the ANSI code page reaches the file as typed.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace font2c
