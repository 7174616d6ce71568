// The packs attached to the engine (slots 40 to 44): folders and archives
// read newest first. The list is this class's own.
#pragma once

struct vornPack;

class vornPackList {
 public:
  vornPackList() = default;
  ~vornPackList();
  vornPackList(const vornPackList&) = delete;
  vornPackList& operator=(const vornPackList&) = delete;

  // The file from the newest pack that has it, in a buffer FreeFile frees;
  // null (and *size 0) when none has it.
  char* ReadFile(const char* name, int* size);
  static void FreeFile(char* buffer);
  bool Add(const char* path, bool noFileSystem);
  void Drop(const char* path);
  void DropAll();
  bool Empty() const { return m_packs == nullptr; }

 private:
  vornPack* m_packs = nullptr;  // newest first (engine/pack/vorn_pack.h)
};
