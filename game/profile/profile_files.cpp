#include "game/profile/profile_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/diag_log.h"
#include "engine/pack/full_io.h"
#include "engine/util/user_data_folder.h"
#include "game/files/regular_file.h"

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

void Report(const std::string& path, const char* what, int err = 0) {
  if (err)
    vorn::DiagLog("nereon: %s: %s (%s)", path.c_str(), what, std::strerror(err));
  else
    vorn::DiagLog("nereon: %s: %s", path.c_str(), what);
}

// Reads an existing file, up to one byte more than `limit` so that a longer
// file shows as longer. A read-only file still reads.
ReadResult ReadFile(const std::string& path, size_t limit, std::vector<uint8_t>* out) {
  const int fd = OpenRegularFile(path.c_str());
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) return ReadResult::Missing;
    if (err == EINVAL)
      Report(path, "not a regular file, left as it is");
    else
      Report(path, "cannot be read, left as it is", err);
    return ReadResult::Unreadable;
  }
  out->assign(limit + 1, 0);
  const ssize_t got = vorn::ReadFull(fd, out->data(), out->size());
  if (got < 0) {
    Report(path, "cannot be read, left as it is", errno);
    close(fd);
    return ReadResult::Unreadable;
  }
  close(fd);
  out->resize(static_cast<size_t>(got));
  return ReadResult::Ok;
}

// A new file beside `path`, under a fresh random name: mkostemp opens with
// O_CREAT | O_EXCL (O_NOFOLLOW too), so nothing already there (a symlink, a
// file, a folder) is followed or reused, and a name taken is passed over.
int CreateTempFile(const std::string& path, std::string* tmp) {
  std::string name = path + ".XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -1;
  // mkostemp makes it 0600; saves stay 0644 as they were. Folders that keep
  // no modes (vfat) may refuse, which leaves a file as good as any.
  (void)fchmod(fd, 0644);
  *tmp = name;
  return fd;
}

// The folder that holds path, flushed so the rename into it survives a
// power loss.
bool SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

// Temporary file, flushed, then renamed over the old one and the folder
// flushed: a crash leaves either the old file or the new one, never a torn
// one. A save that fails says so, once, and leaves the old file whole.
bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size) {
  std::string tmp;
  const int fd = CreateTempFile(path, &tmp);
  if (fd < 0) {
    Report(path, "not saved: cannot make a temporary file", errno);
    return false;
  }
  const auto fail = [&](const char* what) {
    const int err = errno;
    close(fd);
    unlink(tmp.c_str());
    Report(path, what, err);
    return false;
  };
  if (!vorn::WriteFull(fd, data, size)) return fail("not saved: write failed");
  if (fsync(fd) != 0) return fail("not saved: flush failed");
  if (close(fd) != 0) {
    const int err = errno;
    unlink(tmp.c_str());
    Report(path, "not saved: close failed", err);
    return false;
  }
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    unlink(tmp.c_str());
    Report(path, "not saved: cannot replace it", err);
    return false;
  }
  if (!SyncFolderOf(path)) Report(path, "saved, but its folder could not be flushed", errno);
  return true;
}

ProfileRefusalFn g_onRefusal = nullptr;

// A file of the wrong size, tag or format ends the program with exit code 1,
// naming the check it failed.
[[noreturn]] void Refused(const std::string& path, const char* why) {
  vorn::DiagLog("nereon: %s: wrong size or format; refused (%s)", path.c_str(), why ? why : "unreadable");
  if (g_onRefusal) g_onRefusal();
  std::exit(1);
}

// A number from a text; out-of-range and unreadable texts give 0 or the
// nearest bound, never undefined behaviour.
int32_t TextInt(const char* key) {
  const long long v = std::strtoll(Text(key), nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}
float TextFloat(const char* key) { return std::strtof(Text(key), nullptr); }

// The user's data folder without a final '/'; the working folder when the
// system knows no home.
std::string UserDataBase() {
  const std::string base = vorn::UserDataFolder();
  if (!base.empty()) return base;
  vorn::DiagLog(
      "nereon: no user data folder ($XDG_DATA_HOME and $HOME unset); profiles are kept in the working folder");
  return ".";
}

void RebuildSaveTable() {
  SetSaveTableDefaults(&g_saveTable);
  g_saveTable.currentSlot = -1;
  char key[64];
  for (int i = 1; i <= 10; ++i) {
    std::snprintf(key, sizeof key, "BestTop10Score_%02d", i);
    g_saveTable.top10Score[i - 1] = TextInt(key);
    std::snprintf(key, sizeof key, "BestTop10ScorePlayer_%02d", i);
    CopyName(g_saveTable.top10Name[i - 1], kNameSize, Text(key));
  }
  for (int j = 1; j <= kLevelCount; ++j) {
    std::snprintf(key, sizeof key, "BestLevelScore_%02d", j);
    g_saveTable.bestScore[j - 1] = TextInt(key);
    std::snprintf(key, sizeof key, "BestLevelScorePlayer_%02d", j);
    CopyName(g_saveTable.bestScoreName[j - 1], kNameSize, Text(key));
    std::snprintf(key, sizeof key, "BestLevelTime_%02d", j);
    g_saveTable.bestTime[j - 1] = TextFloat(key);
    std::snprintf(key, sizeof key, "BestLevelTimePlayer_%02d", j);
    CopyName(g_saveTable.bestTimeName[j - 1], kNameSize, Text(key));
  }
  MakeSaveTableSafe(&g_saveTable);
}

}  // namespace

void SetProfileTextSource(ProfileTextFn fn) { g_text = fn ? fn : NoText; }
void SetProfileRefusalHandler(ProfileRefusalFn fn) { g_onRefusal = fn; }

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
  const char* why = nullptr;
  if (!DecodeUserProfile(bytes.data(), bytes.size(), &g_profile, &why)) Refused(path, why);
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
  const std::string path = SaveTablePath();
  const ReadResult r = ReadFile(path, kSaveTableFileSize, &bytes);
  g_tableUnreadable = r == ReadResult::Unreadable;
  if (r != ReadResult::Ok) {
    // Rebuilt in memory; an unreadable table is kept on disk untouched.
    RebuildSaveTable();
    LoadUserProfile(-1);
    return;
  }
  const char* why = nullptr;
  if (!DecodeSaveTable(bytes.data(), bytes.size(), &g_saveTable, &why)) Refused(path, why);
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
