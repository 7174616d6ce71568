// The application from its start to its first drawn frame over the demo data:
// engine start-up, the resource script, the profiles, the scene and every
// screen's Load, then one frame. Over the headless platform (recording
// device, virtual clock), and with the real window and OpenGL where a display
// is there. Run from the build folder (or set NEREON_RUN_DIR).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/sound/vorn_music_mgr.h"
#include "game/app/app_globals.h"
#include "game/app/c_app.h"
#include "game/scene/aquarium.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_device.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

fs::path RunDir() {
  if (const char* dir = std::getenv("NEREON_RUN_DIR")) return fs::absolute(dir);
  for (const char* dir : {"run", "build/run"})
    if (fs::exists(fs::path(dir) / "lorvane.vrc")) return fs::absolute(dir);
  return {};
}

// Quits once the first frame has been drawn.
class FirstFrameApp final : public CApp {
 public:
  bool OnFrame(float dt) override { return drawn || CApp::OnFrame(dt); }
  bool OnRender() override {
    const bool r = CApp::OnRender();
    if (!drawn) firstFrame = std::chrono::steady_clock::now();
    drawn = true;
    return r;
  }
  bool drawn = false;
  std::chrono::steady_clock::time_point firstFrame;
};

// One start of the application; the seconds to its first frame, or < 0.
double StartOnce(bool headless) {
  platform::headless::HeadlessServices hs;
  platform::headless::RecordingDeviceFactory devices;
  if (headless) {
    hs.services.devices = &devices;
    hs.windows.desktopWidth = devices.desktopWidth = 1024;
    hs.windows.desktopHeight = devices.desktopHeight = 768;
    platform::Install(&hs.services);
  }
  const auto start = std::chrono::steady_clock::now();
  auto* app = new FirstFrameApp;
  const bool ran = app->Run("bench", "Nereon");
  const double seconds = std::chrono::duration<double>(app->firstFrame - start).count();
  const bool drawn = app->drawn;
  delete app;
  delete g_musicMgr;
  g_musicMgr = nullptr;
  delete g_aquarium;
  g_aquarium = nullptr;
  if (headless) platform::Install(nullptr);
  return ran && drawn ? seconds : -1.0;
}

void StartToFirstFrame(benchmark::State& state, bool headless) {
  const fs::path run = RunDir();
  if (run.empty()) return state.SkipWithError("no demo data (set NEREON_RUN_DIR)");
  if (!headless && !std::getenv("DISPLAY")) return state.SkipWithError("no display");
  char tmpl[] = "/tmp/nereon-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return state.SkipWithError("no temporary folder");
  setenv("XDG_DATA_HOME", tmpl, 1);
  setenv("ALSOFT_DRIVERS", "null", 0);
  const fs::path oldCwd = fs::current_path();
  fs::current_path(run);
  double worst = 0.0;
  for (auto _ : state) {
    const double s = StartOnce(headless);
    if (s < 0.0) {
      state.SkipWithError("the application did not draw a frame");
      break;
    }
    worst = std::max(worst, s);
    state.SetIterationTime(s);
  }
  state.counters["worst_s"] = worst;
  state.counters["goal_s"] = 0.5;
  fs::current_path(oldCwd);
  std::error_code ec;
  fs::remove_all(tmpl, ec);
}

void BM_StartToFirstFrameHeadless(benchmark::State& state) { StartToFirstFrame(state, true); }
BENCHMARK(BM_StartToFirstFrameHeadless)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrameWindow(benchmark::State& state) { StartToFirstFrame(state, false); }
BENCHMARK(BM_StartToFirstFrameWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
