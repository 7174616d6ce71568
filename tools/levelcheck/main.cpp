// nereon_levelcheck: plays the campaign's levels (or the level files named)
// headless through the real game and prints, per level, the time needed
// against its clock. Exits 1 when a level cannot be won with the margin
// left on every seed, 2 when it cannot run.
//
//   nereon_levelcheck [--run DIR] [--seeds N] [--first N] [--margin PCT] [--table FILE] [-v]
//                     [file.lvl ...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/levelcheck/level_checker.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: nereon_levelcheck [--run DIR] [--seeds N] [--first N] [--margin PCT] [--table FILE] [-v]\n"
               "                         [file.lvl ...]\n"
               "  --run DIR     the game's working directory (default: the current one)\n"
               "  --seeds N     plays each level with seeds 1..N (default 3)\n"
               "  --first N     only the first N levels of the list\n"
               "  --margin PCT  the share of the clock that must be left (default 25)\n"
               "  --table FILE  also writes the table there (only when every level passes)\n"
               "  -v            a line for every run on standard error\n"
               "  file.lvl      level files to play instead of the list\n");
}

// Accepts text only if all of it is a decimal number from lo to hi, and leaves *out untouched
// otherwise. Empty text needs its own test, since strtol also stops at the terminator there and
// returns 0. A value too big for long comes back clamped to LONG_MAX, which the range test
// rejects.
bool Number(const char* text, int lo, int hi, int* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!text[0] || *end || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CheckOptions options;
  options.runDir = ".";
  std::vector<std::string> files;
  std::string tableFile;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    int n = 0;
    // Each option that takes a value checks it inside its own condition, so a missing or bad value
    // falls through to the last branch. "--seeds 0" fails Number, starts with '-', and so ends in
    // the usage text and exit status 2.
    if (a == "--run" && i + 1 < argc) {
      options.runDir = argv[++i];
    } else if (a == "--seeds" && i + 1 < argc && Number(argv[i + 1], 1, 100, &n)) {
      ++i;
      // Replaces the default seeds instead of adding to them: "--seeds 5" leaves 1, 2, 3, 4, 5. A
      // repeated option overrides the earlier one.
      options.seeds.clear();
      for (int s = 1; s <= n; ++s) options.seeds.push_back(static_cast<unsigned>(s));
    } else if (a == "--first" && i + 1 < argc && Number(argv[i + 1], 0, 100000, &n)) {
      ++i;
      options.firstLevels = n;
    } else if (a == "--margin" && i + 1 < argc && Number(argv[i + 1], 0, 99, &n)) {
      ++i;
      // Kept as a fraction, so 25 becomes 0.25; the report multiplies by 100 again.
      options.margin = static_cast<float>(n) / 100.0f;
    } else if (a == "--table" && i + 1 < argc) {
      tableFile = argv[++i];
    } else if (a == "-v") {
      options.verbose = true;
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else if (!a.empty() && a[0] != '-') {
      files.push_back(a);
    } else {
      Usage();
      return 2;
    }
  }

  std::vector<CheckLevel> levels;
  std::string error;
  if (files.empty()) {
    if (!ReadCampaign(options.runDir, &levels, &error)) {
      std::fprintf(stderr, "nereon_levelcheck: %s\n", error.c_str());
      return 2;
    }
    // Only ever shortens the list; without the size test, resize would pad a short campaign with
    // blank levels. A count of 0 means no limit.
    if (options.firstLevels > 0 && static_cast<int>(levels.size()) > options.firstLevels)
      levels.resize(static_cast<size_t>(options.firstLevels));
  } else {
    for (const std::string& f : files) levels.push_back(LevelFromPath(f));
  }

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::vector<RunResult>> results;
  SessionFigures figures;
  if (!PlayLevels(options, levels, &results, &figures, &error)) {
    std::fprintf(stderr, "nereon_levelcheck: %s\n", error.c_str());
    return 2;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // Run once for stdout and again for the table file, so both get the same text. PrintTable gives
  // the verdict, which picks the closing line and is handed back.
  const auto report = [&](FILE* out) {
    std::fprintf(out,
                 "Level check: %zu levels x %zu seeds; a level passes when every seed wins with %.0f%% of its clock left\n",
                 levels.size(), options.seeds.size(), options.margin * 100.0f);
    std::fprintf(out,
                 "(times on the game's clock, clocks won and penalties counted; player pace: %.2f s a move + %.2f s a "
                 "cell, %.1f s an item, %.1f s a card)\n",
                 options.pace.match3Think, options.pace.match3Cell, options.pace.hogItem, options.pace.memoryClick);
    const bool ok = PrintTable(out, levels, results, options);
    std::fprintf(out, "%s in %.1f s (start %.2f s, peak memory %ld MB)\n", ok ? "All levels pass" : "Some levels FAIL",
                 seconds, figures.startupSeconds, figures.maxRssKb / 1024);
    return ok;
  };
  const bool ok = report(stdout);
  std::fflush(stdout);
  // The table file stands for a passed check: a build that failed leaves none.
  if (!tableFile.empty()) {
    // Removed before the verdict is looked at, so a table from an earlier run does not outlive a
    // failed check.
    std::remove(tableFile.c_str());
    if (ok) {
      FILE* out = std::fopen(tableFile.c_str(), "w");
      if (!out) {
        std::fprintf(stderr, "nereon_levelcheck: cannot write '%s'\n", tableFile.c_str());
        // The levels passed but the requested output is absent, hence 2 and not the 1 of a failed
        // level.
        return 2;
      }
      report(out);
      std::fclose(out);
    }
  }
  return ok ? 0 : 1;
}
