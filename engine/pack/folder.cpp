// Folder: files read whole from a folder on disk.
#include "engine/pack/folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/pack/pack_paths.h"

Folder::Folder(std::string hostPath) : m_path(std::move(hostPath)) {}

char* ReadWholeHostFile(const std::string& hostPath, int* size) {
  // O_NONBLOCK: a FIFO at the path must not stall the game; it is refused
  // below as not a regular file.
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 || st.st_size > INT_MAX - 1) {
    close(fd);
    return nullptr;
  }
  const size_t length = static_cast<size_t>(st.st_size);
  char* buffer = static_cast<char*>(std::malloc(length + 1));
  if (!buffer) {
    close(fd);
    return nullptr;
  }
  size_t done = 0;
  while (done < length) {
    const ssize_t n = read(fd, buffer + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  if (done != length) {  // the file shrank or could not be read: not a whole file
    std::free(buffer);
    return nullptr;
  }
  buffer[length] = '\0';
  if (size) *size = static_cast<int>(length);
  return buffer;
}

char* Folder::ReadFile(const char* name, int* size) {
  if (!IsSafePackName(name)) return nullptr;
  // The same bound on the whole path as the engine's own path form.
  const char* joined = JoinPath(m_path.c_str(), name);
  if (!joined) return nullptr;
  const std::string exact = HostPath(joined);
  struct stat st;
  if (stat(exact.c_str(), &st) == 0) return ReadWholeHostFile(exact, size);
  if (errno != ENOENT && errno != ENOTDIR) return nullptr;
  const std::string real = ResolveHostPathUnder(m_path, HostPath(name), &m_names);
  if (real.empty() || real == exact) return nullptr;
  return ReadWholeHostFile(real, size);
}
