// How the platform layer says why something failed: one line, handed to the
// reporter the engine installs (its diagnostic log), else standard error.
#pragma once

#include <cstdarg>

namespace platform {

using FailureReporter = void (*)(const char* line);

// Installs the reporter; null goes back to standard error.
void SetFailureReporter(FailureReporter reporter);

// Formats one line (no trailing newline) and hands it on.
void ReportFailure(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void ReportFailureV(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace platform
