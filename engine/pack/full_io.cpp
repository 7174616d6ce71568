/*
 * Wraps read, pread and write in loops that carry on after short transfers and restart after
 * EINTR. The two readers each pass a single system call to ReadLoop, which keeps the progress
 * count, while WriteFull has its own loop because a zero result is an error there. When a call
 * fails, the number of bytes already moved is not reported.
 */
#include "engine/pack/full_io.h"

#include <unistd.h>

#include <cerrno>

namespace vorn {

namespace {

// One loop for read and pread: `step` moves up to `left` bytes at `done`.
template <class Step>
ssize_t ReadLoop(unsigned char* p, size_t n, Step step) {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = step(p + done, n - done, done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    // End of file is not an error: the short count is returned, and callers that need all n bytes
    // must compare.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

}  // namespace

ssize_t ReadFull(int fd, void* out, size_t n) {
  return ReadLoop(static_cast<unsigned char*>(out), n,
                  [fd](unsigned char* at, size_t left, size_t) { return read(fd, at, left); });
}

ssize_t ReadFullAt(int fd, void* out, size_t n, uint64_t offset) {
  return ReadLoop(static_cast<unsigned char*>(out), n, [fd, offset](unsigned char* at, size_t left, size_t done) {
    // pread does not advance the file position, so the offset is rebuilt each time: offset 100
    // with 40 bytes in continues at 140.
    return pread(fd, at, left, static_cast<off_t>(offset + done));
  });
}

bool WriteFull(int fd, const void* data, size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  size_t done = 0;
  while (done < n) {
    const ssize_t put = write(fd, p + done, n - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      // A zero result sets no errno, so one is supplied for the caller.
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace vorn
