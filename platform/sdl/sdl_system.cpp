/*
 * Starts other programs, finds the folder of the running one, and passes message boxes and power
 * queries on to SDL. PosixSystem keeps no state of its own. Its two ways of launching a program
 * share SpawnDetached and differ only in whether PATH is searched, and MakeSystem hands the object
 * out as a plain System.
 */
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <thread>

#include "platform/sdl/sdl_services.h"
#include "platform/user_data_folder.h"

extern char** environ;

namespace platform::sdl {

namespace {

// Starts argv[0] (looked up in PATH when search is set) and reaps it in the
// background so it never lingers as a zombie.
bool SpawnDetached(const std::vector<std::string>& argv, bool search) {
  if (argv.empty()) return false;
  // The array borrows the strings of argv, which outlive the spawn call, and has to end in a null
  // pointer.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // Both calls return the error number itself instead of setting errno, so zero is the one success
  // value.
  const int rc = search ? posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ)
                        : posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) return false;
  // The thread captures the pid by value because it outlives this call. A wait interrupted by a
  // signal is started again.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

class PosixSystem final : public System {
 public:
  std::string ProgramFolder() override {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return {};  // unreadable or cut short
    // readlink writes no terminator, so the length has to come from its result.
    std::string folder(path, static_cast<size_t>(n));
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return {};
    // Keeps the slash: /opt/app/bin becomes /opt/app/.
    folder.resize(slash + 1);
    return folder;
  }

  std::string UserDataFolder() override { return XdgUserDataFolder(); }

  bool Spawn(const std::string& path, const std::vector<std::string>& args) override {
    std::vector<std::string> argv;
    argv.reserve(args.size() + 1);
    argv.push_back(path);
    argv.insert(argv.end(), args.begin(), args.end());
    return SpawnDetached(argv, false);
  }

  bool OpenWithDesktop(const std::string& target) override { return SpawnDetached({"xdg-open", target}, true); }

  void ShowMessageBox(const std::string& title, const std::string& text) override {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
  }

  PowerState GetPower(int* percent) override {
    int pct = -1;
    const SDL_PowerState state = SDL_GetPowerInfo(nullptr, &pct);
    if (percent) *percent = pct;
    switch (state) {
      case SDL_POWERSTATE_ON_BATTERY: return PowerState::OnBattery;
      case SDL_POWERSTATE_NO_BATTERY: return PowerState::NoBattery;
      case SDL_POWERSTATE_CHARGING: return PowerState::Charging;
      case SDL_POWERSTATE_CHARGED: return PowerState::Charged;
      default: return PowerState::Unknown;
    }
  }
};

}  // namespace

std::unique_ptr<System> MakeSystem() { return std::make_unique<PosixSystem>(); }

}  // namespace platform::sdl
