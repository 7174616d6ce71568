#include "game/app/window_title.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/diag_log.h"
#include "game/files/regular_file.h"

std::string ReadWindowTitle(const char* fileName) {
  const int fd = OpenRegularFile(fileName);
  if (fd < 0) {
    // Missing is the ordinary case; anything else is worth one line.
    if (errno == EINVAL)
      vorn::DiagLog("nereon: %s: not a regular file, not read", fileName);
    else if (errno != ENOENT)
      vorn::DiagLog("nereon: %s: cannot be read (%s)", fileName, std::strerror(errno));
    return kDefaultTitle;
  }
  std::FILE* f = fdopen(fd, "r");
  if (!f) {
    close(fd);
    return kDefaultTitle;
  }
  char line[kMaxTitleLength + 1];
  const bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  if (!read) return kDefaultTitle;
  std::string title(line);
  // Text files from any system: the line end is never part of the title.
  while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
  return title;
}
