#include "sheet/png_io.h"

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
    if (size > stream.bytes.size() - stream.offset) png_error(png, "the PNG ends too soon");
    std::memcpy(data, stream.bytes.data() + stream.offset, size);
    stream.offset += size;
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

void add_texts(png_structp png, png_infop info, bool after_image, std::vector<PngText>& texts) {
    png_textp chunks = nullptr;
    const int count = png_get_text(png, info, &chunks, nullptr);
    for (int i = 0; i < count; ++i) {
        const std::size_t length = chunks[i].compression >= PNG_ITXT_COMPRESSION_NONE ? chunks[i].itxt_length
                                                                                      : chunks[i].text_length;
        texts.push_back({chunks[i].key, std::string(chunks[i].text, length), chunk_of(chunks[i].compression),
                         after_image});
    }
}

}  // namespace

PngReading::PngReading(std::string_view bytes, std::uint32_t most_side)
    : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignore_warning)) {
    stream_.bytes = bytes;
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
    if (info_ != nullptr) end_info_ = png_create_info_struct(png_);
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
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    png_read_info(png_, info_);
    png_set_expand(png_);
    png_set_strip_16(png_);
    if ((png_get_color_type(png_, info_) & PNG_COLOR_MASK_COLOR) != 0)
        png_set_rgb_to_gray_fixed(png_, 1, -1, -1);
    passes_ = png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    return true;
}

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
    add_texts(png_, info_, false, texts);
    add_texts(png_, end_info_, true, texts);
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
        chunks[i].compression =
            texts[i].chunk == "iTXt" ? PNG_ITXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<png_charp>(texts[i].keyword.c_str());
        chunks[i].text = const_cast<png_charp>(texts[i].text.c_str());
    }
    return chunks;
}

bool write_start(png_structp png, png_infop info, std::uint64_t width, std::uint64_t height, bool colour,
                 const std::vector<png_text>& chunks) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Flat areas of a few levels: filters gain little and cost time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_NO_FILTERS);
    png_set_compression_level(png, 3);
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

bool PngWriting::end() {
    if (setjmp(png_jmpbuf(png_)) != 0) return false;
    png_write_end(png_, nullptr);
    return true;
}

}  // namespace font8
