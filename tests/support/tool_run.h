// Built programs started by the end-to-end tests: an argument vector (no
// shell), waited for, with everything they print collected through a file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ToolRun {
  int status = -1;  // the exit code; -1 when it did not start or did not exit
  std::string out;  // standard output and standard error
};

// Runs the program at path with args; its output goes through logFile.
ToolRun RunTool(const std::string& path, const std::vector<std::string>& args, const std::filesystem::path& logFile);
// A built program of this build (bin/<name>).
std::string BuiltTool(const std::string& name);
// A whole file's bytes; empty when it cannot be read.
std::string ReadWhole(const std::filesystem::path& path);
