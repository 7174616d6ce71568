// Batch submission: 10,000 textured sprites a frame through c_VORN::DrawQuad,
// on the recording device (the engine's own cost) and on the OpenGL device
// (the whole frame, presented), and the same frame through SDL2's renderer
// (SDL_RenderGeometry) for comparison. Run under a display (Xvfb is fine).
//
// The two whole-frame runs do like work: a shown 1024x768 window each,
// linear filtering, no vertical sync, a warm-up before timing (the first
// frames compile shaders and fill caches), and a few seconds of frames.
// Each reports the frame's wall time and the main thread's CPU time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/vorn_impl.h"
#include "engine/draw/batch_types.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"
#include "platform/platform.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kWidth = 1024, kHeight = 768;
// Frames drawn before any clock starts; TimeBlock and the plain loops both use this count.
constexpr int kWarmUpFrames = 60;
constexpr double kMinSeconds = 3.0;

// Position and size are in pixels, with x, y the top left corner; the colour is 0xAARRGGBB.
struct Sprite {
  float x, y, size;
  uint32_t color;
};

// A linear congruential generator with a fixed seed, wrapping at 32 bits, so every benchmark draws
// the same sprites. The first step gives 12345 * 214013 + 2531011 = 2644521496, hence x = 496.
// Sizes run from 16 to 32, so a sprite at x = 999 can reach a little past the right edge. Vertex
// alpha is always 0xFF; the transparency comes from the texture.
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

// Squares of 8 x 8 pixels, opaque white and half-transparent white in turn, so blending has real
// work. i / 512 is the row of squares, and i / 8 has the parity of the column, as a row of 64 adds
// 8. Pixel 0 gives 0, half transparent; pixel 8 gives 1, opaque; pixel 512, one square down, gives
// 64 + 1 = 65, opaque.
std::vector<uint32_t> Checker() {
  std::vector<uint32_t> px(64 * 64);
  for (int i = 0; i < 64 * 64; ++i) px[i] = ((i / 8 + i / 512) & 1) ? 0xFFFFFFFF : 0x80FFFFFF;
  return px;
}

// One quad is refilled for every sprite, with texture and blend set once, so consecutive quads
// share their state. Corners go clockwise from the top left, the order SdlFrame::Draw uses too.
// All sprites lie at the same depth, 0.5.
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
  // The services are installed before the engine is acquired, and the states are set before
  // Initialize so that the window and device are made with them. Callers must check ok: on failure
  // tex stays null.
  explicit Engine(platform::Services* services, bool depth = true) {
    platform::Install(services);
    vorn = static_cast<VORN_Impl*>(AcquireEngine(1));
    vorn->SetState(VORN_SOUND, 0);
    vorn->SetState(VORN_WIDTH, kWidth);
    vorn->SetState(VORN_HEIGHT, kHeight);
    vorn->SetState(VORN_DEPTHBUFFER, depth ? 1 : 0);
    vorn->SetState(VORN_FULLSCREEN, 0);
    vorn->SetState(VORN_FRAMERATE, 0);  // no vertical sync
    vorn->SetState(VORN_LINEARFILTER, 1);
    ok = vorn->Initialize();
    if (ok) {
      const auto px = Checker();
      tex = vorn->CreateTexture(64, 64);
      uint32_t* p = vorn->LockTexture(tex, false, 0, 0, 0, 0);
      // Copies all 4096 pixels in one run, which relies on the locked rows lying exactly 64 pixels
      // apart.
      std::copy(px.begin(), px.end(), p);
      vorn->UnlockTexture(tex);
    }
  }
  // The engine goes before the services are taken away. Services passed in must outlive this
  // object, so callers declare them ahead of it.
  ~Engine() {
    vorn->Shutdown();
    vorn->Release();
    platform::Install(nullptr);
  }
  VORN_Impl* vorn = nullptr;
  vornTexture* tex = nullptr;
  bool ok = false;
};

// Counts only the calling thread: time spent waiting, or in a driver's own threads, does not show
// here.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall and main-thread CPU time over the timed frames.
struct FrameTimes {
  // Both clocks start when the object is made, so make it after the warm-up, right before the
  // timed loop.
  std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
  double cpuStart = ThreadCpuSeconds();
  double fps = 0, frameMs = 0, cpuMs = 0;
  // Call it straight after the loop, since it reads the clocks again. For example, 600 frames in 3
  // s of wall time give 200 fps and 5 ms a frame.
  void Finish(benchmark::State& state) {
    const double frames = static_cast<double>(state.iterations());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = ThreadCpuSeconds() - cpuStart;
    fps = frames / wall;
    frameMs = wall * 1000.0 / frames;
    cpuMs = cpu * 1000.0 / frames;
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.counters["fps"] = fps;
    state.counters["frame_ms"] = frameMs;
    state.counters["main_cpu_ms"] = cpuMs;
  }
};

// The interleaved comparison's figures, printed at exit: the engine without
// a depth buffer (as SDL's renderer has none) and with one (as the game runs,
// every sprite depth-tested and written).
struct Side {
  // Running totals over all blocks, times in seconds. The averages divide by them, so they mean
  // something only once a block has been timed.
  double frames = 0, wall = 0, cpu = 0;
  double Fps() const { return frames / wall; }
  double FrameMs() const { return wall * 1000.0 / frames; }
  double CpuMs() const { return cpu * 1000.0 / frames; }
};
struct Summary {
  // Indexed by the depth argument: 0 without a depth buffer, 1 with one. SDL's side is kept per
  // run too, as each engine run is compared with the SDL blocks timed in between its own.
  Side engine[2], sdl[2];
  bool have[2] = {false, false};
  std::string renderer;
  // Runs when the global is destroyed at exit, so it prints after the benchmark library's own
  // table, and nothing at all if the comparison was filtered out or skipped.
  ~Summary() {
    if (!have[0] && !have[1]) return;
    std::printf("10,000 sprites a frame, 1024x768, linear filtering, shown windows, blocks of frames taken in turn:\n");
    const char* names[2] = {"engine, no depth buffer", "engine, depth buffer"};
    for (int d = 0; d < 2; ++d) {
      if (!have[d]) continue;
      const auto line = [](const std::string& name, const Side& t) {
        std::printf("  %-34s %7.1f fps  %6.2f ms a frame  %6.2f ms main-thread CPU\n", name.c_str(), t.Fps(),
                    t.FrameMs(), t.CpuMs());
      };
      line(names[d], engine[d]);
      line("SDL_RenderGeometry (" + renderer + ")", sdl[d]);
      // Both ratios are engine over SDL: above 1 is better for the engine in frames per second,
      // below 1 in CPU time.
      std::printf("  %-34s %.2fx SDL's frames per second, %.2fx its main-thread CPU\n", "",
                  engine[d].Fps() / sdl[d].Fps(), engine[d].CpuMs() / sdl[d].CpuMs());
    }
  }
} g_summary;

void BM_DrawQuadRecordingDevice(benchmark::State& state) {
  platform::headless::HeadlessServices hs;
  platform::headless::RecordingDeviceFactory factory;
  hs.services.devices = &factory;
  Engine e(&hs.services);
  if (!e.ok) return state.SkipWithError("no device");
  // The device exists only after Initialize has succeeded. Keeping vertices would add the test
  // device's copying to the engine's cost.
  factory.device->keepVertices = false;
  const auto sprites = Sprites();
  for (auto _ : state) {
    e.vorn->BeginScene(nullptr);
    DrawSprites(e.vorn, e.tex, sprites);
    e.vorn->EndScene();
    // Emptied every frame so that the log does not grow with the number of iterations; this small
    // cost is inside the timing.
    factory.device->ClearLog();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_DrawQuadRecordingDevice)->Unit(benchmark::kMillisecond);

// SDL's counterpart of the engine frame. The arrays are sized once, 40,000 vertices and 60,000
// indices, and the caller fills the indices before the first Draw. The struct does not free r or
// tex; the benchmarks destroy them.
struct SdlFrame {
  SDL_Renderer* r = nullptr;
  SDL_Texture* tex = nullptr;
  std::vector<SDL_Vertex> verts = std::vector<SDL_Vertex>(kSprites * 4);
  std::vector<int> indices = std::vector<int>(kSprites * 6);

  void Draw(const std::vector<Sprite>& sprites) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_Vertex* v = verts.data();
    for (const Sprite& s : sprites) {
      // Splits 0xAARRGGBB into SDL's r, g, b, a order: 0xFF102030 becomes 0x10, 0x20, 0x30, 0xFF.
      const SDL_Color c{uint8_t(s.color >> 16), uint8_t(s.color >> 8), uint8_t(s.color), uint8_t(s.color >> 24)};
      v[0] = {{s.x, s.y}, c, {0, 0}};
      v[1] = {{s.x + s.size, s.y}, c, {1, 0}};
      v[2] = {{s.x + s.size, s.y + s.size}, c, {1, 1}};
      v[3] = {{s.x, s.y + s.size}, c, {0, 1}};
      v += 4;
    }
    // The vertices are rebuilt each frame, as the engine's are, but go out in a single call, so
    // SDL is measured at its own batched best rather than sprite by sprite.
    SDL_RenderGeometry(r, tex, verts.data(), kSprites * 4, indices.data(), kSprites * 6);
    SDL_RenderPresent(r);
  }
};

void EngineFrame(VORN_Impl* e, vornTexture* tex, const std::vector<Sprite>& sprites) {
  e->BeginScene(nullptr);
  // Opaque black, the same clear that SdlFrame::Draw makes.
  e->ClearTarget(0xFF000000);
  DrawSprites(e, tex, sprites);
  e->EndScene();
}

void BM_DrawQuadGlDevice(benchmark::State& state) {
  const bool depth = state.range(0) != 0;
  Engine e(nullptr, depth);  // the real platform
  if (!e.ok) return state.SkipWithError("no OpenGL 3.3");
  const auto sprites = Sprites();
  // Drawn before FrameTimes is made, so these frames count in neither the wall nor the CPU figure.
  for (int i = 0; i < kWarmUpFrames; ++i) EngineFrame(e.vorn, e.tex, sprites);
  FrameTimes t;
  for (auto _ : state) EngineFrame(e.vorn, e.tex, sprites);
  t.Finish(state);
}
BENCHMARK(BM_DrawQuadGlDevice)
    ->ArgName("depth")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(kMinSeconds);

void BM_SdlRenderGeometry(benchmark::State& state) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no display");
  SDL_Window* w = SDL_CreateWindow("sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                   SDL_WINDOW_SHOWN);
  SdlFrame f;
  // Without SDL_RENDERER_PRESENTVSYNC no vertical sync is asked for, matching VORN_FRAMERATE 0 on
  // the engine's side.
  f.r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!f.r) return state.SkipWithError("no SDL renderer");
  const auto px = Checker();
  // ARGB8888 matches the 0xAARRGGBB words of Checker, and the pitch of 64 * 4 = 256 bytes is one
  // row.
  f.tex = SDL_CreateTexture(f.r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
  SDL_UpdateTexture(f.tex, nullptr, px.data(), 64 * 4);
  SDL_SetTextureBlendMode(f.tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(f.tex, SDL_ScaleModeLinear);  // the engine's filtering
  // Two triangles a sprite, sharing the diagonal from corner 0 to corner 2. Sprite 1 has vertices
  // 4 to 7 and gets the indices 4, 5, 6, 6, 7, 4 at positions 6 to 11. They never change, so they
  // are built once.
  for (int k = 0; k < kSprites; ++k) {
    const int b = 4 * k;
    const int quad[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
    std::copy(quad, quad + 6, f.indices.begin() + 6 * k);
  }
  const auto sprites = Sprites();
  for (int i = 0; i < kWarmUpFrames; ++i) f.Draw(sprites);
  FrameTimes t;
  for (auto _ : state) f.Draw(sprites);
  t.Finish(state);
  SDL_DestroyTexture(f.tex);
  SDL_DestroyRenderer(f.r);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_SdlRenderGeometry)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinSeconds);

// The two side by side in one process, in blocks of frames taken in turn,
// so a machine whose load changes weighs on both alike. Each has its own
// window and context; the engine's is made current again before its block
// (SDL's renderer makes its own current by itself).
template <typename Draw>
void TimeBlock(Side* side, int frames, Draw draw) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu = ThreadCpuSeconds();
  for (int i = 0; i < frames; ++i) draw();
  // Adds to the totals instead of replacing them, so repeated calls build up one Side: 30 blocks
  // of 10 make 300 frames.
  side->wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  side->cpu += ThreadCpuSeconds() - cpu;
  side->frames += frames;
}

// One iteration is a block of each side, so the time the library reports covers both; the separate
// figures are in the counters and the summary.
void BM_EngineAgainstSdl(benchmark::State& state) {
  const bool depth = state.range(0) != 0;
  constexpr int kBlock = 10;
  Engine e(nullptr, depth);
  if (!e.ok) return state.SkipWithError("no OpenGL 3.3");
  // Taken while the engine's context is still the current one, before SDL's renderer makes its
  // own. Every later switch back uses this pair.
  SDL_Window* engineWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext engineContext = SDL_GL_GetCurrentContext();
  SDL_GL_ResetAttributes();  // the renderer asks for its own context
  SDL_Window* w = SDL_CreateWindow("sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                   SDL_WINDOW_SHOWN);
  SdlFrame f;
  f.r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!f.r) {
    if (w) SDL_DestroyWindow(w);
    // The engine is shut down on return and releases its graphics objects, so its own context has
    // to be current by then.
    SDL_GL_MakeCurrent(engineWindow, engineContext);
    return state.SkipWithError("no SDL renderer");
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(f.r, &info);
  g_summary.renderer = info.name ? info.name : "?";
  const auto px = Checker();
  f.tex = SDL_CreateTexture(f.r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
  SDL_UpdateTexture(f.tex, nullptr, px.data(), 64 * 4);
  SDL_SetTextureBlendMode(f.tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(f.tex, SDL_ScaleModeLinear);
  for (int k = 0; k < kSprites; ++k) {
    const int b = 4 * k;
    const int quad[6] = {b, b + 1, b + 2, b + 2, b + 3, b};
    std::copy(quad, quad + 6, f.indices.begin() + 6 * k);
  }
  const auto sprites = Sprites();
  // Takes the warm-up totals of both sides and is then dropped, so they stay out of the results.
  Side warm;
  SDL_GL_MakeCurrent(engineWindow, engineContext);
  TimeBlock(&warm, kWarmUpFrames, [&] { EngineFrame(e.vorn, e.tex, sprites); });
  TimeBlock(&warm, kWarmUpFrames, [&] { f.Draw(sprites); });
  Side engine, sdl;
  for (auto _ : state) {
    // Needed each turn, because SDL's block leaves its own context current. The switch happens
    // outside TimeBlock, so neither side is charged for it here.
    SDL_GL_MakeCurrent(engineWindow, engineContext);
    TimeBlock(&engine, kBlock, [&] { EngineFrame(e.vorn, e.tex, sprites); });
    TimeBlock(&sdl, kBlock, [&] { f.Draw(sprites); });
  }
  state.counters["engine_fps"] = engine.Fps();
  state.counters["sdl_fps"] = sdl.Fps();
  state.counters["engine_cpu_ms"] = engine.CpuMs();
  state.counters["sdl_cpu_ms"] = sdl.CpuMs();
  // depth converts to index 0 or 1. A repeated run with the same argument overwrites the earlier
  // figures.
  g_summary.engine[depth] = engine;
  g_summary.sdl[depth] = sdl;
  g_summary.have[depth] = true;
  SDL_DestroyTexture(f.tex);
  SDL_DestroyRenderer(f.r);
  SDL_DestroyWindow(w);
  // Comes last because e is destroyed on return, and its Shutdown must find the engine's context
  // current, not the one just destroyed.
  SDL_GL_MakeCurrent(engineWindow, engineContext);
}
// 30 turns of 10 frames each side.
BENCHMARK(BM_EngineAgainstSdl)->ArgName("depth")->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
