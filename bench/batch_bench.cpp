// Batch submission: 10,000 textured sprites a frame through c_VORN::DrawQuad,
// on the recording device (the engine's own cost) and on the OpenGL device
// (the whole frame, presented), and the same frame through SDL2's renderer
// (SDL_RenderGeometry) for comparison. Run under a display (Xvfb is fine).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/vorn_impl.h"
#include "engine/draw/batch_types.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"
#include "platform/platform.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kWidth = 1024, kHeight = 768;

struct Sprite {
  float x, y, size;
  uint32_t color;
};

std::vector<Sprite> Sprites() {
  std::vector<Sprite> s(kSprites);
  uint32_t r = 12345;
  for (Sprite& p : s) {
    r = r * 214013 + 2531011;
    p.x = static_cast<float>(r % 1000);
    r = r * 214013 + 2531011;
    p.y = static_cast<float>(r % 740);
    p.size = 16.0f + static_cast<float>(r % 17);
    p.color = 0xFF000000u | (r & 0xFFFFFF);
  }
  return s;
}

std::vector<uint32_t> Checker() {
  std::vector<uint32_t> px(64 * 64);
  for (int i = 0; i < 64 * 64; ++i) px[i] = ((i / 8 + i / 512) & 1) ? 0xFFFFFFFF : 0x80FFFFFF;
  return px;
}

void DrawSprites(VORN_Impl* e, vornTexture* tex, const std::vector<Sprite>& sprites) {
  vornQuad q{};
  q.tex = tex;
  q.blend = ALPHABLEND;
  for (const Sprite& s : sprites) {
    q.v[0] = {s.x, s.y, 0.5f, s.color, 0, 0};
    q.v[1] = {s.x + s.size, s.y, 0.5f, s.color, 1, 0};
    q.v[2] = {s.x + s.size, s.y + s.size, 0.5f, s.color, 1, 1};
    q.v[3] = {s.x, s.y + s.size, 0.5f, s.color, 0, 1};
    e->DrawQuad(&q);
  }
}

// The engine initialized over the given services, for one benchmark.
struct Engine {
  explicit Engine(platform::Services* services) {
    platform::Install(services);
    vorn = static_cast<VORN_Impl*>(AcquireEngine(1));
    vorn->SetState(VORN_SOUND, 0);
    vorn->SetState(VORN_WIDTH, kWidth);
    vorn->SetState(VORN_HEIGHT, kHeight);
    vorn->SetState(VORN_DEPTHBUFFER, 1);
    vorn->SetState(VORN_FULLSCREEN, 0);
    ok = vorn->Initialize();
    if (ok) {
      const auto px = Checker();
      tex = vorn->CreateTexture(64, 64);
      uint32_t* p = vorn->LockTexture(tex, false, 0, 0, 0, 0);
      std::copy(px.begin(), px.end(), p);
      vorn->UnlockTexture(tex);
    }
  }
  ~Engine() {
    vorn->Shutdown();
    vorn->Release();
    platform::Install(nullptr);
  }
  VORN_Impl* vorn = nullptr;
  vornTexture* tex = nullptr;
  bool ok = false;
};

// Quads per second of the two whole-frame runs, printed side by side at exit.
struct Summary {
  double engine = 0, sdl = 0;
  ~Summary() {
    if (engine > 0 && sdl > 0)
      std::printf("10,000 sprites a frame: engine on OpenGL %.0f quads/s, SDL_RenderGeometry %.0f quads/s, ratio %.2f\n",
                  engine, sdl, engine / sdl);
  }
} g_summary;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_DrawQuadRecordingDevice(benchmark::State& state) {
  platform::headless::HeadlessServices hs;
  platform::headless::RecordingDeviceFactory factory;
  hs.services.devices = &factory;
  Engine e(&hs.services);
  if (!e.ok) return state.SkipWithError("no device");
  factory.device->keepVertices = false;
  const auto sprites = Sprites();
  for (auto _ : state) {
    e.vorn->BeginScene(nullptr);
    DrawSprites(e.vorn, e.tex, sprites);
    e.vorn->EndScene();
    factory.device->ClearLog();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_DrawQuadRecordingDevice)->Unit(benchmark::kMillisecond);

void BM_DrawQuadGlDevice(benchmark::State& state) {
  {
    Engine e(nullptr);  // the real platform
    if (!e.ok) return state.SkipWithError("no OpenGL 3.3");
    const auto sprites = Sprites();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
      e.vorn->BeginScene(nullptr);
      e.vorn->ClearTarget(0xFF000000);
      DrawSprites(e.vorn, e.tex, sprites);
      e.vorn->EndScene();
    }
    g_summary.engine = static_cast<double>(state.iterations()) * kSprites / Seconds(start);
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.counters["quads_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSprites,
                                                       benchmark::Counter::kIsRate);
  }
}
BENCHMARK(BM_DrawQuadGlDevice)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SdlRenderGeometry(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no display");
  SDL_Window* w = SDL_CreateWindow("sdl", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!r) return state.SkipWithError("no SDL renderer");
  const auto px = Checker();
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
  SDL_UpdateTexture(tex, nullptr, px.data(), 64 * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  const auto sprites = Sprites();
  std::vector<SDL_Vertex> verts(kSprites * 4);
  std::vector<int> indices(kSprites * 6);
  for (int k = 0; k < kSprites; ++k) {
    const int b = 4 * k;
    const int quad[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
    std::copy(quad, quad + 6, indices.begin() + 6 * k);
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_Vertex* v = verts.data();
    for (const Sprite& s : sprites) {
      const SDL_Color c{uint8_t(s.color >> 16), uint8_t(s.color >> 8), uint8_t(s.color), uint8_t(s.color >> 24)};
      v[0] = {{s.x, s.y}, c, {0, 0}};
      v[1] = {{s.x + s.size, s.y}, c, {1, 0}};
      v[2] = {{s.x + s.size, s.y + s.size}, c, {1, 1}};
      v[3] = {{s.x, s.y + s.size}, c, {0, 1}};
      v += 4;
    }
    SDL_RenderGeometry(r, tex, verts.data(), kSprites * 4, indices.data(), kSprites * 6);
    SDL_RenderPresent(r);
  }
  g_summary.sdl = static_cast<double>(state.iterations()) * kSprites / Seconds(start);
  state.SetItemsProcessed(state.iterations() * kSprites);
  state.counters["quads_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSprites, benchmark::Counter::kIsRate);
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_SdlRenderGeometry)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
