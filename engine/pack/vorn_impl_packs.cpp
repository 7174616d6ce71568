// VORN_Impl: packs and pack files.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "engine/core/vorn_impl.h"
#include "engine/pack/folder.h"
#include "engine/pack/grf_file_system.h"
#include "engine/pack/pack_paths.h"
#include "engine/pack/vorn_pack.h"

namespace {

// The identity of a pack path: MakeAbsolutePath, upper-cased (ASCII).
bool PackIdentity(const char* path, std::string* out) {
  const char* absolute = MakeAbsolutePath(path);
  if (!absolute) return false;
  *out = absolute;
  for (char& c : *out) c = AsciiUpper(c);
  return true;
}

}  // namespace

char* VORN_Impl::ReadPackFile(const char* name, int* size) {
  char lowered[kMaxPackName + 1];
  if (PreparePackName(name, lowered)) {
    for (vornPack* p = m_packs; p; p = p->next) {
      if (!p->fileSystem) continue;
      if (char* buffer = p->fileSystem->ReadFile(lowered, size)) return buffer;
    }
  }
  if (size) *size = 0;
  return nullptr;
}

void VORN_Impl::FreePackFile(char* buffer) { std::free(buffer); }

bool VORN_Impl::AddPack(const char* path, bool noFileSystem) {
  const char* absolute = MakeAbsolutePath(path);
  if (!absolute) return false;
  std::string enginePath = absolute;
  if (!enginePath.empty() && (enginePath.back() == '\\' || enginePath.back() == '/')) enginePath.pop_back();
  const std::string host = ResolveHostPath(HostPath(enginePath));
  if (host.empty()) return false;
  std::string identity = enginePath;
  for (char& c : identity) c = AsciiUpper(c);
  for (const vornPack* p = m_packs; p; p = p->next) {
    if (identity == p->path) return false;
  }

  auto* pack = new vornPack;
  std::memcpy(pack->path, identity.c_str(), identity.size() + 1);
  pack->hostPath = host;
  if (!noFileSystem) {
    struct stat st;
    if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      pack->fileSystem = std::make_unique<Folder>(host);
    } else {
      // Any other entry is taken as an archive, whether or not it is one.
      pack->fileSystem = std::make_unique<GrfFileSystem>(host);
    }
  }
  pack->next = m_packs;
  m_packs = pack;
  return true;
}

void VORN_Impl::DropPack(const char* path) {
  // No trailing separator is cut here: a path given with one matches no pack.
  std::string identity;
  if (!PackIdentity(path, &identity)) return;
  for (vornPack** link = &m_packs; *link; link = &(*link)->next) {
    if (identity == (*link)->path) {
      vornPack* dropped = *link;
      *link = dropped->next;
      delete dropped;
      return;
    }
  }
}

void VORN_Impl::DropAllPacks() {
  while (m_packs) {
    vornPack* dropped = m_packs;
    m_packs = dropped->next;
    delete dropped;
  }
}
