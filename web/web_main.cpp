// The web page's way into the programs: files put into and taken from the
// memory that both programs keep their files in, a run of either program on
// its command line's words, and the pixel layouts, so that the page edits
// the pixels that font8 itself reads from a font file's bytes.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/program.h"
#include "converter.h"
#include "core/failure.h"
#include "inputs/input_kinds.h"
#include "inputs/pixel_layout.h"
#include "platform_memory.h"
#include "sheet/sheet_reader.h"
#include "system/system_memory.h"
#include "web/zip_archive.h"

namespace {

using emscripten::val;

// A copy of `bytes` that JavaScript owns.
val bytes_for_page(const std::string& bytes) {
    return val::global("Uint8Array")
        .new_(
            emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data())));
}

// A JavaScript Error with `message`, which the page can show: a C++
// exception would reach it as a bare number.
[[noreturn]] void throw_error(const std::string& message) {
    val::global("Error").new_(message).throw_();
}

font8::MemorySystem& font8_system() {
    return static_cast<font8::MemorySystem&>(font8::native_system());
}

font2c::MemoryPlatform& font2c_platform() {
    return static_cast<font2c::MemoryPlatform&>(font2c::native_platform());
}

// Runs "font8" or "font2c" on `arguments`, the words after the program's
// name: {status, output (bytes), errors (text)}.
val run(const std::string& program, const val& arguments) {
    std::vector<std::string> words = emscripten::vecFromJSArray<std::string>(arguments);
    words.insert(words.begin(), program);
    val result = val::object();
    if (program == "font8") {
        result.set("status", font8::run_program(font8_system(), std::move(words)));
        result.set("output", bytes_for_page(font8_system().take_output()));
        result.set("errors", font8_system().take_errors());
        return result;
    }
    std::vector<const char*> pointers;
    std::transform(words.begin(), words.end(), std::back_inserter(pointers),
                   [](const std::string& word) { return word.c_str(); });
    // As a POSIX system hands a process's status on: font2c's -1 is 255.
    const int status =
        font2c::convert_font_file(static_cast<int>(pointers.size()), pointers.data(), font2c_platform());
    result.set("status", status & 0xFF);
    result.set("output", bytes_for_page({}));
    result.set("errors", font2c_platform().take_errors());
    return result;
}

bool put_file(const std::string& path, const std::string& bytes) {
    return font2c::browser_files().put(path, bytes);
}

val file(const std::string& path) {
    const std::string* bytes = font2c::browser_files().find(path);
    return bytes == nullptr ? val::null() : bytes_for_page(*bytes);
}

bool remove_file(const std::string& path) {
    return font2c::browser_files().remove(path);
}

val file_paths() {
    val paths = val::array();
    for (const std::string& path : font2c::browser_files().paths()) paths.call<void>("push", path);
    return paths;
}

void remove_all_files() {
    font2c::browser_files().clear();
}

// A zip archive of the files at `paths`, each under its path.
val zip_of(const val& paths) {
    std::vector<font8::web::ZipEntry> entries;
    for (std::string& path : emscripten::vecFromJSArray<std::string>(paths)) {
        const std::string* bytes = font2c::browser_files().find(path);
        if (bytes == nullptr) throw_error(path + ": no such file");
        entries.push_back({std::move(path), *bytes});
    }
    try {
        return bytes_for_page(font8::web::zip_archive(entries));
    } catch (const std::exception& error) {
        throw_error(error.what());
    }
}

font8::PixelLayout layout_named(const std::string& name) {
    const auto layout = font8::parse_layout(name);
    if (!layout) throw_error("no pixel layout named " + name);
    return *layout;
}

// What font8 takes the file at `path` for, as its commands do: "font",
// "sheet", "font_sources" or "font_file".
std::string input_kind(const std::string& path) {
    switch (font8::kind_of_input(font8_system(), path)) {
        case font8::InputKind::font:
            return "font";
        case font8::InputKind::sheet:
            return "sheet";
        case font8::InputKind::font_sources:
            return "font_sources";
        case font8::InputKind::font_file:
            break;
    }
    return "font_file";
}

// The layout of the font file that build makes of the sheet at `path`: the
// one its font8 chunk tells, or without a chunk `layout_given`, as build
// takes --layout.
std::string sheet_layout(const std::string& path, const std::string& layout_given) {
    font8::SheetGuess guess;
    guess.layout = layout_named(layout_given);
    try {
        return std::string(font8::name_of(font8::read_sheet(font8_system(), path, guess).metadata.layout));
    } catch (const font8::Failure& failure) {
        throw_error(failure.file() + ": " + failure.what());
    }
}

// Every character's 8 bytes in `layout` turned into 8 pixel rows, the
// leftmost pixel in the most significant bit; a partial last character is
// left as it is.
val rows_of_font(const std::string& layout_name, const std::string& font) {
    const font8::PixelLayout layout = layout_named(layout_name);
    std::string rows = font;
    for (std::size_t at = 0; at + 8 <= rows.size(); at += 8) {
        std::array<std::uint8_t, 8> bytes{};
        std::copy_n(font.begin() + static_cast<std::ptrdiff_t>(at), 8, bytes.begin());
        const auto glyph = font8::rows_of(bytes, layout);
        std::copy(glyph.begin(), glyph.end(), rows.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return bytes_for_page(rows);
}

// The inverse: pixel rows into a font file's bytes in `layout`.
val font_of_rows(const std::string& layout_name, const std::string& rows) {
    const font8::PixelLayout layout = layout_named(layout_name);
    std::string font = rows;
    for (std::size_t at = 0; at + 8 <= font.size(); at += 8) {
        font8::Cell cell;
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(at), 8, cell.rows.begin());
        const auto bytes = font8::laid_out(cell, layout);
        std::copy(bytes.begin(), bytes.end(), font.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return bytes_for_page(font);
}

}  // namespace

EMSCRIPTEN_BINDINGS(font8_web) {
    emscripten::function("run", &run);
    emscripten::function("putFile", &put_file);
    emscripten::function("file", &file);
    emscripten::function("removeFile", &remove_file);
    emscripten::function("filePaths", &file_paths);
    emscripten::function("removeAllFiles", &remove_all_files);
    emscripten::function("zipOf", &zip_of);
    emscripten::function("inputKind", &input_kind);
    emscripten::function("sheetLayout", &sheet_layout);
    emscripten::function("rowsOfFont", &rows_of_font);
    emscripten::function("fontOfRows", &font_of_rows);
}
