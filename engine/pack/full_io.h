// Whole reads and writes on a file descriptor: a read or write the kernel
// cuts short, or a signal interrupts (EINTR), is carried on until done.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace vorn {

// Reads until n bytes are in or the file ends; the count read, or -1 on an
// error (errno tells).
ssize_t ReadFull(int fd, void* out, size_t n);

// The same from a byte offset (pread: the file position is left alone).
ssize_t ReadFullAt(int fd, void* out, size_t n, uint64_t offset);

// Writes all n bytes; false on an error (errno tells; EIO when the file took
// nothing).
bool WriteFull(int fd, const void* data, size_t n);

}  // namespace vorn
