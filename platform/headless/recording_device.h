// A graphics device that draws nothing and records what it was asked to do:
// every call in order, the state each draw was made with, and the vertices
// of stream draws. Tests can make it refuse resources or "lose" itself.
//
//   platform::headless::RecordingDeviceFactory devices;
//   services.devices = &devices;        // the engine makes its device here
//   ... devices.device->draws, devices.device->state ...
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu_device.h"
#include "platform/platform.h"

namespace platform::headless {

enum class Call {
  Reset, BeginScene, EndScene, Present, ReadBackBuffer,
  CreateTexture, DestroyTexture, LockTexture, UnlockTexture, CreateDepthSurface, DestroyDepthSurface,
  CreateBuffer, DestroyBuffer, LockBuffer, UnlockBuffer, DrawBuffer,
  CreateStream, ReleaseStream, LockStream, UnlockStream, DrawStream, DrawStreamQuads,
  SetRenderTarget, SetViewport, SetTransform, SetAlphaBlend, SetDepthWrite, SetDepthTest, SetColorAdd,
  SetLinearFilter, SetTexture, SetAmbient, Clear,
};

struct RecordedState {
  Texture* target = nullptr;  // null: the back buffer
  DepthSurface* depthSurface = nullptr;
  Rect viewport;
  Mat4 world = Identity();
  Mat4 view = Identity();
  Mat4 projection = Identity();
  bool inverseSourceAlpha = false;
  bool depthWrite = true;
  bool depthTest = false;
  bool colorAdd = false;
  bool linearFilter = false;
  Texture* texture = nullptr;
  uint32_t ambient = 0;
};

struct RecordedDraw {
  enum class Source { Stream, StreamQuads, Buffer } source = Source::Stream;
  Primitive kind = Primitive::TriangleList;
  int primitives = 0;
  RecordedState state;
  std::vector<uint8_t> vertices;  // stream draws: the vertices drawn
};

struct RecordedClear {
  Texture* target = nullptr;
  Rect area;  // the viewport, cut to the rectangle when one was given
  bool color = false, depth = false, stencil = false;
  uint32_t argb = 0;
  float z = 0.0f;
};

class RecordingDeviceFactory;

class RecordingDevice final : public GpuDevice {
 public:
  explicit RecordingDevice(const DeviceDesc& desc);
  ~RecordingDevice() override;

  Cooperation TestCooperativeLevel() override { return cooperation; }
  bool Reset(const DeviceDesc& desc) override;
  void GetBackBufferSize(int* width, int* height) override;
  bool GetDesktopMode(int* width, int* height, DisplayFormat* format) override;
  void BeginScene() override { Log(Call::BeginScene); }
  void EndScene() override { Log(Call::EndScene); }
  void Present() override;
  bool ReadBackBuffer(std::vector<uint32_t>* pixels, int* width, int* height) override;

  Texture* CreateTexture(const TextureDesc& desc, const TextureData* data) override;
  void DestroyTexture(Texture* texture) override;
  uint32_t* LockTexture(Texture* texture, bool readOnly) override;
  void UnlockTexture(Texture* texture) override;
  DepthSurface* CreateDepthSurface(int width, int height) override;
  void DestroyDepthSurface(DepthSurface* depth) override;

  Buffer* CreateBuffer(int bytes, bool index, bool dynamic) override;
  void DestroyBuffer(Buffer* buffer) override;
  void* LockBuffer(Buffer* buffer) override;
  void UnlockBuffer(Buffer* buffer) override;
  void DrawBuffer(Buffer* vertices, const VertexLayout& layout, Primitive kind, int primitives) override;

  bool CreateStream() override;
  void ReleaseStream() override;
  void* LockStream() override;
  void UnlockStream() override;
  void DrawStream(Primitive kind, int primitives) override;
  void DrawStreamQuads(int quads) override;

  bool SetRenderTarget(Texture* color, DepthSurface* depth) override;
  void SetViewport(const Rect& rect) override;
  void SetTransform(TransformKind kind, const Mat4& matrix) override;
  void SetAlphaBlend(bool inverseSourceAlpha) override;
  void SetDepthWrite(bool on) override;
  void SetDepthTest(bool on) override;
  void SetColorAdd(bool on) override;
  void SetLinearFilter(bool on) override;
  void SetTexture(Texture* texture) override;
  void SetAmbient(uint32_t argb) override;
  void Clear(const Rect* rect, bool color, bool depth, bool stencil, uint32_t argb, float z) override;

  // How often a call was made since the log was last cleared.
  int Count(Call call) const;
  // Forgets calls, draws and clears (not the state).
  void ClearLog();

  // What was asked.
  DeviceDesc desc;
  RecordedState state;
  std::vector<Call> calls;
  std::vector<RecordedDraw> draws;
  std::vector<RecordedClear> clears;
  std::vector<uint32_t> backBuffer;  // holds the clears made on the back buffer
  bool keepVertices = true;          // copy the vertices of stream draws
  int liveTextures = 0;
  int liveDepthSurfaces = 0;
  int liveBuffers = 0;
  bool streamLocked = false;

  // What the test controls.
  Cooperation cooperation = Cooperation::Ready;  // Reset makes NeedsReset ready
  bool failReset = false;
  bool failStream = false;
  int failTextures = 0;  // the next n texture creations fail
  bool failDepthSurfaces = false;
  bool failBuffers = false;
  int desktopWidth = 1920;
  int desktopHeight = 1080;
  DisplayFormat desktopFormat = DisplayFormat::X8R8G8B8;
  bool desktopModeFails = false;

  RecordingDeviceFactory* factory = nullptr;

 private:
  void Log(Call call);
  std::unique_ptr<uint8_t[]> m_stream;
};

class RecordingDeviceFactory final : public DeviceFactory {
 public:
  std::unique_ptr<GpuDevice> CreateDevice(Window& window, const DeviceDesc& desc) override;

  bool fail = false;          // no device can be made
  int made = 0;               // devices made so far
  DeviceDesc lastDesc;        // the description of the last one
  RecordingDevice* device = nullptr;  // the live device, null once it is gone
  int leftOnLastDevice = -1;  // textures, depth surfaces and buffers still live when it went
  // Applied to each new device before the engine sees it.
  int desktopWidth = 1920;
  int desktopHeight = 1080;
  DisplayFormat desktopFormat = DisplayFormat::X8R8G8B8;
  bool desktopModeFails = false;
};

}  // namespace platform::headless
