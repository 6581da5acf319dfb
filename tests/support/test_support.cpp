/*
 * Gives tests scratch directories, file helpers, repeatable font data and a check of generated C
 * sources by a real C compiler. The check compiles each source alone, then builds and runs a small
 * program that includes them all and dumps their arrays, and compares the dump with the expected
 * bytes. Its steps pass data through files in the tested directory, so that directory must be
 * writable.
 */
#include "test_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

namespace font2c::testing {
namespace {

constexpr std::size_t FONT_SOURCE_BYTES = 16384;
// Three rows of eight 0xFF bytes.
constexpr std::size_t TRAILER_BYTES = 24;

std::string c_compiler() {
    const char* cc = std::getenv("CC");
    // An empty CC counts as unset. The value goes unquoted into a shell command, so it may carry
    // arguments as well.
    return cc != nullptr && *cc != '\0' ? cc : "cc";
}

// Runs a shell command in `dir`; its output goes to `log`.
bool run_in(const std::filesystem::path& dir, const std::string& command, const std::string& log) {
    // The cd happens in the child shell, so the test process keeps its own working directory, and
    // `log` is relative to `dir`. Each run overwrites the log it names.
    const std::string line = "cd '" + dir.string() + "' && " + command + " >" + log + " 2>&1";
    return std::system(line.c_str()) == 0;
}

std::string array_name(const std::string& file_name) {
    // Cuts at the first dot: font01.c gives j_font01.
    return "j_" + file_name.substr(0, file_name.find('.'));
}

// Including the sources, rather than linking them, lets sizeof see each array's full size.
std::string dumper_source(const std::vector<std::string>& names) {
    std::ostringstream out;
    out << "#include <stdio.h>\n";
    for (const auto& name : names) out << "#include \"" << name << "\"\n";
    out << "static void dump(const unsigned char *a, size_t n) {\n"
           "    printf(\"%lu\\n\", (unsigned long)n);\n"
           "    fwrite(a, 1, n, stdout);\n"
           "}\n"
           "int main(void) {\n";
    for (const auto& name : names) {
        out << "    dump(" << array_name(name) << ", sizeof " << array_name(name) << ");\n";
    }
    out << "    return 0;\n}\n";
    return out.str();
}

// Splits the dumper's output: a decimal size and a line feed before each array.
std::vector<std::string> split_dump(const std::string& dump) {
    std::vector<std::string> arrays;
    std::size_t at = 0;
    while (at < dump.size()) {
        const std::size_t end_of_size = dump.find('\n', at);
        // The size tells where an array ends, since its bytes may themselves contain line feeds.
        // In "2\nAB3\nCDE" the first array is AB and the next size starts at offset 4.
        const std::size_t size = std::stoul(dump.substr(at, end_of_size - at));
        arrays.push_back(dump.substr(end_of_size + 1, size));
        at = end_of_size + 1 + size;
    }
    return arrays;
}

}  // namespace

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "font2c-test-XXXXXX").string();
    // mkdtemp creates the directory and writes the chosen name over the X's, so it needs a
    // modifiable string.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> file_names(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::transform(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator(),
                   std::back_inserter(names),
                   [](const auto& entry) { return entry.path().filename().string(); });
    // Directory iteration has no specified order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// The same seed repeats the same bytes with one standard library; another may map the generator's
// numbers differently.
std::string font_bytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(byte(random)); });
    const char specials[] = {'\x0D', '\x0A', '\x1A'};
    // Plants carriage return, line feed and 0x1A in turn at offsets 0, 97, 194 and so on, as
    // text-mode file handling on some systems alters or stops at these.
    for (std::size_t i = 0; i < size; i += 97) bytes[i] = specials[(i / 97) % 3];
    return bytes;
}

std::vector<std::string> font_source_names(int count) {
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "font%02d.c", n);
        names.emplace_back(name);
    }
    return names;
}

std::vector<std::string> expected_arrays(const std::string& font, bool complete) {
    std::vector<std::string> arrays;
    for (std::size_t at = 0; at < font.size(); at += FONT_SOURCE_BYTES) {
        arrays.push_back(font.substr(at, FONT_SOURCE_BYTES));
    }
    // The trailer joins the last array instead of starting a new one: a complete font of 16384
    // bytes gives one array of 16408. An empty font gives no arrays, so there is nothing to
    // extend.
    if (complete && !arrays.empty()) arrays.back().append(TRAILER_BYTES, '\xFF');
    return arrays;
}

::testing::AssertionResult arrays_compile_and_match(const std::filesystem::path& dir,
                                                    const std::vector<std::string>& names,
                                                    const std::vector<std::string>& expected) {
    const std::string cc = c_compiler();
    for (const auto& name : names) {
        // With -Werror, a mere warning in a source fails the check.
        const std::string command = cc + " -std=c99 -Wall -Wextra -pedantic -Werror -c ";
        if (!run_in(dir, command + name + " -o oracle.o", "oracle.log")) {
            return ::testing::AssertionFailure() << name << " does not compile:\n"
                                                 << read_file(dir / "oracle.log");
        }
    }
    write_file(dir / "oracle_dumper.c", dumper_source(names));
    // The dumper runs only if it was built, and its output goes to a separate file so that the log
    // keeps the compiler's messages.
    if (!run_in(dir, cc + " -std=c99 -o oracle_dumper oracle_dumper.c", "oracle.log") ||
        !run_in(dir, "./oracle_dumper", "oracle.dump")) {
        return ::testing::AssertionFailure() << "dumper failed:\n" << read_file(dir / "oracle.log");
    }
    const std::vector<std::string> arrays = split_dump(read_file(dir / "oracle.dump"));
    // Equal counts keep expected[i] in range below; names[i] is in range because the dumper writes
    // one array per name.
    if (arrays.size() != expected.size()) {
        return ::testing::AssertionFailure() << arrays.size() << " arrays, expected " << expected.size();
    }
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        if (arrays[i] != expected[i]) {
            return ::testing::AssertionFailure()
                   << "array of " << names[i] << " differs: " << arrays[i].size() << " bytes, expected "
                   << expected[i].size();
        }
    }
    // Reached only on success, leaving the directory without the check's own files; after a
    // failure they stay beside the sources.
    for (const char* scratch :
         {"oracle.o", "oracle.log", "oracle.dump", "oracle_dumper.c", "oracle_dumper"}) {
        std::filesystem::remove(dir / scratch);
    }
    return ::testing::AssertionSuccess();
}

void write_files(const std::filesystem::path& dir, const std::map<std::string, std::string>& files) {
    for (const auto& [name, text] : files) write_file(dir / name, text);
}

}  // namespace font2c::testing
