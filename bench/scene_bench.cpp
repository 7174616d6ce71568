// One frame of the busiest demo scene: the aquarium's update (removal, depth
// sort, every object's step) and its draw submission, on the recording
// device, with the scene objects the default factory makes. Run from the
// build folder (or set NEREON_RUN_DIR to the demo data's working directory).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/vorn_impl.h"
#include "engine/script/vorn_tokenizer.h"
#include "game/scene/aquarium.h"
#include "platform/headless/recording_device.h"
#include "support/demo_data.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kScenes[] = {"mainmenu", "about", "AquaIntro", "help", "map", "reef", "wreck", "grotto"};

// Counts the lines of a load, to find the busiest scene whatever the
// default factory makes of them.
class LineCounter final : public SceneFactory {
 public:
  void Create(const SceneLine& line, AquaList&) override { lines += line.keyword == VORN_TOK_FISH ? 1 + line.i[0] : 1; }
  int lines = 0;
};

void BM_SceneFrame(benchmark::State& state) {
  DemoEngine demo;
  if (demo.Error()) return state.SkipWithError(demo.Error());
  cAquarium scene;
  LineCounter counter;
  SetSceneFactory(&counter);
  const char* busiest = kScenes[0];
  int most = -1;
  for (const char* name : kScenes) {
    counter.lines = 0;
    scene.Load(name);
    if (counter.lines > most) {
      most = counter.lines;
      busiest = name;
    }
  }
  SetSceneFactory(nullptr);
  scene.Load(busiest);
  for (auto _ : state) {
    demo.vorn->BeginScene(nullptr);
    scene.Update(1.0f / 60.0f);
    scene.Render();
    demo.vorn->EndScene();
    demo.device->ClearLog();
  }
  state.SetLabel(busiest);
  state.counters["objects"] = scene.Objects().Count();
  state.counters["lines"] = most;
  scene.Clear();
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
