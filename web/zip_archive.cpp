/*
 * Builds a zip archive in a string by giving minizip a set of file callbacks that work on memory
 * instead of a disk. zip_archive passes the address of its local MemoryStream as the opaque
 * pointer, open_stream hands it back as the stream, and the other callbacks read, write and seek
 * through it. The bytes are complete only after zipClose, which writes the central directory.
 */
#include "web/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace font8::web {
namespace {

// The archive being written: minizip seeks back to fill in sizes, so
// writes land at the position, not only at the end.
struct MemoryStream {
    std::string bytes;
    std::size_t position = 0;
};

MemoryStream& stream_of(voidpf stream) {
    return *static_cast<MemoryStream*>(stream);
}

voidpf ZCALLBACK open_stream(voidpf opaque, const char*, int) {
    return opaque;
}

uLong ZCALLBACK read_stream(voidpf, voidpf stream, void* buffer, uLong size) {
    MemoryStream& memory = stream_of(stream);
    // Clamped to what is left: with 10 bytes and position 8, a read of 4 gives 2, and a position
    // at or past the end gives 0.
    const std::size_t count =
        std::min<std::size_t>(size, memory.bytes.size() - std::min(memory.position, memory.bytes.size()));
    std::memcpy(buffer, memory.bytes.data() + memory.position, count);
    memory.position += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK write_stream(voidpf, voidpf stream, const void* data, uLong size) {
    MemoryStream& memory = stream_of(stream);
    // Grows only for the part past the end: 4 bytes at position 14 of 100 overwrite in place and
    // the size stays 100.
    if (memory.bytes.size() < memory.position + size) memory.bytes.resize(memory.position + size);
    std::memcpy(memory.bytes.data() + memory.position, data, size);
    memory.position += size;
    return size;
}

long ZCALLBACK tell_stream(voidpf, voidpf stream) {
    return static_cast<long>(stream_of(stream).position);
}

long ZCALLBACK seek_stream(voidpf, voidpf stream, uLong offset, int origin) {
    MemoryStream& memory = stream_of(stream);
    // Stays 0 for ZLIB_FILEFUNC_SEEK_SET, so the offset then counts from the start.
    std::size_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = memory.position;
    if (origin == ZLIB_FILEFUNC_SEEK_END) base = memory.bytes.size();
    memory.position = base + offset;
    return 0;
}

// Nothing to free, since zip_archive owns the stream and still needs its bytes.
int ZCALLBACK close_stream(voidpf, voidpf) {
    return 0;
}

int ZCALLBACK stream_error(voidpf, voidpf) {
    return 0;
}

zip_fileinfo stamped_now() {
    zip_fileinfo info{};
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now)) {
        info.tmz_date.tm_sec = static_cast<uInt>(local->tm_sec);
        info.tmz_date.tm_min = static_cast<uInt>(local->tm_min);
        info.tmz_date.tm_hour = static_cast<uInt>(local->tm_hour);
        info.tmz_date.tm_mday = static_cast<uInt>(local->tm_mday);
        info.tmz_date.tm_mon = static_cast<uInt>(local->tm_mon);
        // std::tm counts years from 1900, so 124 becomes 2024; its months count from 0, as
        // minizip's do.
        info.tmz_date.tm_year = static_cast<uInt>(local->tm_year + 1900);
    }
    return info;
}

void check(bool done, const char* what) {
    if (!done) throw std::runtime_error(std::string("the zip archive could not be made: ") + what);
}

}  // namespace

std::string zip_archive(const std::vector<ZipEntry>& entries) {
    MemoryStream memory;
    zlib_filefunc_def functions{open_stream, read_stream,  write_stream, tell_stream,
                                seek_stream, close_stream, stream_error, &memory};
    zipFile archive = zipOpen2("archive.zip", APPEND_STATUS_CREATE, nullptr, &functions);
    check(archive != nullptr, "zipOpen2");
    const zip_fileinfo info = stamped_now();
    bool written = true;
    for (const ZipEntry& entry : entries) {
        // Once one step fails, && skips the rest and all later entries.
        written = written &&
                  zipOpenNewFileInZip(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_BEST_COMPRESSION) == ZIP_OK &&
                  zipWriteInFileInZip(archive, entry.bytes.data(),
                                      static_cast<unsigned>(entry.bytes.size())) == ZIP_OK &&
                  zipCloseFileInZip(archive) == ZIP_OK;
    }
    // Closed before either check can throw, so that a failed entry doesn't leak the handle.
    const bool closed = zipClose(archive, nullptr) == ZIP_OK;
    check(written, "an entry");
    check(closed, "zipClose");
    return std::move(memory.bytes);
}

}  // namespace font8::web
