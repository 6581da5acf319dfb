#include "checker.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>

#include "converter.h"
#include "failure.h"
#include "files.h"
#include "font_source_reader.h"
#include "platform.h"

using font2c::code_text;
using font2c::FontSourceContents;
using font2c::FontSourceReading;
using font2c::read_font_source;

namespace font8 {
namespace {

// The line of font source file `number` that holds byte `offset` of
// `expected`, and what it holds: the header, the data line of a character,
// or the end of the array.
std::string line_at(std::string_view expected, std::int32_t number, std::size_t offset) {
    const auto line =
        1 + static_cast<std::size_t>(
                std::count(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    std::string text = "line " + std::to_string(line);
    const FontSourceReading reading = read_font_source(expected, number);
    if (reading.error) return text;  // font2c's own text: never the case
    const FontSourceContents& contents = reading.contents;
    const std::size_t data_lines = (contents.bytes.size() + 7) / 8;
    if (line < contents.first_data_line) return text + " (header)";
    if (line >= contents.first_data_line + data_lines) return text + " (end of the array)";
    const auto code =
        contents.header.first_code + static_cast<std::uint32_t>(line - contents.first_data_line);
    return text + " (character " + code_text(code) + ")";
}

// The font file is read through the native platform; each font source file
// that the writer closes is compared with the one in the folder and dropped,
// so memory holds one file's text at most. A file of the folder that cannot
// be read fails the close, which ends the conversion like a failed write.
class CheckingPlatform final : public font2c::Platform {
public:
    explicit CheckingPlatform(std::string folder) : folder_(std::move(folder)) {}

    font2c::FileHandle open_font_file(const char* path) override { return native().open_font_file(path); }
    font2c::FileHandle reopen_font_file(const char* path) override { return native().reopen_font_file(path); }
    int read_font_file(font2c::FileHandle file, unsigned char* buffer, int count) override {
        return native().read_font_file(file, buffer, count);
    }
    void close_font_file(font2c::FileHandle file) override { native().close_font_file(file); }
    // Nothing is written: no name can stand for the font file.
    Sameness is_same_file(font2c::FileHandle /*file*/, const char* /*name*/) override {
        return Sameness::different;
    }

    // One font source file is open at a time: its text gathers here.
    font2c::FileHandle create_output_file(const char* name) override {
        names_.emplace_back(name);
        text_.clear();
        return static_cast<font2c::FileHandle>(names_.size() - 1);
    }
    bool write_output_file(font2c::FileHandle /*file*/, const char* data, std::size_t size) override {
        text_.append(data, size);
        return true;
    }
    // The file is complete: compared with the one in the folder, then dropped.
    bool close_output_file(font2c::FileHandle file) override {
        const std::string& name = names_.at(static_cast<std::size_t>(file));
        bool readable = true;
        if (!first_difference_) {
            readable = compare(name, font2c::font_number_of_name(name).value_or(0), text_);
        }
        text_.clear();
        return readable;
    }

    std::string last_error_text() override {
        return unreadable_ ? unreadable_->what() : native().last_error_text();
    }
    std::string file_too_large_text() override { return native().file_too_large_text(); }
    // The converter's reports come back in its result.
    void write_error(std::string_view /*text*/) override {}
    std::string program_path(const char* argv0) override { return argv0; }

    std::size_t files_made() const { return names_.size(); }
    // The file of the folder that could not be read, and why.
    const std::optional<Failure>& unreadable() const { return unreadable_; }
    const std::optional<std::string>& first_difference() const { return first_difference_; }

private:
    static font2c::Platform& native() { return font2c::native_platform(); }

    // False when the file in the folder cannot be read.
    bool compare(const std::string& name, std::int32_t number, std::string_view expected) {
        const std::string path = folder_ == "." ? name : folder_ + "/" + name;
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 && errno == ENOENT) {
            first_difference_ = path + ": missing";
            return true;
        }
        std::string found;
        try {
            found = read_whole_file(path);
        } catch (const Failure& failure) {
            unreadable_ = failure;
            return false;
        }
        const auto [differs, _] = std::mismatch(expected.begin(), expected.end(), found.begin(), found.end());
        const auto offset = static_cast<std::size_t>(differs - expected.begin());
        if (offset == expected.size() && found.size() == expected.size()) return true;
        const bool cut_short = offset == found.size();
        first_difference_ = path + (cut_short ? ": ends early, at " : ": differs at ") +
                            line_at(expected, number, std::min(offset, expected.size() - 1));
        // A checkout that turned the line ends into LF is the likeliest cause.
        if (found.find('\r') == std::string::npos) *first_difference_ += ", its lines end in LF, not CR LF";
        return true;
    }

    std::string folder_;
    std::vector<std::string> names_;
    std::string text_;
    std::optional<std::string> first_difference_;
    std::optional<Failure> unreadable_;
};

// The names of the font source files in `folder`, by font number.
std::map<std::int32_t, std::string> font_sources_in(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) throw Failure(folder, std::strerror(errno));
    std::map<std::int32_t, std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (const auto number = font2c::font_number_of_name(entry->d_name))
            names.emplace(*number, entry->d_name);
    }
    ::closedir(dir);
    return names;
}

}  // namespace

std::optional<std::string> check_font_sources(const std::string& font_file, const std::string& folder) {
    const std::map<std::int32_t, std::string> present = font_sources_in(folder);
    CheckingPlatform platform(folder);
    const font2c::ConversionResult result = font2c::convert(font_file.c_str(), platform);
    if (platform.unreadable()) throw *platform.unreadable();
    if (result.status != font2c::EXIT_CONVERTED) throw Failure(font_file, result.reports.front().reason);
    if (platform.first_difference()) return platform.first_difference();
    const auto extra = present.upper_bound(static_cast<std::int32_t>(platform.files_made()));
    if (extra != present.end()) return (folder == "." ? "" : folder + "/") + extra->second + ": extra file";
    return std::nullopt;
}

}  // namespace font8
