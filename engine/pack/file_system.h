// FileSystem: one pack's way of reading whole files (a folder or an archive).
#pragma once

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual bool IsOpen() { return false; }
  // The whole file as a buffer from the general heap (malloc; freed with
  // free or c_VORN::FreePackFile), its length in *size; null when the pack
  // does not hold the file. The buffer always has one NUL byte after the
  // data that the size does not count. name is a pack name: lower-case,
  // '\' or '/' between folders, never absolute, never with a ".." part.
  virtual char* ReadFile(const char* name, int* size) = 0;
};
