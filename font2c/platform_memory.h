// A platform whose files live in memory: the web page's, which has no disk
// for the programs to reach, and a stand-in that tests read back.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform.h"

namespace font2c {

// Files by path; a folder is there while a file lies beneath it. Every path
// is taken from one current folder, the root: "a", "./a", "/a" and "b/../a"
// name one file.
class MemoryFiles {
public:
    // `path` as this store keys it: its parts joined by '/', without "."
    // or "..", "" for the root.
    static std::string key_of(std::string_view path);

    // The bytes of the file at `path`; null when there is none.
    const std::string* find(std::string_view path) const;
    // Creates or replaces the file at `path`; false, storing nothing, when
    // `path` is the root or a folder, or a file stands where a folder of it
    // should be.
    bool put(std::string_view path, std::string bytes);
    // Appends to an existing file.
    void append(std::string_view path, std::string_view bytes);
    bool remove(std::string_view path);
    bool is_folder(std::string_view path) const;
    // The names of the files and folders directly in `folder`.
    std::vector<std::string> names_in(std::string_view folder) const;
    // Every file's key.
    std::vector<std::string> paths() const;
    void clear() { files_.clear(); }

private:
    std::map<std::string, std::string, std::less<>> files_;
};

// font2c's platform over a MemoryFiles: what the converter writes lands in
// the store, and what it says on standard error in `errors()`.
class MemoryPlatform final : public Platform {
public:
    explicit MemoryPlatform(MemoryFiles& files) : files_(files) {}

    FileHandle open_font_file(const char* path) override;
    int read_font_file(FileHandle file, unsigned char* buffer, int count) override;
    void close_font_file(FileHandle file) override { release(file); }
    Sameness is_same_file(FileHandle file, const char* name) override;
    FileHandle create_output_file(const char* name) override;
    bool write_output_file(FileHandle file, const char* data, std::size_t size) override;
    bool close_output_file(FileHandle file) override;
    std::string last_error_text() override;
    std::string file_too_large_text() override;
    void write_error(std::string_view text) override { errors_.append(text); }
    std::string program_path(const char* argv0) override { return argv0; }

    // What was written to standard error since the last call.
    std::string take_errors() { return std::exchange(errors_, {}); }

private:
    struct OpenFile {
        std::string key;
        std::size_t offset = 0;
    };

    FileHandle opened(std::string key);
    OpenFile* open_file(FileHandle file);
    void release(FileHandle file);
    FileHandle fail(int error);

    MemoryFiles& files_;
    std::vector<std::optional<OpenFile>> open_files_;
    std::string errors_;
    int error_ = 0;
};

// The store that the web page's programs share: font2c's platform and
// font8's system both keep their files in it.
MemoryFiles& browser_files();

}  // namespace font2c
