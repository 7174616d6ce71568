/*
 * Copies the built demo data into a fresh temporary folder, makes the copy the working folder and
 * points XDG_DATA_HOME at a share folder beside it. WriteReturningPlayer then puts an encoded save
 * table and profile there for the game to find. It needs the constructor to have succeeded, which
 * m_ready records as its last step.
 */
#include "support/demo_run_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "game/profile/profile_files.h"

namespace fs = std::filesystem;

namespace {

void Put(const fs::path& p, const std::vector<uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

DemoRunFolder::DemoRunFolder(const char* tag) {
  const fs::path data = fs::path(NEREON_BINARY_DIR) / "run";
  if (!fs::exists(data / "lorvane.vrc")) return;
  std::string pattern = std::string("/tmp/nereon-") + tag + "-XXXXXX";
  // mkdtemp replaces the X's inside pattern, so the string then holds the real folder name.
  if (!mkdtemp(pattern.data())) return;
  m_root = pattern;
  std::error_code ec;
  fs::copy(data, m_root / "run", fs::copy_options::recursive, ec);
  if (ec) return;
  m_oldCwd = fs::current_path();
  fs::current_path(m_root / "run");
  if (const char* old = std::getenv("XDG_DATA_HOME")) m_oldXdg = old;
  setenv("XDG_DATA_HOME", (m_root / "share").c_str(), 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  m_ready = true;
}

DemoRunFolder::~DemoRunFolder() {
  // Leaves the copy before it is deleted below.
  if (!m_oldCwd.empty()) fs::current_path(m_oldCwd);
  if (m_oldXdg) {
    setenv("XDG_DATA_HOME", m_oldXdg->c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  std::error_code ec;
  if (!m_root.empty()) fs::remove_all(m_root, ec);
}

void DemoRunFolder::WriteReturningPlayer(const std::function<void(UserProfile&)>& adjust) {
  SaveTable table;
  SetSaveTableDefaults(&table);
  // Slot 0 has to match the 0 in User_0.dat.
  table.currentSlot = 0;
  std::vector<uint8_t> tableBytes(kSaveTableFileSize);
  EncodeSaveTable(table, tableBytes.data());
  Put(m_root / "share" / "Lorvane" / "user.cfg", tableBytes);
  UserProfile profile;
  SetProfileDefaults(&profile);
  CopyName(profile.name, kNameSize, "Diver");
  profile.fullscreen = 0;
  if (adjust) adjust(profile);
  std::vector<uint8_t> profileBytes(kUserProfileFileSize);
  EncodeUserProfile(profile, profileBytes.data());
  Put(m_root / "share" / "Lorvane" / "User_0.dat", profileBytes);
  // Clears the records in memory, so that values from an earlier run cannot pass for loaded ones.
  g_profile = UserProfile{};
  g_saveTable = SaveTable{};
}
