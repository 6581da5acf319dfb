// The writer alone: bytes of font file formatted per second, with the disk
// taken out of the picture by a platform that discards what it is given.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "font_source_writer.h"

namespace font2c {
namespace {

class DiscardingPlatform final : public Platform {
public:
    FileHandle open_font_file(const char*) override { return NO_FILE; }
    int read_font_file(FileHandle, unsigned char*, int) override { return -1; }
    void close_font_file(FileHandle) override {}
    Sameness is_same_file(FileHandle, const char*) override { return Sameness::different; }
    FileHandle create_output_file(const char*) override { return 1; }
    bool write_output_file(FileHandle, const char* data, std::size_t size) override {
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(size);
        return true;
    }
    bool close_output_file(FileHandle) override { return true; }
    std::string last_error_text() override { return {}; }
    std::string file_too_large_text() override { return {}; }
    void write_error(std::string_view) override {}
    std::string program_path(const char* argv0) override { return argv0; }
};

std::vector<std::uint8_t> random_font_source_bytes() {
    std::mt19937 random(1);
    std::vector<std::uint8_t> bytes(FONT_SOURCE_BYTES);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<std::uint8_t>(random()); });
    return bytes;
}

// Writes one full font source file per iteration, its bytes handed over by
// `write_bytes(stream, bytes)`.
template <typename WriteBytes>
void write_font_source_files(benchmark::State& state, WriteBytes write_bytes) {
    const std::vector<std::uint8_t> bytes = random_font_source_bytes();
    const std::int32_t total_size = 2 * FONT_SOURCE_BYTES;
    DiscardingPlatform platform;
    for (auto _ : state) {
        std::int32_t font_number = 1;
        FontSourceStream stream = open_font_source(platform, font_number, total_size, 0);
        write_bytes(*stream, bytes);
        close_font_source(std::move(stream), total_size, FONT_SOURCE_BYTES, false);
    }
    state.SetBytesProcessed(state.iterations() * FONT_SOURCE_BYTES);
}

// The way the converter writes: a block of 512 bytes at a time.
void WholeFontSourceFile(benchmark::State& state) {
    write_font_source_files(state, [](FontSource& stream, const std::vector<std::uint8_t>& bytes) {
        for (std::int32_t at = 0; at < FONT_SOURCE_BYTES; at += 512) {
            write_font_bytes(stream, bytes.data() + at, 512, at);
        }
    });
}
BENCHMARK(WholeFontSourceFile);

// One write_font_byte call per byte, for comparison.
void WholeFontSourceFileByteByByte(benchmark::State& state) {
    write_font_source_files(state, [](FontSource& stream, const std::vector<std::uint8_t>& bytes) {
        for (std::int32_t at = 0; at < FONT_SOURCE_BYTES; ++at) write_font_byte(stream, bytes[at], at);
    });
}
BENCHMARK(WholeFontSourceFileByteByByte);

}  // namespace
}  // namespace font2c
