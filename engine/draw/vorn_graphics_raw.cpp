// vornGraphics: the raw device for 3-D drawing and its buffers.
#include <climits>

#include "engine/core/diag_log.h"
#include "engine/core/vorn_settings.h"
#include "engine/draw/vorn_graphics.h"
#include "engine/draw/device_math.h"
#include "engine/draw/gfx_records.h"
#include "engine/draw/texture_object.h"

using platform::TransformKind;

// Draws caller-supplied 3-D geometry on the same device that the 2-D batch uses. A raw scene also
// locks the batch, so 2-D and 3-D drawing can share it; entering 3-D mode or changing texture or
// blend flushes the batch first, which keeps queued primitives in order and in their own state.
// Restore2DState then puts back the matrices and the texture that the batch expects. Vertex and
// index buffers are handles kept in two sets, and a handle can outlive its device buffer: it then
// locks to null and draws nothing.
void vornGraphics::RawDevice::SetWorldTransform(const float* matrix16) {
  if (!m_owner->m_device || !matrix16) return;
  platform::Mat4 m;
  for (int i = 0; i < 16; ++i) m.data()[i] = matrix16[i];
  // Like any device state, it applies to what the next draw draws.
  m_owner->m_device->SetTransform(TransformKind::World, m);
}

vornRawDevice* vornGraphics::GetRawDevice() { return m_device ? &m_rawDevice : nullptr; }

bool vornGraphics::BeginRawScene(vornTarget* target) {
  if (!PrepareDevice()) return false;
  if (m_batch) {
    vorn::DiagLog("graphics: a scene is already open");
    return false;
  }
  // A target that is already current is not bound again. The record changes only after a
  // successful bind, so a failure leaves m_currentTarget as it was.
  if (target != m_currentTarget) {
    if (!BindTarget(target)) return false;
    m_currentTarget = target;
  }
  return OpenSceneBatch();
}

void vornGraphics::EndRawScene() {
  if (!m_device) return;
  // The last batch has to be drawn before the device scene ends. Passing true leaves the stream
  // unlocked and m_batch null, which is what marks the scene as closed.
  FlushBatch(true);
  m_device->EndScene();
  // Only the screen is presented; a render target's content stays in its texture.
  if (!m_currentTarget) m_device->Present();
}

void vornGraphics::ClearBuffers(uint32_t color, bool target, bool depth, bool stencil) {
  if (!m_device) return;
  // The depth clear is dropped when the settings have no depth buffer, whatever the caller asks
  // for.
  m_device->Clear(nullptr, target, depth && m_settings->DepthBuffer(), stencil, color, 1.0f);
}

void vornGraphics::Restore2DState() {
  m_3dMode = false;
  if (!m_device) return;
  int w = 0, h = 0;
  // The projection is worked out again from the current target's size, and the view goes back to
  // identity, so a view set earlier does not survive 3-D drawing.
  TargetSize(m_currentTarget, &w, &h);
  SetupProjection(w, h);
  m_view = platform::Identity();
  m_device->SetTransform(TransformKind::Projection, m_projection);
  m_device->SetTransform(TransformKind::View, m_view);
  m_device->SetTransform(TransformKind::World, platform::Identity());
  m_device->SetTexture(m_boundTexture ? m_boundTexture->gpu : nullptr);
}

void vornGraphics::Begin3DMode() {
  // A second call does nothing until Restore2DState clears the flag.
  if (m_3dMode) return;
  FlushBatch(false);
  m_3dMode = true;
  // The batch keeps its record of the texture; Restore2DState binds it again.
  if (m_device) m_device->SetTexture(nullptr);
}

void vornGraphics::SetAmbientColor(uint32_t color) {
  // The colour is recorded even without a device.
  m_ambient = color;
  if (m_device) m_device->SetAmbient(color);
}

void vornGraphics::SetDepthTest(bool on) {
  if (m_device) m_device->SetDepthTest(on);
}

void vornGraphics::SetTexture(vornTexture* tex) {
  if (!m_device) return;
  // Flushing first and keeping the batch's record true: primitives already
  // batched keep their texture, and later ones are not drawn with this one.
  FlushBatch(false);
  m_device->SetTexture(tex ? tex->gpu : nullptr);
  m_boundTexture = tex;
}

void vornGraphics::SetBlendMode(int blend) {
  if (!m_device) return;
  FlushBatch(false);
  ApplyBlend(blend);
}

vornVertexBuffer* vornGraphics::CreateVertexBuffer(int count, unsigned fvf) {
  const int stride = vorn::FvfVertexSize(fvf);
  if (!m_device) {
    vorn::DiagLog("vertex buffer: there is no graphics device");
    return nullptr;
  }
  // A stride of 0 means the format gives no vertex size. Dividing keeps count * stride within an
  // int: with 24-byte vertices the largest count accepted is 89478485, which makes 2147483640
  // bytes.
  if (count <= 0 || stride == 0 || count > INT_MAX / stride) {
    vorn::DiagLog("vertex buffer: %d vertices of format %#x is no size", count, fvf);
    return nullptr;
  }
  platform::Buffer* gpu = m_device->CreateBuffer(count * stride, false, false);
  if (!gpu) {
    vorn::DiagLog("vertex buffer: the device could not make one of %d bytes", count * stride);
    return nullptr;
  }
  auto* vb = new vornVertexBuffer{gpu, count * stride};
  m_vertexBuffers.insert(vb);
  return vb;
}

void vornGraphics::FreeVertexBuffer(vornVertexBuffer* vb) {
  // The set is searched by address before the handle is read, so freeing a buffer twice, or one
  // that is not from here, does nothing.
  if (!vb || !m_vertexBuffers.erase(vb)) return;
  if (m_device && vb->gpu) m_device->DestroyBuffer(vb->gpu);
  delete vb;
}

void* vornGraphics::LockVertexBuffer(vornVertexBuffer* vb) {
  if (!vb || !m_device || !vb->gpu) return nullptr;
  return m_device->LockBuffer(vb->gpu);
}

void vornGraphics::UnlockVertexBuffer(vornVertexBuffer* vb) {
  if (vb && m_device && vb->gpu) m_device->UnlockBuffer(vb->gpu);
}

vornIndexBuffer* vornGraphics::CreateIndexBuffer(int count, bool dynamic) {
  if (!m_device) {
    vorn::DiagLog("index buffer: there is no graphics device");
    return nullptr;
  }
  // An index takes two bytes, so 100 indices make a buffer of 200 bytes, and INT_MAX / 2 is the
  // most whose byte size fits an int.
  if (count <= 0 || count > INT_MAX / 2) {
    vorn::DiagLog("index buffer: %d indices is no size", count);
    return nullptr;
  }
  platform::Buffer* gpu = m_device->CreateBuffer(count * 2, true, dynamic);
  if (!gpu) {
    vorn::DiagLog("index buffer: the device could not make one of %d bytes", count * 2);
    return nullptr;
  }
  auto* ib = new vornIndexBuffer{gpu, count * 2};
  m_indexBuffers.insert(ib);
  return ib;
}

void vornGraphics::FreeIndexBuffer(vornIndexBuffer* ib) {
  if (!ib || !m_indexBuffers.erase(ib)) return;
  if (m_device && ib->gpu) m_device->DestroyBuffer(ib->gpu);
  delete ib;
}

void* vornGraphics::LockIndexBuffer(vornIndexBuffer* ib) {
  if (!ib || !m_device || !ib->gpu) return nullptr;
  return m_device->LockBuffer(ib->gpu);
}

void vornGraphics::UnlockIndexBuffer(vornIndexBuffer* ib) {
  if (ib && m_device && ib->gpu) m_device->UnlockBuffer(ib->gpu);
}

void vornGraphics::DrawPrimitives(int kind, vornVertexBuffer* vb, unsigned fvf, int vertexCount) {
  if (!m_device || !vb || !vb->gpu) return;
  platform::Primitive type;
  int count = 0;
  if (!vorn::RawPrimitive(kind, vertexCount, &type, &count)) return;
  // The layout comes from the format passed to this call, not from the one the buffer was created
  // with. A 96-byte buffer read with a 24-byte stride holds 4 vertices, so a vertexCount of 5
  // draws nothing.
  const platform::VertexLayout layout = vorn::FvfLayout(fvf);
  // Never read past the buffer: the vertex count is the caller's.
  if (layout.stride == 0 || vertexCount > vb->bytes / layout.stride) return;
  m_device->DrawBuffer(vb->gpu, layout, type, count);
}

// Call this while m_device still exists, because only then are the device buffers destroyed. The
// handles stay in their sets with a null gpu, and their owners still free them through
// FreeVertexBuffer and FreeIndexBuffer.
void vornGraphics::DetachRawBuffers() {
  for (vornVertexBuffer* vb : m_vertexBuffers) {
    if (m_device && vb->gpu) m_device->DestroyBuffer(vb->gpu);
    vb->gpu = nullptr;
  }
  for (vornIndexBuffer* ib : m_indexBuffers) {
    if (m_device && ib->gpu) m_device->DestroyBuffer(ib->gpu);
    ib->gpu = nullptr;
  }
}
