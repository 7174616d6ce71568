// One frame of the real application in a demo level, on the recording
// device: the application's frame (input event, the game screen's update
// with its scene and mode, the transition layer, the cursor) and its draw
// submission. One benchmark per level of the demo list, named by mode and
// file, so the busiest level of each mode shows among them. The level is
// measured in play, after its banner and the board's wipe. The recording
// device fills its back buffer pixel by pixel for every clear; the counter
// clear_us is that share of the frame, and the "/no_fill" variants run the
// same frame on a device whose clears skip that loop: the game's own figure. Run from the build
// folder (or set NEREON_RUN_DIR to the demo data's working directory).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/app/screen_id.h"
#include "game/profile/profile_files.h"
#include "game/scene/aquarium.h"
#include "game/screens/game_screen.h"
#include "game/screens/level_list.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"
#include "platform/platform.h"
#include "support/demo_data.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames of play before the measurement: the board's wipe and the scene's
// fade-ins are over by then.
constexpr int kSettleFrames = 180;

const char* ModeName(int mode) {
  switch (mode) {
    case GAME_HOG:
      return "hog";
    case GAME_MEMORY:
      return "memory";
    default:
      return "match3";
  }
}

// The recording device with the one thing a real device does not do: its
// colour clears of the back buffer cover no pixels, so the figure is the
// game's, not the test double's pixel loop. Everything else is forwarded.
class NoFillDevice final : public platform::GpuDevice {
 public:
  explicit NoFillDevice(std::unique_ptr<platform::GpuDevice> inner) : d(std::move(inner)) {}
  using Rect = platform::Rect;
  platform::Cooperation TestCooperativeLevel() override { return d->TestCooperativeLevel(); }
  bool Reset(const platform::DeviceDesc& desc) override { return d->Reset(desc); }
  void GetBackBufferSize(int* w, int* h) override { d->GetBackBufferSize(w, h); }
  bool GetDesktopMode(int* w, int* h, platform::DisplayFormat* f) override { return d->GetDesktopMode(w, h, f); }
  void BeginScene() override { d->BeginScene(); }
  void EndScene() override { d->EndScene(); }
  void Present() override { d->Present(); }
  bool ReadBackBuffer(std::vector<uint32_t>* p, int* w, int* h) override { return d->ReadBackBuffer(p, w, h); }
  platform::Texture* CreateTexture(const platform::TextureDesc& desc, const platform::TextureData* data) override {
    return d->CreateTexture(desc, data);
  }
  void DestroyTexture(platform::Texture* t) override { d->DestroyTexture(t); }
  uint32_t* LockTexture(platform::Texture* t, bool readOnly) override { return d->LockTexture(t, readOnly); }
  void UnlockTexture(platform::Texture* t) override { d->UnlockTexture(t); }
  platform::DepthSurface* CreateDepthSurface(int w, int h) override { return d->CreateDepthSurface(w, h); }
  void DestroyDepthSurface(platform::DepthSurface* s) override { d->DestroyDepthSurface(s); }
  platform::Buffer* CreateBuffer(int bytes, bool index, bool dynamic) override {
    return d->CreateBuffer(bytes, index, dynamic);
  }
  void DestroyBuffer(platform::Buffer* b) override { d->DestroyBuffer(b); }
  void* LockBuffer(platform::Buffer* b) override { return d->LockBuffer(b); }
  void UnlockBuffer(platform::Buffer* b) override { d->UnlockBuffer(b); }
  void DrawBuffer(platform::Buffer* v, const platform::VertexLayout& l, platform::Primitive k, int n) override {
    d->DrawBuffer(v, l, k, n);
  }
  bool CreateStream() override { return d->CreateStream(); }
  void ReleaseStream() override { d->ReleaseStream(); }
  void* LockStream() override { return d->LockStream(); }
  void UnlockStream() override { d->UnlockStream(); }
  void DrawStream(platform::Primitive k, int n) override { d->DrawStream(k, n); }
  void DrawStreamQuads(int quads) override { d->DrawStreamQuads(quads); }
  bool SetRenderTarget(platform::Texture* color, platform::DepthSurface* depth) override {
    target = color;
    return d->SetRenderTarget(color, depth);
  }
  void SetViewport(const Rect& r) override { d->SetViewport(r); }
  void SetTransform(platform::TransformKind k, const platform::Mat4& m) override { d->SetTransform(k, m); }
  void SetAlphaBlend(bool inverse) override { d->SetAlphaBlend(inverse); }
  void SetDepthWrite(bool on) override { d->SetDepthWrite(on); }
  void SetDepthTest(bool on) override { d->SetDepthTest(on); }
  void SetColorAdd(bool on) override { d->SetColorAdd(on); }
  void SetLinearFilter(bool on) override { d->SetLinearFilter(on); }
  void SetTexture(platform::Texture* t) override { d->SetTexture(t); }
  void SetAmbient(uint32_t argb) override { d->SetAmbient(argb); }
  void Clear(const Rect* rect, bool color, bool depth, bool stencil, uint32_t argb, float z) override {
    static const Rect kNone{0, 0, 0, 0};
    d->Clear(color && !target ? &kNone : rect, color, depth, stencil, argb, z);
  }

 private:
  std::unique_ptr<platform::GpuDevice> d;
  platform::Texture* target = nullptr;
};

class NoFillFactory final : public platform::DeviceFactory {
 public:
  std::unique_ptr<platform::GpuDevice> CreateDevice(platform::Window& w, const platform::DeviceDesc& desc) override {
    auto inner = recording.CreateDevice(w, desc);
    if (!inner) return nullptr;
    return std::make_unique<NoFillDevice>(std::move(inner));
  }
  platform::headless::RecordingDeviceFactory recording;
};

class BenchApp final : public CApp {
 public:
  vornWidget* Screen(int id) { return FindScreen(id); }
};

void BM_GameFrame(benchmark::State& state, LevelEntry level, bool fill) {
  const fs::path run = DemoRunDir();
  if (run.empty()) return state.SkipWithError("no demo data (set NEREON_RUN_DIR)");
  const fs::path oldCwd = fs::current_path();
  fs::current_path(run);
  // The profile folder of a run without profiles: nothing is written there.
  char tmpl[] = "/tmp/nereon-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return state.SkipWithError("no temporary folder");
  const fs::path root = tmpl;
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
  {
    platform::headless::HeadlessServices hs;
    NoFillFactory noFill;
    platform::headless::RecordingDeviceFactory& devices = noFill.recording;
    hs.services.devices = fill ? static_cast<platform::DeviceFactory*>(&devices) : &noFill;
    platform::Install(&hs.services);
    g_profile = UserProfile{};
    g_saveTable = SaveTable{};
    auto* app = new BenchApp;
    cjGame* game = nullptr;
    int frame = 0, playing = 0;
    bool measured = false;
    hs.windows.onPump = [&] {
      auto* device = devices.device;
      if (!device || device->Count(platform::headless::Call::Present) == 0) return;
      device->keepVertices = false;
      device->ClearLog();
      ++frame;
      if (frame > 20000 || measured) return hs.windows.InjectClose();
      if (frame == 2) {
        game = dynamic_cast<cjGame*>(app->Screen(SCREEN_GAME));
        if (!game) return hs.windows.InjectClose();
        app->HideScreen(SCREEN_LOGO);
        g_profile.playState = PLAY_NONE;
        game->SetLevel(level.mode, level.name, level.file);
        app->ShowScreen(SCREEN_GAME, false);
        return;
      }
      if (!game || game->state != GameScreenState::GAME_PLAYING || ++playing < kSettleFrames) return;
      // The recording device fills its whole back buffer pixel by pixel on
      // every colour clear of it; a real device clears in one command. Its
      // share of the frame is timed apart (clear_us) to be told from the
      // game's.
      app->OnFrame(kFrame);
      app->OnRender();
      int backClears = 0;
      for (const auto& c : device->clears) backClears += c.color && !c.target;
      device->ClearLog();
      constexpr int kClearRuns = 50;
      const auto t0 = std::chrono::steady_clock::now();
      for (int k = 0; fill && k < kClearRuns; ++k) device->Clear(nullptr, true, true, false, 0, 1.0f);
      const std::chrono::duration<double, std::micro> clearTime = std::chrono::steady_clock::now() - t0;
      device->ClearLog();
      for (auto _ : state) {
        app->OnFrame(kFrame);
        app->OnRender();
        device->ClearLog();
      }
      state.counters["objects"] = g_aquarium ? g_aquarium->Objects().Count() : 0;
      if (fill) state.counters["clear_us"] = clearTime.count() / kClearRuns * backClears;
      state.counters["pixels"] = static_cast<double>(device->desc.width) * device->desc.height;
      measured = true;
    };
    const bool ran = app->Run("ignored", "Nereon");
    if (!ran)
      state.SkipWithError("the application did not start");
    else if (!measured)
      state.SkipWithError("the level never came into play");
    delete app;
    delete g_musicMgr;
    g_musicMgr = nullptr;
    delete g_aquarium;
    g_aquarium = nullptr;
    platform::Install(nullptr);
  }
  if (oldXdg)
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  fs::remove_all(root);
  fs::current_path(oldCwd);
}

// One benchmark per listed level.
const int kRegistered = [] {
  std::vector<LevelEntry> levels;
  const fs::path run = DemoRunDir();
  if (!run.empty()) {
    std::ifstream f(run / "script" / "level_list.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), {});
    ParseLevelList(text.data(), static_cast<int>(text.size()), &levels);
  }
  int n = 0;
  for (const LevelEntry& level : levels) {
    if (level.mode == GAME_MODE_NONE) continue;
    const std::string name = std::string("BM_GameFrame/") + ModeName(level.mode) + "/" + level.file;
    benchmark::RegisterBenchmark(name.c_str(), BM_GameFrame, level, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((name + "/no_fill").c_str(), BM_GameFrame, level, false)
        ->Unit(benchmark::kMicrosecond);
    ++n;
  }
  if (n == 0)
    benchmark::RegisterBenchmark("BM_GameFrame", [](benchmark::State& state) {
      state.SkipWithError("no demo level list (set NEREON_RUN_DIR)");
    });
  return n;
}();

}  // namespace
