// The graphics device: textures, render targets, the 2-D vertex stream, raw
// buffers, the fixed-function state the engine uses, present and read-back.
// Two implementations: OpenGL 3.3 (platform/gl) and a recording device for
// tests (platform/headless). Coordinates are pixels of the current surface
// with y downward; the device alone knows which way its framebuffers run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/matrix.h"

namespace platform {

// Pixel formats of a display mode.
enum class DisplayFormat { Unknown, A8R8G8B8, X8R8G8B8, A1R5G5B5, X1R5G5B5, R5G6B5 };

// Texture formats. The 32-bit ones hold 0xAARRGGBB words (little-endian B, G,
// R, A bytes); X8R8G8B8 samples with alpha 1. DXTn are block-compressed.
enum class TextureFormat { A8R8G8B8, X8R8G8B8, DXT1, DXT3, DXT5 };

inline bool IsCompressed(TextureFormat f) {
  return f == TextureFormat::DXT1 || f == TextureFormat::DXT3 || f == TextureFormat::DXT5;
}

// The dynamic 2-D stream: 10,000 vertices of 24 bytes (x, y, z floats, an
// ARGB word, u, v floats), and a static index buffer of 2,500 quads
// (4k, 4k+1, 4k+2, 4k+2, 4k+3, 4k).
constexpr int kStreamVertices = 10000;
constexpr int kStreamVertexSize = 24;
constexpr int kStreamQuads = 2500;

struct DeviceDesc {
  bool windowed = true;
  // Back-buffer size; 0 x 0: the desktop's. The OpenGL device takes the
  // window's real size instead (a full-screen request may not be carried out).
  int width = 0;
  int height = 0;
  bool depthBuffer = false;  // a 16-bit depth buffer with the back buffer
  bool vsync = false;        // present waits for the vertical blank
  DisplayFormat format = DisplayFormat::X8R8G8B8;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

enum class Cooperation { Ready, Lost, NeedsReset };
enum class Primitive { Points, LineList, LineStrip, TriangleFan, TriangleStrip, TriangleList };
enum class TransformKind { World, View, Projection };

class Texture {
 public:
  virtual ~Texture() = default;
  int width = 0;   // exact, as asked
  int height = 0;
  TextureFormat format = TextureFormat::A8R8G8B8;
  int levels = 1;
  bool renderTarget = false;
  // The CPU copy of level 0 for 32-bit formats that are not render targets:
  // width x height words, rows of width x 4 bytes.
  std::vector<uint32_t> pixels;
  bool locked = false;
  bool lockedReadOnly = false;
};

class DepthSurface {
 public:
  virtual ~DepthSurface() = default;
  int width = 0;
  int height = 0;
};

// A raw vertex or index buffer with a CPU copy that locking hands out.
class Buffer {
 public:
  virtual ~Buffer() = default;
  std::vector<uint8_t> data;
  bool index = false;
  bool dynamic = false;
  bool locked = false;
};

// Where a raw vertex keeps what the device draws with; -1 = absent.
struct VertexLayout {
  int stride = 0;
  int position = 0;   // x, y, z floats
  int diffuse = -1;   // ARGB word; absent = opaque white
  int texCoord = -1;  // the first u, v pair; absent = (0, 0)
};

struct TextureDesc {
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::A8R8G8B8;
  bool mipmaps = false;  // a full chain (generated from level 0 unless given)
  bool renderTarget = false;
};

// Initial contents. 32-bit formats: level 0 as width x height words.
// Compressed formats: each level's blocks, largest first.
struct TextureData {
  const uint32_t* pixels = nullptr;
  struct Level {
    const uint8_t* data = nullptr;
    size_t size = 0;
  };
  std::vector<Level> levels;
};

// Bytes of one level of a compressed texture.
size_t CompressedLevelSize(TextureFormat format, int width, int height);

class GpuDevice {
 public:
  virtual ~GpuDevice() = default;

  // Device and back buffer.
  virtual Cooperation TestCooperativeLevel() = 0;
  // Takes a new back-buffer description and goes back to the default states
  // (depth test on when there is a depth buffer, depth writes on, modulate,
  // no texture, identity transforms, the back buffer as target).
  virtual bool Reset(const DeviceDesc& desc) = 0;
  virtual void GetBackBufferSize(int* width, int* height) = 0;
  // The desktop's display mode; false when it cannot be read.
  virtual bool GetDesktopMode(int* width, int* height, DisplayFormat* format) = 0;
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  virtual void Present() = 0;
  // The back buffer as 0xAARRGGBB words, top row first.
  virtual bool ReadBackBuffer(std::vector<uint32_t>* pixels, int* width, int* height) = 0;

  // Textures and surfaces. Null when the device refuses.
  virtual Texture* CreateTexture(const TextureDesc& desc, const TextureData* data) = 0;
  virtual void DestroyTexture(Texture* texture) = 0;
  // The CPU copy of level 0; null for compressed formats, render targets and
  // a texture already locked. Unlock uploads it unless locked read-only.
  virtual uint32_t* LockTexture(Texture* texture, bool readOnly) = 0;
  virtual void UnlockTexture(Texture* texture) = 0;
  virtual DepthSurface* CreateDepthSurface(int width, int height) = 0;
  virtual void DestroyDepthSurface(DepthSurface* depth) = 0;

  // Raw buffers.
  virtual Buffer* CreateBuffer(int bytes, bool index, bool dynamic) = 0;
  virtual void DestroyBuffer(Buffer* buffer) = 0;
  virtual void* LockBuffer(Buffer* buffer) = 0;
  virtual void UnlockBuffer(Buffer* buffer) = 0;
  // Draws primitives from vertex 0 of a raw vertex buffer.
  virtual void DrawBuffer(Buffer* vertices, const VertexLayout& layout, Primitive kind, int primitives) = 0;

  // The 2-D stream. Lock hands out kStreamVertices x 24 bytes (null without
  // a stream); a draw uploads what it uses, once.
  virtual bool CreateStream() = 0;
  virtual void ReleaseStream() = 0;
  virtual void* LockStream() = 0;
  virtual void UnlockStream() = 0;
  // Line or triangle lists from vertex 0.
  virtual void DrawStream(Primitive kind, int primitives) = 0;
  // Quads through the static index buffer, from vertex 0.
  virtual void DrawStreamQuads(int quads) = 0;

  // State, read at the next draw.
  // Null colour: the back buffer (with its own depth buffer). Resets the
  // viewport to the whole surface.
  virtual bool SetRenderTarget(Texture* color, DepthSurface* depth) = 0;
  virtual void SetViewport(const Rect& rect) = 0;
  virtual void SetTransform(TransformKind kind, const Mat4& matrix) = 0;
  // Source factor source alpha; destination 1 - source alpha (true) or one.
  virtual void SetAlphaBlend(bool inverseSourceAlpha) = 0;
  virtual void SetDepthWrite(bool on) = 0;
  virtual void SetDepthTest(bool on) = 0;  // less-or-equal
  // Texture + colour, saturated (true), or texture x colour.
  virtual void SetColorAdd(bool on) = 0;
  virtual void SetLinearFilter(bool on) = 0;
  virtual void SetTexture(Texture* texture) = 0;  // null: untextured (white)
  virtual void SetAmbient(uint32_t argb) = 0;
  // Clears the viewport (within rect when given) of the current target.
  virtual void Clear(const Rect* rect, bool color, bool depth, bool stencil, uint32_t argb, float z) = 0;
};

}  // namespace platform
