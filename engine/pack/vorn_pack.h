// vornPack: one node of the engine's pack list (newest first).
#pragma once

#include <memory>
#include <string>

#include "engine/pack/file_system.h"
#include "engine/pack/pack_paths.h"

struct vornPack {
  // The pack's identity: absolute, engine form ('\'), upper-case, without a
  // trailing separator. Only compared; files open through hostPath.
  char path[kMaxPackPath + 1] = {};
  // The folder or archive as the host names it (real case, '/').
  std::string hostPath;
  // Null for a pack attached without a file system (skipped by reads).
  std::unique_ptr<FileSystem> fileSystem;
  vornPack* next = nullptr;
};
