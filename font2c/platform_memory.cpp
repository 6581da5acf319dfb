/*
 * Keeps files in one ordered map from normalised path to bytes and answers the font2c platform
 * calls from it. Paths pass through key_of before they reach the map, so different spellings meet
 * in one entry, and folders exist only as key prefixes. An open handle is an index into a table of
 * keys and read offsets; the bytes are looked up again at each read or write, so a handle sees
 * what was stored after it was opened. A failing call leaves an errno value in error_ for
 * last_error_text.
 */
#include "platform_memory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace font2c {

// Splits at each '/' and keeps a stack of parts: "b/../a" pushes b, pops it and pushes a, giving
// "a". A ".." at the root has nothing to pop and is dropped, so no path climbs out of the store.
std::string MemoryFiles::key_of(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string key;
    for (const std::string_view part : parts) {
        if (!key.empty()) key += '/';
        key += part;
    }
    return key;
}

const std::string* MemoryFiles::find(std::string_view path) const {
    const auto file = files_.find(key_of(path));
    return file == files_.end() ? nullptr : &file->second;
}

bool MemoryFiles::put(std::string_view path, std::string bytes) {
    const std::string key = key_of(path);
    if (key.empty() || is_folder(key)) return false;
    // No file may stand where one of the new file's folders would be.
    for (std::size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1)) {
        // For "a/b/c" the tested prefixes are "a" and "a/b"; a file at either would make that name
        // both a file and a folder.
        if (files_.contains(std::string_view(key).substr(0, slash))) return false;
    }
    files_.insert_or_assign(key, std::move(bytes));
    return true;
}

void MemoryFiles::append(std::string_view path, std::string_view bytes) {
    const auto file = files_.find(key_of(path));
    if (file != files_.end()) file->second.append(bytes);
}

bool MemoryFiles::remove(std::string_view path) {
    const auto file = files_.find(key_of(path));
    if (file == files_.end()) return false;
    files_.erase(file);
    return true;
}

bool MemoryFiles::is_folder(std::string_view path) const {
    const std::string key = key_of(path);
    if (key.empty()) return true;
    const std::string prefix = key + '/';
    // Keys are sorted, so the first one not below "a/" tells whether anything lies beneath a; a
    // file "a-b" sorts before it and is skipped.
    const auto after = files_.lower_bound(prefix);
    return after != files_.end() && after->first.starts_with(prefix);
}

std::vector<std::string> MemoryFiles::names_in(std::string_view folder) const {
    std::string prefix = key_of(folder);
    if (!prefix.empty()) prefix += '/';
    std::vector<std::string> names;
    for (auto file = files_.lower_bound(prefix); file != files_.end() && file->first.starts_with(prefix);
         ++file) {
        const std::string_view rest = std::string_view(file->first).substr(prefix.size());
        const std::string name(rest.substr(0, rest.find('/')));
        // Files beneath one folder sort together: each folder is named once.
        if (names.empty() || names.back() != name) names.push_back(name);
    }
    return names;
}

std::vector<std::string> MemoryFiles::paths() const {
    std::vector<std::string> keys;
    keys.reserve(files_.size());
    std::transform(files_.begin(), files_.end(), std::back_inserter(keys),
                   [](const auto& file) { return file.first; });
    return keys;
}

FileHandle MemoryPlatform::open_font_file(const char* path) {
    // A folder opens for reading, as on a disk, and fails at the first read.
    if (files_.find(path) == nullptr && !files_.is_folder(path)) return fail(ENOENT);
    return opened(MemoryFiles::key_of(path));
}

int MemoryPlatform::read_font_file(FileHandle file, unsigned char* buffer, int count) {
    OpenFile* open = open_file(file);
    const std::string* bytes = open == nullptr ? nullptr : files_.find(open->key);
    if (bytes == nullptr) {
        // An open folder has a key but no bytes and gives EISDIR; a handle that is not open, or
        // whose file was removed meanwhile, gives EBADF.
        error_ = open != nullptr && files_.is_folder(open->key) ? EISDIR : EBADF;
        return -1;
    }
    // Subtracting the smaller of offset and size makes a file replaced by a shorter one leave 0
    // bytes, not a wrapped huge number. At offset 8 of 10 with count 5, 2 bytes are taken.
    const std::size_t left = bytes->size() - std::min(open->offset, bytes->size());
    const std::size_t taken = std::min(left, static_cast<std::size_t>(std::max(count, 0)));
    std::memcpy(buffer, bytes->data() + open->offset, taken);
    open->offset += taken;
    return static_cast<int>(taken);
}

Platform::Sameness MemoryPlatform::is_same_file(FileHandle file, const char* name) {
    const OpenFile* open = open_file(file);
    if (open == nullptr) {
        error_ = EBADF;
        return Sameness::unknown;
    }
    return open->key == MemoryFiles::key_of(name) ? Sameness::same : Sameness::different;
}

FileHandle MemoryPlatform::create_output_file(const char* name) {
    if (files_.is_folder(name)) return fail(EISDIR);
    // With folders ruled out above, put refuses only when a file stands in the place of one of the
    // path's folders, hence ENOTDIR. An existing file becomes empty.
    if (!files_.put(name, {})) return fail(ENOTDIR);
    return opened(MemoryFiles::key_of(name));
}

bool MemoryPlatform::write_output_file(FileHandle file, const char* data, std::size_t size) {
    const OpenFile* open = open_file(file);
    if (open == nullptr || files_.find(open->key) == nullptr) {
        error_ = EBADF;
        return false;
    }
    files_.append(open->key, std::string_view(data, size));
    return true;
}

bool MemoryPlatform::close_output_file(FileHandle file) {
    const bool open = open_file(file) != nullptr;
    release(file);
    if (!open) error_ = EBADF;
    return open;
}

std::string MemoryPlatform::last_error_text() {
    return std::strerror(error_);
}

std::string MemoryPlatform::file_too_large_text() {
    return std::strerror(EFBIG);
}

FileHandle MemoryPlatform::opened(std::string key) {
    // Reuses the lowest free slot: with 0, 1 and 2 open and 1 released, the next file gets handle
    // 1. A stale handle may therefore name a newer file.
    for (std::size_t at = 0; at < open_files_.size(); ++at) {
        if (!open_files_[at]) {
            open_files_[at] = OpenFile{std::move(key)};
            return static_cast<FileHandle>(at);
        }
    }
    open_files_.push_back(OpenFile{std::move(key)});
    return static_cast<FileHandle>(open_files_.size() - 1);
}

// The pointer is good until open_files_ grows in opened or the slot is released.
MemoryPlatform::OpenFile* MemoryPlatform::open_file(FileHandle file) {
    if (file < 0 || static_cast<std::size_t>(file) >= open_files_.size() || !open_files_[file])
        return nullptr;
    return &*open_files_[file];
}

void MemoryPlatform::release(FileHandle file) {
    if (open_file(file) != nullptr) open_files_[file].reset();
}

FileHandle MemoryPlatform::fail(int error) {
    error_ = error;
    return NO_FILE;
}

}  // namespace font2c
