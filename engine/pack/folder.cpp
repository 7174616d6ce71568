// Folder: files read whole from a folder on disk.
#include "engine/pack/folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/core/diag_log.h"
#include "engine/pack/full_io.h"
#include "engine/pack/pack_paths.h"

Folder::Folder(std::string hostPath) : m_path(std::move(hostPath)) {}

char* ReadWholeHostFile(const std::string& hostPath, int* size) {
  // O_NONBLOCK: a FIFO at the path must not stall the game; it is refused
  // below as not a regular file.
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    vorn::DiagLog("pack: %s cannot be opened (%s)", hostPath.c_str(), std::strerror(errno));
    return nullptr;
  }
  struct stat st;
  const char* refusal = nullptr;
  if (fstat(fd, &st) != 0) {
    refusal = "cannot be examined";
  } else if (!S_ISREG(st.st_mode)) {
    refusal = "not a regular file";
  } else if (st.st_size < 0 || st.st_size > INT_MAX - 1) {
    refusal = "too large";
  }
  if (refusal) {
    close(fd);
    vorn::DiagLog("pack: %s %s; not read", hostPath.c_str(), refusal);
    return nullptr;
  }
  const size_t length = static_cast<size_t>(st.st_size);
  char* buffer = static_cast<char*>(std::malloc(length + 1));
  if (!buffer) {
    close(fd);
    vorn::DiagLog("pack: no memory for the %zu bytes of %s", length, hostPath.c_str());
    return nullptr;
  }
  const ssize_t done = vorn::ReadFull(fd, buffer, length);
  const int readError = errno;
  close(fd);
  if (done < 0 || static_cast<size_t>(done) != length) {  // the file shrank or could not be read: not a whole file
    std::free(buffer);
    if (done < 0)
      vorn::DiagLog("pack: %s cannot be read (%s)", hostPath.c_str(), std::strerror(readError));
    else
      vorn::DiagLog("pack: %s ended after %zd of its %zu bytes; not read", hostPath.c_str(), done, length);
    return nullptr;
  }
  buffer[length] = '\0';
  if (size) *size = static_cast<int>(length);
  return buffer;
}

char* Folder::ReadFile(const char* name, int* size) {
  if (!IsSafePackName(name)) {
    vorn::DiagLog("pack: the name \"%s\" would leave folder %s; not read", name ? name : "", m_path.c_str());
    return nullptr;
  }
  // The same bound on the whole path as the engine's own path form.
  const char* joined = JoinPath(m_path.c_str(), name);
  if (!joined) {
    vorn::DiagLog("pack: %s/%s is a longer path than the engine takes; not read", m_path.c_str(), name);
    return nullptr;
  }
  const std::string exact = HostPath(joined);
  struct stat st;
  if (stat(exact.c_str(), &st) == 0) return ReadWholeHostFile(exact, size);
  if (errno != ENOENT && errno != ENOTDIR) {
    vorn::DiagLog("pack: %s cannot be examined (%s)", exact.c_str(), std::strerror(errno));
    return nullptr;
  }
  const std::string real = ResolveHostPathUnder(m_path, HostPath(name), &m_names);
  if (real.empty() || real == exact) return nullptr;
  return ReadWholeHostFile(real, size);
}
