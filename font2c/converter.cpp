#include "converter.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "font_source_writer.h"

namespace font2c {
namespace {

// The counts of the run are signed 32-bit; a larger font file is refused.
constexpr std::int64_t LARGEST_FONT_FILE = std::numeric_limits<std::int32_t>::max();

constexpr std::string_view FONT_FILE_CHANGED = "the font file changed between the two passes";
constexpr std::string_view IS_THE_FONT_FILE = " is the font file";

using Block = std::array<std::uint8_t, READ_BLOCK_BYTES>;

void write_report(Platform& platform, const ConversionReport& report) {
    std::string line;
    line.reserve(report.label.size() + report.reason.size() + 3);
    line.append(report.label).append(": ").append(report.reason).push_back('\n');
    platform.write_error(line);
}

void report_usage(Platform& platform, const char* argv0) {
    const std::string program = platform.program_path(argv0 != nullptr ? argv0 : "font2c");
    platform.write_error("usage:" + program + " <FONT_FILE>\n");
}

int read_block(Platform& platform, FileHandle file, Block& block) {
    return platform.read_font_file(file, block.data(), READ_BLOCK_BYTES);
}

// What the size pass found: the size, or the text of why it has none.
struct SizePass {
    std::int32_t total_size = 0;
    std::optional<std::string> error;
};

// Sums the counts of reads to the end of the font file. Stops counting once
// the size no longer fits the run's counts.
SizePass measure_font_file(Platform& platform, FileHandle file, Block& block) {
    std::int64_t total = 0;
    int result = 0;
    while ((result = read_block(platform, file, block)) > 0) {
        total += result;
        if (total > LARGEST_FONT_FILE) return {0, platform.file_too_large_text()};
    }
    if (result < 0) return {0, platform.last_error_text()};
    return {static_cast<std::int32_t>(total), std::nullopt};
}

// Why the run must not create the font source files: the text of the
// report on one of them that is the font file itself, under any name or link
// (creating it would empty the font file), or that cannot be told apart from it.
std::optional<std::string> font_source_that_may_be_font_file(Platform& platform, FileHandle file,
                                                             std::int32_t total_size) {
    const std::int32_t count = font_source_count(total_size);
    for (std::int32_t font_number = 1; font_number <= count; ++font_number) {
        const FontSourceName name = font_source_name(font_number);
        switch (platform.is_same_file(file, name.c_str())) {
            case Platform::Sameness::different:
                break;
            case Platform::Sameness::same:
                return std::string(name.c_str()).append(IS_THE_FONT_FILE);
            case Platform::Sameness::unknown:
                return std::string(name.c_str()).append(": ").append(platform.last_error_text());
        }
    }
    return std::nullopt;
}

// State of the conversion pass.
struct Conversion {
    Platform& platform;
    ConversionResult& result;
    std::int32_t total_size;
    FontSourceStream stream;
    std::int32_t byte_index = 0;
    std::int32_t font_number = 1;
};

enum class Step { go_on, font_file_grew, output_failed };

// Closes the current font source file and opens the next one; reports a failure.
bool begin_font_source(Conversion& conversion) {
    Platform& platform = conversion.platform;
    auto& reports = conversion.result.reports;
    if (!close_font_source(std::move(conversion.stream), conversion.total_size, conversion.byte_index,
                           false)) {
        reports.push_back({"write", platform.last_error_text()});
        return false;
    }
    conversion.stream =
        open_font_source(platform, conversion.font_number, conversion.total_size, conversion.byte_index);
    if (!conversion.stream) {
        reports.push_back({"fopen", platform.last_error_text()});
        return false;
    }
    return true;
}

// Hands the bytes of one block to the writer, a run at a time, each run
// within one font source file and within the measured size.
Step hand_on_block(Conversion& conversion, const std::uint8_t* bytes, int count) {
    int offset = 0;
    while (offset < count) {
        const std::int32_t byte_index = conversion.byte_index;
        if (byte_index == conversion.total_size) return Step::font_file_grew;
        if (byte_index % FONT_SOURCE_BYTES == 0 && !begin_font_source(conversion)) {
            return Step::output_failed;
        }
        const int run = std::min({count - offset, FONT_SOURCE_BYTES - byte_index % FONT_SOURCE_BYTES,
                                  conversion.total_size - byte_index});
        write_font_bytes(*conversion.stream, bytes + offset, run, byte_index);
        offset += run;
        conversion.byte_index += run;
    }
    return Step::go_on;
}

void run_conversion_pass(Platform& platform, FileHandle file, std::int32_t total_size, Block& block,
                         ConversionResult& result) {
    Conversion conversion{platform, result, total_size, nullptr};
    Step step = Step::go_on;
    int read_result = 0;
    while (step == Step::go_on && (read_result = read_block(platform, file, block)) > 0) {
        step = hand_on_block(conversion, block.data(), read_result);
    }
    if (step == Step::output_failed) {
        result.status = EXIT_USAGE_OR_OUTPUT;
        return;
    }

    bool font_file_changed = false;
    if (read_result < 0) {
        result.reports.push_back({"read", platform.last_error_text()});
        result.status = EXIT_INPUT;
    } else if (step == Step::font_file_grew || conversion.byte_index != total_size) {
        result.reports.push_back({"read", std::string(FONT_FILE_CHANGED)});
        result.status = EXIT_INPUT;
        font_file_changed = true;
    }
    // The byte index reached decides the end-of-data trailer, also after a
    // failed read; a font file that changed has no end to trust.
    if (!close_font_source(std::move(conversion.stream), total_size, conversion.byte_index,
                           font_file_changed)) {
        result.reports.push_back({"write", platform.last_error_text()});
        if (result.status == EXIT_CONVERTED) result.status = EXIT_USAGE_OR_OUTPUT;
    }
}

// Everything after the second open of the font file, which the caller closes.
void convert_measured_font_file(Platform& platform, FileHandle file, const SizePass& size, Block& block,
                                ConversionResult& result) {
    if (size.error) {
        result = {EXIT_INPUT, {{"Checking file size", *size.error}}};
    } else if (auto refusal = font_source_that_may_be_font_file(platform, file, size.total_size)) {
        result = {EXIT_USAGE_OR_OUTPUT, {{"fopen", *refusal}}};
    } else {
        run_conversion_pass(platform, file, size.total_size, block, result);
    }
}

}  // namespace

ConversionResult convert(const char* path, Platform& platform) {
    Block block;
    FileHandle file = platform.open_font_file(path);
    if (file == NO_FILE) return {EXIT_INPUT, {{"open", platform.last_error_text()}}};
    const SizePass size = measure_font_file(platform, file, block);
    platform.close_font_file(file);

    // The second open comes before the outcome of the size pass is looked at.
    file = platform.reopen_font_file(path);
    if (file == NO_FILE) return {EXIT_INPUT, {{"open", platform.last_error_text()}}};
    ConversionResult result;
    convert_measured_font_file(platform, file, size, block, result);
    platform.close_font_file(file);
    return result;
}

std::int32_t convert_font_file(int argc, const char* const* argv, Platform& platform) {
    if (argc != 2) {
        report_usage(platform, argc > 0 ? argv[0] : nullptr);
        return EXIT_USAGE_OR_OUTPUT;
    }
    const ConversionResult result = convert(argv[1], platform);
    for (const ConversionReport& report : result.reports) write_report(platform, report);
    return result.status;
}

}  // namespace font2c
