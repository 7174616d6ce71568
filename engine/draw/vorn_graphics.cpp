/*
 * Owns the graphics device and takes it from creation through scenes and resets to release. A
 * scene locks the vertex stream, fills it in batches and closes with EndScene; m_batch, the locked
 * memory, also serves as the sign that a scene is open. A windowed and a full-screen description
 * are kept side by side, and the settings pick the one in force. Projection and view are stored
 * here as well as sent to the device, so that they can be sent again once a reset has re-made the
 * stream and the target surfaces.
 */
#include "engine/draw/vorn_graphics.h"

#include <algorithm>

#include "engine/core/diag_log.h"
#include "engine/core/vorn_settings.h"
#include "engine/draw/device_math.h"
#include "engine/draw/gfx_records.h"
#include "engine/draw/texture_object.h"
#include "platform/platform.h"
#include "platform/window.h"

using platform::TransformKind;

namespace {

// Rank 4 and above counts as 32 bits; everything lower, including rank 0 for an unknown format, is
// reported as 16.
int ColorDepthOf(platform::DisplayFormat format) { return vorn::RankDisplayFormat(format) >= 4 ? 32 : 16; }

}  // namespace

vornGraphics::vornGraphics(platform::Services* services, vornSettings* settings, vornGraphicsHost* host)
    : m_services(services), m_settings(settings), m_host(host) {}

vornGraphics::~vornGraphics() {
  // Runs while the lists are still full, because it needs the records to find their device
  // objects; the loops below then delete only the handles that remain.
  if (m_device) ReleaseGraphics();
  // The list holds base pointers, so each is cast back to the class it was made as before
  // deletion.
  for (VORN_TEX* obj : m_textureObjects) delete static_cast<VORN_TEX_Impl*>(obj);
  m_textureObjects.clear();
  for (vornTexture* t : m_textures) delete t;
  m_textures.clear();
  m_loadedTextures.clear();
  for (vornVertexBuffer* vb : m_vertexBuffers) delete vb;
  m_vertexBuffers.clear();
  for (vornIndexBuffer* ib : m_indexBuffers) delete ib;
  m_indexBuffers.clear();
}

const platform::DeviceDesc& vornGraphics::CurrentDesc() const {
  // Changing the windowed setting therefore changes which description the next reset uses.
  return m_settings->Windowed() ? m_windowedDesc : m_fullscreenDesc;
}

// The device's back buffer; before there is one, the window's drawable, else
// the size the settings ask for (input mapping works without a device).
void vornGraphics::BackBufferSize(int* width, int* height) {
  if (m_device) {
    m_device->GetBackBufferSize(width, height);
    return;
  }
  *width = m_settings->Width();
  *height = m_settings->Height();
  if (m_host->GraphicsWindow()) m_host->GraphicsWindow()->GetDrawableSize(width, height);
}

void vornGraphics::TargetSize(vornTarget* target, int* width, int* height) {
  if (target) {
    *width = target->width;
    *height = target->height;
  } else {
    BackBufferSize(width, height);
  }
}

void vornGraphics::SetupProjection(int width, int height) {
  m_projection = vorn::VirtualScreenProjection(width, height);
}

bool vornGraphics::CreateDevice() {
  if (m_device) return true;
  if (!m_host->GraphicsWindow() || !m_services || !m_services->devices) {
    vorn::DiagLog("graphics: no window or no graphics device on this platform");
    return false;
  }
  platform::DeviceDesc desc;
  desc.windowed = true;
  desc.width = m_settings->Width();
  desc.height = m_settings->Height();
  desc.depthBuffer = m_settings->DepthBuffer();
  // A frame rate of -1 stands for waiting on the display's refresh; any other value creates the
  // device without vsync.
  desc.vsync = m_settings->FrameRate() == -1;
  m_windowedDesc = desc;
  desc.windowed = false;
  desc.width = desc.height = 0;  // the window's real size
  m_fullscreenDesc = desc;

  // The desktop format can only be asked of a device, so the device is made first and the format
  // is filled into both descriptions afterwards, for later resets.
  m_device = m_services->devices->CreateDevice(*m_host->GraphicsWindow(), CurrentDesc());
  if (!m_device) {
    vorn::DiagLog("graphics: the device could not be made for a %d x %d window", m_settings->Width(),
                  m_settings->Height());
    return false;
  }
  int dw = 0, dh = 0;
  platform::DisplayFormat format = platform::DisplayFormat::Unknown;
  const bool haveMode = m_device->GetDesktopMode(&dw, &dh, &format) && format != platform::DisplayFormat::Unknown;
  if (!haveMode && m_settings->Windowed()) {
    vorn::DiagLog("graphics: the desktop's display mode is not known; a window needs it");
    // Nothing else has been made on the device by this call yet, so dropping it is enough.
    m_device.reset();
    return false;
  }
  // Full screen keeps 0 x 0: the size the window really gets, which a
  // window system that does not carry the request out leaves smaller than
  // the desktop.
  if (haveMode) {
    m_windowedDesc.format = m_fullscreenDesc.format = format;
  } else {
    // An unknown format also makes SwitchFullscreen turn down a change of mode.
    m_windowedDesc.format = m_fullscreenDesc.format = platform::DisplayFormat::Unknown;
  }
  m_settings->SetColorDepth(ColorDepthOf(CurrentDesc().format));

  ApplyWindowStyle();
  int w = 0, h = 0;
  BackBufferSize(&w, &h);
  // Projection and view must be settled before CreateDeviceResources, which sends both to the
  // device.
  SetupProjection(w, h);
  m_view = platform::Identity();
  m_currentTarget = nullptr;
  if (!CreateDeviceResources()) return false;
  ClearTarget(0);
  return true;
}

// Shared by creation and reset, so render state set here holds after either one.
bool vornGraphics::CreateDeviceResources() {
  if (!m_device) return false;
  // Targets come back empty; a failure leaves the record without a surface
  // (a scene on it then fails) and the next reset tries again.
  for (vornTarget* t : m_targets) MakeTargetSurfaces(t);
  if (!m_device->CreateStream()) {
    vorn::DiagLog("graphics: the vertex stream could not be made");
    return false;
  }
  m_device->SetAlphaBlend(true);
  m_device->SetColorAdd(false);
  m_device->SetLinearFilter(m_settings->LinearFilter());
  ResetBatch();
  m_device->SetTexture(nullptr);
  m_device->SetTransform(TransformKind::View, m_view);
  m_device->SetTransform(TransformKind::Projection, m_projection);
  return true;
}

bool vornGraphics::ResetDevice() {
  if (!m_device) {
    vorn::DiagLog("graphics: there is no device to reset");
    return false;
  }
  // Unlocks an open batch before its stream is released. The vertices queued in it are dropped,
  // and clearing m_batch marks the scene as closed.
  if (m_batch) {
    m_device->UnlockStream();
    m_batch = nullptr;
    m_batchCount = 0;
  }
  // Target surfaces and the stream are given up before the reset and re-made by
  // CreateDeviceResources after it.
  for (vornTarget* t : m_targets) ReleaseTargetSurfaces(t);
  m_device->ReleaseStream();
  // The result is kept rather than returned at once, so that the records, projection and resources
  // are restored even when the reset fails.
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
  if (!CreateDeviceResources()) return false;
  if (!reset) {
    vorn::DiagLog("graphics: the device reset failed");
    return false;
  }
  // The callback has the last word: its false makes the whole reset count as failed. Without a
  // callback the reset succeeds.
  return m_settings->OnDeviceReset() ? m_settings->OnDeviceReset()() : true;
}

void vornGraphics::ReleaseGraphics() {
  if (m_device && m_batch) m_device->UnlockStream();
  m_batch = nullptr;
  m_batchCount = 0;
  while (!m_loadedTextures.empty()) FreeTexture(m_loadedTextures.back().texture);
  for (vornTarget* t : m_targets) {
    ReleaseTargetSurfaces(t);
    // Taken out of m_textures before deletion, or the loop over the remaining textures would touch
    // a freed record.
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
  // The device goes last, since the steps above still call it to destroy what it made.
  m_device.reset();
}

void vornGraphics::ApplyWindowStyle() {
  // The window follows the mode (desktop full screen, or a window of the
  // client size); the back buffer is the device's and is stretched over it.
  if (m_host->GraphicsWindow())
    m_host->GraphicsWindow()->SetFullscreen(!m_settings->Windowed(), m_settings->Width(), m_settings->Height());
}

void vornGraphics::ResizeBackBuffer(int width, int height) {
  // Only a window embedded in a parent is resized this way. The full-screen description is left
  // alone and keeps its 0 x 0.
  if (!m_settings->ParentWindow() || !m_device) return;
  m_windowedDesc.width = width;
  m_settings->SetWidth(width);
  m_windowedDesc.height = height;
  m_settings->SetHeight(height);
  SetupProjection(width, height);
  ResetDevice();
}

bool vornGraphics::PrepareDevice() {
  if (!m_device) return false;
  // A lost device cannot be reset yet, so the scene is refused and a later BeginScene asks again;
  // only NeedsReset goes on to the reset below.
  switch (m_device->TestCooperativeLevel()) {
    case platform::Cooperation::Ready: return true;
    case platform::Cooperation::Lost: return false;
    case platform::Cooperation::NeedsReset: break;
  }
  // ResetDevice would throw away the open scene's vertices, so the reset waits until that scene
  // has ended.
  if (m_batch) {
    vorn::DiagLog("graphics: the device needs a reset while a scene is open");
    return false;
  }
  if (m_settings->Windowed()) {
    int dw = 0, dh = 0;
    platform::DisplayFormat format = platform::DisplayFormat::Unknown;
    if (!m_device->GetDesktopMode(&dw, &dh, &format) || format == platform::DisplayFormat::Unknown) {
      vorn::DiagLog("graphics: the desktop's display mode is not known; the device cannot be reset");
      return false;
    }
    // The desktop format may have changed since creation; it has to be in the description before
    // ResetDevice reads it.
    m_windowedDesc.format = format;
    m_settings->SetColorDepth(ColorDepthOf(format));
  }
  return ResetDevice();
}

// Leaves m_currentTarget, projection and view to the caller, so BeginScene can record the new
// target only once binding has succeeded.
bool vornGraphics::BindTarget(vornTarget* target) {
  if (target) {
    if (!target->texture || !target->texture->gpu) {
      vorn::DiagLog("render target: it has no surface since the device was reset");
      return false;
    }
    if (!m_device->SetRenderTarget(target->texture->gpu, target->depth)) {
      vorn::DiagLog("render target: the device would not draw into it");
      return false;
    }
    // Depth testing follows the surface being drawn to: a target without a depth surface turns it
    // off even when the screen uses one.
    m_device->SetDepthTest(target->depth != nullptr);
  } else {
    if (!m_device->SetRenderTarget(nullptr, nullptr)) {
      vorn::DiagLog("graphics: the device would not draw into the screen");
      return false;
    }
    m_device->SetDepthTest(m_settings->DepthBuffer());
  }
  return true;
}

void vornGraphics::ReturnToScreen() {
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

bool vornGraphics::BeginScene(vornTarget* target) {
  // Comes before the target comparison because a reset inside it sets m_currentTarget to null, and
  // a target must then be bound again.
  if (!PrepareDevice()) return false;
  if (m_batch) {
    vorn::DiagLog("graphics: a scene is already open");
    return false;
  }
  // Opening a scene on the same target again keeps its view and projection, including a projection
  // left by SetClipRect.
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

bool vornGraphics::OpenSceneBatch() {
  m_device->BeginScene();
  m_batch = static_cast<vornVertex*>(m_device->LockStream());
  m_batchCount = 0;
  if (!m_batch) {
    vorn::DiagLog("graphics: the vertex stream could not be locked");
    // Closes the device scene begun above; with m_batch null no scene counts as open, and
    // BeginScene may be tried again.
    m_device->EndScene();
    return false;
  }
  return true;
}

void vornGraphics::EndScene() {
  if (!m_device) return;
  FlushBatch(true);
  // The bars are cleared after the last batch so that they cover anything drawn outside the
  // virtual screen. Targets get no bars.
  if (!m_currentTarget) {
    int w = 0, h = 0;
    BackBufferSize(&w, &h);
    for (const platform::Rect& bar : vorn::LetterboxBars(w, h))
      m_device->Clear(&bar, true, m_settings->DepthBuffer(), false, 0, 1.0f);
  }
  m_device->EndScene();
  // Only the screen is presented; a target's picture stays in its texture for later drawing.
  if (!m_currentTarget) m_device->Present();
}

void vornGraphics::ClearTarget(uint32_t color) {
  if (!m_device) return;
  // Depth is cleared only where there is a depth buffer: the target's own, or for the screen the
  // one the settings ask for.
  const bool depth = m_currentTarget ? m_currentTarget->depth != nullptr : m_settings->DepthBuffer();
  m_device->Clear(nullptr, true, depth, false, color, 1.0f);
}

void vornGraphics::SetClipRect(int x, int y, int w, int h) {
  if (!m_device) return;
  int tw = 0, th = 0;
  TargetSize(m_currentTarget, &tw, &th);
  const platform::Rect rect = vorn::ClampClipRect(x, y, w, h, tw, th);
  // Vertices already queued belong to the old clip rectangle, so they are drawn before the
  // viewport and projection change.
  FlushBatch(false);
  m_device->SetViewport(rect);
  // From here on coordinates are pixels of the target rather than virtual-screen units, until the
  // projection is set up again.
  m_projection = vorn::PixelProjection(rect);
  m_device->SetTransform(TransformKind::Projection, m_projection);
}

void vornGraphics::SetViewTransform(float x, float y, float dx, float dy, float rotation, float hscale, float vscale) {
  m_view = vorn::ViewTransform(x, y, dx, dy, rotation, hscale, vscale);
  if (!m_device) return;
  // Queued vertices must go out under the old view, as the transform applies when they are drawn
  // and not when they are queued.
  FlushBatch(false);
  m_device->SetTransform(TransformKind::View, m_view);
}

void vornGraphics::SwitchFullscreen(bool windowed) {
  if (!m_device) {
    // Without a device the setting alone is enough, because CreateDevice reads it.
    m_settings->SetWindowed(windowed);
    return;
  }
  if (windowed == m_settings->Windowed()) return;
  if (m_windowedDesc.format == platform::DisplayFormat::Unknown ||
      m_fullscreenDesc.format == platform::DisplayFormat::Unknown)
    return;
  m_settings->SetWindowed(windowed);
  // Must follow SetWindowed, which decides the description CurrentDesc returns.
  m_settings->SetColorDepth(ColorDepthOf(CurrentDesc().format));
  // The window first: the reset sizes the back buffer from what it became.
  ApplyWindowStyle();
  ResetDevice();
  // The reset runs the OnDeviceReset callback, so the device is checked again before it is used.
  if (!m_device) return;
  int w = 0, h = 0;
  BackBufferSize(&w, &h);
  SetupProjection(w, h);
  m_device->SetTransform(TransformKind::Projection, m_projection);
}

void vornGraphics::ApplyFrameRateToDevice(int, int newRate) {
  if (!m_device) return;
  if (newRate == -1) {
    m_windowedDesc.vsync = true;
    m_fullscreenDesc.vsync = true;
  } else {
    m_fullscreenDesc.vsync = false;
  }
  // Vsync is part of the device description and takes effect only through a reset.
  ResetDevice();
}

void vornGraphics::ApplyFilter() {
  if (!m_device) return;
  // Draws what is queued with the old filter before the new one is set.
  FlushBatch(false);
  m_device->SetLinearFilter(m_settings->LinearFilter());
}
