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
#include "game/match3/match3_snake.h"
#include "game/match3/ripple.h"
#include "game/scene/aquarium.h"
#include "platform/headless/recording_device.h"
#include "support/demo_data.h"

namespace fs = std::filesystem;

namespace {

// Runs body(engine, device, scene, mode) on the demo level "reef1" in its
// scene, after the board's wipe has brought it in.
template <typename Body>
void WithDemoBoard(benchmark::State& state, Body body) {
  DemoEngine demo;
  if (demo.Error()) return state.SkipWithError(demo.Error());
  cAquarium scene;
  auto mode = std::make_unique<cMatch3Snake>();
  if (!mode->LoadLevel("reef1")) return state.SkipWithError("the demo level does not load");
  scene.Load("reef");
  scene.Add(mode.get());
  mode->Show();
  for (int i = 0; i < 120; ++i) {
    scene.Update(1.0f / 60.0f);
    mode->UpdateGame(1.0f / 60.0f);
  }
  demo.device->ClearLog();
  body(demo.vorn, demo.device, scene, *mode);
  scene.Clear();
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
