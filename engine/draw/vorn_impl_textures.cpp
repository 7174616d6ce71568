// VORN_Impl: textures and render targets.
#include "engine/core/vorn_impl.h"

vornTarget* VORN_Impl::CreateRenderTarget(int, int, bool) { return nullptr; }
void VORN_Impl::FreeRenderTarget(vornTarget*) { }
vornTexture* VORN_Impl::GetTargetTexture(vornTarget*) { return nullptr; }
vornTexture* VORN_Impl::CreateTexture(int, int) { return nullptr; }
vornTexture* VORN_Impl::LoadTexture(const char*, int, bool) { return nullptr; }
void VORN_Impl::FreeTexture(vornTexture*) { }
int VORN_Impl::GetTextureWidth(vornTexture*, bool) { return 0; }
int VORN_Impl::GetTextureHeight(vornTexture*, bool) { return 0; }
uint32_t* VORN_Impl::LockTexture(vornTexture*, bool, int, int, int, int) { return nullptr; }
void VORN_Impl::UnlockTexture(vornTexture*) { }
VORN_TEX* VORN_Impl::CreateTextureObject(int, int) { return nullptr; }
VORN_TEX* VORN_Impl::LoadTextureObject(const char*, int, bool) { return nullptr; }
void VORN_Impl::FreeTextureObject(VORN_TEX*) { }
void VORN_Impl::SaveScreenshot(const char*) { }
