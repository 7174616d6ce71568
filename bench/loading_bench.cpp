// The resource script and the loading pass: reading a script of a game's size,
// looking names up (every screen does so each frame), one loading pass, and
// the loading screen's whole pass over the demo data (pictures decoded and
// made textures on the recording device, fonts, sounds). The demo pass runs
// from the build folder (or set NEREON_RUN_DIR).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/vorn_impl.h"
#include "engine/res/res_mgr.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"
#include "platform/platform.h"

namespace {

// One engine reference for the whole run, so the instance is not made and
// ended again in every iteration.
struct EngineHold {
  EngineHold() : engine(AcquireEngine(1)) {}
  ~EngineHold() {
    if (engine) engine->Release();
  }
  c_VORN* engine;
};

void HoldEngine() { static EngineHold hold; }

std::string MakeScript(int declarations) {
  std::string s;
  for (int i = 0; i < declarations; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      case 0: s += "TEXTURE tex" + n + " , 1 { FILENAME = \"image\\t" + n + ".png\" }\n"; break;
      case 1:
        s += "SPRITE spr" + n + " , 1 { TEXTURE = \"tex" + std::to_string(i - 1) +
             "\" RECT = 0, 0, 64, 32 HOTSPOT = 32, 16 BLEND = ALPHABLEND, ZWRITE COLOR = \"FFFFFFFF\" }\n";
        break;
      case 2:
        s += "ANIMATION ani" + n + " { TEXTURE = \"tex" + std::to_string(i - 2) +
             "\" RECT = 0, 0, 16, 16 FRAMES = 8 FPS = 12 MODE = LOOP }\n";
        break;
      default: s += "TEXT txt" + n + " \"Some player text number " + n + "\\nwith a second line\"\n"; break;
    }
  }
  return s;
}

void BM_ReadScript(benchmark::State& state) {
  HoldEngine();
  const std::string script = MakeScript(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    vornResMgr mgr;
    mgr.LoadScriptText("bench.vrc", script.data(), static_cast<int>(script.size()));
    benchmark::DoNotOptimize(mgr.EntryCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_ReadScript)->Arg(1000);

void BM_LookupText(benchmark::State& state) {
  HoldEngine();
  const std::string script = MakeScript(1000);
  vornResMgr mgr;
  mgr.LoadScriptText("bench.vrc", script.data(), static_cast<int>(script.size()));
  for (auto _ : state) benchmark::DoNotOptimize(mgr.GetText("txt999"));  // the last entry: a full walk
}
BENCHMARK(BM_LookupText);

void BM_LoadingPass(benchmark::State& state) {
  HoldEngine();
  const std::string script = MakeScript(1000);
  for (auto _ : state) {
    vornResMgr mgr;
    mgr.LoadScriptText("bench.vrc", script.data(), static_cast<int>(script.size()));
    int steps = 0;
    while (mgr.LoadNextOfGroup(-1)) ++steps;
    benchmark::DoNotOptimize(steps);
  }
}
BENCHMARK(BM_LoadingPass);

std::filesystem::path DemoRunDir() {
  if (const char* dir = std::getenv("NEREON_RUN_DIR")) return std::filesystem::absolute(dir);
  for (const char* dir : {"run", "build/run"})
    if (std::filesystem::exists(std::filesystem::path(dir) / "lorvane.vrc")) return std::filesystem::absolute(dir);
  return {};
}

// The game's own order: the script, then every entry of every group, as the
// loading screen does it a step a frame.
void BM_DemoLoadingPass(benchmark::State& state) {
  const std::filesystem::path run = DemoRunDir();
  if (run.empty()) return state.SkipWithError("no demo data (set NEREON_RUN_DIR)");
  const std::filesystem::path oldCwd = std::filesystem::current_path();
  std::filesystem::current_path(run);
  platform::headless::HeadlessServices hs;
  platform::headless::RecordingDeviceFactory devices;
  hs.services.devices = &devices;
  platform::Install(&hs.services);
  setenv("ALSOFT_DRIVERS", "null", 0);
  auto* vorn = static_cast<VORN_Impl*>(AcquireEngine(1));
  vorn->SetState(VORN_WIDTH, 1024);
  vorn->SetState(VORN_HEIGHT, 768);
  vorn->SetState(VORN_FULLSCREEN, 0);
  if (vorn->Initialize()) {
    devices.device->keepVertices = false;
    int steps = 0, entries = 0;
    double worst = 0.0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      vornResMgr res;
      res.AttachFolder(nullptr);
      for (const char* folder : {"data", "sound", "script", "levels", "image", "lang", "font"}) res.AttachFolder(folder);
      res.LoadScript("lorvane.vrc");
      steps = 0;
      while (res.LoadNextOfGroup(-1)) ++steps;
      entries = res.EntryCount();
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      worst = std::max(worst, s);
      state.SetIterationTime(s);
    }
    state.counters["entries"] = entries;
    state.counters["steps"] = steps;
    state.counters["worst_s"] = worst;
    state.counters["goal_s"] = 1.0;
  } else {
    state.SkipWithError("no device");
  }
  vorn->Shutdown();
  vorn->Release();
  platform::Install(nullptr);
  std::filesystem::current_path(oldCwd);
}
BENCHMARK(BM_DemoLoadingPass)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
