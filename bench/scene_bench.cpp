// One frame of the busiest demo scene: the aquarium's update (removal, depth
// sort, every object's step) and its draw submission, on the recording
// device, with the scene objects the default factory makes. Run from the
// build folder (or set NEREON_RUN_DIR to the demo data's working directory).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/vorn_impl.h"
#include "engine/res/res_mgr.h"
#include "engine/script/vorn_tokenizer.h"
#include "game/app/app_globals.h"
#include "game/scene/aquarium.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"
#include "platform/platform.h"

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

fs::path RunDir() {
  if (const char* dir = std::getenv("NEREON_RUN_DIR")) return dir;
  for (const char* dir : {"run", "build/run"})
    if (fs::exists(fs::path(dir) / "lorvane.vrc")) return dir;
  return {};
}

void BM_SceneFrame(benchmark::State& state) {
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
      {
        vornResMgr res;
        res.AttachFolder(nullptr);
        for (const char* folder : {"data", "sound", "script", "levels", "image", "lang", "font"}) res.AttachFolder(folder);
        res.LoadScript("lorvane.vrc");
        g_resMgr = &res;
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
          vorn->BeginScene(nullptr);
          scene.Update(1.0f / 60.0f);
          scene.Render();
          vorn->EndScene();
          devices.device->ClearLog();
        }
        state.SetLabel(busiest);
        state.counters["objects"] = scene.Objects().Count();
        state.counters["lines"] = most;
        scene.Clear();
        g_resMgr = nullptr;
      }
    } else {
      state.SkipWithError("no device");
    }
    vorn->Shutdown();
    vorn->Release();
    platform::Install(nullptr);
  }
  fs::current_path(oldCwd);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
