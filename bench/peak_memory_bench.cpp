// Peak memory of a run through the first levels of the campaign: the real
// application on the headless platform plays them with the level checker's
// players on virtual time. The process's own maximum resident set is the
// figure, so this program holds this benchmark alone. Run from the build
// folder (or set NEREON_RUN_DIR).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/levelcheck/level_checker.h"

namespace fs = std::filesystem;

namespace {

fs::path RunDir() {
  if (const char* dir = std::getenv("NEREON_RUN_DIR")) return fs::absolute(dir);
  for (const char* dir : {"run", "build/run"})
    if (fs::exists(fs::path(dir) / "lorvane.vrc")) return fs::absolute(dir);
  return {};
}

void BM_PeakMemoryFirstLevels(benchmark::State& state) {
  const fs::path run = RunDir();
  if (run.empty()) return state.SkipWithError("no demo data (set NEREON_RUN_DIR)");
  CheckOptions options;
  options.runDir = run.string();
  options.seeds = {1};
  std::vector<CheckLevel> levels;
  std::string error;
  if (!ReadCampaign(options.runDir, &levels, &error)) return state.SkipWithError(error.c_str());
  const size_t count = std::min<size_t>(levels.size(), static_cast<size_t>(state.range(0)));
  levels.resize(count);
  int won = 0;
  double played = 0.0;
  for (auto _ : state) {
    std::vector<std::vector<RunResult>> results;
    SessionFigures figures;
    if (!PlayLevels(options, levels, &results, &figures, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    won = 0;
    played = 0.0;
    for (const auto& runs : results)
      for (const RunResult& r : runs) {
        won += r.won;
        played += r.playedMs / 1000.0;
      }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["levels"] = static_cast<double>(count);
  state.counters["won"] = won;
  state.counters["played_s"] = played;
  state.counters["max_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["goal_mb"] = 150;
}
BENCHMARK(BM_PeakMemoryFirstLevels)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
