// Tokenizing a large resource script, all tokens with their conversions.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/script/vorn_tokenizer.h"

namespace {

const std::string& Script() {
  // Built on the first call only and before the timed loop, so later runs of the benchmark reuse
  // the same text.
  static const std::string text = [] {
    std::string s;
    // The size is tested before each round, so the text ends a little past 4 MiB (4,194,304
    // bytes), never cut inside a declaration.
    for (int i = 0; s.size() < (4u << 20); ++i) {
      const std::string n = std::to_string(i);
      s += "// sprite " + n + "\n";
      s += "SPRITE \"bubble_" + n + "\" , 2 { TEXTURE = \"bubbles\", RECT = 0, " + n +
           ", 32, 32, HOTSPOT = 16.5, 16, COLOR = \"80FF80FF\", BLEND = ALPHABLEND, COLORMUL }\n";
      s += "ANIMATION \"fish_" + n + "\" { TEXTURE = \"fish\", FRAMES = 8, FPS = 12.5, MODE = LOOP, NOPINGPONG }\n";
    }
    return s;
  }();
  return text;
}

void BM_Tokenize(benchmark::State& state) {
  const std::string& text = Script();
  for (auto _ : state) {
    vornTokenizer t("bench.vrc", text.data(), static_cast<int>(text.size()));
    int tokens = 0;
    float sum = 0.0f;
    while (t.NextToken() != VORN_TOK_END) {
      // Only number tokens are converted. Handing the sum to DoNotOptimize keeps the compiler from
      // dropping that work.
      if (t.Kind() == VORN_TOK_NUMBER) sum += t.TokenAsFloat();
      ++tokens;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);
