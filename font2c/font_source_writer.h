// The font source file writer: names, header block, data lines with their
// code comments, array closing and end-of-data trailer of font01.c, font02.c...
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "font_source_format.h"
#include "platform.h"

namespace font2c {

// Output stream on one font source file. Its text is kept in memory, line
// ends already written as CR LF, and reaches the disk in one write when the
// file is closed: moving back costs nothing, and a failed write is seen.
class FontSource {
public:
    // Room for the longest font source file, about 95,000 bytes.
    static constexpr std::size_t CAPACITY = std::size_t{96} * 1024;
    // Bytes that the fast path may write past what it keeps.
    static constexpr std::size_t SLACK = 8;

    FontSource(Platform& platform, FileHandle file) : platform_(platform), file_(file) {}
    // A stream dropped without close_font_source still releases its file.
    ~FontSource();
    FontSource(const FontSource&) = delete;
    FontSource& operator=(const FontSource&) = delete;

    void append(std::string_view text);
    // Drops the last `count` bytes; what is appended next takes their place.
    void move_back(std::size_t count);
    // Removes the comma of the last entry, wherever its line ends.
    void remove_last_entry_comma();
    // For writing whole data lines in place: where the next `count` bytes go.
    // The caller may write SLACK bytes past them, and then calls commit().
    char* reserve(std::size_t count);
    void commit(const char* end) { size_ = static_cast<std::size_t>(end - text_.data()); }
    // Marks the end of the header: no entry lies before it.
    void end_header() { header_size_ = size_; }
    // Writes the text out and closes the file; false if either failed.
    bool write_and_close();

    std::string_view text() const { return {text_.data(), size_}; }

private:
    Platform& platform_;
    FileHandle file_;
    std::size_t size_ = 0;
    std::size_t header_size_ = 0;
    std::array<char, CAPACITY> text_;
};

using FontSourceStream = std::unique_ptr<FontSource>;

// Creates the font source file named by `font_number`, raises the number and
// writes the header. `byte_index`, a multiple of FONT_SOURCE_BYTES, is that of
// the first byte the file will hold. Returns none, with nothing written and
// the number unchanged, when the file cannot be created.
FontSourceStream open_font_source(Platform& platform, std::int32_t& font_number, std::int32_t total_size,
                                  std::int32_t byte_index);

// The header block of font source file `font_number`; called by open_font_source.
void write_font_header(std::int32_t font_number, std::int32_t total_size, std::int32_t byte_index,
                       FontSource& stream);

// The entry of one byte and, after the last byte of a character, the code
// comment where one is due and the line break.
void write_font_byte(FontSource& stream, std::uint8_t value, std::int32_t byte_index);

// write_font_byte for `count` bytes whose first has index `first_index`.
void write_font_bytes(FontSource& stream, const std::uint8_t* bytes, std::int32_t count,
                      std::int32_t first_index);

// Finishes and closes a font source file after `byte_index` bytes of the font
// file. The file that reaches `total_size` gets the end-of-data trailer, also
// after a failed read, unless the font file changed between the two passes.
// A partial last character still ends its line like a whole one. Does nothing
// given none. Returns false when the file could not be written or closed.
bool close_font_source(FontSourceStream stream, std::int32_t total_size, std::int32_t byte_index,
                       bool font_file_changed);

}  // namespace font2c
