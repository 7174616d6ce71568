/*
 * Keeps a model of the graphics state and snapshots it for each draw. The Set calls change
 * `state`, and a draw stores a copy of it, so later changes leave earlier records as they were.
 * Logged calls are logged on entry, before any check, so refused ones appear too. The create and
 * destroy methods keep live counts, which the destructor adds up for the factory. Draws leave the
 * back buffer alone; colour clears aimed at it do write its pixels.
 */
#include "platform/headless/recording_device.h"

#include <algorithm>
#include <cstring>

namespace platform::headless {

namespace {

class RecordingTexture final : public Texture {};
class RecordingDepth final : public DepthSurface {};
class RecordingBuffer final : public Buffer {};

// Keeps the log bounded when a long test draws many frames.
constexpr size_t kMaxLog = 1 << 16;

template <typename T>
void Bound(std::vector<T>& v) {
  // Drops the oldest 32,768 entries once a log passes 65,536, so 65,537 entries become 32,769.
  // Indices into the log shift when this happens, and each log is cut on its own, so calls and
  // draws may reach back to different moments.
  if (v.size() > kMaxLog) v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(kMaxLog / 2));
}

}  // namespace

RecordingDevice::RecordingDevice(const DeviceDesc& d) : desc(d) {
  // The desktop size here is still the member default, since the factory copies its own in after
  // construction. That is why the factory settles a 0 x 0 request before it gets here.
  if (desc.width <= 0 || desc.height <= 0) {
    desc.width = desktopWidth;
    desc.height = desktopHeight;
  }
  state.depthTest = desc.depthBuffer;
  state.viewport = {0, 0, desc.width, desc.height};
  backBuffer.assign(static_cast<size_t>(desc.width) * static_cast<size_t>(desc.height), 0);
}

RecordingDevice::~RecordingDevice() {
  // Only the device the factory still points at reports back; an older one that outlived its
  // replacement must not wipe the newer link.
  if (factory && factory->device == this) {
    factory->device = nullptr;
    factory->leftOnLastDevice = liveTextures + liveDepthSurfaces + liveBuffers;
  }
}

void RecordingDevice::Log(Call call) {
  calls.push_back(call);
  Bound(calls);
}

// Counts what the log still holds, so calls already dropped by Bound are missing from the result.
int RecordingDevice::Count(Call call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingDevice::ClearLog() {
  calls.clear();
  draws.clear();
  clears.clear();
}

bool RecordingDevice::Reset(const DeviceDesc& d) {
  Log(Call::Reset);
  // A lost device refuses until the test moves cooperation on to NeedsReset. A refusal leaves
  // description, state and back buffer as they were.
  if (failReset || cooperation == Cooperation::Lost) return false;
  cooperation = Cooperation::Ready;
  desc = d;
  if (desc.width <= 0 || desc.height <= 0) {
    desc.width = desktopWidth;
    desc.height = desktopHeight;
  }
  // Fresh state unbinds the target, depth surface and texture without destroying them; live counts
  // and the stream carry on across a reset.
  state = RecordedState{};
  state.depthTest = desc.depthBuffer;
  state.viewport = {0, 0, desc.width, desc.height};
  backBuffer.assign(static_cast<size_t>(desc.width) * static_cast<size_t>(desc.height), 0);
  return true;
}

void RecordingDevice::GetBackBufferSize(int* width, int* height) {
  *width = desc.width;
  *height = desc.height;
}

bool RecordingDevice::GetDesktopMode(int* width, int* height, DisplayFormat* format) {
  if (desktopModeFails) return false;
  *width = desktopWidth;
  *height = desktopHeight;
  *format = desktopFormat;
  return true;
}

void RecordingDevice::Present() { Log(Call::Present); }

bool RecordingDevice::ReadBackBuffer(std::vector<uint32_t>* pixels, int* width, int* height) {
  Log(Call::ReadBackBuffer);
  *pixels = backBuffer;
  *width = desc.width;
  *height = desc.height;
  return true;
}

Texture* RecordingDevice::CreateTexture(const TextureDesc& d, const TextureData* data) {
  Log(Call::CreateTexture);
  // An armed failure is used up here, before the arguments are looked at, so even a request that
  // would be refused anyway spends one.
  if (failTextures > 0) {
    --failTextures;
    return nullptr;
  }
  if (d.width <= 0 || d.height <= 0 || d.width > 16384 || d.height > 16384) return nullptr;
  // Blocks cannot be generated here, so a compressed texture must bring at least one level.
  if (IsCompressed(d.format) && (!data || data->levels.empty())) return nullptr;
  auto* t = new RecordingTexture();
  t->width = d.width;
  t->height = d.height;
  t->format = d.format;
  t->renderTarget = d.renderTarget;
  if (d.mipmaps) {
    int levels = 1;
    // Halves each side, stopping at 1, until both are 1: 8 x 2, 4 x 1, 2 x 1, 1 x 1 gives 4
    // levels.
    for (int w = d.width, h = d.height; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2)) ++levels;
    // A compressed chain is as long as the levels supplied, even when that is shorter than a full
    // one.
    t->levels = (IsCompressed(d.format) && data) ? static_cast<int>(data->levels.size()) : levels;
  }
  // Other textures keep `pixels` empty, which is how LockTexture knows to refuse them.
  if (!IsCompressed(d.format) && !d.renderTarget) {
    const size_t n = static_cast<size_t>(d.width) * static_cast<size_t>(d.height);
    // The caller's array must hold at least width x height words; without one the texture starts
    // as zeros.
    if (data && data->pixels) {
      t->pixels.assign(data->pixels, data->pixels + n);
    } else {
      t->pixels.assign(n, 0);
    }
  }
  ++liveTextures;
  return t;
}

void RecordingDevice::DestroyTexture(Texture* texture) {
  Log(Call::DestroyTexture);
  if (!texture) return;
  // Unbinds the texture so that state holds no dangling pointer. Draws and clears already recorded
  // keep the old address, which may be compared but not followed.
  if (state.texture == texture) state.texture = nullptr;
  if (state.target == texture) state.target = nullptr;
  --liveTextures;
  delete texture;
}

uint32_t* RecordingDevice::LockTexture(Texture* texture, bool readOnly) {
  Log(Call::LockTexture);
  // A second lock is refused until UnlockTexture, so one caller at a time holds the pointer.
  if (!texture || texture->locked || texture->pixels.empty()) return nullptr;
  texture->locked = true;
  texture->lockedReadOnly = readOnly;
  return texture->pixels.data();
}

void RecordingDevice::UnlockTexture(Texture* texture) {
  Log(Call::UnlockTexture);
  // Nothing is uploaded: writes through the locked pointer went straight into `pixels`.
  if (texture) texture->locked = false;
}

DepthSurface* RecordingDevice::CreateDepthSurface(int width, int height) {
  Log(Call::CreateDepthSurface);
  if (failDepthSurfaces || width <= 0 || height <= 0) return nullptr;
  auto* d = new RecordingDepth();
  d->width = width;
  d->height = height;
  ++liveDepthSurfaces;
  return d;
}

void RecordingDevice::DestroyDepthSurface(DepthSurface* depth) {
  Log(Call::DestroyDepthSurface);
  if (!depth) return;
  // The same unbinding as for textures, so later draws do not record a freed surface.
  if (state.depthSurface == depth) state.depthSurface = nullptr;
  --liveDepthSurfaces;
  delete depth;
}

Buffer* RecordingDevice::CreateBuffer(int bytes, bool index, bool dynamic) {
  Log(Call::CreateBuffer);
  if (failBuffers || bytes <= 0) return nullptr;
  auto* b = new RecordingBuffer();
  b->data.assign(static_cast<size_t>(bytes), 0);
  b->index = index;
  b->dynamic = dynamic;
  ++liveBuffers;
  return b;
}

void RecordingDevice::DestroyBuffer(Buffer* buffer) {
  Log(Call::DestroyBuffer);
  // Buffers are never part of the recorded state, so there is nothing to unbind.
  if (!buffer) return;
  --liveBuffers;
  delete buffer;
}

void* RecordingDevice::LockBuffer(Buffer* buffer) {
  Log(Call::LockBuffer);
  if (!buffer) return nullptr;
  // Unlike a texture, a buffer may be locked again while locked; it hands out the same pointer.
  buffer->locked = true;
  return buffer->data.data();
}

void RecordingDevice::UnlockBuffer(Buffer* buffer) {
  Log(Call::UnlockBuffer);
  if (buffer) buffer->locked = false;
}

void RecordingDevice::DrawBuffer(Buffer*, const VertexLayout&, Primitive kind, int primitives) {
  Log(Call::DrawBuffer);
  RecordedDraw d;
  // Only the kind, count and state are kept; the buffer's vertices and layout are not, so
  // `vertices` stays empty.
  d.source = RecordedDraw::Source::Buffer;
  d.kind = kind;
  d.primitives = primitives;
  d.state = state;
  draws.push_back(std::move(d));
  Bound(draws);
}

bool RecordingDevice::CreateStream() {
  Log(Call::CreateStream);
  if (failStream) return false;
  // The trailing () zeroes the memory. Creating a stream again frees the previous one, so pointers
  // from an earlier LockStream die with it.
  m_stream.reset(new uint8_t[static_cast<size_t>(kStreamVertices) * kStreamVertexSize]());
  return true;
}

void RecordingDevice::ReleaseStream() {
  Log(Call::ReleaseStream);
  m_stream.reset();
  // Releasing a locked stream also ends the lock, as its memory is gone.
  streamLocked = false;
}

void* RecordingDevice::LockStream() {
  Log(Call::LockStream);
  if (!m_stream) return nullptr;
  streamLocked = true;
  return m_stream.get();
}

void RecordingDevice::UnlockStream() {
  Log(Call::UnlockStream);
  streamLocked = false;
}

void RecordingDevice::DrawStream(Primitive kind, int primitives) {
  Log(Call::DrawStream);
  RecordedDraw d;
  d.source = RecordedDraw::Source::Stream;
  d.kind = kind;
  d.primitives = primitives;
  d.state = state;
  // Two vertices for a line, three for a triangle, as lists share none. Two triangles copy 6 x 24
  // = 144 bytes; 5,000 would need 15,000 vertices and are cut to the stream's 10,000.
  const int per = kind == Primitive::LineList ? 2 : 3;
  const size_t bytes = static_cast<size_t>(std::clamp(primitives * per, 0, kStreamVertices)) * kStreamVertexSize;
  // The bytes are copied because the caller refills the same stream memory for later draws.
  if (keepVertices && m_stream) d.vertices.assign(m_stream.get(), m_stream.get() + bytes);
  draws.push_back(std::move(d));
  Bound(draws);
}

void RecordingDevice::DrawStreamQuads(int quads) {
  Log(Call::DrawStreamQuads);
  RecordedDraw d;
  d.source = RecordedDraw::Source::StreamQuads;
  d.kind = Primitive::TriangleList;
  // Holds quads, not triangles, although kind says TriangleList; a test has to look at source to
  // read the number correctly.
  d.primitives = quads;
  d.state = state;
  // Four stored vertices a quad, not the six that the indices visit: 3 quads copy 12 x 24 = 288
  // bytes.
  const size_t bytes = static_cast<size_t>(std::clamp(quads * 4, 0, kStreamVertices)) * kStreamVertexSize;
  if (keepVertices && m_stream) d.vertices.assign(m_stream.get(), m_stream.get() + bytes);
  draws.push_back(std::move(d));
  Bound(draws);
}

bool RecordingDevice::SetRenderTarget(Texture* color, DepthSurface* depth) {
  Log(Call::SetRenderTarget);
  // A texture not created as a render target is refused, and the previous target and viewport stay
  // in force.
  if (color && !color->renderTarget) return false;
  state.target = color;
  state.depthSurface = depth;
  // Overwrites any earlier viewport, so SetViewport has to come after the target is chosen.
  state.viewport = color ? Rect{0, 0, color->width, color->height} : Rect{0, 0, desc.width, desc.height};
  return true;
}

void RecordingDevice::SetViewport(const Rect& rect) {
  Log(Call::SetViewport);
  state.viewport = rect;
}

void RecordingDevice::SetTransform(TransformKind kind, const Mat4& matrix) {
  Log(Call::SetTransform);
  switch (kind) {
    case TransformKind::World: state.world = matrix; break;
    case TransformKind::View: state.view = matrix; break;
    case TransformKind::Projection: state.projection = matrix; break;
  }
}

void RecordingDevice::SetAlphaBlend(bool on) {
  Log(Call::SetAlphaBlend);
  state.inverseSourceAlpha = on;
}

void RecordingDevice::SetDepthWrite(bool on) {
  Log(Call::SetDepthWrite);
  state.depthWrite = on;
}

void RecordingDevice::SetDepthTest(bool on) {
  Log(Call::SetDepthTest);
  state.depthTest = on;
}

void RecordingDevice::SetColorAdd(bool on) {
  Log(Call::SetColorAdd);
  state.colorAdd = on;
}

void RecordingDevice::SetLinearFilter(bool on) {
  Log(Call::SetLinearFilter);
  state.linearFilter = on;
}

void RecordingDevice::SetTexture(Texture* texture) {
  Log(Call::SetTexture);
  state.texture = texture;
}

void RecordingDevice::SetAmbient(uint32_t argb) {
  Log(Call::SetAmbient);
  state.ambient = argb;
}

void RecordingDevice::Clear(const Rect* rect, bool color, bool depth, bool stencil, uint32_t argb, float z) {
  Log(Call::Clear);
  RecordedClear c;
  c.target = state.target;
  c.area = state.viewport;
  // Intersects the rectangle with the viewport: 80, 80, 50 x 50 in a 100 x 100 viewport at the
  // origin leaves 20 x 20. With no overlap the size becomes 0, and the clear is still recorded.
  if (rect) {
    const int x0 = std::max(c.area.x, rect->x), y0 = std::max(c.area.y, rect->y);
    const int x1 = std::min(c.area.x + c.area.w, rect->x + rect->w);
    const int y1 = std::min(c.area.y + c.area.h, rect->y + rect->h);
    c.area = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  c.color = color;
  c.depth = depth;
  c.stencil = stencil;
  c.argb = argb;
  c.z = z;
  clears.push_back(c);
  Bound(clears);
  // Only the back buffer has pixels to fill; a clear of a texture target is just recorded. The
  // area is cut again to the buffer, as SetViewport accepts rectangles that reach outside it.
  if (color && !state.target) {
    // One row filled, then copied: a clear a frame must stay cheap in the
    // long scripted runs, sanitizer builds included.
    const int x0 = std::max(0, c.area.x), x1 = std::min(desc.width, c.area.x + c.area.w);
    const int y0 = std::max(0, c.area.y), y1 = std::min(desc.height, c.area.y + c.area.h);
    // Without this test an empty area would still fill part of a row, or turn a negative width
    // into a huge size_t.
    if (x1 > x0 && y1 > y0) {
      const size_t width = static_cast<size_t>(desc.width), n = static_cast<size_t>(x1 - x0);
      uint32_t* first = backBuffer.data() + static_cast<size_t>(y0) * width + static_cast<size_t>(x0);
      std::fill_n(first, n, argb);
      for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(first + static_cast<size_t>(y - y0) * width, first, n * sizeof(uint32_t));
    }
  }
}

std::unique_ptr<GpuDevice> RecordingDeviceFactory::CreateDevice(Window&, const DeviceDesc& desc) {
  // A refused request changes neither the count nor lastDesc.
  if (fail) return nullptr;
  ++made;
  // Keeps the request as the engine made it, 0 x 0 included; the settled size goes only into the
  // device's own description.
  lastDesc = desc;
  // The desktop settles the size of a full-screen back buffer.
  DeviceDesc d = desc;
  if (d.width <= 0 || d.height <= 0) {
    d.width = desktopWidth;
    d.height = desktopHeight;
  }
  auto dev = std::make_unique<RecordingDevice>(d);
  // The device needs its own copy for GetDesktopMode and for a later Reset to 0 x 0.
  dev->desktopWidth = desktopWidth;
  dev->desktopHeight = desktopHeight;
  dev->desktopFormat = desktopFormat;
  dev->desktopModeFails = desktopModeFails;
  // The device's destructor writes through this link, so the factory must outlive the device. The
  // factory's own pointer does not own: the caller holds the device.
  dev->factory = this;
  device = dev.get();
  return dev;
}

}  // namespace platform::headless
