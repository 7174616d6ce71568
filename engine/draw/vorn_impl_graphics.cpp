// VORN_Impl: the graphics slots (device, batch, textures, raw device),
// forwarded to the graphics subsystem.
#include "engine/core/vorn_impl.h"

// ---- graphics device and virtual screen
bool VORN_Impl::BeginScene(vornTarget* target) { return m_graphics.BeginScene(target); }
// No target is passed here, so which scene ends depends on what m_graphics has kept since
// BeginScene.
void VORN_Impl::EndScene() { m_graphics.EndScene(); }
void VORN_Impl::ClearTarget(uint32_t color) { m_graphics.ClearTarget(color); }
// The rectangle is a position plus a size, not two corners: (10, 20, 100, 50) reaches the
// subsystem as those same four numbers.
void VORN_Impl::SetClipRect(int x, int y, int w, int h) { m_graphics.SetClipRect(x, y, w, h); }
void VORN_Impl::SetViewTransform(float x, float y, float dx, float dy, float rotation, float hscale, float vscale) {
  m_graphics.SetViewTransform(x, y, dx, dy, rotation, hscale, vscale);
}
// The result is handed back as it is and nothing is retried or recorded at this level, so the
// caller has to test it.
bool VORN_Impl::CreateDevice() { return m_graphics.CreateDevice(); }
bool VORN_Impl::CreateDeviceResources() { return m_graphics.CreateDeviceResources(); }
bool VORN_Impl::ResetDevice() { return m_graphics.ResetDevice(); }
void VORN_Impl::ReleaseGraphics() { m_graphics.ReleaseGraphics(); }
void VORN_Impl::SetupProjection(int width, int height) { m_graphics.SetupProjection(width, height); }
void VORN_Impl::ApplyWindowStyle() { m_graphics.ApplyWindowStyle(); }
void VORN_Impl::ResizeBackBuffer(int width, int height) { m_graphics.ResizeBackBuffer(width, height); }
bool VORN_Impl::HasDevice() const { return m_graphics.HasDevice(); }
bool VORN_Impl::InScene() const { return m_graphics.InScene(); }
// The flag is true for a window, the reverse of what the method's name suggests:
// SwitchFullscreen(false) asks for full screen.
void VORN_Impl::SwitchFullscreen(bool windowed) { m_graphics.SwitchFullscreen(windowed); }
void VORN_Impl::ApplyFrameRateToDevice(int oldRate, int newRate) {
  m_graphics.ApplyFrameRateToDevice(oldRate, newRate);
}
void VORN_Impl::ApplyFilter() { m_graphics.ApplyFilter(); }
// The size comes back through the two pointers, which are passed straight on; this layer writes no
// default into them.
void VORN_Impl::BackBufferSize(int* width, int* height) { m_graphics.BackBufferSize(width, height); }
void VORN_Impl::TargetSize(vornTarget* target, int* width, int* height) {
  m_graphics.TargetSize(target, width, height);
}

// ---- 2-D batch
void VORN_Impl::DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) {
  m_graphics.DrawLine(x1, y1, x2, y2, color, z);
}
void VORN_Impl::DrawTriangle(const vornTriangle* tri) { m_graphics.DrawTriangle(tri); }
void VORN_Impl::DrawQuad(const vornQuad* quad) { m_graphics.DrawQuad(quad); }
// Both the vertex pointer and *maxCount come from the subsystem. The caller writes its vertices
// through that pointer and then reports how many primitives it used through CloseBatch, so the two
// calls belong together.
vornVertex* VORN_Impl::OpenBatch(int kind, vornTexture* tex, int blend, int* maxCount) {
  return m_graphics.OpenBatch(kind, tex, blend, maxCount);
}
void VORN_Impl::CloseBatch(int count) { m_graphics.CloseBatch(count); }
// The flag tells a flush at the end of a scene from one in the middle: EndScene in the device code
// passes true, while state changes such as SetClipRect and SetViewTransform pass false.
void VORN_Impl::FlushBatch(bool ending) { m_graphics.FlushBatch(ending); }
void VORN_Impl::ApplyBlend(int flags) { m_graphics.ApplyBlend(flags); }

// ---- textures and render targets
vornTarget* VORN_Impl::CreateRenderTarget(int w, int h, bool depth) {
  return m_graphics.CreateRenderTarget(w, h, depth);
}
void VORN_Impl::FreeRenderTarget(vornTarget* target) { m_graphics.FreeRenderTarget(target); }
vornTexture* VORN_Impl::GetTargetTexture(vornTarget* target) { return m_graphics.GetTargetTexture(target); }
vornTexture* VORN_Impl::CreateTexture(int w, int h) { return m_graphics.CreateTexture(w, h); }
// One pointer serves for either a name or image bytes, so size has to travel with it unchanged for
// the two to be told apart.
vornTexture* VORN_Impl::LoadTexture(const char* nameOrData, int size, bool mipmap) {
  return m_graphics.LoadTexture(nameOrData, size, mipmap);
}
void VORN_Impl::FreeTexture(vornTexture* tex) { m_graphics.FreeTexture(tex); }
int VORN_Impl::GetTextureWidth(vornTexture* tex, bool imageSize) { return m_graphics.GetTextureWidth(tex, imageSize); }
int VORN_Impl::GetTextureHeight(vornTexture* tex, bool imageSize) {
  return m_graphics.GetTextureHeight(tex, imageSize);
}
// The caller gets the subsystem's own pointer, not a copy made here, and gives it up through
// UnlockTexture with the same handle.
uint32_t* VORN_Impl::LockTexture(vornTexture* tex, bool readOnly, int x, int y, int w, int h) {
  return m_graphics.LockTexture(tex, readOnly, x, y, w, h);
}
void VORN_Impl::UnlockTexture(vornTexture* tex) { m_graphics.UnlockTexture(tex); }
// VORN_TEX has a protected destructor, so a caller can't delete the object through this pointer;
// it goes back through FreeTextureObject.
VORN_TEX* VORN_Impl::CreateTextureObject(int w, int h) { return m_graphics.CreateTextureObject(w, h); }
VORN_TEX* VORN_Impl::LoadTextureObject(const char* nameOrData, int size, bool mipmap) {
  return m_graphics.LoadTextureObject(nameOrData, size, mipmap);
}
void VORN_Impl::FreeTextureObject(VORN_TEX* obj) { m_graphics.FreeTextureObject(obj); }
void VORN_Impl::SaveScreenshot(const char* file) { m_graphics.SaveScreenshot(file); }

// ---- raw device operations
vornRawDevice* VORN_Impl::GetD3DDevice() { return m_graphics.GetRawDevice(); }
bool VORN_Impl::BeginRawScene(vornTarget* target) { return m_graphics.BeginRawScene(target); }
void VORN_Impl::EndRawScene() { m_graphics.EndRawScene(); }
// The three flags are all bool and select target, depth and stencil in that order; swapping two of
// them would still compile.
void VORN_Impl::ClearBuffers(uint32_t color, bool target, bool depth, bool stencil) {
  m_graphics.ClearBuffers(color, target, depth, stencil);
}
void VORN_Impl::Restore2DState() { m_graphics.Restore2DState(); }
void VORN_Impl::Begin3DMode() { m_graphics.Begin3DMode(); }
void VORN_Impl::SetAmbientColor(uint32_t color) { m_graphics.SetAmbientColor(color); }
void VORN_Impl::SetDepthTest(bool on) { m_graphics.SetDepthTest(on); }
void VORN_Impl::SetTexture(vornTexture* tex) { m_graphics.SetTexture(tex); }
void VORN_Impl::SetBlendMode(int blend) { m_graphics.SetBlendMode(blend); }
vornVertexBuffer* VORN_Impl::CreateVertexBuffer(int count, unsigned fvf) {
  return m_graphics.CreateVertexBuffer(count, fvf);
}
void VORN_Impl::FreeVertexBuffer(vornVertexBuffer* vb) { m_graphics.FreeVertexBuffer(vb); }
// The memory is untyped: the caller casts it to the vertex layout it named by fvf when it created
// the buffer.
void* VORN_Impl::LockVertexBuffer(vornVertexBuffer* vb) { return m_graphics.LockVertexBuffer(vb); }
void VORN_Impl::UnlockVertexBuffer(vornVertexBuffer* vb) { m_graphics.UnlockVertexBuffer(vb); }
vornIndexBuffer* VORN_Impl::CreateIndexBuffer(int count, bool dynamic) {
  return m_graphics.CreateIndexBuffer(count, dynamic);
}
void VORN_Impl::FreeIndexBuffer(vornIndexBuffer* ib) { m_graphics.FreeIndexBuffer(ib); }
void* VORN_Impl::LockIndexBuffer(vornIndexBuffer* ib) { return m_graphics.LockIndexBuffer(ib); }
void VORN_Impl::UnlockIndexBuffer(vornIndexBuffer* ib) { m_graphics.UnlockIndexBuffer(ib); }
// The fourth argument has no name and is dropped here. A call with (kind, vb, fvf, 10, 30) reaches
// the subsystem as (kind, vb, fvf, 30), so the 10 has no effect on the drawing.
void VORN_Impl::DrawPrimitives(int kind, vornVertexBuffer* vb, unsigned fvf, int, int vertexCount) {
  m_graphics.DrawPrimitives(kind, vb, fvf, vertexCount);
}
