// GrfFileSystem: attaching an archive and reading its entries.
#include "engine/pack/grf_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/diag_log.h"
#include "engine/pack/full_io.h"
#include "engine/pack/grf_codecs.h"
#include "engine/pack/grf_name_crc.h"

namespace {

// An open archive file, closed when it goes out of scope.
class ArchiveFile {
 public:
  explicit ArchiveFile(const std::string& path)
      : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) {
    struct stat st;
    if (m_fd >= 0 && fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) {
      m_size = static_cast<uint64_t>(st.st_size);
    } else if (m_fd >= 0) {
      close(m_fd);
      m_fd = -1;
    }
  }
  ~ArchiveFile() {
    if (m_fd >= 0) close(m_fd);
  }
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;

  bool IsOpen() const { return m_fd >= 0; }
  uint64_t Size() const { return m_size; }
  // Reads exactly n bytes at offset; false on a short read.
  bool ReadAt(uint64_t offset, void* out, size_t n) const {
    const ssize_t got = vorn::ReadFullAt(m_fd, out, n, offset);
    return got >= 0 && static_cast<size_t>(got) == n;
  }

 private:
  int m_fd;
  uint64_t m_size = 0;
};

}  // namespace

GrfFileSystem::GrfFileSystem(std::string hostPath) : m_path(std::move(hostPath)) {
  const ArchiveFile file(m_path);
  if (!file.IsOpen()) {
    vorn::DiagLog("pack: archive %s cannot be opened as a regular file; it stays empty", m_path.c_str());
    m_openFailed = true;  // stays attached as an empty pack
    return;
  }
  unsigned char header[kGrfHeaderSize];
  if (file.Size() < kGrfHeaderSize || !file.ReadAt(0, header, sizeof header)) {
    vorn::DiagLog("pack: archive %s has no whole header; it stays empty", m_path.c_str());
    return;
  }
  m_method = GrfLoad32(header + kGrfHeaderMethodAt);
  const uint32_t count = GrfLoad32(header + kGrfHeaderCountAt);
  // The directory must fit in the file after the header.
  if (count == 0 || count > INT_MAX || count > (file.Size() - kGrfHeaderSize) / kGrfEntrySize) {
    vorn::DiagLog("pack: archive %s names %u entries, more than it holds or none; it stays empty", m_path.c_str(),
                  count);
    return;
  }
  std::vector<unsigned char> directory(static_cast<size_t>(count) * kGrfEntrySize);
  if (!file.ReadAt(kGrfHeaderSize, directory.data(), directory.size())) {
    vorn::DiagLog("pack: archive %s: its directory cannot be read; it stays empty", m_path.c_str());
    return;
  }
  m_entries.resize(count);
  for (uint32_t i = 0; i < count; ++i) m_entries[i] = GrfDecodeEntry(&directory[i * kGrfEntrySize]);
}

int GrfFileSystem::Find(uint32_t nameHash) const {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].nameHash == nameHash) return static_cast<int>(i);
  }
  return -1;
}

char* GrfFileSystem::ReadFile(const char* name, int* size) {
  if (!name || m_entries.empty()) return nullptr;
  const int index = Find(GrfNameCrc(GrfCanonicalName(name).c_str()));
  return index < 0 ? nullptr : ReadEntry(index, size);
}

char* GrfFileSystem::ReadEntry(int index, int* size) const {
  if (index < 0 || index >= Count()) return nullptr;
  const GrfEntry& e = m_entries[static_cast<size_t>(index)];
  const auto refuse = [this, index](const char* why) -> char* {
    vorn::DiagLog("pack: archive %s, entry %d: %s; not read", m_path.c_str(), index, why);
    return nullptr;
  };
  if (e.size > kGrfMaxEntrySize) return refuse("larger than an entry may be");
  const bool packed = e.packedSize != 0;
  const uint64_t stored = packed ? e.packedSize : e.size;
  if (packed && stored > static_cast<uint64_t>(e.size) + kGrfSpare) return refuse("packed larger than it unpacks");

  const ArchiveFile file(m_path);
  if (!file.IsOpen()) return refuse("the archive cannot be opened");
  if (static_cast<uint64_t>(e.offset) + stored > file.Size()) return refuse("runs past the end of the archive");

  // One byte more than the format's room keeps a NUL after the data even
  // when an entry decodes into all of it.
  const size_t room = static_cast<size_t>(e.size) + kGrfSpare;
  char* buffer = static_cast<char*>(std::malloc(room + 1));
  if (!buffer) return refuse("no memory for it");
  size_t length = e.size;
  const char* failure = nullptr;
  if (!packed) {
    if (!file.ReadAt(e.offset, buffer, e.size)) failure = "cannot be read whole";
  } else {
    std::unique_ptr<unsigned char[]> source(new (std::nothrow) unsigned char[stored]);
    length = room;
    if (!source) {
      failure = "no memory for it";
    } else if (!file.ReadAt(e.offset, source.get(), stored)) {
      failure = "cannot be read whole";
    } else if (!GrfDecode(m_method, reinterpret_cast<unsigned char*>(buffer), &length, source.get(), stored)) {
      failure = "does not unpack";
    }
  }
  if (failure) {
    std::free(buffer);
    return refuse(failure);
  }
  // The spare room is never data. Zero what follows the data (at most the
  // spare room and the NUL), so that text readers find a NUL after it and no
  // reader that looks just past the end sees stale heap bytes.
  std::memset(buffer + length, 0, std::min<size_t>(room + 1 - length, kGrfSpare + 1));
  if (size) *size = static_cast<int>(length);
  return buffer;
}
