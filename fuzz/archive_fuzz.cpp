// Fuzzes the archive reader: attaching (header and directory) and reading
// every entry through each decoder.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/pack/grf_file_system.h"

namespace {

// One in-memory file, rewritten for each input, reached by path.
int ArchiveFd() {
  // Created on the first call and kept open for the whole run; a failure stays -1, which the
  // caller turns into an abort.
  static const int fd = memfd_create("archive_fuzz", MFD_CLOEXEC);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = ArchiveFd();
  if (fd < 0) std::abort();
  // Drops the previous input first, so a shorter one is not followed by old bytes.
  if (ftruncate(fd, 0) != 0) std::abort();
  size_t done = 0;
  // pwrite may store less than asked, so each pass resumes at done.
  while (done < size) {
    const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  GrfFileSystem archive(path);
  const int count = archive.Count();
  if (count < 0 || static_cast<size_t>(count) * kGrfEntrySize + kGrfHeaderSize > size + kGrfHeaderSize) std::abort();
  for (int i = 0; i < count && i < 16; ++i) {
    // Starts at -1 so that a buffer returned without a length being set is caught below.
    int got = -1;
    char* buffer = archive.ReadEntry(i, &got);
    if (!buffer) continue;
    const GrfEntry& e = archive.Entry(i);
    if (got < 0 || static_cast<uint64_t>(got) > static_cast<uint64_t>(e.size) + kGrfSpare) std::abort();
    if (buffer[got] != '\0') std::abort();
    std::free(buffer);
  }
  int got = 0;
  // Lookups by name, the empty one included; free accepts null, so a name that is not found needs
  // no test.
  for (const char* name : {"lorvane.vrc", "logo\\logo1.png", ""}) std::free(archive.ReadFile(name, &got));
  return 0;
}
