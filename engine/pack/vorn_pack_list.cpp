/*
 * Keeps a linked list of attached folders and archives and serves file reads from it. Add puts
 * each new node at the head and ReadFile walks from there, so a later pack overrides earlier ones.
 * Add and Drop recognise a pack by the string PackIdentity makes, while its files are opened
 * through the host path found by Add. The list owns its nodes and their file systems, and the
 * destructor frees what is left.
 */
#include "engine/pack/vorn_pack_list.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "engine/core/diag_log.h"
#include "engine/pack/folder.h"
#include "engine/pack/grf_file_system.h"
#include "engine/pack/pack_paths.h"
#include "engine/pack/vorn_pack.h"

namespace {

// The identity of a pack path: MakeAbsolutePath, upper-cased (ASCII). With
// trimSeparator, one trailing separator is cut first; *absolute (when given)
// gets the path before upper-casing.
bool PackIdentity(const char* path, bool trimSeparator, std::string* identity, std::string* absolute = nullptr) {
  const char* made = MakeAbsolutePath(path);
  if (!made) return false;
  std::string enginePath = made;
  if (trimSeparator && !enginePath.empty() && (enginePath.back() == '\\' || enginePath.back() == '/'))
    enginePath.pop_back();
  *identity = enginePath;
  for (char& c : *identity) c = AsciiUpper(c);
  if (absolute) *absolute = std::move(enginePath);
  return true;
}

}  // namespace

vornPackList::~vornPackList() { DropAll(); }

char* vornPackList::ReadFile(const char* name, int* size) {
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

void vornPackList::FreeFile(char* buffer) { std::free(buffer); }

bool vornPackList::Add(const char* path, bool noFileSystem) {
  const char* shown = path ? path : "(the current folder)";
  std::string identity, enginePath;
  if (!PackIdentity(path, true, &identity, &enginePath)) {
    vorn::DiagLog("pack %s: the path is too long or the current folder is unknown", shown);
    return false;
  }
  const std::string host = ResolveHostPath(HostPath(enginePath));
  if (host.empty()) {
    vorn::DiagLog("pack %s: no such folder or archive", shown);
    return false;
  }
  for (const vornPack* p = m_packs; p; p = p->next) {
    if (identity == p->path) {
      vorn::DiagLog("pack %s: already attached", shown);
      return false;
    }
  }

  auto* pack = new vornPack;
  // Fits with its NUL: MakeAbsolutePath allows at most kMaxPackPath characters and upper-casing
  // keeps the length.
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

void vornPackList::Drop(const char* path) {
  // No trailing separator is cut here: a path given with one matches no pack.
  std::string identity;
  if (!PackIdentity(path, false, &identity)) return;
  // link is the address of the pointer that leads to the node, so the head and a later node are
  // unlinked the same way. Add refuses duplicates, so the first match is the only one.
  for (vornPack** link = &m_packs; *link; link = &(*link)->next) {
    if (identity == (*link)->path) {
      vornPack* dropped = *link;
      *link = dropped->next;
      delete dropped;
      return;
    }
  }
}

void vornPackList::DropAll() {
  while (m_packs) {
    vornPack* dropped = m_packs;
    m_packs = dropped->next;
    delete dropped;
  }
}
