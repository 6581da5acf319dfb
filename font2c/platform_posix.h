// The parts of the POSIX platform layer that tests drive directly: how two
// files are told apart, how a whole buffer is written, and the platform on
// stand-ins for the calls that open, read, write and close files.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <memory>

#include "platform.h"

namespace font2c::posix {

// Whether two stat results describe the same file: the same inode on the same
// device (inode numbers repeat from one file system to the next).
bool is_same_file(const struct stat& a, const struct stat& b);

// The write(2) call, or a stand-in that writes less or fails.
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);

// Writes all `size` bytes, resuming after a short write or an interrupted
// call. False, with errno set, when a write fails.
bool write_all(int fd, const char* data, std::size_t size, WriteCall write);

// The open(2) call with its mode always given, or a stand-in.
using OpenCall = int (*)(const char* path, int flags, mode_t mode);

// The read(2) call, or a stand-in that is interrupted.
using ReadCall = ssize_t (*)(int fd, void* buffer, std::size_t size);

// The close(2) call, or a stand-in that fails.
using CloseCall = int (*)(int fd);

// The calls through which the platform opens, reads, writes and closes
// files, so that tests can interrupt or fail each: a close can be the first
// to report that the data did not reach the disk.
struct SystemCalls {
    OpenCall open;
    ReadCall read;
    WriteCall write;
    CloseCall close;
};

// The system's own calls.
SystemCalls system_calls();

// The POSIX platform on `calls`; native_platform() is the one on system_calls().
std::unique_ptr<Platform> make_platform(const SystemCalls& calls);

}  // namespace font2c::posix
