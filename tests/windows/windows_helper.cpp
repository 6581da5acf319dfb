// Runs font2c.exe in situations that only a Windows program can set up, and
// prints its exit code as the signed 32-bit value that Windows keeps:
//
//   windows_helper start FONT2C_EXE COMMAND_LINE
//       starts FONT2C_EXE with COMMAND_LINE, whose first word is the name
//       that font2c was called by.
//   windows_helper hold FONT_FILE FONT2C_EXE
//       holds FONT_FILE open for writing, as a program still writing it would,
//       while font2c converts it.
//   windows_helper pipe NAME FONT_FILE FONT2C_EXE
//       serves the bytes of FONT_FILE on the named pipe \\.\pipe\NAME, once
//       for each pass, closing its end after the bytes, and has font2c
//       convert \\.\pipe\NAME.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "windows_helper: %s failed, error %lu\n", what, GetLastError());
    return 2;
}

std::wstring wide(const std::string& text) {
    std::wstring out(text.size() + 1, L'\0');
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()));
    out.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
    return out;
}

// Runs `exe` with `command_line` and this program's standard handles, and
// prints its exit code. (CreateProcessW: the ANSI call takes no path over
// 260 characters.)
int run_font2c(const std::string& exe, const std::string& command_line) {
    std::wstring wide_command_line = wide(command_line);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(wide(exe).c_str(), wide_command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       nullptr, &startup, &process) == 0) {
        return fail("CreateProcessW");
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("exit code %ld\n", static_cast<long>(static_cast<LONG>(code)));
    return 0;
}

std::string quoted(const std::string& argument) {
    return "\"" + argument + "\"";
}

int hold(const char* font_file, const char* exe) {
    const HANDLE held = CreateFileA(font_file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return fail("opening the font file for writing");
    const int result = run_font2c(exe, quoted(exe) + " " + quoted(font_file));
    CloseHandle(held);
    return result;
}

constexpr int PASSES = 2;

struct PipeService {
    HANDLE instances[PASSES];
    std::string bytes;
};

// Serves each pipe instance once: waits for font2c, writes the bytes, waits
// until they are read and closes, so that font2c's next read finds the pipe
// broken.
DWORD WINAPI serve(void* context) {
    const auto& service = *static_cast<const PipeService*>(context);
    for (const HANDLE instance : service.instances) {
        if (ConnectNamedPipe(instance, nullptr) == 0 && GetLastError() != ERROR_PIPE_CONNECTED) return 1;
        DWORD written = 0;
        WriteFile(instance, service.bytes.data(), static_cast<DWORD>(service.bytes.size()), &written,
                  nullptr);
        FlushFileBuffers(instance);
        CloseHandle(instance);
    }
    return 0;
}

int pipe(const char* name, const char* font_file, const char* exe) {
    PipeService service{};
    if (std::FILE* file = std::fopen(font_file, "rb")) {
        char block[4096];
        std::size_t count = 0;
        while ((count = std::fread(block, 1, sizeof block, file)) > 0) service.bytes.append(block, count);
        std::fclose(file);
    } else {
        return fail("reading the font file");
    }
    const std::string path = std::string("\\\\.\\pipe\\") + name;
    for (HANDLE& instance : service.instances) {
        instance = CreateNamedPipeA(path.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, PASSES,
                                    65536, 65536, 0, nullptr);
        if (instance == INVALID_HANDLE_VALUE) return fail("CreateNamedPipeA");
    }
    // The server runs beside font2c; it is left behind if font2c stops early.
    const HANDLE server = CreateThread(nullptr, 0, serve, &service, 0, nullptr);
    if (server == nullptr) return fail("CreateThread");
    const int result = run_font2c(exe, quoted(exe) + " " + quoted(path));
    std::fflush(stdout);
    ExitProcess(static_cast<UINT>(result));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "start") == 0) return run_font2c(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "hold") == 0) return hold(argv[2], argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "pipe") == 0) return pipe(argv[2], argv[3], argv[4]);
    std::fprintf(stderr,
                 "usage: windows_helper start FONT2C_EXE COMMAND_LINE | hold FONT_FILE FONT2C_EXE | pipe "
                 "NAME FONT_FILE FONT2C_EXE\n");
    return 2;
}
