#include "game/app/window_title.h"

#include <cstdio>

std::string ReadWindowTitle(const char* fileName) {
  std::FILE* f = std::fopen(fileName, "r");
  if (!f) return kDefaultTitle;
  char line[kMaxTitleLength + 1];
  const bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  if (!read) return kDefaultTitle;
  std::string title(line);
  // Text files from any system: the line end is never part of the title.
  while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
  return title;
}
