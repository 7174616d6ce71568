// vornGraphics: the 2-D batch.
#include <algorithm>
#include <cstring>

#include "engine/core/diag_log.h"
#include "engine/draw/vorn_graphics.h"
#include "engine/draw/batch_types.h"
#include "engine/draw/gfx_records.h"

namespace {

// Collects 2-D primitives in a locked vertex stream and hands them to the device in batches. A
// batch has one kind, one texture and one blend; when any of these changes or the stream is full,
// the inline draw methods call SwitchBatch, which flushes, sets the new state and locks the stream
// again. OpenBatch and CloseBatch instead lend the stream to a caller, who writes the vertices and
// then reports the number of primitives.
constexpr int kMaxVertices = platform::kStreamVertices;

// The device texture behind a handle; null for none (or a device gone).
platform::Texture* Gpu(vornTexture* t) { return t ? t->gpu : nullptr; }

}  // namespace

// The stream is unlocked before it is drawn and locked again afterwards, so a vertex pointer from
// before a flush must not be used after it. If the new lock fails, m_batch is null and the draw
// methods return early.
void vornGraphics::FlushBatch(bool ending) {
  if (!m_batch) return;
  m_device->UnlockStream();
  if (m_batchCount > 0) {
    switch (m_batchKind) {
      case VORN_BATCH_LINES: m_device->DrawStream(platform::Primitive::LineList, m_batchCount); break;
      case VORN_BATCH_TRIANGLES: m_device->DrawStream(platform::Primitive::TriangleList, m_batchCount); break;
      default: m_device->DrawStreamQuads(m_batchCount); break;
    }
    m_batchCount = 0;
  }
  m_batch = ending ? nullptr : static_cast<vornVertex*>(m_device->LockStream());
}

void vornGraphics::ApplyBlend(int flags) {
  const uint32_t f = static_cast<uint32_t>(flags);
  // The XOR leaves only the flags that differ: going from ALPHABLEND and ZWRITE to ALPHABLEND
  // alone leaves ZWRITE, so one device call is made.
  const uint32_t changed = f ^ m_appliedBlend;
  if (m_device) {
    if (changed & ALPHABLEND) m_device->SetAlphaBlend((f & ALPHABLEND) != 0);
    if (changed & ZWRITE) m_device->SetDepthWrite((f & ZWRITE) != 0);
    if (changed & COLORADD) m_device->SetColorAdd((f & COLORADD) != 0);
  }
  m_appliedBlend = f;
}

bool vornGraphics::SwitchBatch(int kind, vornTexture* tex, uint32_t blend) {
  FlushBatch(false);
  if (!m_batch) return false;
  m_batchKind = kind;
  if (m_appliedBlend != blend) ApplyBlend(static_cast<int>(blend));
  if (m_boundTexture != tex) {
    m_device->SetTexture(Gpu(tex));
    m_boundTexture = tex;
  }
  return true;
}

vornVertex* vornGraphics::OpenBatch(int kind, vornTexture* tex, int blend, int* maxCount) {
  if (!m_batch) {
    vorn::DiagLog("batch: it opens only inside a scene");
    return nullptr;
  }
  // Only the three batch kinds have a capacity.
  if (kind != VORN_BATCH_LINES && kind != VORN_BATCH_TRIANGLES && kind != VORN_BATCH_QUADS) {
    vorn::DiagLog("batch: %d is no batch kind", kind);
    return nullptr;
  }
  FlushBatch(false);
  if (!m_batch) return nullptr;
  m_batchKind = kind;
  if (m_appliedBlend != static_cast<uint32_t>(blend)) ApplyBlend(blend);
  if (m_boundTexture != tex) {
    m_device->SetTexture(Gpu(tex));
    m_boundTexture = tex;
  }
  // The kind doubles as the number of vertices per primitive: a stream of 1200 vertices would take
  // 600 lines, 400 triangles or 300 quads.
  if (maxCount) *maxCount = kMaxVertices / kind;
  return m_batch;
}

// Nothing is drawn here; the count waits for the next flush.
void vornGraphics::CloseBatch(int count) {
  // More than the batch can hold would draw past the stream.
  m_batchCount = std::clamp(count, 0, kMaxVertices / std::max(m_batchKind, int{VORN_BATCH_LINES}));
}

void vornGraphics::ResetBatch() {
  m_batchCount = 0;
  m_batchKind = VORN_BATCH_QUADS;
  m_appliedBlend = VORN_BLEND_DEFAULT;  // what the device was just set to
  m_boundTexture = nullptr;
}

void vornGraphics::UnbindTexture(vornTexture* tex) {
  if (m_boundTexture != tex) return;
  // Primitives already batched with it are drawn first.
  FlushBatch(false);
  m_boundTexture = nullptr;
  if (m_device) m_device->SetTexture(nullptr);
}
