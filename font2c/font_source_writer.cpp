#include "font_source_writer.h"

#include "character_entries.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace font2c {
namespace {

// Ends a data line and opens the next one with its indent.
constexpr std::string_view LINE_BREAK = "\r\n    ";
constexpr std::array<char, 8> LINE_BREAK_TEXT = {'\r', '\n', ' ', ' ', ' ', ' ', ' ', ' '};
constexpr std::size_t DATA_LINE_SIZE = CHARACTER_ENTRIES_SIZE + LINE_BREAK.size();
static_assert(LINE_BREAK.substr(0, 2) == LINE_END && LINE_BREAK.substr(2) == INDENT);

void append_decimal(FontSource& stream, std::uint32_t value, std::size_t width, char pad) {
    NumberText text;
    stream.append(format_decimal(text, value, width, pad));
}

void append_hex(FontSource& stream, std::uint32_t value) {
    NumberText text;
    stream.append(format_hex(text, value, 4));
}

void append_comment(FontSource& stream, std::string_view opening, std::int32_t code) {
    stream.append(opening);
    append_hex(stream, static_cast<std::uint32_t>(code));
}

// After the last byte of character `code`: its code comment where due, then
// the line break. The line break is written before it is known whether
// another byte follows; the closings take it back.
void end_data_line(FontSource& stream, std::int32_t code) {
    if (code % CHARACTERS_PER_CODE_COMMENT == 0) append_comment(stream, CODE_COMMENT, code);
    stream.append(LINE_BREAK);
}

// The data lines of `count` whole characters from code `first_code` on, as
// write_font_byte gives them byte by byte. Lines without a code comment, 255
// of every 256, go in runs with one check for room.
void write_data_lines(FontSource& stream, const std::uint8_t* characters, std::int32_t count,
                      std::int32_t first_code) {
    const CharacterEntriesWriter write_entries = character_entries_writer();
    const std::int32_t end_code = first_code + count;
    for (std::int32_t code = first_code; code < end_code;) {
        if (code % CHARACTERS_PER_CODE_COMMENT == 0) {
            char* out = stream.reserve(CHARACTER_ENTRIES_SIZE);
            write_entries(out, characters);
            stream.commit(out + CHARACTER_ENTRIES_SIZE);
            end_data_line(stream, code);
            characters += BYTES_PER_CHARACTER;
            ++code;
            continue;
        }
        const std::int32_t run_end =
            std::min(end_code, (code / CHARACTERS_PER_CODE_COMMENT + 1) * CHARACTERS_PER_CODE_COMMENT);
        char* out = stream.reserve(static_cast<std::size_t>(run_end - code) * DATA_LINE_SIZE);
        for (; code < run_end; ++code, characters += BYTES_PER_CHARACTER) {
            write_entries(out, characters);
            std::memcpy(out + CHARACTER_ENTRIES_SIZE, LINE_BREAK_TEXT.data(), LINE_BREAK_TEXT.size());
            out += DATA_LINE_SIZE;
        }
        stream.commit(out);
    }
}

// Turns the last line break into the end comment for character `last_code`,
// then adds the end-of-data line and the fill rows.
void write_end_of_data(FontSource& stream, std::int32_t last_code) {
    stream.move_back(LINE_BREAK.size());
    append_comment(stream, END_COMMENT, last_code);
    stream.append(LINE_END);
    stream.append(END_OF_DATA);
    stream.append(LINE_BREAK);
    for (int row = 0; row < FILL_ROWS; ++row) {
        for (int entry = 0; entry < BYTES_PER_CHARACTER; ++entry) stream.append(FILL_ENTRY);
        stream.append(LINE_BREAK);
    }
}

// Replaces the last line break by "};": the last entry loses its comma, and
// the file ends in "};" and three blanks, without a line end.
void write_array_closing(FontSource& stream) {
    stream.move_back(LINE_BREAK.size());
    stream.remove_last_entry_comma();
    stream.append(LINE_END);
    stream.append(ARRAY_CLOSING);
}

}  // namespace

FontSource::~FontSource() {
    if (file_ != NO_FILE) platform_.close_output_file(file_);
}

void FontSource::append(std::string_view text) {
    // Unreachable for a file of at most FONT_SOURCE_BYTES; never write past the buffer.
    if (text.size() > CAPACITY - size_) std::abort();
    std::memcpy(text_.data() + size_, text.data(), text.size());
    size_ += text.size();
}

char* FontSource::reserve(std::size_t count) {
    if (count + SLACK > CAPACITY - size_) std::abort();
    return text_.data() + size_;
}

void FontSource::move_back(std::size_t count) {
    size_ -= count < size_ ? count : size_;
}

void FontSource::remove_last_entry_comma() {
    for (std::size_t at = size_; at > header_size_; --at) {
        if (text_[at - 1] == ',') {
            std::memmove(text_.data() + at - 1, text_.data() + at, size_ - at);
            --size_;
            return;
        }
    }
}

bool FontSource::write_and_close() {
    const bool written = platform_.write_output_file(file_, text_.data(), size_);
    const bool closed = platform_.close_output_file(file_);
    file_ = NO_FILE;
    return written && closed;
}

FontSourceStream open_font_source(Platform& platform, std::int32_t& font_number, std::int32_t total_size,
                                  std::int32_t byte_index) {
    const FileHandle file = platform.create_output_file(font_source_name(font_number).c_str());
    if (file == NO_FILE) return nullptr;
    auto stream = std::make_unique<FontSource>(platform, file);
    const std::int32_t number = font_number++;
    write_font_header(number, total_size, byte_index, *stream);
    return stream;
}

void write_font_header(std::int32_t font_number, std::int32_t total_size, std::int32_t byte_index,
                       FontSource& stream) {
    const std::int32_t remaining = total_size - byte_index;
    const std::int32_t held = remaining < FONT_SOURCE_BYTES ? remaining : FONT_SOURCE_BYTES;
    const auto number = static_cast<std::uint32_t>(font_number);
    const std::uint32_t first_code = first_code_of(font_number);
    // A file of fewer than 8 bytes shows 0 characters and a last code one
    // below its first, in 32-bit arithmetic.
    const std::uint32_t last_code = first_code + static_cast<std::uint32_t>(held / 8) - 1;

    const auto line = [&stream](std::string_view text) {
        stream.append(text);
        stream.append(LINE_END);
    };
    line(HEADER_STARS);
    stream.append(FONT_NUMBER_LINE_START);
    append_decimal(stream, number, 2, '0');
    line(FONT_NUMBER_LINE_END);
    line(HEADER_BLANK);
    stream.append(CODE_LINE_START);
    append_hex(stream, first_code);
    stream.append(CODE_LINE_MIDDLE);
    append_hex(stream, last_code);
    line(CODE_LINE_END);
    stream.append(COUNT_LINE_START);
    append_decimal(stream, static_cast<std::uint32_t>(held / BYTES_PER_CHARACTER), 4, ' ');
    stream.append(COUNT_LINE_MIDDLE);
    append_decimal(stream, static_cast<std::uint32_t>(held / 1024), 2, ' ');
    line(COUNT_LINE_END);
    line(HEADER_STARS);
    line("");
    stream.append(ARRAY_OPENING_START);
    append_decimal(stream, number, 2, '0');
    line(ARRAY_OPENING_END);
    stream.append(INDENT);
    stream.end_header();
}

void write_font_byte(FontSource& stream, std::uint8_t value, std::int32_t byte_index) {
    char* out = stream.reserve(ENTRY_SIZE);
    std::memcpy(out, ENTRY_TEXT[value].data(), ENTRY_TEXT[value].size());
    stream.commit(out + ENTRY_SIZE);
    if (byte_index % BYTES_PER_CHARACTER == BYTES_PER_CHARACTER - 1) {
        end_data_line(stream, byte_index / BYTES_PER_CHARACTER);
    }
}

void write_font_bytes(FontSource& stream, const std::uint8_t* bytes, std::int32_t count,
                      std::int32_t first_index) {
    const std::uint8_t* const end = bytes + count;
    std::int32_t index = first_index;
    for (; bytes != end && index % BYTES_PER_CHARACTER != 0; ++bytes, ++index) {
        write_font_byte(stream, *bytes, index);
    }
    const std::int32_t whole_characters = static_cast<std::int32_t>(end - bytes) / BYTES_PER_CHARACTER;
    write_data_lines(stream, bytes, whole_characters, index / BYTES_PER_CHARACTER);
    bytes += static_cast<std::ptrdiff_t>(whole_characters) * BYTES_PER_CHARACTER;
    index += whole_characters * BYTES_PER_CHARACTER;
    for (; bytes != end; ++bytes, ++index) write_font_byte(stream, *bytes, index);
}

bool close_font_source(FontSourceStream stream, std::int32_t total_size, std::int32_t byte_index,
                       bool font_file_changed) {
    if (!stream) return true;
    // A partial last character ends its line like a whole one, so that both
    // closings find a line break behind the last entry.
    if (byte_index % BYTES_PER_CHARACTER != 0) end_data_line(*stream, byte_index / BYTES_PER_CHARACTER);
    if (!font_file_changed && byte_index == total_size) {
        write_end_of_data(*stream, (byte_index - 1) / BYTES_PER_CHARACTER);
    }
    write_array_closing(*stream);
    return stream->write_and_close();
}

}  // namespace font2c
