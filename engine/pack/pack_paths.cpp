// Path helpers of the packs.
#include "engine/pack/pack_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <unordered_map>
#include <vector>

char g_pathBuffer[kMaxPackPath + 1];

namespace {

// Writes text into g_pathBuffer with '/' turned into '\'; null when too long.
const char* StoreEngineForm(const std::string& text) {
  if (text.size() > static_cast<size_t>(kMaxPackPath)) return nullptr;
  for (size_t i = 0; i < text.size(); ++i) g_pathBuffer[i] = text[i] == '/' ? '\\' : text[i];
  g_pathBuffer[text.size()] = '\0';
  return g_pathBuffer;
}

bool CurrentDirectory(std::string* out) {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) return false;
  *out = buf;
  return true;
}

bool AsciiEqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (AsciiLower(*a) != AsciiLower(*b)) return false;
  }
  return *a == *b;
}

bool Exists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

}  // namespace

const char* MakeAbsolutePath(const char* path) {
  std::string result;
  if (!path) {
    if (!CurrentDirectory(&result)) return nullptr;
    result += '\\';
  } else if (path[0] == '\\' || path[0] == '/' || (path[0] != '\0' && path[1] == ':')) {
    result = path;
  } else {
    if (!CurrentDirectory(&result)) return nullptr;
    result += '\\';
    result += path;
  }
  return StoreEngineForm(result);
}

const char* JoinPath(const char* folder, const char* name) {
  if (!folder) folder = "";
  if (!name) name = "";
  if (folder[0] == '\0') {
    // The name alone, unchanged.
    const size_t n = std::strlen(name);
    if (n > static_cast<size_t>(kMaxPackPath)) return nullptr;
    std::memcpy(g_pathBuffer, name, n + 1);
    return g_pathBuffer;
  }
  std::string result = folder;
  const char last = result.back();
  if (last != '\\' && last != '/' && last != ':') result += '\\';
  result += name;
  return StoreEngineForm(result);
}

std::string HostPath(const std::string& path) {
  std::string out = path;
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

namespace {

// The entry of folder whose name equals part ASCII case-insensitively (the
// first in byte order when several do); empty when there is none.
std::string ScanFolder(const std::string& folder, const std::string& part) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    if (AsciiEqualNoCase(entry->d_name, part.c_str()) &&
        (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0)) {
      best = entry->d_name;
    }
  }
  closedir(dir);
  return best;
}

// Resolves the parts of rest one by one below start ("" for the current
// directory, "/" for the root, or a folder known to exist).
std::string ResolveParts(std::string resolved, const std::string& rest, HostNameCache* cache) {
  size_t pos = 0;
  while (pos < rest.size()) {
    size_t next = rest.find('/', pos);
    if (next == std::string::npos) next = rest.size();
    const std::string part = rest.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    std::string candidate = resolved;
    if (!candidate.empty() && candidate.back() != '/') candidate += '/';
    if (part == "." || part == ".." || Exists(candidate + part)) {
      resolved = candidate + part;
      continue;
    }
    const std::string real = cache ? cache->Find(resolved, part) : ScanFolder(resolved, part);
    if (real.empty()) return {};
    resolved = candidate + real;
  }
  return Exists(resolved) ? resolved : std::string();
}

}  // namespace

std::string HostNameCache::Find(const std::string& folder, const std::string& part) {
  struct stat st;
  if (stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  Listing& listing = m_listings[folder];
  // A folder's modification time changes whenever an entry is added, removed
  // or renamed: the listing is read again then.
  if (!listing.valid || listing.mtime.tv_sec != st.st_mtim.tv_sec || listing.mtime.tv_nsec != st.st_mtim.tv_nsec) {
    listing.byLowerName.clear();
    listing.valid = false;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    while (const dirent* entry = readdir(dir)) {
      std::string key = entry->d_name;
      for (char& c : key) c = AsciiLower(c);
      auto [it, added] = listing.byLowerName.emplace(std::move(key), entry->d_name);
      if (!added && std::strcmp(entry->d_name, it->second.c_str()) < 0) it->second = entry->d_name;
    }
    closedir(dir);
    listing.mtime = st.st_mtim;
    // Time stamps advance in coarse steps: a change made within the same step
    // as the listing would leave the time unchanged. A listing of a folder
    // changed in the last two seconds is therefore read again next time.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    listing.valid = now.tv_sec - st.st_mtim.tv_sec > 2;
  }
  std::string key = part;
  for (char& c : key) c = AsciiLower(c);
  const auto it = listing.byLowerName.find(key);
  return it == listing.byLowerName.end() ? std::string() : it->second;
}

std::string ResolveHostPath(const std::string& path) {
  if (path.empty()) return {};
  if (Exists(path)) return path;
  return ResolveParts(path[0] == '/' ? "/" : "", path, nullptr);
}

std::string ResolveHostPathUnder(const std::string& folder, const std::string& relative, HostNameCache* cache) {
  if (relative.empty()) return {};
  return ResolveParts(folder, relative, cache);
}

bool FileExists(const char* path) {
  if (!path) return false;
  return !ResolveHostPath(HostPath(path)).empty();
}

uint32_t GetPathAttributes(const char* path) {
  if (!path) return 0;
  const std::string real = ResolveHostPath(HostPath(path));
  struct stat st;
  if (real.empty() || stat(real.c_str(), &st) != 0) return 0;
  return S_ISDIR(st.st_mode) ? kPathAttrDirectory : kPathAttrFile;
}

bool IsSafePackName(const char* name) {
  if (!name) return false;
  if (name[0] == '\\' || name[0] == '/') return false;
  if (name[0] != '\0' && name[1] == ':') return false;
  // No ".." part between separators.
  const char* part = name;
  for (const char* p = name;; ++p) {
    if (*p == '\\' || *p == '/' || *p == '\0') {
      if (p - part == 2 && part[0] == '.' && part[1] == '.') return false;
      if (*p == '\0') break;
      part = p + 1;
    }
  }
  return true;
}

bool PreparePackName(const char* name, char (&out)[kMaxPackName + 1]) {
  if (!name) return false;
  size_t n = 0;
  for (; name[n] != '\0'; ++n) {
    if (n >= static_cast<size_t>(kMaxPackName)) return false;
    out[n] = AsciiLower(name[n]);
  }
  out[n] = '\0';
  return IsSafePackName(out);
}
