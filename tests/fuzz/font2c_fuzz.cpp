// libFuzzer target: the converter over the stand-in platform. The input
// chooses the font file's size and bytes, the lengths of the short reads, and
// where a read, a creation or a write fails or the font file changes; the
// oracle reads the font source files back and checks every byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "converter.h"
#include "fake_platform.h"
#include "font_source_writer.h"

namespace font2c::testing {
namespace {

// Aborts so that libFuzzer records the input as a crash. Being noreturn, it can also end
// parse_array, which has no return after its loop.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "oracle: %s\n", what.c_str());
    std::abort();
}

void check(bool condition, const std::string& what) {
    if (!condition) fail(what);
}

// Reads the input front to back; past its end every value is 0.
class InputReader {
public:
    // Keeps only the pointer, so the bytes must outlive the reader.
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint32_t take(int bytes) {
        std::uint32_t value = 0;
        // The first byte ends up highest: 0x01 0x02 gives 0x0102. Past the end zeros are shifted
        // in, so a lone last 0x12 taken as two bytes gives 0x1200.
        for (int i = 0; i < bytes; ++i) value = value << 8 | (at_ < size_ ? data_[at_++] : 0);
        return value;
    }
    std::string rest() { return {reinterpret_cast<const char*>(data_) + at_, size_ - std::min(at_, size_)}; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The input's first byte modulo count picks the fault, so count must stay last, and a value
// inserted before others changes what saved inputs do.
enum class Fault {
    none,
    size_read,
    conversion_read,
    creation,
    write,
    grew,
    shrank,
    first_open,
    second_open,
    count
};

struct Scenario {
    Fault fault;
    std::uint32_t where;  // a byte offset, or a font number
    std::string font;
    std::string second;  // what the conversion pass reads
};

Scenario scenario_from(InputReader& input) {
    Scenario s{};
    s.fault = static_cast<Fault>(input.take(1) % static_cast<unsigned>(Fault::count));
    s.where = input.take(3);
    // At most 65535 + 7 = 65542 bytes: four files of 16384 and 6 bytes in a fifth.
    const std::size_t size = input.take(2) + input.take(1) % 8;  // up to 5 files and a partial character
    const std::string pattern = input.rest();
    s.font.resize(size);
    // A short input still makes a long font: the pattern repeats, and without one each byte is the
    // low 8 bits of its index.
    for (std::size_t i = 0; i < size; ++i) {
        s.font[i] = pattern.empty() ? static_cast<char>(i) : pattern[i % pattern.size()];
    }
    s.second = s.font;
    // Grows by 1 to 100 bytes: where = 250 adds 51.
    if (s.fault == Fault::grew) s.second.append(1 + s.where % 100, '\x5A');
    // The remainder is below the font's size, so a font with bytes gets shorter by at least one.
    // An empty font stays empty, and the run is then expected to succeed.
    if (s.fault == Fault::shrank) s.second.resize(s.font.empty() ? 0 : s.where % s.font.size());
    return s;
}

struct Entries {
    std::string bytes;
    bool has_end_of_data = false;
};

// The array of a font source file: its entries, read as C would, comments skipped.
Entries parse_array(const std::string& text, int font_number) {
    // For font 1, font01.c gives font01, and the opening looked for is that of j_font01.
    std::string array = font_source_name(font_number).c_str();
    array.resize(array.size() - 2);  // without ".c"
    const std::string opening = "unsigned char j_" + array + "[] = {\r\n";
    const std::size_t start = text.find(opening);
    check(start != std::string::npos, "array opening of font " + std::to_string(font_number));
    Entries entries;
    // Searched for in the whole text, since the loop below skips comments and would pass over it.
    entries.has_end_of_data = text.find("/* END OF DATA */") != std::string::npos;
    std::size_t at = start + opening.size();
    // True from an entry to its comma. The closing brace does not look at it, so the last entry
    // may have a comma or none.
    bool after_entry = false;
    while (at < text.size()) {
        // Comments are tested first, so that a 0x or a comma inside one is not taken for data.
        if (text.compare(at, 2, "//") == 0) {
            at = text.find("\r\n", at);
            check(at != std::string::npos, "line comment without a line end");
        } else if (text.compare(at, 2, "/*") == 0) {
            at = text.find("*/", at);
            check(at != std::string::npos, "unclosed comment");
            at += 2;
        } else if (text.compare(at, 2, "0x") == 0) {
            check(!after_entry, "two entries without a comma");
            check(at + 4 <= text.size(), "cut entry");
            entries.bytes.push_back(static_cast<char>(std::stoul(text.substr(at + 2, 2), nullptr, 16)));
            at += 4;
            after_entry = true;
        } else if (text[at] == ',') {
            check(after_entry, "comma without an entry");
            after_entry = false;
            ++at;
        } else if (text[at] == '}') {
            check(text.compare(at, 5, "};   ") == 0 && at + 5 == text.size(), "array closing is not the end");
            return entries;
        } else {
            check(text[at] == ' ' || text[at] == '\r' || text[at] == '\n', "stray character");
            ++at;
        }
    }
    fail("array never closed");
}

// Rebuilds the two header lines from the font's total size. With 20000 bytes, font 2 starts at
// 16384 and holds 3616: codes 0x0800 - 0x09C3, 452 characters, 3KB. Divisions round down, so a
// partial character is not counted.
void check_header(const std::string& text, int font_number, std::int32_t total_size) {
    const std::int32_t start = (font_number - 1) * FONT_SOURCE_BYTES;
    const std::int32_t held = std::min(total_size - start, FONT_SOURCE_BYTES);
    char expected[128];
    std::snprintf(expected, sizeof expected, "/* code: 0x%04X - 0x%04X */\r\n/* %4d characters, %2dKB */\r\n",
                  static_cast<unsigned>(start / 8), static_cast<unsigned>(start / 8 + held / 8 - 1), held / 8,
                  held / 1024);
    check(text.find(expected) != std::string::npos, "header counts of font " + std::to_string(font_number));
}

void run_and_check(const Scenario& s) {
    FakePlatform platform;
    platform.font = s.font;
    platform.font_on_second_open = s.second;
    platform.use_short_reads(s.where);
    const auto total = static_cast<std::int32_t>(s.font.size());
    // Rounds up: 16384 bytes need one file, 16385 need two, and an empty font needs none.
    const std::int32_t files_needed = (total + FONT_SOURCE_BYTES - 1) / FONT_SOURCE_BYTES;
    // Counted from 1: where = 7 with 5 files picks file 3. The 0 for an empty font avoids a modulo
    // by zero, and output_fails below is then false.
    const int failing_file = files_needed > 0 ? static_cast<int>(1 + s.where % files_needed) : 0;
    const std::string failing_name = font_source_name(failing_file).c_str();
    switch (s.fault) {
        case Fault::size_read:
            // The offset runs from 0 to total inclusive, so the failure can also strike at the end
            // of the file, after its last byte. The + 1 keeps the modulo valid for an empty font.
            platform.failing_read = FakePlatform::ReadFailure{1, s.where % (total + 1)};
            break;
        case Fault::conversion_read:
            platform.failing_read = FakePlatform::ReadFailure{2, s.where % (total + 1)};
            break;
        case Fault::creation:
            platform.uncreatable = {failing_name};
            break;
        case Fault::write:
            platform.unwritable = {failing_name};
            break;
        case Fault::first_open:
            platform.failing_open = 1;
            break;
        case Fault::second_open:
            platform.failing_open = 2;
            break;
        // A grown or shrunk font needs nothing set here: the second open already hands out the
        // changed bytes.
        default:
            break;
    }
    const char* argv[] = {"font2c", "font.fnt", nullptr};
    const std::int32_t status = convert_font_file(2, argv, platform);
    check(platform.open_files() == 0, "a file left open");

    // What the conversion pass could hand on, and what the run should say.
    std::int32_t readable = static_cast<std::int32_t>(std::min(s.second.size(), s.font.size()));
    // Only the bytes before the failing offset can have reached the output.
    if (s.fault == Fault::conversion_read)
        readable = std::min(readable, static_cast<std::int32_t>(platform.failing_read->offset));
    const bool opened = s.fault != Fault::first_open && s.fault != Fault::second_open;
    const bool measured = opened && s.fault != Fault::size_read;
    const bool output_fails = (s.fault == Fault::creation || s.fault == Fault::write) && files_needed > 0;
    // A failing conversion read counts even at offset total, where all bytes were readable. The
    // sizes are compared instead of the fault because shrinking an empty font changes nothing.
    const bool input_fails = s.fault == Fault::conversion_read || s.second.size() != s.font.size();
    // A scenario has one fault, so output and input failures do not meet here; a run that never
    // got to convert is ruled out first.
    const std::int32_t expected_status = !measured ? -1 : output_fails ? 1 : input_fails ? -1 : 0;
    check(status == expected_status, "status " + std::to_string(status) + ", expected " +
                                         std::to_string(expected_status) + "; " + platform.error_output);
    check((status == 0) == platform.error_output.empty(), "a report without a failure, or the other way");
    // A failed second open also lands here, so no font source file may be created before the font
    // file is open for conversion.
    if (!measured) {
        check(platform.files.empty(), "files written though the font file was never measured");
        return;
    }

    // Every byte once, in order, in the right file; the trailer only after a full conversion.
    const int files = static_cast<int>(platform.files.size());
    if (output_fails) {
        // If file 3 cannot be created, files 1 and 2 remain; if it cannot be written, it exists
        // too, but empty.
        check(files == (s.fault == Fault::creation ? failing_file - 1 : failing_file),
              "files written past the one that failed");
    }
    std::string seen;
    for (int n = 1; n <= files; ++n) {
        const auto file = platform.files.find(font_source_name(n).c_str());
        check(file != platform.files.end(), "font source files are not numbered from 1 without a gap");
        // The file that could not be written has no header or array to parse, so it must be the
        // last one and the loop stops.
        if (s.fault == Fault::write && n == failing_file) {
            check(n == files && file->second.empty(), "a file written after a write failure");
            break;
        }
        // The header is checked against the size at the first open, even if the font file changed
        // before the second.
        check_header(file->second, n, total);
        Entries entries = parse_array(file->second, n);
        const bool last = n == files;
        const bool trailer = last && status == 0;
        check(entries.has_end_of_data == trailer, "end-of-data trailer where it does not belong");
        if (trailer) {
            check(entries.bytes.size() >= 24 &&
                      entries.bytes.substr(entries.bytes.size() - 24) == std::string(24, '\xFF'),
                  "trailer without its 24 bytes 0xFF");
            // Removed so that seen holds the font's own bytes alone. Those may be 0xFF too, which
            // is why the trailer is recognised by its comment and not by its values.
            entries.bytes.resize(entries.bytes.size() - 24);
        }
        if (!last)
            check(entries.bytes.size() == FONT_SOURCE_BYTES,
                  "a file that is not the last holds other than 16384 bytes");
        seen += entries.bytes;
    }
    if (output_fails) {
        // After an output failure the bytes of the failed file are missing, so only an upper limit
        // holds; otherwise the count must be exact.
        check(seen.size() <= static_cast<std::size_t>(readable), "more bytes than were read");
    } else {
        check(seen.size() == static_cast<std::size_t>(readable),
              "bytes lost or added: " + std::to_string(seen.size()) + " of " + std::to_string(readable));
    }
    // The first font serves for changed ones too: growing only appends and shrinking only cuts the
    // end, so the shared bytes are equal.
    check(seen == s.font.substr(0, seen.size()), "bytes changed or out of order");
}

}  // namespace
}  // namespace font2c::testing

// Each call builds its own scenario and platform, so no state passes from one input to the next
// and a crash can be repeated from its input alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    font2c::testing::InputReader input(data, size);
    font2c::testing::run_and_check(font2c::testing::scenario_from(input));
    return 0;
}
