// Folder: a pack that reads files from a folder on disk.
#pragma once

#include <string>

#include "engine/pack/file_system.h"
#include "engine/pack/pack_paths.h"

class Folder : public FileSystem {
 public:
  // hostPath: the folder as the host names it ('/' separators, real case).
  explicit Folder(std::string hostPath);
  bool IsOpen() override { return true; }
  // The regular file at folder/name (folders and devices are not files);
  // parts of the name that do not match as written are matched ASCII
  // case-insensitively. Null when there is none, when it cannot be read
  // whole, or when the name would leave the folder.
  char* ReadFile(const char* name, int* size) override;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
  HostNameCache m_names;  // for names whose case differs from the files'
};

// Reads the whole regular file at a host path into a malloc'd buffer with one
// NUL after the data; null when it is not a regular file or cannot be read
// whole. Shared by the packs.
char* ReadWholeHostFile(const std::string& hostPath, int* size);
