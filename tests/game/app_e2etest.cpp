// The built program in a scratch copy of the demo working directory, with a
// scratch user data folder, offscreen video and no sound output: it runs
// until it is asked to close, and ends with exit code 1 after every run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/profile/user_profile.h"

extern "C" char** environ;

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}
void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                           static_cast<std::streamsize>(bytes.size()));
}
ino_t Inode(const fs::path& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Whether the process has its own SIGTERM handler in place: the video layer
// is up, so a SIGTERM becomes a close request instead of killing it.
bool CatchesSigterm(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
    return (mask >> (SIGTERM - 1)) & 1;
  }
  return false;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    m_program = std::string(NEREON_BINARY_DIR) + "/bin/nereon";
    const fs::path data = std::string(NEREON_BINARY_DIR) + "/run";
    ASSERT_TRUE(fs::exists(m_program)) << "build the program first";
    ASSERT_TRUE(fs::exists(data / "lorvane.vrc")) << "build the demo data first";
    char tmpl[] = "/tmp/nereon-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_root = tmpl;
    fs::copy(data, m_root / "run", fs::copy_options::recursive);
    fs::create_directories(m_root / "share");
  }
  void TearDown() override { fs::remove_all(m_root); }
  fs::path Folder() const { return m_root / "share" / "Lorvane"; }

  // Starts the program in the scratch working directory; when the video
  // layer comes up it is left running a moment, then asked to close with
  // SIGTERM. Gives the exit code (-1: ended by a signal).
  int RunProgram(const char* videoDriver, bool* closed) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string kv = *e;
      if (kv.rfind("SDL_VIDEODRIVER=", 0) == 0 || kv.rfind("XDG_DATA_HOME=", 0) == 0 ||
          kv.rfind("ALSOFT_DRIVERS=", 0) == 0)
        continue;
      // The whole program loads and unloads system libraries (D-Bus behind the
      // sound library's back ends) whose leftovers cannot be told apart once
      // unloaded; leaks of our own code are checked by the in-process tests.
      if (kv.rfind("LSAN_OPTIONS=", 0) == 0) {
        env.push_back(kv + ":detect_leaks=0");
        continue;
      }
      env.push_back(kv);
    }
    env.push_back(std::string("SDL_VIDEODRIVER=") + videoDriver);
    env.push_back("XDG_DATA_HOME=" + (m_root / "share").string());
    env.push_back("ALSOFT_DRIVERS=null");
    std::vector<char*> envp;
    for (std::string& kv : env) envp.push_back(kv.data());
    envp.push_back(nullptr);
    char* argv[] = {m_program.data(), nullptr};

    const std::string log = (m_root / "program.log").string();
    const std::string cwd = (m_root / "run").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, m_program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -2;

    *closed = false;
    int status = 0;
    // A guard against a hung start, not a measure of it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The program catches SIGTERM while SDL's video is up; start-up brings it
    // up and down once before the window opens, so wait until it has been
    // caught without a break for a while (the loop runs frames meanwhile).
    int caughtPolls = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      caughtPolls = CatchesSigterm(pid) ? caughtPolls + 1 : 0;
      if (!*closed && caughtPolls >= 50) {
        kill(pid, SIGTERM);
        *closed = true;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "the program did not end";
        return -3;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    m_log = ss.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A returning player in slot 3, with a cup value out of range.
  void SeedPlayer() {
    SaveTable t;
    SetSaveTableDefaults(&t);
    t.currentSlot = 3;
    t.top10Score[0] = 9000;
    CopyName(t.top10Name[0], kNameSize, "Coral");
    std::vector<uint8_t> table(kSaveTableFileSize);
    EncodeSaveTable(t, table.data());
    WriteAll(Folder() / "user.cfg", table);
    UserProfile p;
    SetProfileDefaults(&p);
    CopyName(p.name, kNameSize, "Marlin");
    p.fullscreen = 0;
    p.totalScore = 1234;
    std::vector<uint8_t> profile(kUserProfileFileSize);
    EncodeUserProfile(p, profile.data());
    const int32_t badCup = 7;  // cup of level 1, at 0x84
    std::memcpy(profile.data() + 0x84, &badCup, 4);
    WriteAll(Folder() / "User_3.dat", profile);
  }

  std::string m_program;
  std::string m_log;
  fs::path m_root;
};

TEST_F(Program, FirstRunMakesTheFolderAndWritesNothing) {
  bool closed = false;
  EXPECT_EQ(RunProgram("offscreen", &closed), 1) << m_log;
  EXPECT_TRUE(closed);
  ASSERT_TRUE(fs::is_directory(Folder()));
  EXPECT_TRUE(fs::is_empty(Folder()));  // no profile chosen yet
}

TEST_F(Program, ReturningPlayerIsSavedAtTheEnd) {
  SeedPlayer();
  const ino_t tableBefore = Inode(Folder() / "user.cfg");
  bool closed = false;
  EXPECT_EQ(RunProgram("offscreen", &closed), 1) << m_log;
  EXPECT_TRUE(closed);
  // Both files were written anew (replaced whole, so a new inode).
  EXPECT_NE(Inode(Folder() / "user.cfg"), tableBefore);
  const std::vector<uint8_t> table = ReadAll(Folder() / "user.cfg");
  SaveTable t;
  ASSERT_TRUE(DecodeSaveTable(table.data(), table.size(), &t));
  EXPECT_EQ(table.size(), kSaveTableFileSize);
  EXPECT_EQ(t.currentSlot, 3);
  EXPECT_EQ(t.top10Score[0], 9000);
  EXPECT_STREQ(t.top10Name[0], "Coral");
  const std::vector<uint8_t> profile = ReadAll(Folder() / "User_3.dat");
  EXPECT_EQ(profile.size(), kUserProfileFileSize);
  UserProfile p;
  ASSERT_TRUE(DecodeUserProfile(profile.data(), profile.size(), &p));
  EXPECT_STREQ(p.name, "Marlin");
  EXPECT_EQ(p.totalScore, 1234);
  int32_t cup = 0;
  std::memcpy(&cup, profile.data() + 0x84, 4);
  EXPECT_EQ(cup, 3);  // loaded, made safe, saved
  // Nothing but the two files is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 2);
}

TEST_F(Program, FailedStartTouchesNoFileAndStillEndsWithOne) {
  SeedPlayer();
  const std::vector<uint8_t> table = ReadAll(Folder() / "user.cfg");
  const std::vector<uint8_t> profile = ReadAll(Folder() / "User_3.dat");
  const ino_t tableInode = Inode(Folder() / "user.cfg");
  bool closed = false;
  // No video driver of that name: the window cannot be made.
  EXPECT_EQ(RunProgram("nereon-no-such-driver", &closed), 1) << m_log;
  EXPECT_EQ(ReadAll(Folder() / "user.cfg"), table);
  EXPECT_EQ(ReadAll(Folder() / "User_3.dat"), profile);
  EXPECT_EQ(Inode(Folder() / "user.cfg"), tableInode);
}

TEST_F(Program, FifosInPlaceOfItsFilesDoNotStopIt) {
  SeedPlayer();
  fs::remove(Folder() / "User_3.dat");
  ASSERT_EQ(mkfifo((Folder() / "User_3.dat").c_str(), 0644), 0);
  fs::remove(m_root / "run" / "GameName.txt");
  ASSERT_EQ(mkfifo((m_root / "run" / "GameName.txt").c_str(), 0644), 0);
  bool closed = false;
  // Runs its frames and ends as it always does; the FIFOs are left alone.
  EXPECT_EQ(RunProgram("offscreen", &closed), 1) << m_log;
  EXPECT_TRUE(closed) << m_log;
  EXPECT_TRUE(fs::is_fifo(Folder() / "User_3.dat"));
  EXPECT_TRUE(fs::is_fifo(m_root / "run" / "GameName.txt"));
  EXPECT_NE(m_log.find("GameName.txt: not a regular file"), std::string::npos) << m_log;
  EXPECT_NE(m_log.find("User_3.dat: not a regular file"), std::string::npos) << m_log;

  // The same with the table itself a FIFO.
  fs::remove(Folder() / "User_3.dat");
  fs::remove(Folder() / "user.cfg");
  ASSERT_EQ(mkfifo((Folder() / "user.cfg").c_str(), 0644), 0);
  EXPECT_EQ(RunProgram("offscreen", &closed), 1) << m_log;
  EXPECT_TRUE(closed) << m_log;
  EXPECT_TRUE(fs::is_fifo(Folder() / "user.cfg"));
}

TEST_F(Program, LinksWhereTemporaryFilesUsedToBeAreNotFollowed) {
  SeedPlayer();
  const fs::path keep1 = m_root / "keep1", keep2 = m_root / "keep2";
  WriteAll(keep1, {1, 1});
  WriteAll(keep2, {2, 2});
  fs::create_symlink(keep1, Folder() / "user.cfg.tmp");
  fs::create_symlink(keep2, Folder() / "User_3.dat.tmp");
  bool closed = false;
  EXPECT_EQ(RunProgram("offscreen", &closed), 1) << m_log;
  EXPECT_TRUE(closed);
  EXPECT_EQ(ReadAll(keep1), (std::vector<uint8_t>{1, 1}));
  EXPECT_EQ(ReadAll(keep2), (std::vector<uint8_t>{2, 2}));
  for (const char* name : {"user.cfg", "User_3.dat"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Folder() / name))) << name;
  }
  EXPECT_EQ(fs::file_size(Folder() / "user.cfg"), kSaveTableFileSize);
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 4);
}

TEST_F(Program, FileTooLongIsRefusedInOneLine) {
  for (const char* name : {"user.cfg", "User_3.dat"}) {
    SeedPlayer();
    std::vector<uint8_t> bytes = ReadAll(Folder() / name);
    bytes.push_back(0);
    WriteAll(Folder() / name, bytes);
    bool closed = false;
    EXPECT_EQ(RunProgram("offscreen", &closed), 1) << m_log;
    // The sound device is closed first: nothing else is printed.
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), '\n'), 1) << m_log;
    EXPECT_NE(m_log.find(std::string(name) + ": wrong size or format; refused"), std::string::npos) << m_log;
    EXPECT_EQ(ReadAll(Folder() / name), bytes) << name;
  }
}

}  // namespace
