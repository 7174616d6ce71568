// VORN_Impl: packs and pack files, forwarded to the pack list.
#include "engine/core/vorn_impl.h"

char* VORN_Impl::ReadPackFile(const char* name, int* size) { return m_packs.ReadFile(name, size); }
void VORN_Impl::FreePackFile(char* buffer) { vornPackList::FreeFile(buffer); }
bool VORN_Impl::AddPack(const char* path, bool noFileSystem) { return m_packs.Add(path, noFileSystem); }
void VORN_Impl::DropPack(const char* path) { m_packs.Drop(path); }
void VORN_Impl::DropAllPacks() { m_packs.DropAll(); }
