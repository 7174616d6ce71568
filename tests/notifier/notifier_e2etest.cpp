// The notifier program: its box on a display, and its word without one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// Runs the notifier as a child process and checks its output, its exit code and the window it
// opens. Start launches a program with a pipe on its standard output and error, ReadAll drains
// that pipe to its end, and WaitExit polls for the exit code. RunTool and HaveTool chain these
// steps for helper programs, and FindWindow searches what xwininfo prints. Reading comes before
// waiting, since a child stuck on a full pipe would never exit.
extern char** environ;

namespace {

const std::string kNotifier = std::string(NEREON_BINARY_DIR) + "/bin/Meldex.dll";

struct Child {
  pid_t pid = -1;
  int out = -1;  // standard output and error, read end
};

// Ends a child the test left running (a failed check must not leave a box).
struct Reaper {
  pid_t pid;
  ~Reaper() {
    // Only 0 means a child that is still running. Once WaitExit has collected it, waitpid gives -1
    // here and no signal goes to a pid that may since belong to another process.
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Starts a program with an argument vector and extra environment entries,
// its output going to a pipe.
Child Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool search = false) {
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
  for (const std::string& kv : env) {
    // The key keeps its '=', and only a match at the start of an entry counts, so "DISPLAY="
    // removes DISPLAY but leaves WAYLAND_DISPLAY alone.
    const std::string key = kv.substr(0, kv.find('=') + 1);
    std::erase_if(envStore, [&](const std::string& s) { return s.rfind(key, 0) == 0; });
    if (kv.back() != '=') envStore.push_back(kv);  // "NAME=" removes NAME
  }
  // These arrays only point into argv and envStore, so neither may change before the spawn call
  // returns.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  Child c;
  const int rc = search ? posix_spawnp(&c.pid, args[0], &fa, nullptr, args.data(), envp.data())
                        : posix_spawn(&c.pid, args[0], &fa, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop its write end, or ReadAll would never see the end of the pipe after the
  // child exits.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return {};
  }
  c.out = fds[0];
  return c;
}

std::string ReadAll(int fd) {
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
  close(fd);
  return s;
}

// Waits up to the limit; -1 when the child is still running.
int WaitExit(pid_t pid, int limitMs) {
  for (int waited = 0; waited <= limitMs; waited += 20) {
    int status = 0;
    // A child ended by a signal gives 128, whichever signal it was. A successful wait also uses up
    // the pid, so the code can be had only once.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

std::string RunTool(const std::vector<std::string>& argv) {
  Child c = Start(argv, {}, true);
  if (c.pid < 0) return "";
  std::string out = ReadAll(c.out);
  WaitExit(c.pid, 10000);
  return out;
}

bool HaveTool(const char* name) {
  Child c = Start({"sh", "-c", std::string("command -v ") + name}, {}, true);
  if (c.pid < 0) return false;
  ReadAll(c.out);
  return WaitExit(c.pid, 5000) == 0;
}

// The window id of the top-level window with this exact name, or "".
std::string FindWindow(const std::string& name) {
  const std::string tree = RunTool({"xwininfo", "-root", "-tree"});
  const std::string quoted = "\"" + name + "\"";
  size_t at = tree.find(quoted);
  if (at == std::string::npos) return "";
  // On the first line rfind gives npos, and adding 1 wraps it to 0, the start of the text.
  const size_t line = tree.rfind('\n', at) + 1;
  const size_t start = tree.find("0x", line);
  // The id must stand before the name on the same line; a "0x" found further on belongs to
  // something else.
  if (start == std::string::npos || start > at) return "";
  return tree.substr(start, tree.find(' ', start) - start);
}

}  // namespace

TEST(Notifier, WithoutADisplaySaysItOnStandardErrorAndEndsWithZero) {
  Child c = Start({kNotifier}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=dummy"});
  ASSERT_GT(c.pid, 0);
  const std::string out = ReadAll(c.out);
  EXPECT_EQ(WaitExit(c.pid, 10000), 0);
  EXPECT_NE(out.find("Error finding sound device!"), std::string::npos) << out;
}

TEST(Notifier, ShowsItsBoxWhateverTheArgumentsAndEndsWhenItIsClosed) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  if (!HaveTool("xwininfo") || !HaveTool("xdotool")) GTEST_SKIP() << "needs xwininfo and xdotool";
  Child c = Start({kNotifier, "--some", "arguments", "here"}, {});
  ASSERT_GT(c.pid, 0);
  Reaper reaper{c.pid};
  std::string window;
  for (int i = 0; i < 250 && window.empty(); ++i) {
    window = FindWindow("Unrecoverable error");
    if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  ASSERT_FALSE(window.empty()) << "no box titled \"Unrecoverable error\"";
  // -1 means still running after about 200 ms, so a box that closes by itself fails here.
  EXPECT_EQ(WaitExit(c.pid, 200), -1) << "the box must stay until it is closed";
  RunTool({"xdotool", "key", "--window", window, "Return"});
  EXPECT_EQ(WaitExit(c.pid, 10000), 0);
  close(c.out);
}
