// The parts of the POSIX platform layer that tests drive directly: how two
// files are told apart, and how a whole buffer is written.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace font2c::posix {

// Whether two stat results describe the same file: the same inode on the same
// device (inode numbers repeat from one file system to the next).
bool is_same_file(const struct stat& a, const struct stat& b);

// The write(2) call, or a stand-in that writes less or fails.
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);

// Writes all `size` bytes, resuming after a short write or an interrupted
// call. False, with errno set, when a write fails.
bool write_all(int fd, const char* data, std::size_t size, WriteCall write);

}  // namespace font2c::posix
