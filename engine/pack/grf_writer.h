// GrfWriter: builds archives in the format GrfFileSystem reads. Used by the
// packer tool, the demo-data build and test fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/pack/grf_format.h"

class GrfWriter {
 public:
  explicit GrfWriter(uint32_t method) : m_method(method) {}

  // Adds a file under name (stored in GrfCanonicalName form). With pack, the
  // file is compressed by the archive's method unless that does not make it
  // smaller. False, with a message in *error, for a name that is empty,
  // longer than a pack name, absolute or with a ".." part, whose hash a name
  // already added has, or data larger than kGrfMaxEntrySize.
  bool Add(const std::string& name, std::vector<unsigned char> data, bool pack, std::string* error);

  // The archive's bytes: header, directory in the order of Add, then data.
  bool Build(std::vector<unsigned char>* out, std::string* error) const;
  // Build, then write to hostPath through a temporary file and a rename, so
  // a failed write leaves no partial archive.
  bool Save(const std::string& hostPath, std::string* error) const;

  uint32_t Method() const { return m_method; }
  size_t Count() const { return m_files.size(); }

 private:
  struct File {
    std::string name;
    uint32_t hash;
    std::vector<unsigned char> data;
    bool pack;
  };
  uint32_t m_method;
  std::vector<File> m_files;
};
