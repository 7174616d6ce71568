#include "engine/core/diag_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/failure_report.h"

namespace vorn {
namespace {

// A bad data set can fail in thousands of distinct ways; past this many the
// lines still print but are no longer remembered.
constexpr size_t kRememberedLines = 4096;

struct LogState {
  std::mutex lock;
  std::unordered_set<std::string> said;
  DiagSink sink;
  int quiet = -1;  // -1: not yet read from the environment
};

LogState& State() {
  static LogState* state = new LogState;  // outlives every static that logs
  return *state;
}

void Emit(const char* line) {
  LogState& s = State();
  DiagSink sink;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.quiet < 0) {
      const char* env = std::getenv("NEREON_QUIET");
      s.quiet = env != nullptr && *env != '\0' && std::strcmp(env, "0") != 0;
    }
    if (s.quiet > 0 && !s.sink) return;
    if (s.said.count(line) != 0) return;
    if (s.said.size() < kRememberedLines) s.said.insert(line);
    sink = s.sink;
  }
  if (sink) {
    sink(line);
  } else {
    std::fprintf(stderr, "%s\n", line);
  }
}

// The platform layer reports through the same log.
const bool g_platformHooked = [] {
  platform::SetFailureReporter(&Emit);
  return true;
}();

}  // namespace

void DiagLog(const char* fmt, ...) {
  // Formatted and cut to one line by the platform's reporter, which hands it
  // back to Emit.
  static const bool hooked = g_platformHooked || (platform::SetFailureReporter(&Emit), true);
  (void)hooked;
  va_list args;
  va_start(args, fmt);
  platform::ReportFailureV(fmt, args);
  va_end(args);
}

void SetDiagSink(DiagSink sink) {
  LogState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.sink = std::move(sink);
}

void SetDiagQuiet(bool quiet) {
  LogState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.quiet = quiet ? 1 : 0;
}

void ForgetDiagLines() {
  LogState& s = State();
  std::lock_guard<std::mutex> hold(s.lock);
  s.said.clear();
}

}  // namespace vorn
