// The graphics device and what lives on it: the virtual screen and its
// projection, the 2-D batch, textures and render targets, and the raw 3-D
// device with its buffers. The state is this class's own; the rest of the
// engine reaches it through the slots the instance forwards here.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/draw/batch_types.h"
#include "engine/draw/raw_device.h"
#include "platform/gpu_device.h"

class c_VORN;
class VORN_TEX;
class vornSettings;
struct vornTexture;
struct vornTarget;
struct vornVertexBuffer;
struct vornIndexBuffer;

namespace platform {
struct Services;
class Window;
}  // namespace platform

// What the graphics needs from the rest of the engine.
class vornGraphicsHost {
 public:
  virtual platform::Window* GraphicsWindow() = 0;
  // Image files named to the texture loaders, from the packs.
  virtual char* ReadGraphicsFile(const char* name, int* size) = 0;
  virtual void FreeGraphicsFile(char* buffer) = 0;
  // The engine a texture object locks its texture through.
  virtual c_VORN* GraphicsEngine() = 0;

 protected:
  ~vornGraphicsHost() = default;
};

class vornGraphics {
 public:
  vornGraphics(platform::Services* services, vornSettings* settings, vornGraphicsHost* host);
  // Handles their owners never freed go with the instance.
  ~vornGraphics();
  vornGraphics(const vornGraphics&) = delete;
  vornGraphics& operator=(const vornGraphics&) = delete;

  // ---- device and virtual screen (vorn_graphics.cpp)
  bool CreateDevice();
  bool CreateDeviceResources();
  bool ResetDevice();
  void ReleaseGraphics();
  void SetupProjection(int width, int height);
  void ApplyWindowStyle();
  void ResizeBackBuffer(int width, int height);
  bool HasDevice() const { return m_device != nullptr; }
  bool InScene() const { return m_batch != nullptr; }  // a scene or raw scene is open (batch locked)
  void SwitchFullscreen(bool windowed);
  void ApplyFrameRateToDevice(int oldRate, int newRate);
  void ApplyFilter();
  // The device's back buffer; before there is one, the window's drawable,
  // else the settings' size.
  void BackBufferSize(int* width, int* height);
  // The size of a target, or of the back buffer for null.
  void TargetSize(vornTarget* target, int* width, int* height);
  bool BeginScene(vornTarget* target);
  void EndScene();
  void ClearTarget(uint32_t color);
  void SetClipRect(int x, int y, int w, int h);
  void SetViewTransform(float x, float y, float dx, float dy, float rotation, float hscale, float vscale);
  platform::GpuDevice* Device() const { return m_device.get(); }
  const platform::DeviceDesc& WindowedDesc() const { return m_windowedDesc; }
  const platform::DeviceDesc& FullscreenDesc() const { return m_fullscreenDesc; }
  vornTarget* CurrentTarget() const { return m_currentTarget; }

  // ---- 2-D batch (vorn_graphics_batch.cpp)
  void DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z);
  void DrawTriangle(const vornTriangle* tri);
  void DrawQuad(const vornQuad* quad);
  vornVertex* OpenBatch(int kind, vornTexture* tex, int blend, int* maxCount);
  void CloseBatch(int count);
  void FlushBatch(bool ending);
  void ApplyBlend(int flags);
  uint32_t AppliedBlend() const { return m_appliedBlend; }  // vornBlendFlags on the device
  vornTexture* BoundTexture() const { return m_boundTexture; }

  // ---- textures and render targets (vorn_graphics_textures.cpp)
  vornTarget* CreateRenderTarget(int w, int h, bool depth);
  void FreeRenderTarget(vornTarget* target);
  vornTexture* GetTargetTexture(vornTarget* target);
  vornTexture* CreateTexture(int w, int h);
  vornTexture* LoadTexture(const char* nameOrData, int size, bool mipmap);
  void FreeTexture(vornTexture* tex);
  int GetTextureWidth(vornTexture* tex, bool imageSize);
  int GetTextureHeight(vornTexture* tex, bool imageSize);
  uint32_t* LockTexture(vornTexture* tex, bool readOnly, int x, int y, int w, int h);
  void UnlockTexture(vornTexture* tex);
  VORN_TEX* CreateTextureObject(int w, int h);
  VORN_TEX* LoadTextureObject(const char* nameOrData, int size, bool mipmap);
  void FreeTextureObject(VORN_TEX* obj);
  void SaveScreenshot(const char* file);
  size_t LoadedTextureCount() const { return m_loadedTextures.size(); }
  size_t TextureObjectCount() const { return m_textureObjects.size(); }
  size_t TargetCount() const { return m_targets.size(); }

  // ---- raw device (vorn_graphics_raw.cpp)
  vornRawDevice* GetRawDevice();
  bool BeginRawScene(vornTarget* target);
  void EndRawScene();
  void ClearBuffers(uint32_t color, bool target, bool depth, bool stencil);
  void Restore2DState();
  void Begin3DMode();
  bool In3DMode() const { return m_3dMode; }
  void SetAmbientColor(uint32_t color);
  void SetDepthTest(bool on);
  void SetTexture(vornTexture* tex);
  void SetBlendMode(int blend);
  vornVertexBuffer* CreateVertexBuffer(int count, unsigned fvf);
  void FreeVertexBuffer(vornVertexBuffer* vb);
  void* LockVertexBuffer(vornVertexBuffer* vb);
  void UnlockVertexBuffer(vornVertexBuffer* vb);
  vornIndexBuffer* CreateIndexBuffer(int count, bool dynamic);
  void FreeIndexBuffer(vornIndexBuffer* ib);
  void* LockIndexBuffer(vornIndexBuffer* ib);
  void UnlockIndexBuffer(vornIndexBuffer* ib);
  void DrawPrimitives(int kind, vornVertexBuffer* vb, unsigned fvf, int vertexCount);

 private:
  // The current back-buffer description follows the windowed setting.
  const platform::DeviceDesc& CurrentDesc() const;
  // Begins the device scene and locks the batch; false (scene ended again)
  // when the batch cannot be locked.
  bool OpenSceneBatch();
  // Lost-device handling shared by the two kinds of scene; false: no scene.
  bool PrepareDevice();
  // Makes target (null: the screen) the device's render target, with the
  // depth test that goes with it.
  bool BindTarget(vornTarget* target);
  // The device draws to the screen again, with the screen's projection.
  void ReturnToScreen();
  // The batch's state for a fresh device stream.
  void ResetBatch();
  // Flushes and starts a batch of another kind, texture or blend; false when
  // the stream could not be locked again.
  bool SwitchBatch(int kind, vornTexture* tex, uint32_t blend);
  // Drops the batch's record of tex (flushing what was drawn with it).
  void UnbindTexture(vornTexture* tex);

  // Loads image data (or a pack file when size is 0) into a new texture.
  vornTexture* LoadImageTexture(const char* nameOrData, int size, bool mipmap, int* imageWidth, int* imageHeight);
  vornTexture* WrapTexture(platform::Texture* gpu, bool ofTarget);
  void ReleaseTextureHandle(vornTexture* tex);
  bool MakeTargetSurfaces(vornTarget* target);
  void ReleaseTargetSurfaces(vornTarget* target);
  // Buffers outlive the device when their owners keep them: drop their
  // device side when it goes.
  void DetachRawBuffers();

  class RawDevice final : public vornRawDevice {
   public:
    explicit RawDevice(vornGraphics* owner) : m_owner(owner) {}
    void SetWorldTransform(const float* matrix16) override;

   private:
    vornGraphics* m_owner;
  };

  struct vornTexInfo {
    vornTexture* texture;
    int imageWidth;
    int imageHeight;
  };

  platform::Services* m_services;
  vornSettings* m_settings;
  vornGraphicsHost* m_host;

  // device and virtual screen
  std::unique_ptr<platform::GpuDevice> m_device;
  platform::DeviceDesc m_windowedDesc;
  platform::DeviceDesc m_fullscreenDesc;
  vornTarget* m_currentTarget = nullptr;  // null: the screen
  platform::Mat4 m_view = platform::Identity();
  platform::Mat4 m_projection = platform::Identity();

  // 2-D batch
  vornVertex* m_batch = nullptr;  // the locked stream; null outside a scene
  int m_batchKind = VORN_BATCH_QUADS;
  int m_batchCount = 0;  // primitives in the batch
  uint32_t m_appliedBlend = VORN_BLEND_DEFAULT;
  vornTexture* m_boundTexture = nullptr;

  // textures and render targets
  std::vector<vornTexInfo> m_loadedTextures;    // newest last
  std::vector<VORN_TEX*> m_textureObjects;      // newest last
  std::vector<vornTarget*> m_targets;           // newest last
  std::unordered_set<vornTexture*> m_textures;  // every live texture handle

  // raw device
  RawDevice m_rawDevice{this};
  bool m_3dMode = false;
  uint32_t m_ambient = 0;
  std::unordered_set<vornVertexBuffer*> m_vertexBuffers;
  std::unordered_set<vornIndexBuffer*> m_indexBuffers;

  // Failures that repeat on every call are said once.
  bool m_saidNoDevice = false;
  bool m_saidNoLock = false;
};

// The three primitive slots are the hottest path of a frame: inline, so that
// the instance's forwarding costs nothing; a change of batch goes out of line.
inline void vornGraphics::DrawLine(float x1, float y1, float x2, float y2, uint32_t color, float z) {
  if (!m_batch) return;
  if (m_batchKind != VORN_BATCH_LINES || m_batchCount >= platform::kStreamVertices / 2 || m_boundTexture ||
      m_appliedBlend != ALPHABLEND) {
    if (!SwitchBatch(VORN_BATCH_LINES, nullptr, ALPHABLEND)) return;
  }
  vornVertex* v = m_batch + m_batchCount * 2;
  v[0] = {x1, y1, z, color, 0.0f, 0.0f};
  v[1] = {x2, y2, z, color, 0.0f, 0.0f};
  ++m_batchCount;
}

inline void vornGraphics::DrawTriangle(const vornTriangle* t) {
  if (!m_batch || !t) return;
  if (m_batchKind != VORN_BATCH_TRIANGLES || m_batchCount >= platform::kStreamVertices / 3 ||
      m_boundTexture != t->tex || m_appliedBlend != t->blend) {
    if (!SwitchBatch(VORN_BATCH_TRIANGLES, t->tex, t->blend)) return;
  }
  std::memcpy(m_batch + m_batchCount * 3, t->v, sizeof t->v);
  ++m_batchCount;
}

inline void vornGraphics::DrawQuad(const vornQuad* q) {
  if (!m_batch || !q) return;
  if (m_batchKind != VORN_BATCH_QUADS || m_batchCount >= platform::kStreamVertices / 4 || m_boundTexture != q->tex ||
      m_appliedBlend != q->blend) {
    if (!SwitchBatch(VORN_BATCH_QUADS, q->tex, q->blend)) return;
  }
  std::memcpy(m_batch + m_batchCount * 4, q->v, sizeof q->v);
  ++m_batchCount;
}
