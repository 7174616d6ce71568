// Captures the diagnostic log's lines while alive, starting afresh (lines said
// before are said again) and not silenced by NEREON_QUIET.
#pragma once

#include <string>
#include <vector>

#include "engine/core/diag_log.h"

class DiagLines {
 public:
  DiagLines() {
    vorn::ForgetDiagLines();
    vorn::SetDiagQuiet(false);
    vorn::SetDiagSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~DiagLines() {
    vorn::SetDiagSink({});
    vorn::ForgetDiagLines();
  }
  DiagLines(const DiagLines&) = delete;
  DiagLines& operator=(const DiagLines&) = delete;

  // Empties the lines and lets every line be said again.
  void Clear() {
    lines.clear();
    vorn::ForgetDiagLines();
  }

  std::vector<std::string> lines;
};
