// libFuzzer target: the converter over the stand-in platform. The input
// chooses the font file's size and bytes, the lengths of the short reads, and
// where a read, a creation, a write or a close fails or the font file
// changes. The oracle reads the font source files back and checks every
// byte: once, in order, in the right file, the trailer only where due, and
// each file's text against the layout stated in tests/support/expected_layout.cpp.
//
// Most inputs ask for a small font, so that a run takes well under a
// millisecond; some ask for sizes around the file boundaries or anywhere up to
// five files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "converter.h"
#include "expected_layout.h"
#include "fake_platform.h"
#include "font_source_reader.h"
#include "font_source_writer.h"

namespace font2c::testing {
namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "oracle: %s\n", what.c_str());
    std::abort();
}

void check(bool condition, const char* what) {
    if (!condition) fail(what);
}

// Reads a font source file back with the reader of font source files, which
// checks it against the format: the array's entries and the trailer, or an
// error. Every file but the last was written whole.
font2c::FontSourceContents read_back(const std::string& text, int font_number,
                                     font2c::FontSourcePlace place) {
    font2c::FontSourceReading reading = font2c::read_font_source(text, font_number, place);
    if (reading.error) {
        fail("font" + std::to_string(font_number) + ".c line " + std::to_string(reading.error->line) + ": " +
             reading.error->reason);
    }
    check(reading.contents.crlf_line_ends, "a line end other than CR LF");
    return std::move(reading.contents);
}

// Reads the input front to back; past its end every value is 0.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint32_t take(int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | (at_ < size_ ? data_[at_++] : 0);
        return value;
    }
    std::string rest() { return {reinterpret_cast<const char*>(data_) + at_, size_ - std::min(at_, size_)}; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

enum class Fault {
    none,
    size_read,
    conversion_read,
    creation,
    write,
    close,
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

constexpr std::size_t FILE_BYTES = FONT_SOURCE_BYTES;

// Small most of the time: three in four up to 65 characters, most of the
// rest up to two code comment intervals. One in 64 ends near the first file
// boundary, one in 256 anywhere up to five files and a partial character:
// 16 KB of font take some 10 ms here, as much as a hundred small ones. The
// kind is mixed from two bytes, so that the values that mutations favour
// (0x00, 0xFF, 0x7F...) do not pick the rare large sizes.
std::size_t font_size_from(InputReader& input) {
    const std::uint32_t kind = (input.take(2) * 2654435761U) >> 24;
    const std::uint32_t value = input.take(3);
    if (kind < 192) return value % 521;
    if (kind < 251) return value % (2 * 2048 + 9);
    if (kind < 255) return FILE_BYTES - 64 + value % 129;
    return value % (5 * FILE_BYTES + 8);
}

Scenario scenario_from(InputReader& input) {
    Scenario s{};
    s.fault = static_cast<Fault>(input.take(1) % static_cast<unsigned>(Fault::count));
    s.where = input.take(3);
    const std::size_t size = font_size_from(input);
    const std::string pattern = input.rest();
    s.font.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        s.font[i] = pattern.empty() ? static_cast<char>(i) : pattern[i % pattern.size()];
    }
    s.second = s.font;
    if (s.fault == Fault::grew) s.second.append(1 + s.where % 100, '\x5A');
    if (s.fault == Fault::shrank) s.second.resize(s.font.empty() ? 0 : s.where % s.font.size());
    return s;
}

void run_and_check(const Scenario& s) {
    FakePlatform platform;
    platform.font = s.font;
    platform.font_on_second_open = s.second;
    platform.use_short_reads(s.where);
    const auto total = static_cast<std::int32_t>(s.font.size());
    const std::int32_t files_needed = (total + FONT_SOURCE_BYTES - 1) / FONT_SOURCE_BYTES;
    const int failing_file = files_needed > 0 ? static_cast<int>(1 + s.where % files_needed) : 0;
    const std::string failing_name = font_source_name(failing_file).c_str();
    switch (s.fault) {
        case Fault::size_read:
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
        case Fault::close:
            platform.unclosable = {failing_name};
            break;
        case Fault::first_open:
            platform.failing_open = 1;
            break;
        case Fault::second_open:
            platform.failing_open = 2;
            break;
        default:
            break;
    }
    const char* argv[] = {"font2c", "font.fnt", nullptr};
    const std::int32_t status = convert_font_file(2, argv, platform);
    check(platform.open_files() == 0, "a file left open");

    // What the conversion pass could hand on, and what the run should say.
    std::int32_t readable = static_cast<std::int32_t>(std::min(s.second.size(), s.font.size()));
    if (s.fault == Fault::conversion_read)
        readable = std::min(readable, static_cast<std::int32_t>(platform.failing_read->offset));
    const bool opened = s.fault != Fault::first_open && s.fault != Fault::second_open;
    const bool measured = opened && s.fault != Fault::size_read;
    const bool output_fails =
        (s.fault == Fault::creation || s.fault == Fault::write || s.fault == Fault::close) &&
        files_needed > 0;
    const bool changed = s.second.size() != s.font.size();
    const bool input_fails = s.fault == Fault::conversion_read || changed;
    const std::int32_t expected_status = !measured ? -1 : output_fails ? 1 : input_fails ? -1 : 0;
    if (status != expected_status) {
        fail("status " + std::to_string(status) + ", expected " + std::to_string(expected_status) + "; " +
             platform.error_output);
    }
    check((status == 0) == platform.error_output.empty(), "a report without a failure, or the other way");
    if (!measured) {
        check(platform.files.empty(), "files written though the font file was never measured");
        return;
    }

    // Every byte once, in order, in the right file; the trailer where the
    // conversion reached the measured end of a font file that did not change.
    const int files = static_cast<int>(platform.files.size());
    if (output_fails) {
        check(files == (s.fault == Fault::creation ? failing_file - 1 : failing_file),
              "files written past the one that failed");
    }
    const std::string converted = s.second.substr(0, static_cast<std::size_t>(readable));
    const bool trailer_due = !changed && readable == total;
    const std::vector<std::string> expected = expected_font_sources(converted, total, trailer_due);
    std::string seen;
    for (int n = 1; n <= files; ++n) {
        const auto file = platform.files.find(font_source_name(n).c_str());
        check(file != platform.files.end(), "font source files are not numbered from 1 without a gap");
        if (s.fault == Fault::write && n == failing_file) {
            check(n == files && file->second.empty(), "a file written after a write failure");
            break;
        }
        const font2c::FontSourceContents contents = read_back(
            file->second, n, n < files ? font2c::FontSourcePlace::followed : font2c::FontSourcePlace::last);
        const bool last_of_font = n == static_cast<int>(expected.size());
        const bool trailer = last_of_font && trailer_due;
        check(contents.has_end_of_data == trailer, "end-of-data trailer where it does not belong");
        if (trailer) {
            check(contents.trailer == std::vector<std::uint8_t>(24, 0xFF),
                  "trailer without its 24 bytes 0xFF");
        }
        if (!last_of_font)
            check(contents.bytes.size() == FILE_BYTES,
                  "a file that is not the last holds other than 16384 bytes");
        seen.append(contents.bytes.begin(), contents.bytes.end());
        check(static_cast<std::size_t>(n) <= expected.size() && file->second == expected[n - 1],
              "text differs from the layout");
    }
    if (output_fails) {
        check(seen.size() <= static_cast<std::size_t>(readable), "more bytes than were read");
    } else if (seen.size() != static_cast<std::size_t>(readable)) {
        fail("bytes lost or added: " + std::to_string(seen.size()) + " of " + std::to_string(readable));
    }
    check(seen == s.font.substr(0, seen.size()), "bytes changed or out of order");
}

}  // namespace
}  // namespace font2c::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    font2c::testing::InputReader input(data, size);
    font2c::testing::run_and_check(font2c::testing::scenario_from(input));
    return 0;
}

// font2c itself calls no printf. Checking the arguments of the oracle's
// vsnprintf calls would take a third of the time of a run.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name AddressSanitizer looks for.
extern "C" const char* __asan_default_options() {
    return "check_printf=0";
}
