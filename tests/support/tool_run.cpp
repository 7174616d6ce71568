/*
 * Starts a program with posix_spawn, blocks until it ends and reads its log back through
 * ReadWhole, so RunTool needs a log path it may overwrite.
 */
#include "support/tool_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern "C" char** environ;

ToolRun RunTool(const std::string& path, const std::vector<std::string>& args, const std::filesystem::path& logFile) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Comes after the open, so both streams share one file offset and neither overwrites the other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  ToolRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal has no exit code and reports -1, the same as one that failed to
    // start.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadWhole(logFile);
  return run;
}

std::string BuiltTool(const std::string& name) { return std::string(NEREON_BINARY_DIR) + "/bin/" + name; }

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
