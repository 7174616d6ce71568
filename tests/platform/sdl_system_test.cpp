// The real system services (no display needed).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/util/user_data_folder.h"
#include "platform/sdl/sdl_services.h"

namespace {

namespace fs = std::filesystem;

// Sets a variable, or removes it when value is null, and puts the earlier state back at the end of
// the scope. The environment belongs to the whole process, so a value left behind would reach
// later tests.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : m_name(name) {
    // The old text is copied before setenv can overwrite it. m_had tells a variable that was unset
    // from one that was set but empty.
    if (const char* old = std::getenv(name)) m_old = old, m_had = true;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (m_had) {
      setenv(m_name.c_str(), m_old.c_str(), 1);
    } else {
      unsetenv(m_name.c_str());
    }
  }

 private:
  std::string m_name, m_old;
  bool m_had = false;
};

TEST(PosixSystem, ProgramFolderIsTheTestsOwnEndingInSlash) {
  const auto system = platform::sdl::MakeSystem();
  const std::string folder = system->ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // Appending an empty path adds the closing slash that ProgramFolder promises.
  EXPECT_EQ(fs::path(folder), fs::canonical("/proc/self/exe").parent_path() / "");
}

// One rule for the system services and for the engine's function the game
// uses: XDG when absolute, else the home's .local/share.
TEST(PosixSystem, UserDataFolderIsTheEnginesToo) {
  const auto system = platform::sdl::MakeSystem();
  // Asks both functions under the same environment, checks that they agree and returns the answer
  // for the caller to compare.
  const auto both = [&system] {
    const std::string viaSystem = system->UserDataFolder();
    EXPECT_EQ(vorn::UserDataFolder(), viaSystem);
    return viaSystem;
  };
  {
    EnvVar xdg("XDG_DATA_HOME", "/srv/data/");
    EXPECT_EQ(both(), "/srv/data");
  }
  {
    EnvVar xdg("XDG_DATA_HOME", "relative/ignored");
    EnvVar home("HOME", "/home/someone");
    EXPECT_EQ(both(), "/home/someone/.local/share");
  }
  {
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", "/root/");
    EXPECT_EQ(both(), "/root/.local/share");
  }
}

TEST(PosixSystem, SpawnPassesArgumentsVerbatimWithoutAShell) {
  const auto system = platform::sdl::MakeSystem();
  const fs::path dir = fs::temp_directory_path() / ("nereon-spawn-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // A shell would split this name and run the touch inside it; passed as one argument it names a
  // single file.
  const std::string name = "a b; touch pwned $(id) `x`";
  ASSERT_TRUE(system->Spawn("/usr/bin/touch", {(dir / name).string()}));
  // The child runs on its own after Spawn returns, so the file is polled for every 5 ms, for 10
  // seconds at most.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(dir / name) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(fs::exists(dir / name));
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  // A relative name run by a shell would land in the working folder, so that is searched too.
  EXPECT_FALSE(fs::exists("pwned"));
  fs::remove_all(dir);
  // A path is not looked up in PATH, and a missing program is reported.
  EXPECT_FALSE(system->Spawn("touch", {"x"}));
  EXPECT_FALSE(system->Spawn("/nonexistent/program", {}));
}

}  // namespace
