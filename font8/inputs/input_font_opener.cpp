#include "inputs/input_font_opener.h"

#define ZLIB_CONST
#include <zlib.h>

#include <string_view>

#include "core/failure.h"
#include "core/files.h"
#include "inputs/freetype_font.h"
#include "inputs/input_kinds.h"

namespace font8 {
namespace {

// A zlib inflater for gzip data, ended however the inflating ends.
class GzipInflater {
public:
    explicit GzipInflater(const std::string& path) {
        if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK) throw Failure(path, "zlib cannot start");
    }
    ~GzipInflater() { inflateEnd(&stream_); }
    GzipInflater(const GzipInflater&) = delete;
    GzipInflater& operator=(const GzipInflater&) = delete;

    z_stream& stream() { return stream_; }

private:
    z_stream stream_{};
};

// The content of gzip data, members one after the other as gzip(1) reads
// them, no more than INPUT_LIMIT bytes of it; throws Failure naming `path`.
// zlib checks every field of each member's header and its trailer's CRC
// and length.
std::string gunzip(const std::string& path, std::string_view bytes) {
    GzipInflater inflater(path);
    z_stream& stream = inflater.stream();
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string content;
    for (;;) {
        char block[65536];
        stream.next_out = reinterpret_cast<Bytef*>(block);
        stream.avail_out = sizeof block;
        const int result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t count = sizeof block - stream.avail_out;
        if (count > INPUT_LIMIT - content.size())
            throw Failure(path, std::string("decompresses to ") + OVER_INPUT_LIMIT);
        content.append(block, count);
        if (result == Z_STREAM_END) {
            const std::string_view rest(reinterpret_cast<const char*>(stream.next_in), stream.avail_in);
            if (rest.empty()) return content;
            if (!is_gzip(rest)) throw Failure(path, "data after the gzip data");
            inflateReset(&stream);
        } else if (result == Z_BUF_ERROR && stream.avail_in == 0) {
            throw Failure(path, "truncated gzip data");
        } else if (result != Z_OK) {
            throw Failure(path, "corrupt gzip data");
        }
    }
}

// FreeType undoes gzip and compress(1) compression of PCF fonts without a
// bound on the size it unpacks to, so neither may reach it. A font that no
// entry of the table recognises is still offered to FreeType, which reads
// formats beside those (and names it no font when it cannot).
std::unique_ptr<InputFont> open_uncompressed(const std::string& path, std::string bytes,
                                             const SizeChoice& choice) {
    if (is_gzip(bytes)) throw Failure(path, "gzip data inside gzip data, which font8 does not read");
    if (is_lzw(bytes)) throw Failure(path, "compressed with compress (.Z), which font8 does not read");
    const FontFormat* format = font_format_of(bytes);
    if (format == nullptr) return open_freetype_font(path, std::move(bytes), choice);
    if (format->check_damage != nullptr) format->check_damage(path, bytes);
    return format->open(path, std::move(bytes), choice);
}

}  // namespace

std::unique_ptr<InputFont> open_input_font(System& system, const std::string& path,
                                           const SizeChoice& choice) {
    return open_input_font(path, system.read_whole_file(path), choice);
}

std::unique_ptr<InputFont> open_input_font(const std::string& path, std::string bytes,
                                           const SizeChoice& choice) {
    if (bytes.size() > INPUT_LIMIT) throw Failure(path, OVER_INPUT_LIMIT);
    if (is_gzip(bytes)) return open_uncompressed(path, gunzip(path, bytes), choice);
    return open_uncompressed(path, std::move(bytes), choice);
}

}  // namespace font8
