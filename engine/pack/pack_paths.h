// Path helpers of the packs.
//
// Paths in the engine's own form use '\' between folders (the form data files
// and the pack list speak); the host file system uses '/'. HostPath turns one
// into the other at the point of a system call, and ResolveHostPath finds a
// host path whose folders and file match ASCII case-insensitively, since
// names from data are looked up without regard to case.
#pragma once

#include <time.h>

#include <cstdint>
#include <string>
#include <unordered_map>

inline constexpr int kMaxPackPath = 259;  // characters of a path, without the NUL
inline constexpr int kMaxPackName = 255;  // characters of a file name given to ReadPackFile

// The buffer that MakeAbsolutePath and JoinPath return; each call overwrites it.
extern char g_pathBuffer[kMaxPackPath + 1];

// The path made absolute in the engine's form: a null path gives the current
// directory and '\'; a path that begins with '\' or '/', or whose second
// character is ':', is taken as it is; any other path is put after the
// current directory and '\'. Every '/' becomes '\'. Null when the result
// would be longer than kMaxPackPath or the current directory is unknown.
const char* MakeAbsolutePath(const char* path);

// folder, then '\' unless the folder is empty or already ends in '\', '/' or
// ':', then name; every '/' becomes '\' (an empty folder gives name as it
// is). Null when the result would be longer than kMaxPackPath.
const char* JoinPath(const char* folder, const char* name);

// An entry (file or folder) exists at the path (either form, any case).
bool FileExists(const char* path);

inline constexpr uint32_t kPathAttrDirectory = 0x10;
inline constexpr uint32_t kPathAttrFile = 0x20;
// kPathAttrDirectory for a folder, kPathAttrFile for anything else that
// exists, 0 when nothing is found.
uint32_t GetPathAttributes(const char* path);

// Every '\' of the path turned into '/'.
std::string HostPath(const std::string& path);

// The existing host path that matches path, each part compared exactly first
// and then ASCII case-insensitively (the first match in byte order wins when
// several differ only in case). Empty when nothing matches.
std::string ResolveHostPath(const std::string& path);

// Listings of folders by ASCII lower-case name, read on first use and again
// whenever a folder's modification time changes.
class HostNameCache {
 public:
  // The real name of the entry in folder (a host path) whose name equals part
  // ASCII case-insensitively, the first in byte order when several do; empty
  // when there is none.
  std::string Find(const std::string& folder, const std::string& part);

 private:
  struct Listing {
    bool valid = false;
    timespec mtime{};
    std::unordered_map<std::string, std::string> byLowerName;
  };
  std::unordered_map<std::string, Listing> m_listings;
};

// ResolveHostPath for a relative path below an existing folder, which is
// taken as it is; folder listings come from cache when one is given.
std::string ResolveHostPathUnder(const std::string& folder, const std::string& relative,
                                 HostNameCache* cache = nullptr);

// A name that stays inside its pack: not absolute (no leading '\' or '/', no
// drive letter) and without a ".." part.
bool IsSafePackName(const char* name);

// The name as ReadPackFile asks the packs for it: copied into out (at most
// kMaxPackName characters) and lower-cased (ASCII letters only). False for a
// null name, a longer one, or one that is not safe.
bool PreparePackName(const char* name, char (&out)[kMaxPackName + 1]);

// ASCII-only case conversions (the locale plays no part).
inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
