// VORN_Impl: 2-D batch.
#include "engine/core/vorn_impl.h"

// Gives the batch methods bodies that draw nothing: OpenBatch returns null without writing its
// count pointer, and the others return at once.
void VORN_Impl::DrawLine(float, float, float, float, uint32_t, float) { }
void VORN_Impl::DrawTriangle(const vornTriangle*) { }
void VORN_Impl::DrawQuad(const vornQuad*) { }
vornVertex* VORN_Impl::OpenBatch(int, vornTexture*, int, int*) { return nullptr; }
void VORN_Impl::CloseBatch(int) { }
void VORN_Impl::FlushBatch(bool) { }
void VORN_Impl::ApplyBlend(int) { }
