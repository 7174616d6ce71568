/*
 * Collects the conversion letters of a printf-style format in order, so "%03d: %s" gives "ds" and
 * "%%" adds nothing.
 */
#include "game/gui/text_format.h"

#include <cstring>

// On false, letters may still hold those found before the scan stopped.
bool FormatConversions(const char* format, std::string* letters) {
  letters->clear();
  if (!format) return false;
  const char* s = format;
  auto digits = [&s] {
    int n = 0;
    while (*s >= '0' && *s <= '9') ++s, ++n;
    return n <= 3;
  };
  while (*s) {
    if (*s++ != '%') continue;
    if (*s == '%') {
      ++s;
      continue;
    }
    while (*s && std::strchr("-+ #0", *s)) ++s;
    if (!digits()) return false;
    if (*s == '.') {
      ++s;
      if (!digits()) return false;
    }
    if (!*s) return false;
    *letters += *s++;
  }
  return true;
}
