/*
 * Formats a failure into one line for the installed reporter, or for standard error while there is
 * none.
 */
#include "platform/failure_report.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace platform {
namespace {
std::atomic<FailureReporter> g_reporter{nullptr};
}

void SetFailureReporter(FailureReporter reporter) { g_reporter.store(reporter); }

void ReportFailure(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  ReportFailureV(fmt, args);
  va_end(args);
}

void ReportFailureV(const char* fmt, va_list args) {
  // A longer message is cut to 1023 characters.
  char line[1024];
  std::vsnprintf(line, sizeof line, fmt, args);
  // Loaded once, so the pointer tested is also the one called.
  if (FailureReporter r = g_reporter.load()) {
    r(line);
  } else {
    std::fprintf(stderr, "%s\n", line);
  }
}

}  // namespace platform
