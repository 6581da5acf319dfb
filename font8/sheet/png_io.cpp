/*
 * Drives libpng to read a PNG held in memory as gray rows and to write one to an open FILE. A
 * reading first cuts its bytes into pieces, which read_bytes hands to libpng in turn; its calls
 * run read_info, then the rows, then read_end. A writing runs start, write_row for each row, then
 * end. Each of these steps sets a jump target before it calls libpng, and stop() jumps back to it,
 * leaving the message in the PngStream that callbacks and methods share.
 */
#include "sheet/png_io.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <new>

namespace font8 {
namespace {

PngStream& stream_of(png_structp png) {
    return *static_cast<PngStream*>(png_get_io_ptr(png));
}

// Only trivial objects live in these callbacks: an error leaves them by a long jump.
void read_bytes(png_structp png, png_bytep data, png_size_t size) {
    PngStream& stream = stream_of(png);
    // One request may span pieces: with pieces {0, 100} and {300, 50}, 8 bytes asked for at offset
    // 96 are the 4 at 96 and the 4 at 300.
    while (size > 0) {
        if (stream.piece == stream.pieces.size()) png_error(png, "the PNG ends too soon");
        const auto [start, length] = stream.pieces[stream.piece];
        const std::size_t taken = std::min<std::size_t>(size, length - stream.offset);
        std::memcpy(data, stream.bytes.data() + start + stream.offset, taken);
        data += taken;
        size -= taken;
        stream.offset += taken;
        if (stream.offset == length) {
            ++stream.piece;
            stream.offset = 0;
        }
    }
}

bool is_text_chunk(std::string_view type) {
    return type == "tEXt" || type == "zTXt" || type == "iTXt";
}

// Big-endian, as PNG stores it: 00 00 01 2C gives 300. The cast keeps bytes from 0x80 up from
// being sign-extended; the caller makes sure that four bytes are there.
std::uint32_t length_at(std::string_view bytes, std::size_t at) {
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) length = length << 8 | static_cast<unsigned char>(bytes[at + i]);
    return length;
}

// The file in the order libpng is handed it: the text chunks after the
// image data moved before it, each chunk whole, with its CRC. A file whose
// chunks cannot be walked is handed as it is: libpng tells what is wrong.
// Also counts the text chunks before the image data.
std::vector<std::pair<std::size_t, std::size_t>> pieces_of(std::string_view bytes,
                                                           std::size_t& texts_before) {
    constexpr std::size_t SIGNATURE = 8;
    constexpr std::size_t HEAD_AND_CRC = 12;
    std::vector<std::pair<std::size_t, std::size_t>> moved;
    std::vector<std::pair<std::size_t, std::size_t>> image_on;
    std::size_t image_start = 0;
    texts_before = 0;
    for (std::size_t at = SIGNATURE; bytes.size() >= at + HEAD_AND_CRC;) {
        // In 64 bits, since a length of 0xFFFFFFFF plus 12 would wrap to 11 in 32 and pass the
        // check below.
        const std::uint64_t size = std::uint64_t{length_at(bytes, at)} + HEAD_AND_CRC;
        if (size > bytes.size() - at) break;
        const std::string_view type = bytes.substr(at + 4, 4);
        // Zero can stand for no image data yet, because the first chunk starts at 8.
        if (type == "IDAT" && image_start == 0) image_start = at;
        const bool text = is_text_chunk(type);
        if (image_start == 0) texts_before += text ? 1 : 0;
        if (image_start != 0) (text ? moved : image_on).emplace_back(at, size);
        if (type == "IEND") {
            if (image_start == 0) break;
            // Say 33 bytes of signature and IHDR, IDAT at 33 of 100 bytes, tEXt at 133 of 20 and
            // IEND at 153 of 12: the pieces are {0, 33}, {133, 20}, {33, 100}, {153, 12}. Bytes
            // after IEND are left out.
            std::vector<std::pair<std::size_t, std::size_t>> pieces{{0, image_start}};
            pieces.insert(pieces.end(), moved.begin(), moved.end());
            pieces.insert(pieces.end(), image_on.begin(), image_on.end());
            return pieces;
        }
        at += size;
    }
    return {{0, bytes.size()}};
}

void write_bytes(png_structp png, png_bytep data, png_size_t size) {
    PngStream& stream = stream_of(png);
    if (std::fwrite(data, 1, size, stream.file) == size) return;
    stream.write_error = errno;
    png_error(png, "write error");
}

void flush_bytes(png_structp png) {
    PngStream& stream = stream_of(png);
    if (std::fflush(stream.file) == 0) return;
    stream.write_error = errno;
    png_error(png, "write error");
}

// libpng calls this, then must not return: the jump goes back to the
// function that called libpng, which set it.
[[noreturn]] void stop(png_structp png, png_const_charp message) {
    PngStream& stream = stream_of(png);
    // At most 159 characters go into the zeroed array, so a longer message is cut but still
    // terminated.
    std::strncpy(stream.message.data(), message, stream.message.size() - 1);
    png_longjmp(png, 1);
}

void ignore_warning(png_structp /*png*/, png_const_charp /*message*/) {}

const char* chunk_of(int compression) {
    switch (compression) {
        case PNG_TEXT_COMPRESSION_NONE:
            return "tEXt";
        case PNG_TEXT_COMPRESSION_zTXt:
            return "zTXt";
        default:
            return "iTXt";
    }
}

// libpng keeps the texts in the order it read them: those the file has
// after its image data come after the first `before`.
void add_texts(png_structp png, png_infop info, std::size_t before, std::vector<PngText>& texts) {
    png_textp chunks = nullptr;
    const int count = png_get_text(png, info, &chunks, nullptr);
    for (int i = 0; i < count; ++i) {
        // For iTXt libpng puts the length in itxt_length and leaves text_length at 0; its two
        // compression constants are the ones above those of tEXt and zTXt.
        const std::size_t length = chunks[i].compression >= PNG_ITXT_COMPRESSION_NONE ? chunks[i].itxt_length
                                                                                      : chunks[i].text_length;
        texts.push_back({chunks[i].key, std::string(chunks[i].text, length), chunk_of(chunks[i].compression),
                         static_cast<std::size_t>(i) >= before});
    }
}

}  // namespace

PngReading::PngReading(std::string_view bytes, std::uint32_t most_side)
    : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignore_warning)) {
    stream_.bytes = bytes;
    stream_.pieces = pieces_of(bytes, texts_before_image_);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
    if (info_ != nullptr) end_info_ = png_create_info_struct(png_);
    // The last handle is null if any of the three allocations failed, so one test covers them. The
    // destructor does not run for a constructor that throws, so what was made is freed here.
    if (end_info_ == nullptr) {
        png_destroy_read_struct(&png_, &info_, nullptr);
        throw std::bad_alloc();
    }
    // The error handler finds the stream through the io pointer, so the io function comes first.
    png_set_read_fn(png_, &stream_, read_bytes);
    png_set_error_fn(png_, &stream_, stop, ignore_warning);
    png_set_user_limits(png_, most_side, most_side);
}

PngReading::~PngReading() {
    png_destroy_read_struct(&png_, &info_, &end_info_);
}

bool PngReading::read_info() {
    // setjmp gives 0 when the target is set and non-zero when stop() jumps back. Each method sets
    // its own, since jumping into a function that has returned is undefined.
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    png_read_info(png_, info_);
    // The conversions must be asked for between png_read_info and png_read_update_info. This one
    // turns palettes into RGB, low-depth gray into 8 bits and tRNS into alpha.
    png_set_expand(png_);
    png_set_strip_16(png_);
    // Palette types carry the colour bit too, so they also end as gray. The 1 converts without
    // complaint where red, green and blue differ, and -1 takes libpng's default weights.
    if ((png_get_color_type(png_, info_) & PNG_COLOR_MASK_COLOR) != 0)
        png_set_rgb_to_gray_fixed(png_, 1, -1, -1);
    passes_ = png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    return true;
}

// For pictures of one pass, once per row from the top; an interlaced one gives only part of its
// pixels in each pass and needs read_image.
bool PngReading::read_row(std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    png_read_row(png_, row, nullptr);
    return true;
}

bool PngReading::read_image(std::uint8_t** rows) {
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    png_read_image(png_, rows);
    return true;
}

// Comes after the last row. What follows goes into end_info_, so the texts kept in info_ stay as
// they were.
bool PngReading::read_end() {
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    png_read_end(png_, end_info_);
    return true;
}

std::uint64_t PngReading::width() const {
    return png_get_image_width(png_, info_);
}

std::uint64_t PngReading::height() const {
    return png_get_image_height(png_, info_);
}

int PngReading::channels() const {
    return png_get_channels(png_, info_);
}

std::size_t PngReading::row_bytes() const {
    return png_get_rowbytes(png_, info_);
}

std::vector<PngText> PngReading::texts() const {
    std::vector<PngText> texts;
    add_texts(png_, info_, texts_before_image_, texts);
    return texts;
}

PngWriting::PngWriting(std::FILE* file)
    : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignore_warning)) {
    stream_.file = file;
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
    if (info_ == nullptr) {
        png_destroy_write_struct(&png_, nullptr);
        throw std::bad_alloc();
    }
    png_set_write_fn(png_, &stream_, write_bytes, flush_bytes);
    png_set_error_fn(png_, &stream_, stop, ignore_warning);
}

PngWriting::~PngWriting() {
    png_destroy_write_struct(&png_, &info_);
}

namespace {

// libpng copies the texts and never writes through these pointers.
std::vector<png_text> chunks_of(const std::vector<PngText>& texts) {
    std::vector<png_text> chunks(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A text that came as zTXt is written as tEXt, uncompressed.
        chunks[i].compression =
            texts[i].chunk == "iTXt" ? PNG_ITXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<png_charp>(texts[i].keyword.c_str());
        chunks[i].text = const_cast<png_charp>(texts[i].text.c_str());
    }
    return chunks;
}

// The vector of chunks lives in start(), outside the function that calls setjmp, so a jump back
// here does not skip its destructor.
bool write_start(png_structp png, png_infop info, std::uint64_t width, std::uint64_t height, bool colour,
                 const std::vector<png_text>& chunks) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Flat areas of a few levels: filters gain little and cost time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_NO_FILTERS);
    png_set_compression_level(png, 3);
    // Before png_write_info, which writes the texts ahead of the image data.
    png_set_text(png, info, chunks.data(), static_cast<int>(chunks.size()));
    png_write_info(png, info);
    return true;
}

}  // namespace

bool PngWriting::start(std::uint64_t width, std::uint64_t height, bool colour,
                       const std::vector<PngText>& texts) {
    const std::vector<png_text> chunks = chunks_of(texts);
    return write_start(png_, info_, width, height, colour, chunks);
}

bool PngWriting::write_row(const std::uint8_t* row) {
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    png_write_row(png_, row);
    return true;
}

// libpng stops here with an error if no image data was written.
bool PngWriting::end() {
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    png_write_end(png_, nullptr);
    return true;
}

}  // namespace font8
