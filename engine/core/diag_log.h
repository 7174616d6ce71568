// The engine's diagnostic log: why a file was refused, a resource is missing,
// a shader did not build, a guard caught something. One line each on standard
// error, each distinct line once; NEREON_QUIET=1 in the environment (or
// SetDiagQuiet) silences it. Tests install a sink to read the lines.
#pragma once

#include <functional>
#include <string>

namespace vorn {

void DiagLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Receives each line instead of standard error; an empty function restores it.
using DiagSink = std::function<void(const std::string& line)>;
void SetDiagSink(DiagSink sink);

// Overrides the environment's choice.
void SetDiagQuiet(bool quiet);

// Lets lines said before be said again (a test starting afresh).
void ForgetDiagLines();

}  // namespace vorn
