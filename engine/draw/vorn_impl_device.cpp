// VORN_Impl: graphics device and virtual screen.
#include <algorithm>

#include "engine/core/vorn_impl.h"
#include "engine/draw/device_math.h"
#include "engine/draw/gfx_records.h"
#include "platform/platform.h"
#include "platform/window.h"

using platform::TransformKind;

namespace {

int ColorDepthOf(platform::DisplayFormat format) { return vorn::RankDisplayFormat(format) >= 4 ? 32 : 16; }

}  // namespace

bool VORN_Impl::HasDevice() const { return m_device != nullptr; }
bool VORN_Impl::InScene() const { return m_batch != nullptr; }

// The device's back buffer; before there is one, the window's drawable, else
// the size the settings ask for (input mapping works without a device).
void VORN_Impl::BackBufferSize(int* width, int* height) {
  if (m_device) {
    m_device->GetBackBufferSize(width, height);
    return;
  }
  *width = m_width;
  *height = m_height;
  if (m_window) m_window->GetDrawableSize(width, height);
}

void VORN_Impl::TargetSize(vornTarget* target, int* width, int* height) {
  if (target) {
    *width = target->width;
    *height = target->height;
  } else {
    BackBufferSize(width, height);
  }
}

void VORN_Impl::SetupProjection(int width, int height) { m_projection = vorn::VirtualScreenProjection(width, height); }

bool VORN_Impl::CreateDevice() {
  if (m_device) return true;
  if (!m_window || !m_platform || !m_platform->devices) return false;
  platform::DeviceDesc desc;
  desc.windowed = true;
  desc.width = m_width;
  desc.height = m_height;
  desc.depthBuffer = m_depthBuffer;
  desc.vsync = m_frameRate == -1;
  m_windowedDesc = desc;
  desc.windowed = false;
  desc.width = desc.height = 0;  // the window's real size
  m_fullscreenDesc = desc;

  m_device = m_platform->devices->CreateDevice(*m_window, CurrentDesc());
  if (!m_device) return false;
  int dw = 0, dh = 0;
  platform::DisplayFormat format = platform::DisplayFormat::Unknown;
  const bool haveMode = m_device->GetDesktopMode(&dw, &dh, &format) && format != platform::DisplayFormat::Unknown;
  if (!haveMode && m_windowed) {
    m_device.reset();
    return false;
  }
  // Full screen keeps 0 x 0: the size the window really gets, which a
  // window system that does not carry the request out leaves smaller than
  // the desktop.
  if (haveMode) {
    m_windowedDesc.format = m_fullscreenDesc.format = format;
  } else {
    m_windowedDesc.format = m_fullscreenDesc.format = platform::DisplayFormat::Unknown;
  }
  m_colorDepth = ColorDepthOf(CurrentDesc().format);

  ApplyWindowStyle();
  int w = 0, h = 0;
  BackBufferSize(&w, &h);
  SetupProjection(w, h);
  m_view = platform::Identity();
  m_currentTarget = nullptr;
  if (!CreateDeviceResources()) return false;
  ClearTarget(0);
  return true;
}

bool VORN_Impl::CreateDeviceResources() {
  if (!m_device) return false;
  // Targets come back empty; a failure leaves the record without a surface
  // (a scene on it then fails) and the next reset tries again.
  for (vornTarget* t : m_targets) MakeTargetSurfaces(t);
  if (!m_device->CreateStream()) return false;
  m_device->SetAlphaBlend(true);
  m_device->SetColorAdd(false);
  m_device->SetLinearFilter(m_linearFilter);
  m_batchCount = 0;
  m_batchKind = 4;
  m_appliedBlend = 2;
  m_boundTexture = nullptr;
  m_device->SetTexture(nullptr);
  m_device->SetTransform(TransformKind::View, m_view);
  m_device->SetTransform(TransformKind::Projection, m_projection);
  return true;
}

bool VORN_Impl::ResetDevice() {
  if (!m_device) return false;
  if (m_batch) {
    m_device->UnlockStream();
    m_batch = nullptr;
    m_batchCount = 0;
  }
  for (vornTarget* t : m_targets) ReleaseTargetSurfaces(t);
  m_device->ReleaseStream();
  const bool reset = m_device->Reset(CurrentDesc());
  // A reset puts the back buffer back as the render target; the record must
  // follow, or a scene on the old target would draw into the screen. The
  // back buffer may have a new size (the window's): the projection follows.
  if (m_currentTarget) {
    m_currentTarget = nullptr;
    m_view = platform::Identity();
  }
  int w = 0, h = 0;
  BackBufferSize(&w, &h);
  SetupProjection(w, h);
  if (!CreateDeviceResources() || !reset) return false;
  return m_onDeviceReset ? m_onDeviceReset() : true;
}

void VORN_Impl::ReleaseGraphics() {
  if (m_device && m_batch) m_device->UnlockStream();
  m_batch = nullptr;
  m_batchCount = 0;
  while (!m_loadedTextures.empty()) FreeTexture(m_loadedTextures.back().texture);
  for (vornTarget* t : m_targets) {
    ReleaseTargetSurfaces(t);
    m_textures.erase(t->texture);
    delete t->texture;
    delete t;
  }
  m_targets.clear();
  // Textures and buffers their owners still hold lose their device side;
  // freeing them later only frees the handle.
  if (m_device) {
    for (vornTexture* t : m_textures) {
      if (t->gpu) m_device->DestroyTexture(t->gpu);
      t->gpu = nullptr;
    }
    DetachRawBuffers();
    m_device->ReleaseStream();
  }
  m_boundTexture = nullptr;
  m_currentTarget = nullptr;
  m_3dMode = false;
  m_device.reset();
}

void VORN_Impl::ApplyWindowStyle() {
  // The window follows the mode (desktop full screen, or a window of the
  // client size); the back buffer is the device's and is stretched over it.
  if (m_window) m_window->SetFullscreen(!m_windowed, m_width, m_height);
}

void VORN_Impl::ResizeBackBuffer(int width, int height) {
  if (!m_parentWindow || !m_device) return;
  m_windowedDesc.width = m_width = width;
  m_windowedDesc.height = m_height = height;
  SetupProjection(width, height);
  ResetDevice();
}

bool VORN_Impl::PrepareDevice() {
  if (!m_device) return false;
  switch (m_device->TestCooperativeLevel()) {
    case platform::Cooperation::Ready: return true;
    case platform::Cooperation::Lost: return false;
    case platform::Cooperation::NeedsReset: break;
  }
  if (m_batch) return false;
  if (m_windowed) {
    int dw = 0, dh = 0;
    platform::DisplayFormat format = platform::DisplayFormat::Unknown;
    if (!m_device->GetDesktopMode(&dw, &dh, &format) || format == platform::DisplayFormat::Unknown) return false;
    m_windowedDesc.format = format;
    m_colorDepth = ColorDepthOf(format);
  }
  return ResetDevice();
}

bool VORN_Impl::BindTarget(vornTarget* target) {
  if (target) {
    if (!target->texture || !target->texture->gpu) return false;
    if (!m_device->SetRenderTarget(target->texture->gpu, target->depth)) return false;
    m_device->SetDepthTest(target->depth != nullptr);
  } else {
    if (!m_device->SetRenderTarget(nullptr, nullptr)) return false;
    m_device->SetDepthTest(m_depthBuffer);
  }
  return true;
}

void VORN_Impl::ReturnToScreen() {
  if (!m_device) return;
  BindTarget(nullptr);
  int w = 0, h = 0;
  BackBufferSize(&w, &h);
  SetupProjection(w, h);
  m_view = platform::Identity();
  m_device->SetTransform(TransformKind::Projection, m_projection);
  m_device->SetTransform(TransformKind::View, m_view);
  m_currentTarget = nullptr;
}

bool VORN_Impl::BeginScene(vornTarget* target) {
  if (!PrepareDevice()) return false;
  if (m_batch) return false;
  if (target != m_currentTarget) {
    if (!BindTarget(target)) return false;
    int w = 0, h = 0;
    TargetSize(target, &w, &h);
    SetupProjection(w, h);
    m_view = platform::Identity();
    m_device->SetTransform(TransformKind::Projection, m_projection);
    m_device->SetTransform(TransformKind::View, m_view);
    m_currentTarget = target;
  }
  return OpenSceneBatch();
}

bool VORN_Impl::OpenSceneBatch() {
  m_device->BeginScene();
  m_batch = static_cast<vornVertex*>(m_device->LockStream());
  m_batchCount = 0;
  if (!m_batch) {
    m_device->EndScene();
    return false;
  }
  return true;
}

void VORN_Impl::EndScene() {
  if (!m_device) return;
  FlushBatch(true);
  if (!m_currentTarget) {
    int w = 0, h = 0;
    BackBufferSize(&w, &h);
    for (const platform::Rect& bar : vorn::LetterboxBars(w, h))
      m_device->Clear(&bar, true, m_depthBuffer, false, 0, 1.0f);
  }
  m_device->EndScene();
  if (!m_currentTarget) m_device->Present();
}

void VORN_Impl::ClearTarget(uint32_t color) {
  if (!m_device) return;
  const bool depth = m_currentTarget ? m_currentTarget->depth != nullptr : m_depthBuffer;
  m_device->Clear(nullptr, true, depth, false, color, 1.0f);
}

void VORN_Impl::SetClipRect(int x, int y, int w, int h) {
  if (!m_device) return;
  int tw = 0, th = 0;
  TargetSize(m_currentTarget, &tw, &th);
  const platform::Rect rect = vorn::ClampClipRect(x, y, w, h, tw, th);
  FlushBatch(false);
  m_device->SetViewport(rect);
  m_projection = vorn::PixelProjection(rect);
  m_device->SetTransform(TransformKind::Projection, m_projection);
}

void VORN_Impl::SetViewTransform(float x, float y, float dx, float dy, float rotation, float hscale, float vscale) {
  m_view = vorn::ViewTransform(x, y, dx, dy, rotation, hscale, vscale);
  if (!m_device) return;
  FlushBatch(false);
  m_device->SetTransform(TransformKind::View, m_view);
}

void VORN_Impl::SwitchFullscreen(bool windowed) {
  if (!m_device) {
    m_windowed = windowed;
    return;
  }
  if (windowed == m_windowed) return;
  if (m_windowedDesc.format == platform::DisplayFormat::Unknown ||
      m_fullscreenDesc.format == platform::DisplayFormat::Unknown)
    return;
  m_windowed = windowed;
  m_colorDepth = ColorDepthOf(CurrentDesc().format);
  // The window first: the reset sizes the back buffer from what it became.
  ApplyWindowStyle();
  ResetDevice();
  if (!m_device) return;
  int w = 0, h = 0;
  BackBufferSize(&w, &h);
  SetupProjection(w, h);
  m_device->SetTransform(TransformKind::Projection, m_projection);
}

void VORN_Impl::ApplyFrameRateToDevice(int, int newRate) {
  if (!m_device) return;
  if (newRate == -1) {
    m_windowedDesc.vsync = true;
    m_fullscreenDesc.vsync = true;
  } else {
    m_fullscreenDesc.vsync = false;
  }
  ResetDevice();
}

void VORN_Impl::ApplyFilter() {
  if (!m_device) return;
  FlushBatch(false);
  m_device->SetLinearFilter(m_linearFilter);
}
