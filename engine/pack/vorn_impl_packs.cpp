// VORN_Impl: packs and pack files.
#include "engine/core/vorn_impl.h"

char* VORN_Impl::ReadPackFile(const char*, int*) { return nullptr; }
void VORN_Impl::FreePackFile(char*) { }
bool VORN_Impl::AddPack(const char*, bool) { return false; }
void VORN_Impl::DropPack(const char*) { }
void VORN_Impl::DropAllPacks() { }
