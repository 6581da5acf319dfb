// A sheet drawn and read back, in memory: the time of each for fonts of 256
// and of 65,536 characters (pattern_font.h), at the default scale and
// columns. Reading a sheet back is meant to take no longer than drawing it;
// bench/sheets compares the two.
#include <benchmark/benchmark.h>
#include <stdio.h>  // open_memstream, POSIX

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/failure.h"
#include "inputs/character_reader.h"
#include "pattern_font.h"
#include "sheet/sheet_reader.h"
#include "sheet/sheet_writer.h"

namespace font8::bench {
namespace {

// A stream whose bytes stay in memory; closed and freed on every way out.
class MemoryStream {
public:
    MemoryStream() : stream_(open_memstream(&buffer_, &size_)) {}
    ~MemoryStream() {
        if (stream_ != nullptr) std::fclose(stream_);
        std::free(buffer_);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::FILE* stream() const { return stream_; }
    // The bytes written; false when the stream could not take them all.
    bool close_into(std::string& bytes) {
        const bool closed = std::fclose(stream_) == 0;
        stream_ = nullptr;
        if (closed) bytes.assign(buffer_, size_);
        return closed;
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

// Outputs kept in memory, so that the disk adds nothing to the drawing's
// time; the benchmarks read no file.
class MemorySystem final : public System {
public:
    // Each output by its path: a sheet drawn in pages leaves one per page.
    std::map<std::string, std::string> outputs;

    void write_output(const std::string& path, const std::function<bool(std::FILE*)>& write) override {
        MemoryStream memory;
        if (memory.stream() == nullptr) throw Failure(path, std::strerror(errno));
        const bool written = write(memory.stream());
        if (!memory.close_into(outputs[path]) || !written) throw Failure(path, "cannot be written");
    }
    std::string read_whole_file(const std::string& path) override { throw Failure(path, NO_FILES); }
    std::string start_of_regular_file(const std::string& /*path*/, std::size_t /*most*/) override {
        return {};
    }
    PathKind kind_of(const std::string& /*path*/) override { return PathKind::missing; }
    bool is_same_file(const std::string& /*output*/, const std::string& /*input*/) override { return false; }
    std::vector<std::string> names_in(const std::string& folder) override { throw Failure(folder, NO_FILES); }
    bool write_standard_error(std::string_view /*text*/) override { return true; }
    void report_write_signals_as_failures() override {}

private:
    static constexpr const char* NO_FILES = "the benchmark reads no file";
};

const std::string SHEET_PATH = "pattern.png";

// The characters that `font8 sheet` draws of the pattern font file.
std::vector<InputCharacters> pattern_font(std::size_t characters) {
    CharacterGathering gathering{Reading{}};
    gathering.add_font_file("pattern.fnt", pattern_font_bytes(characters));
    return gathering.finish();
}

// Every page of the sheet read back, in page order (their names sort so).
std::vector<SheetContents> read_pages(const MemorySystem& system) {
    std::vector<SheetContents> pages;
    for (const auto& [name, bytes] : system.outputs)
        pages.push_back(read_sheet_bytes(bytes, SheetGuess{}, name));
    return pages;
}

// Whether the pages hold the inputs' characters, every code and pixel, in
// order: what is timed must be a whole, right reading.
bool hold_the_characters(const std::vector<SheetContents>& pages,
                         const std::vector<InputCharacters>& inputs) {
    std::vector<Character> expected;
    for (const InputCharacters& input : inputs)
        expected.insert(expected.end(), input.characters.begin(), input.characters.end());
    std::size_t at = 0;
    for (const SheetContents& page : pages) {
        for (const InputCharacters& input : page.inputs) {
            for (const Character& character : input.characters) {
                if (at == expected.size() || character.code != expected[at].code ||
                    character.rows != expected[at].rows)
                    return false;
                ++at;
            }
        }
    }
    return at == expected.size();
}

void DrawSheet(benchmark::State& state) {
    const auto characters = static_cast<std::size_t>(state.range(0));
    const std::vector<InputCharacters> inputs = pattern_font(characters);
    MemorySystem system;
    for (auto _ : state) {
        write_sheet(system, inputs, SheetLayout{}, SHEET_PATH);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReadSheet(benchmark::State& state) {
    const auto characters = static_cast<std::size_t>(state.range(0));
    const std::vector<InputCharacters> inputs = pattern_font(characters);
    MemorySystem system;
    write_sheet(system, inputs, SheetLayout{}, SHEET_PATH);
    if (!hold_the_characters(read_pages(system), inputs)) {
        state.SkipWithError("the sheet read back differs from the font drawn");
        return;
    }
    for (auto _ : state) {
        std::vector<SheetContents> pages = read_pages(system);
        benchmark::DoNotOptimize(pages);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(DrawSheet)->ArgName("characters")->Arg(256)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSheet)->ArgName("characters")->Arg(256)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace font8::bench
