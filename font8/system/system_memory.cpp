/*
 * Answers font8's file requests from a MemoryFiles store held by reference, and words its failures
 * from errno codes as a disk's would be. Writers need a real FILE, so an output first goes to a
 * temporary stream and is read back whole. Only then is it stored under its path or added to the
 * standard output text, so a writer that fails changes neither.
 */
#include "system/system_memory.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "core/failure.h"
#include "core/files.h"

namespace font8 {
namespace {

std::string reason(int error) {
    return std::strerror(error);
}

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// What `write` puts in a stream, or a Failure naming `path`.
std::string written_bytes(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    const std::unique_ptr<std::FILE, StreamCloser> stream(std::tmpfile());
    if (!stream) throw Failure(path, reason(errno));
    // Cleared so that a code left by an earlier call is not reported as this write's reason; still
    // zero, it gives the general words.
    errno = 0;
    if (!write(stream.get()) || std::fflush(stream.get()) != 0) {
        throw Failure(path, errno != 0 ? reason(errno) : "cannot be written");
    }
    // The position after the flush serves as the size, so the writer must leave the stream at its
    // end. A failed ftell gives -1: an empty string here, then the throw below.
    const long size = std::ftell(stream.get());
    std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    std::rewind(stream.get());
    if (size < 0 || std::fread(bytes.data(), 1, bytes.size(), stream.get()) != bytes.size()) {
        throw Failure(path, "cannot be written");
    }
    return bytes;
}

}  // namespace

std::string MemorySystem::read_whole_file(const std::string& path) {
    if (files_.is_folder(path)) throw Failure(path, reason(EISDIR));
    const std::string* bytes = files_.find(path);
    if (bytes == nullptr) throw Failure(path, reason(ENOENT));
    if (bytes->size() > INPUT_LIMIT) throw Failure(path, OVER_INPUT_LIMIT);
    return *bytes;
}

std::string MemorySystem::start_of_regular_file(const std::string& path, std::size_t most) {
    const std::string* bytes = files_.find(path);
    return bytes == nullptr ? std::string() : bytes->substr(0, most);
}

PathKind MemorySystem::kind_of(const std::string& path) {
    if (files_.find(path) != nullptr) return PathKind::regular;
    return files_.is_folder(path) ? PathKind::folder : PathKind::missing;
}

bool MemorySystem::is_same_file(const std::string& output, const std::string& input) {
    if (output == STANDARD_OUTPUT || files_.find(input) == nullptr) return false;
    return font2c::MemoryFiles::key_of(output) == font2c::MemoryFiles::key_of(input);
}

std::vector<std::string> MemorySystem::names_in(const std::string& folder) {
    // Asked first, so that a file's path fails with ENOTDIR and only a path that is neither gets
    // ENOENT.
    if (files_.find(folder) != nullptr) throw Failure(folder, reason(ENOTDIR));
    if (!files_.is_folder(folder)) throw Failure(folder, reason(ENOENT));
    std::vector<std::string> names{".", ".."};
    const std::vector<std::string> entries = files_.names_in(folder);
    names.insert(names.end(), entries.begin(), entries.end());
    return names;
}

void MemorySystem::write_output(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    if (path == STANDARD_OUTPUT) {
        // Appended, so successive outputs add up until take_output empties the text.
        output_ += written_bytes(std::string(STANDARD_OUTPUT_NAME), write);
        return;
    }
    // Refused before the writer runs at all.
    if (files_.is_folder(path)) throw Failure(path, reason(EISDIR));
    std::string bytes = written_bytes(path, write);
    if (!files_.put(path, std::move(bytes))) throw Failure(path, reason(ENOTDIR));
}

bool MemorySystem::write_standard_error(std::string_view text) {
    errors_.append(text);
    return true;
}

}  // namespace font8
