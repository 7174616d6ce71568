// VORN_Impl: raw device operations.
#include "engine/core/vorn_impl.h"

// Gives the raw device operations bodies that do nothing. The calls that return a pointer give
// null, BeginRawScene reports false, and the rest return at once without changing state. A caller
// therefore gets no device, no buffer to fill and no raw scene to draw in, and the free and unlock
// calls ignore their argument.
vornRawDevice* VORN_Impl::GetD3DDevice() { return nullptr; }
bool VORN_Impl::BeginRawScene(vornTarget*) { return false; }
void VORN_Impl::EndRawScene() { }
void VORN_Impl::ClearBuffers(uint32_t, bool, bool, bool) { }
void VORN_Impl::Restore2DState() { }
void VORN_Impl::Begin3DMode() { }
void VORN_Impl::SetAmbientColor(uint32_t) { }
void VORN_Impl::SetDepthTest(bool) { }
void VORN_Impl::SetTexture(vornTexture*) { }
void VORN_Impl::SetBlendMode(int) { }
vornVertexBuffer* VORN_Impl::CreateVertexBuffer(int, unsigned) { return nullptr; }
void VORN_Impl::FreeVertexBuffer(vornVertexBuffer*) { }
void* VORN_Impl::LockVertexBuffer(vornVertexBuffer*) { return nullptr; }
void VORN_Impl::UnlockVertexBuffer(vornVertexBuffer*) { }
vornIndexBuffer* VORN_Impl::CreateIndexBuffer(int, bool) { return nullptr; }
void VORN_Impl::FreeIndexBuffer(vornIndexBuffer*) { }
void* VORN_Impl::LockIndexBuffer(vornIndexBuffer*) { return nullptr; }
void VORN_Impl::UnlockIndexBuffer(vornIndexBuffer*) { }
void VORN_Impl::DrawPrimitives(int, vornVertexBuffer*, unsigned, int, int) { }
