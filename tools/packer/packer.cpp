// packer: creates archives in the engine's format, lists their directory and
// extracts files from them through the engine's own reader.
//
//   packer create [-m zlib|ucl|bzip2] [--store] [-C DIR] ARCHIVE [FILE...]
//       Packs the FILEs (paths relative to DIR, default ".") under their
//       relative names, or every regular file below DIR when none is named.
//       Names are stored lower-case with '\' between folders. --store keeps
//       every file unpacked.
//   packer list ARCHIVE [NAME...]
//       Prints the method and the directory; with NAMEs, where each one is.
//   packer extract [-C DIR] ARCHIVE NAME...
//       Writes each named file to DIR/NAME (default "."), folders created.
//
// Exit status: 0 done, 1 failed, 2 wrong usage.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/pack/folder.h"
#include "engine/pack/grf_file_system.h"
#include "engine/pack/grf_format.h"
#include "engine/pack/grf_name_crc.h"
#include "engine/pack/grf_writer.h"
#include "engine/pack/pack_paths.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOk = 0, kFailed = 1, kUsage = 2;

int Usage() {
  std::fprintf(stderr,
               "usage: packer create [-m zlib|ucl|bzip2] [--store] [-C DIR] ARCHIVE [FILE...]\n"
               "       packer list ARCHIVE [NAME...]\n"
               "       packer extract [-C DIR] ARCHIVE NAME...\n");
  return kUsage;
}

const char* MethodName(uint32_t method) {
  switch (method) {
    case kGrfZlib: return "zlib";
    case kGrfUcl: return "ucl";
    case kGrfBzip2: return "bzip2";
    default: return "unknown";
  }
}

bool ParseMethod(const std::string& text, uint32_t* method) {
  // Tries only the three known methods, so the word "unknown", which MethodName gives for other
  // values, is not accepted as a method.
  for (uint32_t m : {kGrfZlib, kGrfUcl, kGrfBzip2}) {
    if (text == MethodName(m)) {
      *method = m;
      return true;
    }
  }
  return false;
}

// Copies the C buffer into the vector and releases it with std::free, so the caller has nothing to
// clean up. On failure *out keeps its old content.
bool ReadHostFile(const std::string& path, std::vector<unsigned char>* out) {
  int size = 0;
  char* buffer = ReadWholeHostFile(path, &size);
  if (!buffer) return false;
  out->assign(buffer, buffer + size);
  std::free(buffer);
  return true;
}

// Every regular file below dir, as paths relative to it, in byte order.
std::vector<std::string> FilesBelow(const fs::path& dir, std::error_code* ec) {
  std::vector<std::string> names;
  // Errors go to *ec: a folder that cannot be opened skips the loop, and a failed step ends it.
  // The list may then be partial, so the caller must test ec before using it.
  for (auto it = fs::recursive_directory_iterator(dir, *ec); !*ec && it != fs::recursive_directory_iterator();
       it.increment(*ec)) {
    if (it->is_regular_file()) names.push_back(fs::relative(it->path(), dir).generic_string());
  }
  // Directory iteration has no fixed order; sorting hands the files to the writer in the same
  // order for the same tree.
  std::sort(names.begin(), names.end());
  return names;
}

int Create(int argc, char** argv) {
  uint32_t method = kGrfZlib;
  bool store = false;
  std::string dir = ".";
  int i = 0;
  // Options end at the first argument without a leading '-', which is the archive. Anything after
  // it is taken as a file name, even "--store".
  for (; i < argc && argv[i][0] == '-'; ++i) {
    const std::string opt = argv[i];
    if (opt == "--store") {
      store = true;
    } else if ((opt == "-m" || opt == "-C") && i + 1 < argc) {
      if (opt == "-C") {
        dir = argv[++i];
      } else if (!ParseMethod(argv[++i], &method)) {
        std::fprintf(stderr, "packer: unknown method %s\n", argv[i]);
        return kUsage;
      }
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();
  const std::string archive = argv[i++];
  std::vector<std::string> names(argv + i, argv + argc);
  if (names.empty()) {
    std::error_code ec;
    names = FilesBelow(dir, &ec);
    if (ec) {
      std::fprintf(stderr, "packer: cannot list %s: %s\n", dir.c_str(), ec.message().c_str());
      return kFailed;
    }
    // An archive written into the folder it packs does not pack itself.
    std::error_code same;
    // Compares the files themselves, not their spelling, so a relative and an absolute path to the
    // archive still match. The error_code overload matters because the archive or its ".tmp" may
    // not exist yet; that counts as no match instead of throwing.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string& n) {
                                 return fs::equivalent(fs::path(dir) / n, archive, same) ||
                                        fs::equivalent(fs::path(dir) / n, archive + ".tmp", same);
                               }),
                names.end());
  }
  GrfWriter writer(method);
  for (const std::string& name : names) {
    std::vector<unsigned char> data;
    if (!ReadHostFile((fs::path(dir) / HostPath(name)).string(), &data)) {
      std::fprintf(stderr, "packer: cannot read %s\n", name.c_str());
      return kFailed;
    }
    std::string error;
    // The data is moved into the writer, and each pass starts with a new vector. Save comes after
    // the loop, so an unreadable or rejected file ends the command before Save is called.
    if (!writer.Add(name, std::move(data), !store, &error)) {
      std::fprintf(stderr, "packer: %s\n", error.c_str());
      return kFailed;
    }
  }
  std::string error;
  if (!writer.Save(archive, &error)) {
    std::fprintf(stderr, "packer: %s\n", error.c_str());
    return kFailed;
  }
  return kOk;
}

// Prints its own message and returns null if the path does not exist or is not a regular file, so
// callers just return kFailed. stat follows symbolic links, so a link to an archive is accepted.
std::unique_ptr<GrfFileSystem> OpenArchive(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fprintf(stderr, "packer: no archive file %s\n", path.c_str());
    return nullptr;
  }
  return std::make_unique<GrfFileSystem>(path);
}

// Here argv[0] is the archive, because main strips the program name and the command.
int List(int argc, char** argv) {
  if (argc < 1) return Usage();
  const std::unique_ptr<GrfFileSystem> archive = OpenArchive(argv[0]);
  if (!archive) return kFailed;
  if (argc == 1) {
    std::printf("method %s, %d entries\n", MethodName(archive->Method()), archive->Count());
    std::printf("%6s %8s %10s %10s %10s\n", "index", "hash", "offset", "size", "packed");
    for (int i = 0; i < archive->Count(); ++i) {
      const GrfEntry& e = archive->Entry(i);
      // Entries are shown by name hash, not by name; to find a given file, pass its name and the
      // branch below looks it up.
      std::printf("%6d %08" PRIx32 " %10" PRIu32 " %10" PRIu32 " %10" PRIu32 "\n", i, e.nameHash, e.offset, e.size,
                  e.packedSize);
    }
    return kOk;
  }
  int status = kOk;
  for (int i = 1; i < argc; ++i) {
    // The lookup goes by the checksum of the canonical name; the name as typed is used only for
    // printing.
    const std::string canonical = GrfCanonicalName(argv[i]);
    const int index = archive->Find(GrfNameCrc(canonical.c_str()));
    if (index < 0) {
      std::printf("%s: missing\n", argv[i]);
      // One missing name makes the exit status 1, but the remaining names are still looked up.
      status = kFailed;
      continue;
    }
    const GrfEntry& e = archive->Entry(index);
    // A packed size of 0 marks an entry kept unpacked.
    if (e.packedSize) {
      std::printf("%s: entry %d, size %" PRIu32 ", packed %" PRIu32 "\n", argv[i], index, e.size, e.packedSize);
    } else {
      std::printf("%s: entry %d, size %" PRIu32 ", stored\n", argv[i], index, e.size);
    }
  }
  return status;
}

int Extract(int argc, char** argv) {
  std::string dir = ".";
  int i = 0;
  if (i + 1 < argc && std::strcmp(argv[i], "-C") == 0) {
    dir = argv[i + 1];
    i += 2;
  }
  // At least the archive and one name must remain. "-C out a.grf" has argc 3 and i 2, which leaves
  // 1 and prints the usage.
  if (argc - i < 2) return Usage();
  const std::unique_ptr<GrfFileSystem> archive = OpenArchive(argv[i]);
  if (!archive) return kFailed;
  int status = kOk;
  for (++i; i < argc; ++i) {
    const char* name = argv[i];
    // The name also becomes an output path: it must stay below DIR.
    if (!IsSafePackName(name) || name[0] == '\0') {
      std::fprintf(stderr, "packer: refused name %s\n", name);
      status = kFailed;
      continue;
    }
    int size = 0;
    // The buffer belongs to this loop and is released with std::free below, whether or not the
    // write succeeds.
    char* data = archive->ReadFile(name, &size);
    if (!data) {
      std::fprintf(stderr, "packer: %s: not in the archive or damaged\n", name);
      status = kFailed;
      continue;
    }
    const fs::path out = fs::path(dir) / HostPath(name);
    std::error_code ec;
    // The result in ec is not examined: if the folder could not be made, fopen fails and that is
    // reported as a write error.
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    FILE* f = std::fopen(out.c_str(), "wb");
    // A null f or a short write makes ok false. For an empty file fwrite returns 0, which equals
    // size, so an empty output file counts as success.
    const bool ok = f && std::fwrite(data, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
    // Buffered data may reach the disk only in fclose, so a full disk can first show up here and
    // must also fail the command.
    if (f && std::fclose(f) != 0) status = kFailed;
    std::free(data);
    if (!ok) {
      std::fprintf(stderr, "packer: cannot write %s\n", out.c_str());
      status = kFailed;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  // Each command gets only the arguments after its own name, so its index 0 is the first option or
  // the archive.
  if (command == "create") return Create(argc - 2, argv + 2);
  if (command == "list") return List(argc - 2, argv + 2);
  if (command == "extract") return Extract(argc - 2, argv + 2);
  return Usage();
}
