// Fuzzes how a folder pack turns a name from data into a file: the name
// preparation of ReadPackFile, the path helpers and Folder::ReadFile. A name
// that reaches the file beside the pack (outside it) is a failure.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/pack/folder.h"
#include "engine/pack/pack_paths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char kSecret[] = "outside the pack";

// base/pack holds a few files; base/secret.txt lies outside it. Made once,
// kept for the whole run (never destroyed, so the clean-up at exit can use it).
const fs::path& PackFolder() {
  static const fs::path* pack = [] {
    std::string pattern = (fs::temp_directory_path() / "folder_path_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const fs::path base = pattern;
    fs::create_directories(base / "pack" / "Sub");
    std::ofstream(base / "pack" / "a.txt") << "a";
    std::ofstream(base / "pack" / "Sub" / "B.txt") << "b";
    std::ofstream(base / "secret.txt") << kSecret;
    return new fs::path(base / "pack");
  }();
  static const bool cleanup = std::atexit([] {
    std::error_code ec;
    fs::remove_all(PackFolder().parent_path(), ec);
  }) == 0;
  (void)cleanup;
  return *pack;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& pack = PackFolder();
  const std::string input(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));

  // The helpers never write past their buffer and keep its bound.
  for (const char* out : {MakeAbsolutePath(input.c_str()), JoinPath(input.c_str(), input.c_str()),
                          JoinPath("", input.c_str()), JoinPath(pack.c_str(), input.c_str())}) {
    if (out && std::strlen(out) > static_cast<size_t>(kMaxPackPath)) std::abort();
  }

  char name[kMaxPackName + 1];
  if (!PreparePackName(input.c_str(), name)) return 0;
  // A safe name stays below the pack, read lexically.
  const std::string below = (pack / HostPath(name)).lexically_normal().string();
  if (below.compare(0, pack.string().size(), pack.string()) != 0) std::abort();

  Folder folder(pack.string());
  int got = 0;
  if (char* buffer = folder.ReadFile(name, &got)) {
    if (buffer[got] != '\0') std::abort();
    if (static_cast<size_t>(got) == std::strlen(kSecret) && std::memcmp(buffer, kSecret, std::strlen(kSecret)) == 0) {
      std::abort();
    }
    std::free(buffer);
  }
  return 0;
}
