// font8's system on Windows: wide-character paths, handles, GetLastError,
// moves into place and the console's control events. Inside, text is UTF-8;
// paths become UTF-16 at each call, so that no name is bent to a code page
// (the conversions and standard error are font2c's, for both programs).
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/failure.h"
#include "core/files.h"
#include "core/windows_path_rules.h"
#include "platform.h"
#include "platform_windows.h"
#include "system/system.h"

namespace font8 {
namespace {

using font2c::windows::utf8;
using font2c::windows::wide;

// The system's words for an error code, without the line end.
std::string error_text(DWORD code) {
    const std::string text = font2c::windows::error_text(code);
    return text.empty() ? "error " + std::to_string(code) : text;
}

std::string system_reason() {
    return error_text(GetLastError());
}

// A handle closed however its use ends.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (is_open()) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

HANDLE open_for_reading(const std::string& path) {
    return CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool is_disk_file(HANDLE handle) {
    return GetFileType(handle) == FILE_TYPE_DISK;
}

std::string read_whole_file(const std::string& path) {
    const Handle file(open_for_reading(path));
    if (!file.is_open()) throw Failure(path, system_reason());
    std::string bytes;
    LARGE_INTEGER size{};
    if (is_disk_file(file.get()) && GetFileSizeEx(file.get(), &size) != 0) {
        // A file tells its size: one beyond the limit is refused unread.
        if (static_cast<std::uint64_t>(size.QuadPart) > INPUT_LIMIT) throw Failure(path, OVER_INPUT_LIMIT);
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    std::array<char, 65536> block{};
    for (;;) {
        DWORD count = 0;
        if (ReadFile(file.get(), block.data(), static_cast<DWORD>(block.size()), &count, nullptr) == 0) {
            // A pipe whose writer has gone has reached its end.
            if (GetLastError() == ERROR_BROKEN_PIPE) return bytes;
            throw Failure(path, system_reason());
        }
        if (count == 0) return bytes;
        // Anything else (a pipe, a device, a file still growing) stops at the limit.
        if (count > INPUT_LIMIT - bytes.size()) throw Failure(path, OVER_INPUT_LIMIT);
        bytes.append(block.data(), count);
    }
}

std::string start_of_regular_file(const std::string& path, std::size_t most) {
    if (windows::is_device_path(path)) return {};
    const Handle file(open_for_reading(path));
    if (!file.is_open() || !is_disk_file(file.get())) return {};
    std::string bytes(most, '\0');
    DWORD count = 0;
    if (ReadFile(file.get(), bytes.data(), static_cast<DWORD>(most), &count, nullptr) == 0) count = 0;
    bytes.resize(count);
    return bytes;
}

PathKind kind_of(const std::string& path) {
    if (windows::is_device_path(path)) return PathKind::other;
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::missing
                                                                              : PathKind::other;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::folder : PathKind::regular;
}

// A handle on a file or folder for asking its identity only.
HANDLE open_for_identity(const std::string& path) {
    return CreateFileW(wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool is_same_file(const std::string& output, const std::string& input) {
    const Handle input_file(open_for_identity(input));
    if (!input_file.is_open()) return false;
    if (output == STANDARD_OUTPUT) {
        const HANDLE standard_output = GetStdHandle(STD_OUTPUT_HANDLE);
        if (standard_output == INVALID_HANDLE_VALUE || standard_output == nullptr) return false;
        return font2c::windows::same_file(font2c::windows::file_identities(standard_output),
                                          font2c::windows::file_identities(input_file.get()))
            .value_or(false);
    }
    if (windows::is_device_path(output)) return false;
    const Handle output_file(open_for_identity(output));
    return output_file.is_open() &&
           font2c::windows::same_file(font2c::windows::file_identities(output_file.get()),
                                      font2c::windows::file_identities(input_file.get()))
               .value_or(false);
}

std::vector<std::string> names_in(const std::string& folder) {
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = windows::search_pattern_in(wide(folder));
    const HANDLE search =
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) throw Failure(folder, system_reason());
    std::vector<std::string> names;
    do {
        names.push_back(utf8(found.cFileName));
    } while (FindNextFileW(search, &found) != 0);
    const DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) {
        SetLastError(error);
        throw Failure(folder, system_reason());
    }
    return names;
}

// `path` from the root of its drive, with \\ between its parts: ReplaceFileW
// of Wine finds the folder of a file by its last \\, and fails for "x.fnt"
// or "out/x.fnt" where Windows' own succeeds. `path` itself when it cannot
// be made so.
std::wstring full_path(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

// The failure of a write: in the system's words where the C library kept
// its error code (_doserrno), else in errno's.
[[noreturn]] void throw_write_failure(const std::string& name) {
    if (_doserrno != 0) throw Failure(name, error_text(_doserrno));
    throw Failure(name, errno != 0 ? std::strerror(errno) : "cannot be written");
}

// Runs `write` on `stream` and flushes it: false with errno (and, for a
// failed system call, _doserrno) set on failure.
bool filled(std::FILE* stream, const std::function<bool(std::FILE*)>& write) {
    errno = 0;
    _doserrno = 0;
    return write(stream) && std::fflush(stream) == 0 && std::ferror(stream) == 0;
}

// Whether a write failed because the pipe's reader has gone.
bool reader_has_gone() {
    return _doserrno == ERROR_NO_DATA || _doserrno == ERROR_BROKEN_PIPE ||
           _doserrno == ERROR_PIPE_NOT_CONNECTED;
}

// A binary stream on `handle`, which it then owns; none on failure.
std::FILE* stream_on(HANDLE handle) {
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "wb");
    if (stream == nullptr) _close(fd);
    return stream;
}

// The one temporary file that may exist, for the console's control handler,
// which runs on a thread of its own: its name in fixed storage, its handle
// while it is open (the stream owns it), and the thread that writes it,
// guarded. The file is created, closed and moved with the lock held.
SRWLOCK temporary_lock = SRWLOCK_INIT;
std::array<wchar_t, 32768> temporary_name{};
bool temporary_exists = false;
HANDLE temporary_handle = INVALID_HANDLE_VALUE;
HANDLE temporary_writer = nullptr;

class TemporaryGuard {
public:
    TemporaryGuard() { AcquireSRWLockExclusive(&temporary_lock); }
    ~TemporaryGuard() { ReleaseSRWLockExclusive(&temporary_lock); }
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;
};

// Stops the thread that writes the temporary file where it is, so that its
// handle can be closed under it. SuspendThread only asks; reading the
// thread's context waits until it has stopped. (Wine stops a thread only
// outside its own locked sections.)
bool writer_stopped() {
    if (temporary_writer == nullptr || SuspendThread(temporary_writer) == static_cast<DWORD>(-1))
        return false;
    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    if (GetThreadContext(temporary_writer, &context) != 0) return true;
    ResumeThread(temporary_writer);
    return false;
}

// Removes the temporary file before the program ends. A file deleted while
// open keeps its name until its last handle is closed, and the handles of
// an ended program are closed by the system after it ends: Wine's server
// does so once it notices, when a POSIX parent may already have seen the
// program end and the name still there. So the writer is stopped, then its
// handle marks the file for deletion and, closed, takes the name with it;
// nothing done while the writer is stopped needs a lock it may hold (the
// heap's, the C library's). Where the writer cannot be stopped or the mark
// is refused, the name is deleted, to go when the handles close.
void remove_temporary_now() {
    if (!temporary_exists) return;
    if (temporary_handle != INVALID_HANDLE_VALUE && writer_stopped()) {
        FILE_DISPOSITION_INFO disposition{TRUE};
        if (SetFileInformationByHandle(temporary_handle, FileDispositionInfo, &disposition,
                                       sizeof(disposition)) != 0) {
            CloseHandle(temporary_handle);
            temporary_handle = INVALID_HANDLE_VALUE;
            temporary_exists = false;
            return;
        }
        ResumeThread(temporary_writer);
    }
    DeleteFileW(temporary_name.data());
    temporary_exists = false;
}

// Ctrl-C, Ctrl-Break, closing the console, logging off or shutting down: the
// temporary file goes. The lock is kept, so that no move starts after the
// removal. Ctrl-C and Ctrl-Break end the program here, with the status that
// Windows' default handler gives (Wine's gives 0, which would read as
// success); at once, as no other thread may run on with the streams it
// holds. For the others, the system ends the program.
BOOL WINAPI remove_temporary(DWORD event) {
    AcquireSRWLockExclusive(&temporary_lock);
    remove_temporary_now();
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return FALSE;
}

void install_removal_handler() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    SetConsoleCtrlHandler(remove_temporary, TRUE);
}

// A temporary file beside `target`, removed unless moved into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path, const std::wstring& target)
        : path_(path), target_(target) {
        install_removal_handler();
        const TemporaryGuard guard;
        HANDLE handle = INVALID_HANDLE_VALUE;
        for (unsigned attempt = 0; handle == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
            const std::wstring name = windows::temporary_name_for(target, GetCurrentProcessId(), attempt);
            if (name.size() >= temporary_name.size())
                throw Failure(path, error_text(ERROR_FILENAME_EXCED_RANGE));
            // Shared for deletion and open for it, so that the control
            // handler can remove it while it is open.
            handle = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle != INVALID_HANDLE_VALUE)
                std::copy(name.c_str(), name.c_str() + name.size() + 1, temporary_name.begin());
            else if (GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        if (handle == INVALID_HANDLE_VALUE) throw Failure(path, system_reason());
        temporary_exists = true;
        temporary_handle = handle;
        temporary_writer =
            OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, GetCurrentThreadId());
        stream_ = stream_on(handle);
        if (stream_ == nullptr) {
            const int error = errno;
            temporary_handle = INVALID_HANDLE_VALUE;  // closed by stream_on
            remove();
            throw Failure(path, std::strerror(error));
        }
    }
    ~TemporaryFile() {
        const TemporaryGuard guard;
        if (stream_ != nullptr) close_stream();
        remove();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::FILE* stream() const { return stream_; }

    // Closes the file and moves it into place: an existing file is replaced
    // with its attributes kept (hidden, archive, ...), as ReplaceFileW
    // does. Throws Failure.
    void close_and_move() {
        const TemporaryGuard guard;
        if (!close_stream()) throw_write_failure(path_);
        const bool replaced = GetFileAttributesW(target_.c_str()) != INVALID_FILE_ATTRIBUTES
                                  ? ReplaceFileW(target_.c_str(), temporary_name.data(), nullptr,
                                                 REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                                  : MoveFileExW(temporary_name.data(), target_.c_str(),
                                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        if (!replaced) throw Failure(path_, system_reason());
        temporary_exists = false;
    }

private:
    // With the lock held: the stream and its handle closed, and known so.
    bool close_stream() {
        std::FILE* closing = stream_;
        stream_ = nullptr;
        temporary_handle = INVALID_HANDLE_VALUE;
        return std::fclose(closing) == 0;
    }

    // With the lock held: the file gone, if it is still there.
    static void remove() {
        if (temporary_exists) DeleteFileW(temporary_name.data());
        temporary_exists = false;
        if (temporary_writer != nullptr) CloseHandle(temporary_writer);
        temporary_writer = nullptr;
    }

    std::string path_;
    std::wstring target_;
    std::FILE* stream_ = nullptr;
};

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// Standard output in binary mode: the bytes as written, no CR added. A
// console is switched to UTF-8 while font8 writes, so that show's block
// characters appear as such.
void write_standard_output(const std::function<bool(std::FILE*)>& write) {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    const bool console = is_console(GetStdHandle(STD_OUTPUT_HANDLE));
    const UINT code_page = GetConsoleOutputCP();
    if (console) SetConsoleOutputCP(CP_UTF8);
    const bool written = filled(stdout, write);
    if (console) SetConsoleOutputCP(code_page);
    // A filter whose reader has gone (`font8 show FILE | more`, quit early)
    // ends quietly, as by SIGPIPE elsewhere; Windows has no such signal, so
    // with the status of trouble. Standard output has no temporary file.
    if (!written && reader_has_gone()) std::_Exit(EXIT_TROUBLE);
    if (!written) throw_write_failure(std::string(STANDARD_OUTPUT_NAME));
}

// A device (NUL, CON, COM1, \\.\...): written where it is, never replaced.
void write_in_place(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    const HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw Failure(path, system_reason());
    std::FILE* stream = stream_on(handle);
    if (stream == nullptr) throw Failure(path, std::strerror(errno));
    const bool written = filled(stream, write);
    const int write_error = errno;
    const bool closed = std::fclose(stream) == 0;
    if (!written) errno = write_error;
    if (!written || !closed) throw_write_failure(path);
}

void write_output(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    if (path == STANDARD_OUTPUT) return write_standard_output(write);
    if (windows::is_device_path(path)) return write_in_place(path, write);
    const std::wstring target = full_path(wide(path));
    // A read-only file is left as it is, as a user who made it so expects.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        throw Failure(path, READ_ONLY_OUTPUT);
    TemporaryFile file(path, target);
    if (!filled(file.stream(), write)) throw_write_failure(path);
    file.close_and_move();
}

class WindowsSystem final : public System {
public:
    std::string read_whole_file(const std::string& path) override { return font8::read_whole_file(path); }
    std::string start_of_regular_file(const std::string& path, std::size_t most) override {
        return font8::start_of_regular_file(path, most);
    }
    PathKind kind_of(const std::string& path) override { return font8::kind_of(path); }
    bool is_same_file(const std::string& output, const std::string& input) override {
        return font8::is_same_file(output, input);
    }
    std::vector<std::string> names_in(const std::string& folder) override { return font8::names_in(folder); }
    void write_output(const std::string& path, const std::function<bool(std::FILE*)>& write) override {
        font8::write_output(path, write);
    }
    bool standard_output_shows_blocks() override {
        const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
        if (!is_console(output)) return true;  // a file or a pipe gets the bytes of every block
        CONSOLE_FONT_INFOEX font{};
        font.cbSize = sizeof(font);
        const bool known = GetCurrentConsoleFontEx(output, FALSE, &font) != 0;
        return windows::console_shows_blocks(known, font.FontFamily);
    }
    bool write_standard_error(std::string_view text) override {
        return font2c::windows::write_standard_error(text);
    }
    // Windows has neither SIGPIPE nor SIGXFSZ: a failed write is reported already.
    void report_write_signals_as_failures() override {}
    // The command line as typed, in UTF-8, whatever the ANSI code page.
    std::vector<std::string> arguments(int argc, char** argv) override {
        return font2c::program_arguments(argc, argv);
    }
};

}  // namespace

System& native_system() {
    static WindowsSystem system;
    return system;
}

}  // namespace font8
