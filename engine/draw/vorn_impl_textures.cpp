// VORN_Impl: textures and render targets.
#include <algorithm>
#include <cstring>

#include "engine/core/vorn_impl.h"
#include "engine/draw/gfx_records.h"
#include "engine/draw/texture_object.h"
#include "platform/image/bmp_writer.h"
#include "platform/image/dds_reader.h"
#include "platform/image/png_reader.h"

using platform::TextureFormat;

// Goes through the engine, so the object follows the same format and rectangle checks as a bare
// texture handle.
uint32_t* VORN_TEX_Impl::Lock(bool readOnly, int x, int y, int w, int h) {
  return m_engine->LockTexture(m_texture, readOnly, x, y, w, h);
}

void VORN_TEX_Impl::Unlock() { m_engine->UnlockTexture(m_texture); }

namespace {

// LockTexture hands out one uint32_t per pixel and counts its offset in whole pixels, which only
// fits these 32-bit formats.
bool Lockable(TextureFormat f) { return f == TextureFormat::A8R8G8B8 || f == TextureFormat::X8R8G8B8; }

// One try of the image loader: the data as the image file's own format
// (`own`), or converted to A8R8G8B8.
platform::Texture* CreateFromImage(platform::GpuDevice& device, const uint8_t* data, size_t size, bool own,
                                   bool mipmap, int* imageWidth, int* imageHeight) {
  platform::TextureDesc desc;
  desc.mipmaps = mipmap;
  platform::TextureData contents;
  // Both images are declared out here because contents.pixels points into their buffers until
  // CreateTexture has run; inside the branches they would be destroyed too early.
  platform::image::Image png;
  platform::image::DdsImage dds;
  if (platform::image::IsPng(data, size)) {
    if (!platform::image::DecodePng(data, size, &png)) return nullptr;
    desc.width = png.width;
    desc.height = png.height;
    // A PNG is decoded to this format whatever `own` says, so both tries of the loader ask for the
    // same thing.
    desc.format = TextureFormat::A8R8G8B8;
    contents.pixels = png.pixels.data();
  } else if (platform::image::IsDds(data, size)) {
    if (!platform::image::ReadDds(data, size, &dds)) return nullptr;
    desc.width = dds.width;
    desc.height = dds.height;
    if (platform::IsCompressed(dds.format)) {
      // Block formats are kept as they are; there is no conversion of them.
      if (!own) return nullptr;
      desc.format = dds.format;
      contents.levels = dds.levels;
      if (!mipmap) contents.levels.resize(1);
    } else {
      desc.format = own ? dds.format : TextureFormat::A8R8G8B8;
      contents.pixels = dds.pixels.data();
    }
  } else {
    return nullptr;
  }
  platform::Texture* t = device.CreateTexture(desc, &contents);
  if (t) {
    *imageWidth = desc.width;
    *imageHeight = desc.height;
  }
  return t;
}

}  // namespace

// Registers the handle in m_textures, which FreeTexture and FreeTextureObject consult before they
// touch a handle. gpu may be null, as it is for a target whose surfaces are still to be made.
vornTexture* VORN_Impl::WrapTexture(platform::Texture* gpu, bool ofTarget) {
  auto* t = new vornTexture{gpu, ofTarget};
  m_textures.insert(t);
  return t;
}

void VORN_Impl::ReleaseTextureHandle(vornTexture* tex) {
  if (m_boundTexture == tex) {
    // Primitives already batched with it are drawn first.
    FlushBatch(false);
    m_boundTexture = nullptr;
    if (m_device) m_device->SetTexture(nullptr);
  }
  if (m_device && tex->gpu) m_device->DestroyTexture(tex->gpu);
  m_textures.erase(tex);
  delete tex;
}

// The record is written only after both surfaces exist, so a failure leaves it as it was. The size
// the device really gave replaces the requested one, and a later reset asks for that size.
bool VORN_Impl::MakeTargetSurfaces(vornTarget* t) {
  if (!m_device) return false;
  platform::TextureDesc desc;
  desc.width = t->width;
  desc.height = t->height;
  desc.format = TextureFormat::X8R8G8B8;  // the back buffer's: no alpha, so a captured frame draws opaque
  desc.renderTarget = true;
  platform::Texture* gpu = m_device->CreateTexture(desc, nullptr);
  if (!gpu) return false;
  platform::DepthSurface* depth = nullptr;
  if (t->wantsDepth) {
    depth = m_device->CreateDepthSurface(gpu->width, gpu->height);
    if (!depth) {
      m_device->DestroyTexture(gpu);
      return false;
    }
  }
  t->texture->gpu = gpu;
  t->width = gpu->width;
  t->height = gpu->height;
  t->depth = depth;
  return true;
}

// Only the device side goes. The vornTexture handle stays, so a pointer from GetTargetTexture
// survives ResetDevice, which fills in a new gpu. Clearing both fields lets this run again without
// destroying a surface twice.
void VORN_Impl::ReleaseTargetSurfaces(vornTarget* t) {
  if (m_boundTexture == t->texture) {
    FlushBatch(false);
    m_boundTexture = nullptr;
    if (m_device) m_device->SetTexture(nullptr);
  }
  if (m_device) {
    if (t->texture->gpu) m_device->DestroyTexture(t->texture->gpu);
    if (t->depth) m_device->DestroyDepthSurface(t->depth);
  }
  t->texture->gpu = nullptr;
  t->depth = nullptr;
}

vornTarget* VORN_Impl::CreateRenderTarget(int w, int h, bool depth) {
  if (!m_device || w <= 0 || h <= 0) return nullptr;
  auto* t = new vornTarget();
  t->width = w;
  t->height = h;
  t->wantsDepth = depth;
  // The handle has to exist first, since MakeTargetSurfaces stores the new surface in t->texture.
  t->texture = WrapTexture(nullptr, true);
  if (!MakeTargetSurfaces(t)) {
    m_textures.erase(t->texture);
    delete t->texture;
    delete t;
    return nullptr;
  }
  m_targets.push_back(t);
  return t;
}

void VORN_Impl::FreeRenderTarget(vornTarget* target) {
  // Compares addresses only, so null or a pointer that is not in the list is turned away before it
  // is dereferenced.
  const auto it = std::find(m_targets.begin(), m_targets.end(), target);
  if (it == m_targets.end()) return;
  // Freeing the surface being drawn into: the device goes back to the screen.
  if (m_currentTarget == target) {
    // Must come before ReturnToScreen, because the batched primitives belong to the target that is
    // still bound.
    FlushBatch(false);
    ReturnToScreen();
  }
  m_targets.erase(it);
  ReleaseTargetSurfaces(target);
  m_textures.erase(target->texture);
  delete target->texture;
  delete target;
}

vornTexture* VORN_Impl::GetTargetTexture(vornTarget* target) { return target ? target->texture : nullptr; }

vornTexture* VORN_Impl::CreateTexture(int w, int h) {
  if (!m_device || w <= 0 || h <= 0) return nullptr;
  platform::TextureDesc desc;
  desc.width = w;
  desc.height = h;
  desc.format = TextureFormat::A8R8G8B8;
  platform::Texture* gpu = m_device->CreateTexture(desc, nullptr);
  return gpu ? WrapTexture(gpu, false) : nullptr;
}

// A size of 0 means nameOrData is the name of a pack file; otherwise it is the image itself, size
// bytes long. The result is not entered in m_loadedTextures; LoadTexture does that.
vornTexture* VORN_Impl::LoadImageTexture(const char* nameOrData, int size, bool mipmap, int* imageWidth,
                                         int* imageHeight) {
  if (!m_device || !nameOrData || size < 0) return nullptr;
  char* packData = nullptr;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(nameOrData);
  size_t n = static_cast<size_t>(size);
  if (size == 0) {
    int read = 0;
    packData = ReadPackFile(nameOrData, &read);
    if (!packData) return nullptr;
    data = reinterpret_cast<const uint8_t*>(packData);
    n = read > 0 ? static_cast<size_t>(read) : 0;
  }
  // A DDS is tried in its own format first, anything else as A8R8G8B8, and the second try swaps
  // the choice. If the device refuses a block-compressed DDS, the second try returns null and the
  // load fails.
  const bool ddsFirst = platform::image::IsDds(data, n);
  platform::Texture* gpu = CreateFromImage(*m_device, data, n, ddsFirst, mipmap, imageWidth, imageHeight);
  if (!gpu) gpu = CreateFromImage(*m_device, data, n, !ddsFirst, mipmap, imageWidth, imageHeight);
  // Only now, since data points into this buffer during both tries.
  if (packData) FreePackFile(packData);
  return gpu ? WrapTexture(gpu, false) : nullptr;
}

vornTexture* VORN_Impl::LoadTexture(const char* nameOrData, int size, bool mipmap) {
  int w = 0, h = 0;
  vornTexture* t = LoadImageTexture(nameOrData, size, mipmap, &w, &h);
  // Keeps the image's size, which may differ from the texture's. GetTextureWidth and
  // GetTextureHeight look here for imageSize, so a texture that is not listed reports 0.
  if (t) m_loadedTextures.push_back({t, w, h});
  return t;
}

void VORN_Impl::FreeTexture(vornTexture* tex) {
  if (!tex || !m_textures.count(tex)) return;
  for (auto it = m_loadedTextures.rbegin(); it != m_loadedTextures.rend(); ++it) {
    if (it->texture == tex) {
      // A reverse iterator's base() is one element further on. With a match at index 1, it.base()
      // is index 2 and std::next(it).base() is index 1, the one to erase. The loop must stop here,
      // as the erase invalidates its iterators.
      m_loadedTextures.erase(std::next(it).base());
      break;
    }
  }
  // A render target's texture goes with its target.
  if (tex->ofTarget) return;
  ReleaseTextureHandle(tex);
}

int VORN_Impl::GetTextureWidth(vornTexture* tex, bool imageSize) {
  if (!tex) return 0;
  if (imageSize) {
    for (auto it = m_loadedTextures.rbegin(); it != m_loadedTextures.rend(); ++it)
      if (it->texture == tex) return it->imageWidth;
    return 0;
  }
  return tex->gpu ? tex->gpu->width : 0;
}

int VORN_Impl::GetTextureHeight(vornTexture* tex, bool imageSize) {
  if (!tex) return 0;
  if (imageSize) {
    for (auto it = m_loadedTextures.rbegin(); it != m_loadedTextures.rend(); ++it)
      if (it->texture == tex) return it->imageHeight;
    return 0;
  }
  return tex->gpu ? tex->gpu->height : 0;
}

uint32_t* VORN_Impl::LockTexture(vornTexture* tex, bool readOnly, int x, int y, int w, int h) {
  if (!m_device || !tex || !tex->gpu || !Lockable(tex->gpu->format)) return nullptr;
  const platform::Texture& t = *tex->gpu;
  size_t offset = 0;
  // A zero w or h means the whole texture, and x and y are then ignored. The bounds test subtracts
  // w from the width because x + w could overflow.
  if (w != 0 && h != 0) {
    // A rectangle outside the texture is refused, as the device would.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x > t.width - w || y > t.height - h) return nullptr;
    // Rows lie t.width pixels apart: at x = 3, y = 2 in a texture 64 wide the offset is 2 * 64 + 3
    // = 131. The caller must also step by 64 per row, not by w.
    offset = static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x);
  }
  uint32_t* base = m_device->LockTexture(tex->gpu, readOnly);
  return base ? base + offset : nullptr;
}

void VORN_Impl::UnlockTexture(vornTexture* tex) {
  // Testing locked makes an unlock without a matching lock do nothing.
  if (m_device && tex && tex->gpu && tex->gpu->locked) m_device->UnlockTexture(tex->gpu);
}

VORN_TEX* VORN_Impl::CreateTextureObject(int w, int h) {
  vornTexture* t = CreateTexture(w, h);
  if (!t) return nullptr;
  // The object carries both sizes: what the device made and what the caller asked for.
  auto* obj = new VORN_TEX_Impl(this, t, t->gpu->width, t->gpu->height, w, h);
  m_textureObjects.push_back(obj);
  return obj;
}

VORN_TEX* VORN_Impl::LoadTextureObject(const char* nameOrData, int size, bool mipmap) {
  int w = 0, h = 0;
  vornTexture* t = LoadImageTexture(nameOrData, size, mipmap, &w, &h);
  if (!t) return nullptr;
  auto* obj = new VORN_TEX_Impl(this, t, t->gpu->width, t->gpu->height, w, h);
  m_textureObjects.push_back(obj);
  return obj;
}

void VORN_Impl::FreeTextureObject(VORN_TEX* obj) {
  if (!obj) return;
  const auto it = std::find(m_textureObjects.rbegin(), m_textureObjects.rend(), obj);
  if (it == m_textureObjects.rend()) return;
  m_textureObjects.erase(std::next(it).base());
  auto* impl = static_cast<VORN_TEX_Impl*>(obj);
  // Read before the delete, since the handle is stored in the object.
  vornTexture* tex = impl->GetD3DTexture();
  delete impl;
  // The handle may already have been freed through FreeTexture; the set is checked so that it
  // isn't released twice.
  if (tex && m_textures.count(tex)) ReleaseTextureHandle(tex);
}

void VORN_Impl::SaveScreenshot(const char* file) {
  if (!m_device || !file) return;
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  if (!m_device->ReadBackBuffer(&pixels, &w, &h)) return;
  // WriteBmp gets a bare pointer and the sizes, so a short buffer would be read past its end; 640
  // x 480 needs 307200 pixels.
  if (pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return;
  platform::image::WriteBmp(file, w, h, pixels.data());
}
