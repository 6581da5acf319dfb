#include "check/source_check.h"

#include <map>
#include <string_view>

#include "check/source_damage.h"
#include "converter.h"
#include "core/failure.h"
#include "core/files.h"
#include "core/paths.h"
#include "font_source_format.h"
#include "inputs/character_reader.h"
#include "inputs/input_kinds.h"
#include "platform.h"

namespace font8 {
namespace {

// The font file is read through the native platform; each font source file
// that the writer closes is compared with the one in the folder and dropped,
// so memory holds one file's text at most. A file of the folder that cannot
// be read fails the close, which ends the conversion like a failed write.
class CheckingPlatform final : public font2c::Platform {
public:
    CheckingPlatform(System& system, std::string folder) : system_(system), folder_(std::move(folder)) {}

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
        const std::string path = path_in(folder_, name);
        if (system_.kind_of(path) == PathKind::missing) {
            first_difference_ = path + ": missing";
            return true;
        }
        std::string found;
        try {
            found = system_.read_whole_file(path);
        } catch (const Failure& failure) {
            unreadable_ = failure;
            return false;
        }
        if (const auto difference = describe_difference(expected, found, number)) {
            first_difference_ = path + ": " + *difference;
        }
        return true;
    }

    System& system_;
    std::string folder_;
    std::vector<std::string> names_;
    std::string text_;
    std::optional<std::string> first_difference_;
    std::optional<Failure> unreadable_;
};

}  // namespace

std::optional<std::string> check_font_sources(System& system, const std::string& font_file,
                                              const std::string& folder) {
    refuse_other_format(system, font_file);
    const std::map<std::int32_t, std::string> present = font_sources_in(system, folder);
    CheckingPlatform platform(system, folder);
    const font2c::ConversionResult result = font2c::convert(font_file.c_str(), platform);
    if (platform.unreadable()) throw *platform.unreadable();
    if (result.status != font2c::EXIT_CONVERTED) throw Failure(font_file, result.reports.front().reason);
    if (platform.first_difference()) return platform.first_difference();
    const auto extra = present.upper_bound(static_cast<std::int32_t>(platform.files_made()));
    if (extra != present.end()) return path_in(folder, extra->second) + ": extra file";
    return std::nullopt;
}

}  // namespace font8
