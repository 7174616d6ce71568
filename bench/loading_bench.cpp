// The resource script and the loading pass: reading a script of a game's size,
// looking names up (every screen does so each frame), and one loading pass.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/res/res_mgr.h"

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

}  // namespace
