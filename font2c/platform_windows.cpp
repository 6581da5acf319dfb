// The platform layer on Windows: file handles, GetLastError and FormatMessageW.
// Names and texts are UTF-8 inside and UTF-16 at each call, so that no name is
// bent to the ANSI code page.
#include <windows.h>
// After <windows.h>, which it needs.
#include <shellapi.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"
#include "platform_windows.h"
#include "windows_rules.h"

namespace font2c {
namespace {

HANDLE native(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

FileHandle wrapped(HANDLE handle) {
    return reinterpret_cast<FileHandle>(handle);
}

// Attribute values pass unconverted between the system calls and creation_attributes in
// create_output_file, so both sets of constants must agree; a mismatch stops the build.
static_assert(windows::ATTRIBUTE_READONLY == FILE_ATTRIBUTE_READONLY);
static_assert(windows::ATTRIBUTE_HIDDEN == FILE_ATTRIBUTE_HIDDEN);
static_assert(windows::ATTRIBUTE_SYSTEM == FILE_ATTRIBUTE_SYSTEM);
static_assert(windows::ATTRIBUTE_ARCHIVE == FILE_ATTRIBUTE_ARCHIVE);
static_assert(windows::ATTRIBUTE_NORMAL == FILE_ATTRIBUTE_NORMAL);
static_assert(windows::NO_ATTRIBUTES == INVALID_FILE_ATTRIBUTES);
static_assert(sizeof(FILE_ID_128::Identifier) == sizeof(windows::FileIdentity::id));

}  // namespace

windows::FileIdentities windows::file_identities(void* handle) {
    // The explicit template arguments select the template of the same name, not this function
    // again. It receives two queries, one for the 128-bit file ID and one for the older file
    // index, each telling whether it succeeded.
    return windows::file_identities<FILE_ID_INFO, BY_HANDLE_FILE_INFORMATION>(
        [handle](FILE_ID_INFO& info) {
            return GetFileInformationByHandleEx(handle, FileIdInfo, &info, sizeof info) != 0;
        },
        [handle](BY_HANDLE_FILE_INFORMATION& info) {
            return GetFileInformationByHandle(handle, &info) != 0;
        });
}

std::wstring windows::wide(std::string_view utf8) {
    return utf16_from_utf8<wchar_t>(utf8);
}

std::string windows::utf8(std::wstring_view text) {
    return utf8_from_utf16(text);
}

std::string windows::error_text(unsigned long code) {
    std::array<wchar_t, 512> text{};
    // FORMAT_MESSAGE_IGNORE_INSERTS leaves placeholders such as %1 in the text, as no arguments
    // are given to fill them. On failure the length is 0 and the result is an empty string, for
    // which the callers below put their own words.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                  0, text.data(), static_cast<DWORD>(text.size()), nullptr);
    while (length > 0 && (text[length - 1] == L'\n' || text[length - 1] == L'\r' || text[length - 1] == L' '))
        --length;
    return utf8({text.data(), length});
}

bool windows::write_standard_error(std::string_view text) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == INVALID_HANDLE_VALUE || error == nullptr) return false;
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, and a console takes UTF-16 and so does not
    // depend on its code page. A file or pipe gets the UTF-8 bytes as they are.
    if (GetConsoleMode(error, &mode) != 0) {
        const std::wstring wide_text = wide(text);
        DWORD written = 0;
        return WriteConsoleW(error, wide_text.data(), static_cast<DWORD>(wide_text.size()), &written,
                             nullptr) != 0;
    }
    while (!text.empty()) {
        DWORD written = 0;
        if (WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) == 0 ||
            written == 0)
            return false;
        text.remove_prefix(written);
    }
    return true;
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    // Only when the split fails do main's own arguments serve instead.
    if (words == nullptr) return {argv, argv + argc};
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) arguments.push_back(windows::utf8(words[i]));
    // The words lie in one block from CommandLineToArgvW, freed once they have been copied as
    // UTF-8.
    LocalFree(static_cast<HLOCAL>(words));
    return arguments;
}

namespace {

// Keeps the code of the latest recorded failure in error_ for last_error_text. reopen_font_file is
// inherited, so the conversion pass opens the font file just as the first pass did.
class WindowsPlatform final : public Platform {
public:
    FileHandle open_font_file(const char* path) override {
        // Sharing for writing lets the open succeed while another program has the file open to
        // write.
        return opened(CreateFileW(windows::wide(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    }

    int read_font_file(FileHandle file, unsigned char* buffer, int count) override {
        DWORD read = 0;
        if (ReadFile(native(file), buffer, static_cast<DWORD>(count), &read, nullptr) != 0) {
            return static_cast<int>(read);
        }
        // A pipe whose writer has gone has reached its end.
        if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
        record_error();
        return -1;
    }

    void close_font_file(FileHandle file) override { CloseHandle(native(file)); }

    Sameness is_same_file(FileHandle file, const char* name) override {
        // Access 0 asks for no right to the contents, which the identity query does not need.
        // FILE_FLAG_BACKUP_SEMANTICS lets the name of a folder open as well.
        const HANDLE named = CreateFileW(windows::wide(name).c_str(), 0,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (named == INVALID_HANDLE_VALUE) {
            // Kept in a local first: a missing file or folder is an answer, not a failure, and
            // leaves error_ alone.
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Sameness::different;
            error_ = error;
            return Sameness::unknown;
        }
        const std::optional<bool> same =
            windows::same_file(windows::file_identities(native(file)), windows::file_identities(named));
        // Must precede CloseHandle, which may replace the last error.
        if (!same) record_error();
        CloseHandle(named);
        if (!same) return Sameness::unknown;
        return *same ? Sameness::same : Sameness::different;
    }

    FileHandle create_output_file(const char* name) override {
        const std::wstring wide_name = windows::wide(name);
        // CREATE_ALWAYS is refused on an existing hidden or system file unless the call names
        // those attributes, so the current ones are fetched first. For a name without a file the
        // lookup returns INVALID_FILE_ATTRIBUTES.
        const DWORD attributes = windows::creation_attributes(GetFileAttributesW(wide_name.c_str()));
        return opened(CreateFileW(wide_name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  attributes, nullptr));
    }

    bool write_output_file(FileHandle file, const char* data, std::size_t size) override {
        while (size > 0) {
            // WriteFile counts in 32 bits: a size of 0x100000000 would be cut to 0. Pieces of at
            // most 0x40000000 avoid that; 0x50000000 bytes go as 0x40000000 and then 0x10000000.
            const DWORD chunk = size < 0x40000000 ? static_cast<DWORD>(size) : 0x40000000;
            DWORD written = 0;
            if (WriteFile(native(file), data, chunk, &written, nullptr) == 0 || written == 0) {
                record_error();
                return false;
            }
            data += written;
            size -= written;
        }
        return true;
    }

    bool close_output_file(FileHandle file) override {
        if (CloseHandle(native(file)) == 0) {
            record_error();
            return false;
        }
        return true;
    }

    std::string last_error_text() override {
        std::string text = windows::error_text(error_);
        // A code without a system message, say 99999, reads "error 99999".
        return text.empty() ? "error " + std::to_string(error_) : text;
    }

    std::string file_too_large_text() override {
        // Not every system has a message for this code (Wine has none).
        std::string text = windows::error_text(ERROR_FILE_TOO_LARGE);
        return text.empty() ? "File too large" : text;
    }

    // Each line ends in CR LF, as Windows programs end them in a file or a
    // pipe; a console takes either.
    void write_error(std::string_view text) override {
        // The result is dropped, since a failure of standard error has nowhere to be reported;
        // error_ stays as it was.
        windows::write_standard_error(windows::with_crlf_line_ends(text));
    }

    // The full path of the running executable, whatever name was typed.
    std::string program_path(const char* argv0) override {
        // The length is not known ahead, and GetModuleFileNameW truncates a path that does not
        // fit, so module_path is given the call together with a choice of buffer and size. The
        // typed name in argv0 serves when no path comes back.
        const std::wstring path = windows::module_path<wchar_t>(
            [](wchar_t* buffer, std::uint32_t size) { return GetModuleFileNameW(nullptr, buffer, size); });
        return path.empty() ? argv0 : windows::utf8(path);
    }

private:
    void record_error() { error_ = GetLastError(); }

    FileHandle opened(HANDLE handle) {
        if (handle == INVALID_HANDLE_VALUE) {
            record_error();
            return NO_FILE;
        }
        return wrapped(handle);
    }

    DWORD error_ = 0;
};

}  // namespace

Platform& native_platform() {
    static WindowsPlatform platform;
    return platform;
}

}  // namespace font2c
