// font8's one binding to libpng: one error handler and one set of
// callbacks, for reading a PNG from memory and for writing one to a file.
// libpng ends an error with a long jump: each call into it here returns
// false instead, with libpng's message kept, and no C++ object lives in the
// frames that the jump skips.
#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace font8 {

// A text chunk: its keyword and text, and where and how it was stored.
struct PngText {
    std::string keyword;
    std::string text;
    std::string chunk;  // "tEXt", "zTXt" or "iTXt"
    bool after_image = false;
};

// What libpng's callbacks share with the code that called libpng.
struct PngStream {
    // Read from: pieces of `bytes` in turn.
    std::string_view bytes;
    std::vector<std::pair<std::size_t, std::size_t>> pieces;  // offset and size
    std::size_t piece = 0;
    std::uint64_t offset = 0;   // in the piece
    std::FILE* file = nullptr;  // written to
    int write_error = 0;        // errno of a failed write
    std::array<char, 160> message{};
};

// A PNG read from memory as 8-bit gray, with alpha where it has
// transparency; its pixels no larger than `most_side` a side. Its text
// chunks after the image data are read before it, so that they are known
// before any row: libpng is handed the chunks in that order.
class PngReading {
public:
    PngReading(std::string_view bytes, std::uint32_t most_side);
    ~PngReading();
    PngReading(const PngReading&) = delete;
    PngReading& operator=(const PngReading&) = delete;

    // Each returns false when libpng stopped; message() says why.
    bool read_info();
    bool read_row(std::uint8_t* row);
    bool read_image(std::uint8_t** rows);
    bool read_end();

    std::uint64_t width() const;
    std::uint64_t height() const;
    int channels() const;  // 1, or 2 with alpha
    std::size_t row_bytes() const;
    bool interlaced() const { return passes_ > 1; }
    // The text chunks, wherever they are in the file, once read_info has run.
    std::vector<PngText> texts() const;
    const char* message() const { return stream_.message.data(); }

private:
    PngStream stream_;
    png_structp png_;
    png_infop info_ = nullptr;
    png_infop end_info_ = nullptr;
    int passes_ = 1;
    std::size_t texts_before_image_ = 0;
};

// A PNG written to a file, 8-bit gray or RGB.
class PngWriting {
public:
    explicit PngWriting(std::FILE* file);
    ~PngWriting();
    PngWriting(const PngWriting&) = delete;
    PngWriting& operator=(const PngWriting&) = delete;

    // Each returns false when libpng stopped: a write error (write_error()
    // its errno) or libpng's own, which message() names.
    bool start(std::uint64_t width, std::uint64_t height, bool colour, const std::vector<PngText>& texts);
    bool write_row(const std::uint8_t* row);
    bool end();

    int write_error() const { return stream_.write_error; }
    const char* message() const { return stream_.message.data(); }

private:
    PngStream stream_;
    png_structp png_;
    png_infop info_ = nullptr;
};

}  // namespace font8
