// GrfFileSystem: a pack that reads files from one archive file.
//
// The directory is read and unscrambled once, when the archive is attached;
// the file is opened again for each read. Every count, offset and size from
// the file is checked: a directory that does not fit the file leaves the
// pack empty, and an entry that reaches past the end, claims a packed size
// over its size + kGrfSpare, is larger than kGrfMaxEntrySize or does not
// decode reads as missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/pack/file_system.h"
#include "engine/pack/grf_format.h"

class GrfFileSystem : public FileSystem {
 public:
  // hostPath: the archive as the host names it.
  explicit GrfFileSystem(std::string hostPath);
  // False when the archive could not be opened when it was attached.
  bool IsOpen() override { return !m_openFailed; }
  // The file of that name (taken in GrfCanonicalName form), in a malloc'd
  // buffer of the entry's size + kGrfSpare bytes and a NUL; the kGrfSpare + 1
  // bytes after the data are zero. Null when the directory has no such name
  // or the entry cannot be read.
  char* ReadFile(const char* name, int* size) override;

  uint32_t Method() const { return m_method; }
  int Count() const { return static_cast<int>(m_entries.size()); }
  const GrfEntry& Entry(int index) const { return m_entries[static_cast<size_t>(index)]; }
  // The first entry in directory order with this name hash, or -1.
  int Find(uint32_t nameHash) const;
  // Reads entry index (0 to Count() - 1) as ReadFile does.
  char* ReadEntry(int index, int* size) const;

 private:
  std::string m_path;
  bool m_openFailed = false;
  uint32_t m_method = 0;
  std::vector<GrfEntry> m_entries;
};
