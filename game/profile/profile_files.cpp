#include "game/profile/profile_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

UserProfile g_profile;
SaveTable g_saveTable;

namespace {

const char* NoText(const char*) { return ""; }
ProfileTextFn g_text = NoText;
bool g_userDataLoaded = false;
// "user.cfg" exists but could not be read: nothing is saved over it, nor over
// the profile files it would have pointed at.
bool g_tableUnreadable = false;
// Profile files that exist but could not be read: never replaced by defaults.
std::set<std::string> g_unreadable;

const char* Text(const char* key) {
  const char* t = g_text(key);
  return t ? t : "";
}

void MakeDirs(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
  }
}

std::string ProfilePath(int slot) {
  char name[64];
  std::snprintf(name, sizeof name, "User_%i.dat", slot);
  return std::string(GetProfileFolder()) + name;
}

std::string SaveTablePath() { return std::string(GetProfileFolder()) + "user.cfg"; }

enum class ReadResult { Ok, Missing, Unreadable };

// Reads up to `want` bytes of an existing file; a read-only file still reads.
ReadResult ReadFile(const std::string& path, size_t want, std::vector<uint8_t>* out) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
  out->assign(want, 0);
  size_t got = 0;
  while (got < want) {
    const ssize_t n = read(fd, out->data() + got, want - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return ReadResult::Unreadable;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  out->resize(got);
  return ReadResult::Ok;
}

// Temporary file, flushed, then renamed over the old one: a crash leaves
// either the old file or the new one, never a torn one.
bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size) {
  const std::string tmp = path + ".tmp";
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      unlink(tmp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) {
    close(fd);
    unlink(tmp.c_str());
    return false;
  }
  close(fd);
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

void Refused() { std::exit(1); }

// The user's data folder ($XDG_DATA_HOME, else ~/.local/share), without a
// final '/'.
std::string UserDataBase() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

void RebuildSaveTable() {
  SetSaveTableDefaults(&g_saveTable);
  g_saveTable.currentSlot = -1;
  char key[64];
  for (int i = 1; i <= 10; ++i) {
    std::snprintf(key, sizeof key, "BestTop10Score_%02d", i);
    g_saveTable.top10Score[i - 1] = std::atoi(Text(key));
    std::snprintf(key, sizeof key, "BestTop10ScorePlayer_%02d", i);
    CopyName(g_saveTable.top10Name[i - 1], kNameSize, Text(key));
  }
  for (int j = 1; j <= kLevelCount; ++j) {
    std::snprintf(key, sizeof key, "BestLevelScore_%02d", j);
    g_saveTable.bestScore[j - 1] = std::atoi(Text(key));
    std::snprintf(key, sizeof key, "BestLevelScorePlayer_%02d", j);
    CopyName(g_saveTable.bestScoreName[j - 1], kNameSize, Text(key));
    std::snprintf(key, sizeof key, "BestLevelTime_%02d", j);
    g_saveTable.bestTime[j - 1] = static_cast<float>(std::atof(Text(key)));
    std::snprintf(key, sizeof key, "BestLevelTimePlayer_%02d", j);
    CopyName(g_saveTable.bestTimeName[j - 1], kNameSize, Text(key));
  }
}

}  // namespace

void SetProfileTextSource(ProfileTextFn fn) { g_text = fn ? fn : NoText; }

bool CreateProfileFolder(const char* name, char* out, int outSize) {
  if (!out || outSize <= 0) return false;
  std::memset(out, 0, static_cast<size_t>(outSize));
  const std::string path = UserDataBase() + "/" + (name ? name : "");
  MakeDirs(path);
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // A path cut short would name another folder: it is not given at all.
  if (path.size() + 1 >= static_cast<size_t>(outSize)) return false;
  std::memcpy(out, path.data(), path.size());
  out[path.size()] = '/';
  return true;
}

const char* GetProfileFolder() {
  static char folder[4096];
  const std::string path = UserDataBase() + "/Lorvane";
  MakeDirs(path);
  CopyName(folder, sizeof folder, (path + "/").c_str());
  return folder;
}

void ResetUserProfile() {
  SetProfileDefaults(&g_profile);
  CopyName(g_profile.name, kNameSize, Text("Emptily"));
}

void LoadUserProfile(int slot) {
  if (slot == -1) {
    SetProfileDefaults(&g_profile);
    return;
  }
  const std::string path = ProfilePath(slot);
  std::vector<uint8_t> bytes;
  switch (ReadFile(path, kUserProfileFileSize, &bytes)) {
    case ReadResult::Missing:
      ResetUserProfile();
      return;
    case ReadResult::Unreadable:
      // It exists: keep it on disk untouched and play on defaults.
      g_unreadable.insert(path);
      ResetUserProfile();
      return;
    case ReadResult::Ok:
      break;
  }
  if (!DecodeUserProfile(bytes.data(), bytes.size(), &g_profile)) Refused();
}

void SaveUserProfile(int slot) {
  if (slot < 0) return;
  const std::string path = ProfilePath(slot);
  if (g_unreadable.count(path)) return;
  uint8_t bytes[kUserProfileFileSize];
  EncodeUserProfile(g_profile, bytes);
  WriteFileAtomically(path, bytes, sizeof bytes);
}

void LoadUserData() {
  g_userDataLoaded = true;
  std::vector<uint8_t> bytes;
  const ReadResult r = ReadFile(SaveTablePath(), kSaveTableFileSize, &bytes);
  g_tableUnreadable = r == ReadResult::Unreadable;
  if (r != ReadResult::Ok) {
    // Rebuilt in memory; an unreadable table is kept on disk untouched.
    RebuildSaveTable();
    LoadUserProfile(-1);
    return;
  }
  if (!DecodeSaveTable(bytes.data(), bytes.size(), &g_saveTable)) Refused();
  if (g_saveTable.currentSlot != -1) {
    LoadUserProfile(g_saveTable.currentSlot);
    return;
  }
  RebuildSaveTable();
  LoadUserProfile(-1);
}

void SaveUserData() {
  if (!g_userDataLoaded || g_tableUnreadable || g_saveTable.currentSlot < 0) return;
  uint8_t bytes[kSaveTableFileSize];
  EncodeSaveTable(g_saveTable, bytes);
  WriteFileAtomically(SaveTablePath(), bytes, sizeof bytes);
  SaveUserProfile(g_saveTable.currentSlot);
}
