// vornGraphics: textures and render targets.
#include <algorithm>
#include <cstring>

#include "engine/core/c_vorn.h"
#include "engine/core/diag_log.h"
#include "engine/draw/vorn_graphics.h"
#include "engine/draw/gfx_records.h"
#include "engine/draw/texture_object.h"
#include "platform/image/bmp_writer.h"
#include "platform/image/dds_reader.h"
#include "platform/image/png_reader.h"

using platform::TextureFormat;

// Creates, loads, locks and frees textures and render targets. A vornTexture handle wraps a device
// texture and is listed in m_textures while it lives; the public free methods look a pointer up in
// their lists before they use it. Texture objects wrap such a handle and send their locks through
// the engine, while a render target owns a handle marked ofTarget that goes only with the target.
// Before a device texture is destroyed it is unbound from the batch, so that primitives queued
// with it are still drawn.
uint32_t* VORN_TEX_Impl::Lock(bool readOnly, int x, int y, int w, int h) {
  return m_engine->LockTexture(m_texture, readOnly, x, y, w, h);
}

void VORN_TEX_Impl::Unlock() { m_engine->UnlockTexture(m_texture); }

namespace {

// Locks hand out uint32_t pointers and count offsets in whole pixels, so only the two 32-bit
// formats qualify.
bool Lockable(TextureFormat f) { return f == TextureFormat::A8R8G8B8 || f == TextureFormat::X8R8G8B8; }

// One try of the image loader: the data as the image file's own format
// (`own`), or converted to A8R8G8B8.
// On failure *why says what went wrong.
platform::Texture* CreateFromImage(platform::GpuDevice& device, const uint8_t* data, size_t size, bool own, bool mipmap,
                                   int* imageWidth, int* imageHeight, const char** why) {
  platform::TextureDesc desc;
  desc.mipmaps = mipmap;
  platform::TextureData contents;
  // Both images are declared outside the branches because contents may point into their pixels,
  // which must stay alive until CreateTexture has run.
  platform::image::Image png;
  platform::image::DdsImage dds;
  if (platform::image::IsPng(data, size)) {
    if (!platform::image::DecodePng(data, size, &png)) {
      *why = "the PNG image could not be decoded";
      return nullptr;
    }
    desc.width = png.width;
    desc.height = png.height;
    desc.format = TextureFormat::A8R8G8B8;
    contents.pixels = png.pixels.data();
  } else if (platform::image::IsDds(data, size)) {
    if (!platform::image::ReadDds(data, size, &dds)) {
      *why = "the DDS image could not be read";
      return nullptr;
    }
    desc.width = dds.width;
    desc.height = dds.height;
    if (platform::IsCompressed(dds.format)) {
      // Block formats are kept as they are; there is no conversion of them.
      if (!own) {
        *why = "a compressed DDS image the device refused";
        return nullptr;
      }
      desc.format = dds.format;
      contents.levels = dds.levels;
      // Without mipmaps only the first level is kept: a file with 10 levels passes on 1.
      if (!mipmap) contents.levels.resize(1);
    } else {
      // This is where the two tries differ for an uncompressed DDS: the file's own format, or
      // A8R8G8B8.
      desc.format = own ? dds.format : TextureFormat::A8R8G8B8;
      contents.pixels = dds.pixels.data();
    }
  } else {
    *why = "neither a PNG nor a DDS image";
    return nullptr;
  }
  platform::Texture* t = device.CreateTexture(desc, &contents);
  if (t) {
    *imageWidth = desc.width;
    *imageHeight = desc.height;
  } else {
    *why = "the device could not make a texture of its size and format";
  }
  return t;
}

}  // namespace

// The handle owns gpu from here on. CreateRenderTarget passes null and has the surface filled in
// afterwards.
vornTexture* vornGraphics::WrapTexture(platform::Texture* gpu, bool ofTarget) {
  auto* t = new vornTexture{gpu, ofTarget};
  m_textures.insert(t);
  return t;
}

void vornGraphics::ReleaseTextureHandle(vornTexture* tex) {
  // Unbinding comes first because it may flush primitives that still need the device texture; only
  // then can the texture and its handle go. The caller must pass a live handle, as nothing is
  // checked here.
  UnbindTexture(tex);
  if (m_device && tex->gpu) m_device->DestroyTexture(tex->gpu);
  m_textures.erase(tex);
  delete tex;
}

bool vornGraphics::MakeTargetSurfaces(vornTarget* t) {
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
    // The depth surface takes the size the device really made, which can differ from the one asked
    // for, so that it matches the colour surface.
    depth = m_device->CreateDepthSurface(gpu->width, gpu->height);
    if (!depth) {
      m_device->DestroyTexture(gpu);
      return false;
    }
  }
  // The target is written only once both surfaces exist, so a failure leaves it unchanged. If 100
  // x 60 was asked for and the device made 128 x 64, the target now reports 128 x 64.
  t->texture->gpu = gpu;
  t->width = gpu->width;
  t->height = gpu->height;
  t->depth = depth;
  return true;
}

void vornGraphics::ReleaseTargetSurfaces(vornTarget* t) {
  UnbindTexture(t->texture);
  if (m_device) {
    if (t->texture->gpu) m_device->DestroyTexture(t->texture->gpu);
    if (t->depth) m_device->DestroyDepthSurface(t->depth);
  }
  // The target and its texture handle stay valid with no surface behind them, so pointers held
  // elsewhere do not dangle and MakeTargetSurfaces can fill them again.
  t->texture->gpu = nullptr;
  t->depth = nullptr;
}

vornTarget* vornGraphics::CreateRenderTarget(int w, int h, bool depth) {
  if (!m_device || w <= 0 || h <= 0) {
    vorn::DiagLog("render target %d x %d: %s", w, h, m_device ? "no size" : "there is no graphics device");
    return nullptr;
  }
  auto* t = new vornTarget();
  t->width = w;
  t->height = h;
  t->wantsDepth = depth;
  // The handle has to exist first, since MakeTargetSurfaces stores the device texture in it.
  t->texture = WrapTexture(nullptr, true);
  if (!MakeTargetSurfaces(t)) {
    vorn::DiagLog("render target: the device could not make a %d x %d surface%s", w, h, depth ? " with depth" : "");
    // MakeTargetSurfaces has already undone its own work, so only the handle and the record are
    // left to free.
    m_textures.erase(t->texture);
    delete t->texture;
    delete t;
    return nullptr;
  }
  m_targets.push_back(t);
  return t;
}

void vornGraphics::FreeRenderTarget(vornTarget* target) {
  const auto it = std::find(m_targets.begin(), m_targets.end(), target);
  if (it == m_targets.end()) return;
  // Freeing the surface being drawn into: the device goes back to the screen.
  if (m_currentTarget == target) {
    // What is queued belongs to this target, so it is drawn before the device turns to the screen.
    FlushBatch(false);
    ReturnToScreen();
  }
  m_targets.erase(it);
  ReleaseTargetSurfaces(target);
  m_textures.erase(target->texture);
  delete target->texture;
  delete target;
}

// The handle still belongs to the target: FreeTexture does not delete it, and it is gone after
// FreeRenderTarget.
vornTexture* vornGraphics::GetTargetTexture(vornTarget* target) { return target ? target->texture : nullptr; }

vornTexture* vornGraphics::CreateTexture(int w, int h) {
  if (!m_device || w <= 0 || h <= 0) {
    vorn::DiagLog("texture %d x %d: %s", w, h, m_device ? "no size" : "there is no graphics device");
    return nullptr;
  }
  platform::TextureDesc desc;
  desc.width = w;
  desc.height = h;
  desc.format = TextureFormat::A8R8G8B8;
  platform::Texture* gpu = m_device->CreateTexture(desc, nullptr);
  if (!gpu) {
    vorn::DiagLog("texture: the device could not make a %d x %d texture", w, h);
    return nullptr;
  }
  return WrapTexture(gpu, false);
}

// A size of 0 means nameOrData is a file name to read from the packs; a positive size means it is
// that many bytes of image data in memory. The image sizes are written only on success.
vornTexture* vornGraphics::LoadImageTexture(const char* nameOrData, int size, bool mipmap, int* imageWidth,
                                            int* imageHeight) {
  if (!nameOrData || size < 0) {
    vorn::DiagLog("texture: no file name or image data given");
    return nullptr;
  }
  // A file name is said as it is; image data by its size only.
  const auto fail = [&](const char* why) {
    if (size == 0) {
      vorn::DiagLog("texture %s: %s", nameOrData, why);
    } else {
      vorn::DiagLog("texture from %d bytes of image data: %s", size, why);
    }
    return nullptr;
  };
  if (!m_device) {
    // Said once, not per file: a loading pass without a device asks for every
    // texture, and formatting each line would slow the pass down.
    if (!m_saidNoDevice) vorn::DiagLog("texture: there is no graphics device; no texture is loaded");
    m_saidNoDevice = true;
    return nullptr;
  }
  char* packData = nullptr;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(nameOrData);
  size_t n = static_cast<size_t>(size);
  if (size == 0) {
    int read = 0;
    packData = m_host->ReadGraphicsFile(nameOrData, &read);
    if (!packData) return fail("no pack has this file");
    data = reinterpret_cast<const uint8_t*>(packData);
    n = read > 0 ? static_cast<size_t>(read) : 0;
  }
  // A DDS is tried in its own format first and then as A8R8G8B8, so an uncompressed one that the
  // device refuses gets a second chance. For a PNG the order makes no difference, as it is decoded
  // to A8R8G8B8 either way.
  const bool ddsFirst = platform::image::IsDds(data, n);
  const char* why = "";
  platform::Texture* gpu = CreateFromImage(*m_device, data, n, ddsFirst, mipmap, imageWidth, imageHeight, &why);
  // The first try's reason is the one that tells: the second is a fallback.
  const char* firstWhy = why;
  if (!gpu) gpu = CreateFromImage(*m_device, data, n, !ddsFirst, mipmap, imageWidth, imageHeight, &why);
  // The pack buffer is freed only after both tries, because data points into it.
  if (packData) m_host->FreeGraphicsFile(packData);
  if (!gpu) return fail(firstWhy);
  return WrapTexture(gpu, false);
}

vornTexture* vornGraphics::LoadTexture(const char* nameOrData, int size, bool mipmap) {
  int w = 0, h = 0;
  vornTexture* t = LoadImageTexture(nameOrData, size, mipmap, &w, &h);
  // The image's size is kept beside the handle because the device texture may be larger. Textures
  // from CreateTexture and texture objects are not listed here.
  if (t) m_loadedTextures.push_back({t, w, h});
  return t;
}

void vornGraphics::FreeTexture(vornTexture* tex) {
  if (!tex || !m_textures.count(tex)) return;
  for (auto it = m_loadedTextures.rbegin(); it != m_loadedTextures.rend(); ++it) {
    if (it->texture == tex) {
      // A reverse iterator's base is one element further on, so next(it).base() is the element
      // itself: with three entries and it on the last, it.base() is the end and next(it).base() is
      // index 2.
      m_loadedTextures.erase(std::next(it).base());
      break;
    }
  }
  // A render target's texture goes with its target.
  if (tex->ofTarget) return;
  ReleaseTextureHandle(tex);
}

int vornGraphics::GetTextureWidth(vornTexture* tex, bool imageSize) {
  if (!tex) return 0;
  // The image size is known only for textures from LoadTexture; others give 0. For a
  // 100-pixel-wide image on a 128-pixel-wide texture this returns 100, and without imageSize 128.
  if (imageSize) {
    for (auto it = m_loadedTextures.rbegin(); it != m_loadedTextures.rend(); ++it)
      if (it->texture == tex) return it->imageWidth;
    return 0;
  }
  return tex->gpu ? tex->gpu->width : 0;
}

int vornGraphics::GetTextureHeight(vornTexture* tex, bool imageSize) {
  if (!tex) return 0;
  if (imageSize) {
    for (auto it = m_loadedTextures.rbegin(); it != m_loadedTextures.rend(); ++it)
      if (it->texture == tex) return it->imageHeight;
    return 0;
  }
  return tex->gpu ? tex->gpu->height : 0;
}

uint32_t* vornGraphics::LockTexture(vornTexture* tex, bool readOnly, int x, int y, int w, int h) {
  if (!m_device || !tex || !tex->gpu || !Lockable(tex->gpu->format)) {
    // Hit tests may lock every frame: the line is said once.
    if (!m_saidNoLock) vorn::DiagLog("texture lock: no device, no texture, or a compressed one");
    m_saidNoLock = true;
    return nullptr;
  }
  const platform::Texture& t = *tex->gpu;
  size_t offset = 0;
  // A zero width or height means the whole texture, and x and y are then ignored. The bounds test
  // subtracts, since x + w could overflow.
  if (w != 0 && h != 0) {
    // A rectangle outside the texture is refused, as the device would.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x > t.width - w || y > t.height - h) {
      vorn::DiagLog("texture lock: the rectangle is not inside the texture");
      return nullptr;
    }
    // Rows are counted as t.width pixels apart: x 10, y 3 in a texture 256 wide gives 3 * 256 + 10
    // = 778. The caller steps from row to row by the texture's width, not by w.
    offset = static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x);
  }
  uint32_t* base = m_device->LockTexture(tex->gpu, readOnly);
  return base ? base + offset : nullptr;
}

void vornGraphics::UnlockTexture(vornTexture* tex) {
  // An unlock without a lock before it is ignored.
  if (m_device && tex && tex->gpu && tex->gpu->locked) m_device->UnlockTexture(tex->gpu);
}

VORN_TEX* vornGraphics::CreateTextureObject(int w, int h) {
  vornTexture* t = CreateTexture(w, h);
  if (!t) return nullptr;
  // The object gets both sizes, the device texture's first and then the one asked for, as they can
  // differ.
  auto* obj = new VORN_TEX_Impl(m_host->GraphicsEngine(), t, t->gpu->width, t->gpu->height, w, h);
  m_textureObjects.push_back(obj);
  return obj;
}

VORN_TEX* vornGraphics::LoadTextureObject(const char* nameOrData, int size, bool mipmap) {
  int w = 0, h = 0;
  vornTexture* t = LoadImageTexture(nameOrData, size, mipmap, &w, &h);
  if (!t) return nullptr;
  auto* obj = new VORN_TEX_Impl(m_host->GraphicsEngine(), t, t->gpu->width, t->gpu->height, w, h);
  m_textureObjects.push_back(obj);
  return obj;
}

void vornGraphics::FreeTextureObject(VORN_TEX* obj) {
  if (!obj) return;
  const auto it = std::find(m_textureObjects.rbegin(), m_textureObjects.rend(), obj);
  // The pointer is only compared until it is found in the list, so an object already freed is
  // never read.
  if (it == m_textureObjects.rend()) return;
  m_textureObjects.erase(std::next(it).base());
  auto* impl = static_cast<VORN_TEX_Impl*>(obj);
  // The handle is taken out before the object is deleted, and then checked against m_textures
  // because FreeTexture may have freed it already.
  vornTexture* tex = impl->GetD3DTexture();
  delete impl;
  if (tex && m_textures.count(tex)) ReleaseTextureHandle(tex);
}

void vornGraphics::SaveScreenshot(const char* file) {
  if (!m_device || !file) return;
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  // The count is checked so that the writer does not read past the end of pixels when fewer than w
  // * h came back.
  if (!m_device->ReadBackBuffer(&pixels, &w, &h) || pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) {
    vorn::DiagLog("screenshot %s: the back buffer could not be read", file);
    return;
  }
  if (!platform::image::WriteBmp(file, w, h, pixels.data()))
    vorn::DiagLog("screenshot %s: it could not be written", file);
}
