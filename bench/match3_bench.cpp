// The match-3 mode on the demo data over the recording device: one frame of a
// full board in play (the scene update with the board's pieces, shine and a
// ripple kept moving, the mode's game step, the draw submission), and the
// idle hint's search of the whole board. Run from the build folder (or set
// NEREON_RUN_DIR to the demo data's working directory).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/vorn_impl.h"
#include "engine/res/res_mgr.h"
#include "game/app/app_globals.h"
#include "game/match3/match3_snake.h"
#include "game/match3/ripple.h"
#include "game/scene/aquarium.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

fs::path RunDir() {
  if (const char* dir = std::getenv("NEREON_RUN_DIR")) return dir;
  for (const char* dir : {"run", "build/run"})
    if (fs::exists(fs::path(dir) / "lorvane.vrc")) return dir;
  return {};
}

// Runs body(engine, scene, mode) on the demo level "reef1" in its scene,
// after the board's wipe has brought it in.
template <typename Body>
void WithDemoBoard(benchmark::State& state, Body body) {
  const fs::path run = RunDir();
  if (run.empty()) return state.SkipWithError("no demo data (set NEREON_RUN_DIR)");
  const fs::path oldCwd = fs::current_path();
  fs::current_path(run);
  {
    platform::headless::HeadlessServices hs;
    platform::headless::RecordingDeviceFactory devices;
    hs.services.devices = &devices;
    platform::Install(&hs.services);
    auto* vorn = static_cast<VORN_Impl*>(AcquireEngine(1));
    vorn->SetState(VORN_SOUND, 0);
    vorn->SetState(VORN_WIDTH, 1024);
    vorn->SetState(VORN_HEIGHT, 768);
    vorn->SetState(VORN_DEPTHBUFFER, 1);
    vorn->SetState(VORN_FULLSCREEN, 0);
    if (vorn->Initialize()) {
      devices.device->keepVertices = false;
      vornResMgr res;
      res.AttachFolder(nullptr);
      for (const char* folder : {"data", "sound", "script", "levels", "image", "lang", "font"}) res.AttachFolder(folder);
      res.LoadScript("lorvane.vrc");
      g_resMgr = &res;
      {
        cAquarium scene;
        auto mode = std::make_unique<cMatch3Snake>();
        if (mode->LoadLevel("reef1")) {
          scene.Load("reef");
          scene.Add(mode.get());
          mode->Show();
          for (int i = 0; i < 120; ++i) {
            scene.Update(1.0f / 60.0f);
            mode->UpdateGame(1.0f / 60.0f);
          }
          devices.device->ClearLog();
          body(vorn, devices.device, scene, *mode);
        } else {
          state.SkipWithError("the demo level does not load");
        }
        scene.Clear();
      }
      g_resMgr = nullptr;
    } else {
      state.SkipWithError("no device");
    }
    vorn->Shutdown();
    vorn->Release();
    platform::Install(nullptr);
  }
  fs::current_path(oldCwd);
}

void BM_Match3Frame(benchmark::State& state) {
  WithDemoBoard(state, [&](VORN_Impl* vorn, auto* device, cAquarium& scene, cMatch3Snake& mode) {
    int cell = 0;
    for (auto _ : state) {
      mode.ripple->Poke(cell, 6.0f);
      cell = (cell + 37) % 192;
      vorn->BeginScene(nullptr);
      scene.Update(1.0f / 60.0f);
      mode.UpdateGame(1.0f / 60.0f);
      scene.Render();
      vorn->EndScene();
      device->ClearLog();
    }
  });
}
BENCHMARK(BM_Match3Frame)->Unit(benchmark::kMicrosecond);

void BM_FindBestChain(benchmark::State& state) {
  WithDemoBoard(state, [&](VORN_Impl*, auto*, cAquarium&, cMatch3Snake& mode) {
    for (auto _ : state) benchmark::DoNotOptimize(mode.FindBestChain());
  });
}
BENCHMARK(BM_FindBestChain)->Unit(benchmark::kMicrosecond);

}  // namespace
