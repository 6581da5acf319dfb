// The platform layer on Windows: file handles, GetLastError and FormatMessageA.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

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

static_assert(windows::ATTRIBUTE_READONLY == FILE_ATTRIBUTE_READONLY);
static_assert(windows::ATTRIBUTE_HIDDEN == FILE_ATTRIBUTE_HIDDEN);
static_assert(windows::ATTRIBUTE_SYSTEM == FILE_ATTRIBUTE_SYSTEM);
static_assert(windows::ATTRIBUTE_ARCHIVE == FILE_ATTRIBUTE_ARCHIVE);
static_assert(windows::ATTRIBUTE_NORMAL == FILE_ATTRIBUTE_NORMAL);
static_assert(windows::NO_ATTRIBUTES == INVALID_FILE_ATTRIBUTES);
static_assert(sizeof(FILE_ID_128::Identifier) == sizeof(windows::FileIdentity::id));

}  // namespace

windows::FileIdentities windows::file_identities(void* handle) {
    return windows::file_identities<FILE_ID_INFO, BY_HANDLE_FILE_INFORMATION>(
        [handle](FILE_ID_INFO& info) {
            return GetFileInformationByHandleEx(handle, FileIdInfo, &info, sizeof info) != 0;
        },
        [handle](BY_HANDLE_FILE_INFORMATION& info) {
            return GetFileInformationByHandle(handle, &info) != 0;
        });
}

namespace {

class WindowsPlatform final : public Platform {
public:
    FileHandle open_font_file(const char* path) override {
        return opened(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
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
        const HANDLE named = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (named == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Sameness::different;
            error_ = error;
            return Sameness::unknown;
        }
        const std::optional<bool> same =
            windows::same_file(windows::file_identities(native(file)), windows::file_identities(named));
        if (!same) record_error();
        CloseHandle(named);
        if (!same) return Sameness::unknown;
        return *same ? Sameness::same : Sameness::different;
    }

    FileHandle create_output_file(const char* name) override {
        const DWORD attributes = windows::creation_attributes(GetFileAttributesA(name));
        return opened(
            CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, attributes, nullptr));
    }

    bool write_output_file(FileHandle file, const char* data, std::size_t size) override {
        while (size > 0) {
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
        std::string text = error_text(error_);
        return text.empty() ? "error " + std::to_string(error_) : text;
    }

    std::string file_too_large_text() override {
        // Not every system has a message for this code (Wine has none).
        std::string text = error_text(ERROR_FILE_TOO_LARGE);
        return text.empty() ? "File too large" : text;
    }

    // Standard error is an unbuffered text stream: each '\n' reaches it as CR LF.
    void write_error(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }

    // The full path of the running executable, whatever name was typed.
    std::string program_path(const char* argv0) override {
        std::string path = windows::module_path(
            [](char* buffer, std::uint32_t size) { return GetModuleFileNameA(nullptr, buffer, size); });
        return path.empty() ? argv0 : path;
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

    // The system's message for an error code, without its line end; empty
    // when it has none.
    static std::string error_text(DWORD code) {
        char text[512];
        DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      code, 0, text, sizeof text, nullptr);
        while (length > 0 &&
               (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' ')) {
            --length;
        }
        return {text, length};
    }

    DWORD error_ = 0;
};

}  // namespace

Platform& native_platform() {
    static WindowsPlatform platform;
    return platform;
}

}  // namespace font2c
