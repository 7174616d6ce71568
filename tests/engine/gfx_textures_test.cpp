/*
 * Checks how the engine makes, loads, locks and frees textures, texture objects and render
 * targets, using images built in memory. Gradient and Dds produce pixels whose values follow from
 * their position, so the tests can work out what a lock should return. Calls go through the engine
 * interface, and the results are compared with the engine's own lists and with the recording
 * device's counters, draws and bound state. Each test starts a fresh engine, so those counts begin
 * from the same point.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/draw/batch_types.h"
#include "engine/draw/gfx_records.h"
#include "engine/draw/vorn_tex.h"
#include "support/png_maker.h"
#include "support/recording_engine.h"

using platform::TextureFormat;
using platform::headless::Call;

namespace {

// Each pixel spells out its own position: x in red, y in green, with fixed alpha 0x80 and blue 7.
// Pixel (3, 5) is 0x80030507, so a shifted row or a swapped channel shows up in a comparison.
// Coordinates must stay below 256, or they spill into the neighbouring channel.
std::vector<uint32_t> Gradient(int w, int h) {
  std::vector<uint32_t> p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = 0x80000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 7;
  return p;
}

// A DDS header followed by `body`.
std::vector<uint8_t> Dds(int w, int h, uint32_t pfFlags, uint32_t fourCC, uint32_t bits, uint32_t r, uint32_t g,
                         uint32_t b, uint32_t a, size_t bodySize) {
  // The 4 magic bytes and the 124-byte header make up the 128 bytes before the body.
  std::vector<uint8_t> d(128 + bodySize, 0);
  // Writes the value low byte first, whatever the byte order of the host.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = uint8_t(v >> (8 * i));
  };
  std::memcpy(d.data(), "DDS ", 4);
  put(4, 124);
  put(8, 0x1007);
  put(12, uint32_t(h));
  put(16, uint32_t(w));
  put(76, 32);
  put(80, pfFlags);
  put(84, fourCC);
  put(88, bits);
  put(92, r);
  put(96, g);
  put(100, b);
  put(104, a);
  // Each body byte holds the low 8 bits of its own file offset, so the body starts 0x80, 0x81,
  // 0x82, 0x83.
  for (size_t i = 128; i < d.size(); ++i) d[i] = uint8_t(i);
  return d;
}

const char* Bytes(const std::vector<uint8_t>& v) { return reinterpret_cast<const char*>(v.data()); }
int Size(const std::vector<uint8_t>& v) { return static_cast<int>(v.size()); }

class GfxTextures : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(e.Start()); }
  RecordingEngine e;
};

}  // namespace

TEST_F(GfxTextures, LoadedImagesKeepTheirExactSizeAndPixels) {
  const auto pixels = Gradient(100, 60);
  const auto png = testpng::Make(100, 60, pixels);
  vornTexture* t = e.vorn->LoadTexture(Bytes(png), Size(png), false);
  ASSERT_NE(t, nullptr);
  // With true the size of the loaded image is asked for, with false that of the texture. Both are
  // 100 here, so the width was not rounded up to a power of two.
  EXPECT_EQ(e.vorn->GetTextureWidth(t, true), 100);
  EXPECT_EQ(e.vorn->GetTextureWidth(t, false), 100);
  EXPECT_EQ(e.vorn->GetTextureHeight(t, true), 60);
  EXPECT_EQ(e.vorn->GetTextureHeight(t, false), 60);
  EXPECT_EQ(t->gpu->format, TextureFormat::A8R8G8B8);
  // Four zeros lock the whole texture.
  const uint32_t* all = e.vorn->LockTexture(t, true, 0, 0, 0, 0);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(std::memcmp(all, pixels.data(), pixels.size() * 4), 0);  // rows of width x 4 bytes
  EXPECT_EQ(e.vorn->LockTexture(t, true, 0, 0, 0, 0), nullptr);    // already locked
  e.vorn->UnlockTexture(t);
  const uint32_t* sub = e.vorn->LockTexture(t, false, 3, 5, 10, 10);
  ASSERT_NE(sub, nullptr);
  // The second lock points into the same storage as the first, at 5 * 100 + 3 = 503. Rows are
  // therefore stepped by the texture's width of 100, not by the 10 of the locked rectangle.
  EXPECT_EQ(sub - all, 5 * 100 + 3);
  EXPECT_EQ(*sub, pixels[5 * 100 + 3]);
  e.vorn->UnlockTexture(t);
  // 95 + 10 = 105 goes beyond the width of 100; the rectangle is refused, not clipped.
  EXPECT_EQ(e.vorn->LockTexture(t, false, 95, 0, 10, 10), nullptr);  // past the right edge
  EXPECT_EQ(e.vorn->LockTexture(t, false, -1, 0, 10, 10), nullptr);

  // A texture made empty has no image size and starts transparent black.
  vornTexture* made = e.vorn->CreateTexture(8, 4);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(e.vorn->GetTextureWidth(made, true), 0);
  EXPECT_EQ(e.vorn->GetTextureWidth(made, false), 8);
  uint32_t* p = e.vorn->LockTexture(made, false, 0, 0, 0, 0);
  ASSERT_NE(p, nullptr);
  // Index 31 is the last of the 8 x 4 = 32 pixels.
  EXPECT_EQ(p[31], 0u);
  p[31] = 0xFFABCDEF;
  e.vorn->UnlockTexture(made);
  EXPECT_EQ(made->gpu->pixels[31], 0xFFABCDEFu);
  e.vorn->FreeTexture(made);
  e.vorn->FreeTexture(t);
  EXPECT_EQ(e.vorn->GetTextureWidth(t, true), 0);
  EXPECT_TRUE(e.vorn->Graphics().LoadedTextureCount() == 0);
}

TEST_F(GfxTextures, FailedLoadsLeaveTheListsAlone) {
  // The device's count is taken as well as the engine's lists, so a load that made a device
  // texture before failing would show at the end.
  const int before = e.device()->liveTextures;
  EXPECT_EQ(e.vorn->LoadTexture("no_such_image.png", 0, false), nullptr);
  const char garbage[] = "not an image at all";
  EXPECT_EQ(e.vorn->LoadTexture(garbage, sizeof garbage, false), nullptr);
  auto png = testpng::Make(4, 4, Gradient(4, 4));
  png.resize(png.size() / 2);  // truncated
  EXPECT_EQ(e.vorn->LoadTexture(Bytes(png), Size(png), false), nullptr);
  EXPECT_EQ(e.vorn->LoadTexture(garbage, -5, false), nullptr);
  EXPECT_EQ(e.vorn->LoadTextureObject(garbage, sizeof garbage, false), nullptr);
  EXPECT_TRUE(e.vorn->Graphics().LoadedTextureCount() == 0);
  EXPECT_TRUE(e.vorn->Graphics().TextureObjectCount() == 0);
  EXPECT_EQ(e.device()->liveTextures, before);
}

TEST_F(GfxTextures, DdsLoadsInItsOwnFormatFirst) {
  // 32-bit without alpha: X8R8G8B8, lockable.
  auto rgb = Dds(2, 2, 0x40, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0, 16);
  vornTexture* a = e.vorn->LoadTexture(Bytes(rgb), Size(rgb), false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gpu->format, TextureFormat::X8R8G8B8);
  uint32_t* p = e.vorn->LockTexture(a, true, 0, 0, 0, 0);
  ASSERT_NE(p, nullptr);
  // The four bytes read as 0x83828180, and the top byte becomes 0xFF because the header gives no
  // alpha mask.
  EXPECT_EQ(p[0], 0xFF828180u);  // bytes 80 81 82 83: B G R, the fourth ignored
  e.vorn->UnlockTexture(a);
  // DXT1: kept compressed, so it cannot be locked.
  auto dxt = Dds(8, 4, 0x4, 0x31545844, 0, 0, 0, 0, 0, 16);
  // The code 0x31545844 is the bytes "DXT1", low byte first. An 8 x 4 image has two 4 x 4 blocks
  // of 8 bytes, which the 16 body bytes fill exactly.
  vornTexture* b = e.vorn->LoadTexture(Bytes(dxt), Size(dxt), false);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->gpu->format, TextureFormat::DXT1);
  EXPECT_EQ(e.vorn->LockTexture(b, true, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(e.vorn->GetTextureWidth(b, true), 8);
  // Blocks cut short: refused.
  auto cut = Dds(8, 8, 0x4, 0x31545844, 0, 0, 0, 0, 0, 24);
  // An 8 x 8 image needs four blocks, 32 bytes, and only 24 are there.
  EXPECT_EQ(e.vorn->LoadTexture(Bytes(cut), Size(cut), false), nullptr);
  e.vorn->FreeTexture(a);
  e.vorn->FreeTexture(b);
}

TEST_F(GfxTextures, TextureObjects) {
  VORN_TEX* o = e.vorn->CreateTextureObject(10, 20);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetWidth(true), 10);
  EXPECT_EQ(o->GetHeight(false), 20);
  uint32_t* p = o->Lock(false, 0, 0, 0, 0);
  ASSERT_NE(p, nullptr);
  p[0] = 0x12345678;
  o->Unlock();
  EXPECT_EQ(o->GetD3DTexture()->gpu->pixels[0], 0x12345678u);
  const auto png = testpng::Make(3, 5, Gradient(3, 5));
  VORN_TEX* l = e.vorn->LoadTextureObject(Bytes(png), Size(png), true);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetWidth(true), 3);
  EXPECT_EQ(l->GetHeight(true), 5);
  // Passing true to the load asks for the smaller levels too; 3 x 5 halves to 1 x 2 and then to 1
  // x 1.
  EXPECT_GT(l->GetD3DTexture()->gpu->levels, 1);  // a full chain
  EXPECT_TRUE(e.vorn->Graphics().LoadedTextureCount() == 0);  // objects are not in the loaded list
  const int live = e.device()->liveTextures;
  e.vorn->FreeTextureObject(nullptr);
  e.vorn->FreeTextureObject(o);
  e.vorn->FreeTextureObject(l);
  // Three frees lower the count by two, because the null one does nothing.
  EXPECT_EQ(e.device()->liveTextures, live - 2);
  EXPECT_TRUE(e.vorn->Graphics().TextureObjectCount() == 0);
}

TEST_F(GfxTextures, RenderTargets) {
  vornTarget* t = e.vorn->CreateRenderTarget(1024, 768, false);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width, 1024);
  vornTexture* tex = e.vorn->GetTargetTexture(t);
  EXPECT_EQ(e.vorn->GetTextureWidth(tex, false), 1024);
  EXPECT_EQ(tex->gpu->format, TextureFormat::X8R8G8B8);  // opaque
  EXPECT_EQ(e.vorn->LockTexture(tex, true, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(e.vorn->GetTargetTexture(nullptr), nullptr);
  e.vorn->FreeTexture(tex);  // not the way to free a target: ignored
  EXPECT_NE(tex->gpu, nullptr);
  // Makes the device refuse depth surfaces, so the creation below, which asks for one with true,
  // fails after its colour texture was made. The flag is put back afterwards, as the device is
  // shared by the rest of the test.
  e.device()->failDepthSurfaces = true;
  const int live = e.device()->liveTextures;
  EXPECT_EQ(e.vorn->CreateRenderTarget(64, 64, true), nullptr);
  EXPECT_EQ(e.device()->liveTextures, live);  // its texture went back
  e.device()->failDepthSurfaces = false;

  // Freeing the target being drawn into sends the device back to the screen.
  ASSERT_TRUE(e.vorn->BeginScene(t));
  vornQuad q{};
  q.tex = tex;  // drawing a target into itself is the caller's business
  q.blend = ALPHABLEND;
  // The quad's address serves as a pointer the engine never handed out. It must be turned away and
  // the real target stay listed.
  e.vorn->FreeRenderTarget(reinterpret_cast<vornTarget*>(&q));  // unknown: nothing
  EXPECT_EQ(e.vorn->Graphics().TargetCount(), 1u);
  e.vorn->FreeRenderTarget(t);
  // Both the device's state and the engine's own record have to let go of the target; null means
  // the screen.
  EXPECT_EQ(e.device()->state.target, nullptr);
  EXPECT_EQ(e.vorn->Graphics().CurrentTarget(), nullptr);
  EXPECT_TRUE(e.vorn->Graphics().TargetCount() == 0);
  e.vorn->EndScene();
}

TEST_F(GfxTextures, FreeingTheBoundTextureDrawsWhatWasBatchedFirst) {
  vornTexture* t = e.vorn->CreateTexture(4, 4);
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  vornQuad q{};
  q.tex = t;
  q.blend = ALPHABLEND;
  e.vorn->DrawQuad(&q);
  // Kept aside because `t` may not be read after it is freed, while the recorded draw is compared
  // with this pointer.
  platform::Texture* gpu = t->gpu;
  e.vorn->FreeTexture(t);
  // DrawQuad only puts the quad in the batch. Freeing its texture has to send the batch out first,
  // while the texture still exists, and then unbind it from the device. ASSERT stops the test here
  // if no draw was recorded, before draws[0] is read.
  ASSERT_EQ(e.device()->draws.size(), 1u);
  EXPECT_EQ(e.device()->draws[0].state.texture, gpu);
  EXPECT_EQ(e.device()->state.texture, nullptr);
  e.vorn->EndScene();
}

TEST_F(GfxTextures, ScreenshotIsABitmapOfTheBackBuffer) {
  ASSERT_TRUE(e.vorn->BeginScene(nullptr));
  e.vorn->ClearTarget(0xFF204060);
  e.vorn->EndScene();
  const std::string path = ::testing::TempDir() + "gfx_shot.bmp";
  // Removes a file left by an earlier run, which could otherwise pass for the new screenshot.
  std::remove(path.c_str());
  e.vorn->SaveScreenshot(path.c_str());
  std::ifstream f(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The headers take 14 + 40 = 54 bytes. A row is 1024 * 3 = 3072 bytes, already a multiple of 4,
  // so there is no padding. The picture has one colour, so the order of the rows does not matter
  // to the checks below.
  ASSERT_EQ(bytes.size(), 54u + 1024u * 768u * 3u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(bytes[54], 0x60);  // blue, green, red
  EXPECT_EQ(bytes[55], 0x40);
  EXPECT_EQ(bytes[56], 0x20);
  std::remove(path.c_str());
}

TEST_F(GfxTextures, NamesAreReadThroughThePacks) {
  const std::string dir = ::testing::TempDir() + "gfx_pack_images";
  std::filesystem::create_directories(dir);
  const auto png = testpng::Make(6, 2, Gradient(6, 2));
  std::ofstream(dir + "/sprite.png", std::ios::binary).write(Bytes(png), Size(png));
  // The hex escape ends at 'P', which is not a hex digit, so the first byte is 0x89 and the start
  // looks like a PNG signature.
  std::ofstream(dir + "/broken.png", std::ios::binary) << "\x89PNG broken";
  ASSERT_TRUE(e.vorn->AddPack(dir.c_str(), false));
  // The file was written in lower case, so the lookup through the pack must ignore case.
  vornTexture* t = e.vorn->LoadTexture("SPRITE.PNG", 0, false);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(e.vorn->GetTextureWidth(t, true), 6);
  EXPECT_EQ(e.vorn->LoadTexture("broken.png", 0, false), nullptr);
  EXPECT_EQ(e.vorn->Graphics().LoadedTextureCount(), 1u);
  e.vorn->FreeTexture(t);
  e.vorn->DropPack(dir.c_str());
  std::filesystem::remove_all(dir);
}
